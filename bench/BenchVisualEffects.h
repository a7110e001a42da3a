// The visual-effect benchmarks of the effect benchmark program (BenchEffects_Visual.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

class CreatureTestBed;

// The VVC and VEF records the benchmarks use, added to the bed before it is built.
void AddVisualEffectRecords(CreatureTestBed& bed);
// Registers BM_VisualEffects and its plain reference over the bed pfnBed answers, and their ratio.
void RegisterVisualEffectBenchmarks(
    std::vector<std::pair<std::string, std::string>>& ratios, CreatureTestBed* (*pfnBed)());
