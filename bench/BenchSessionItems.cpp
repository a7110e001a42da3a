// The session's item and journal benchmark program: each hot path beside its reference in the
// same run.
//
//   BM_JournalSortChapter           CGameJournal::SortChapter of a chapter of 500 entries (by
//                                   time, the journal screen's default order)
//   BM_JournalSortChapterReference  std::stable_sort of the same 500 entries by time, their texts
//                                   fetched beforehand
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BenchRatios.h"
#include "CGameJournal.h"
#include "afx/CString.h"

namespace {

constexpr int JOURNAL_ENTRIES = 500;

// The entries' times in their unsorted order: a fixed pseudo-random sequence with repeats.
std::vector<DWORD> JournalTimes()
{
    std::vector<DWORD> aTimes;
    uint32_t nSeed = 12345;
    for (int n = 0; n < JOURNAL_ENTRIES; n++) {
        nSeed = nSeed * 1103515245u + 12345u;
        aTimes.push_back((nSeed >> 8) % 2000u);
    }
    return aTimes;
}

void BM_JournalSortChapter(benchmark::State& state)
{
    const std::vector<DWORD> aTimes = JournalTimes();
    CGameJournal journal;
    for (int n = 0; n < JOURNAL_ENTRIES; n++) {
        journal.m_aChapters[0]->AddTail(new CGameJournalEntry(static_cast<STRREF>(1000 + n), aTimes[n], 0));
    }
    for (auto _ : state) {
        // The list back into the unsorted sequence of times (position by position).
        POSITION pos = journal.m_aChapters[0]->GetHeadPosition();
        for (int n = 0; pos != nullptr; n++) {
            journal.m_aChapters[0]->GetNext(pos)->m_time = aTimes[static_cast<size_t>(n)];
        }
        journal.SortChapter(0);
        benchmark::DoNotOptimize(journal.m_aChapters[0]->GetHead());
    }
}
BENCHMARK(BM_JournalSortChapter);

void BM_JournalSortChapterReference(benchmark::State& state)
{
    struct SEntry {
        CString sText;
        DWORD time;
    };
    const std::vector<DWORD> aTimes = JournalTimes();
    std::vector<SEntry> aEntries;
    for (int n = 0; n < JOURNAL_ENTRIES; n++) {
        CString sText;
        sText.Format("#%d", 1000 + n);
        aEntries.push_back({ sText, aTimes[static_cast<size_t>(n)] });
    }
    for (auto _ : state) {
        for (size_t n = 0; n < aEntries.size(); n++) {
            aEntries[n].time = aTimes[n];
        }
        std::stable_sort(aEntries.begin(), aEntries.end(),
            [](const SEntry& a, const SEntry& b) { return a.time < b.time; });
        benchmark::DoNotOptimize(aEntries.front().time);
    }
}
BENCHMARK(BM_JournalSortChapterReference);

const CBenchRatio s_journalSortRatio("BM_JournalSortChapter", "BM_JournalSortChapterReference");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
