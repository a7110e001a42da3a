// What the screen benchmarks on the creature test bed share: solid-colour BAMs for their art, the
// bed brought up with its clock fixed and one party member standing in its area, and the fixture
// made on first use whose display, when it cannot be made, skips the entry.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BamBuilder.h"
#include "CGameSprite.h"
#include "CreatureTestBed.h"

namespace BenchBed {

// A frame of one palette index.
inline BamFrameSpec Solid(WORD nWidth, WORD nHeight, BYTE nIndex)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nIndex);
    return frame;
}

// A BAM of the test palette with one sequence per entry of aSequences, of its frames in order.
inline std::vector<BYTE> SolidBam(const std::vector<std::vector<BamFrameSpec>>& aSequences)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
    for (const std::vector<BamFrameSpec>& aSpecs : aSequences) {
        std::vector<WORD> aFrames;
        for (const BamFrameSpec& spec : aSpecs) {
            aFrames.push_back(bam.AddFrame(spec));
        }
        bam.AddSequence(aFrames);
    }
    return bam.Bam();
}

// Builds the bed (its set already holds the entry's art), fixes its clock, hooks its sleeps and
// adds a party member (a creature of the given animation) standing at pt; the member or NULL.
inline CGameSprite* StartBed(CreatureTestBed& bed, WORD nAnimation, const CPoint& pt)
{
    bed.Build();
    bed.World().FixClock(100000);
    bed.World().HookSleeps(TRUE);
    return bed.AddPartyMember(CreatureTestBed::Creature(nAnimation), pt);
}

// Takes the bed's display down and gives its sleeps back.
inline void StopBed(CreatureTestBed& bed)
{
    bed.StopDisplay();
    bed.World().HookSleeps(FALSE);
}

// The program's fixture, made on first use; NULL after skipping the entry when its display
// (T::Display) cannot be made.
template <class T>
T* Fixture(std::unique_ptr<T>& pFixture, benchmark::State& state, const char* szNoDisplay)
{
    if (pFixture == nullptr) {
        pFixture = std::make_unique<T>();
    }
    if (!pFixture->Display()) {
        state.SkipWithError(szNoDisplay);
        return nullptr;
    }
    return pFixture.get();
}

} // namespace BenchBed
