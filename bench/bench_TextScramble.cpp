// Text unscrambling against memcpy.
//
// A 64 KiB text is scrambled once (marker and key, as a scrambled text resource is stored). Each
// iteration copies the stored bytes into a work buffer and unscrambles them there, as the text
// kind does with its copy of the resource's bytes:
//   BM_TextUnscramble   copy + TextUnscramble of the 65,538 stored bytes
//   BM_MemcpyLowerBound the same copy + a memcpy of the 65,536 text bytes (a floor: no byte is
//                       unscrambled)
// After the run the unscramble's distance above that floor is printed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchRatios.h"
#include "CResText.h"

namespace {

constexpr DWORD TEXT_SIZE = 64 * 1024;

const std::vector<BYTE>& StoredText()
{
    static const std::vector<BYTE> aStored = [] {
        std::vector<BYTE> a(TEXT_SIZE + 2);
        for (DWORD i = 0; i < TEXT_SIZE; i++) {
            a[i] = static_cast<BYTE>("2DA V1.0 ROW VALUE 0123456789\n"[i % 30]);
        }
        DWORD nSize = TEXT_SIZE;
        TextScramble(a.data(), nSize);
        return a;
    }();
    return aStored;
}

void BM_TextUnscramble(benchmark::State& state)
{
    const std::vector<BYTE>& aStored = StoredText();
    std::vector<BYTE> aWork(aStored.size());
    for (auto _ : state) {
        memcpy(aWork.data(), aStored.data(), aStored.size());
        DWORD nSize = static_cast<DWORD>(aStored.size());
        benchmark::DoNotOptimize(TextUnscramble(aWork.data(), nSize));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * TEXT_SIZE);
}
BENCHMARK(BM_TextUnscramble);

void BM_MemcpyLowerBound(benchmark::State& state)
{
    const std::vector<BYTE>& aStored = StoredText();
    std::vector<BYTE> aWork(aStored.size());
    std::vector<BYTE> aText(TEXT_SIZE);
    for (auto _ : state) {
        memcpy(aWork.data(), aStored.data(), aStored.size());
        memcpy(aText.data(), aWork.data() + 2, TEXT_SIZE);
        benchmark::DoNotOptimize(aText.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * TEXT_SIZE);
}
BENCHMARK(BM_MemcpyLowerBound);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, { { "BM_TextUnscramble", "BM_MemcpyLowerBound" } });
}
