// Runs the benchmarks of a program and prints, after them, the ratio of each entry's real time
// to its reference's, so that every measurement is read beside its reference from the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console output, plus each run's real time kept for the ratios.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

    std::map<std::string, double> m_times;
};

// Initialises the library with the command line, runs the selected benchmarks and prints
// "ratio ENTRY / REFERENCE: R" for each pair (entry, reference) that both ran. Answers the
// program's exit code (1 for an unknown argument).
inline int RunBenchmarksWithRatios(int& argc, char** argv, const std::vector<std::pair<std::string, std::string>>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [sEntry, sReference] : ratios) {
        auto entry = reporter.m_times.find(sEntry);
        auto reference = reporter.m_times.find(sReference);
        if (entry != reporter.m_times.end() && reference != reporter.m_times.end() && reference->second > 0) {
            printf("ratio %s / %s: %.2f\n", sEntry.c_str(), sReference.c_str(), entry->second / reference->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
