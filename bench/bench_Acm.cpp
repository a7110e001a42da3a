// The ACM decoder against memcpy and a plain decoder of the same streams.
//
// Streams come from the seeded synthesiser: mixed band coders in every column, random scales,
// about 5 s of 22,050 Hz stereo (220,500 samples), for filter levels L ∈ {0, 3, 7, 10} and rows
// R ∈ {16, 64, 256}:
//   BM_AcmDecode/L/R               open, ACM_Read in 32,768-byte pieces (the sound library's
//                                  refill) to the end, close; samples per second and × real
//                                  time (44,100 samples a second)
//   BM_MemcpyLowerBound/L/R        a memcpy of the same decoded PCM (a bound, not a comparison)
//   BM_AcmPlain/L/R                a plain, competent decoder (AcmPlain.h) of the same stream
//                                  into storage reserved once; its samples are first checked
//                                  against the naive test reference
// A 120 s stereo section (L 7, R 64):
//   BM_AcmSeekBack                 a backward seek of the music stream files to 108 s: reopen and
//                                  decode and discard 108 s in 4,096-byte pieces
//   BM_AcmRead108s                 a plain decode of the same 108 s in 32,768-byte pieces
// After the run the ratio of each entry to its reference is printed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Acm.h"
#include "AcmPlain.h"
#include "AcmRef.h"
#include "AcmSynth.h"
#include "BenchRatios.h"

namespace {

constexpr DWORD TARGET_SAMPLES = 220500;
constexpr double SAMPLES_PER_SECOND = 44100.0;
constexpr DWORD SECTION_SECONDS = 120;
constexpr DWORD SEEK_SECONDS = 108;
constexpr int LEVELS[] = { 0, 3, 7, 10 };
constexpr int ROWS[] = { 16, 64, 256 };

struct SMemory {
    const std::vector<BYTE>* pBytes;
    size_t nPosition;
};

DWORD ReadMemory(void* pContext, void* pBuffer, DWORD nBytes)
{
    SMemory* p = static_cast<SMemory*>(pContext);
    size_t n = p->pBytes->size() - p->nPosition;
    n = n < nBytes ? n : nBytes;
    memcpy(pBuffer, p->pBytes->data() + p->nPosition, n);
    p->nPosition += n;
    return static_cast<DWORD>(n);
}

const SAcmSynthStream& Stream(int L, int R)
{
    static std::map<std::pair<int, int>, SAcmSynthStream> streams;
    auto it = streams.find({ L, R });
    if (it == streams.end()) {
        SAcmSynthShape shape;
        shape.nLevels = L;
        shape.nRows = R;
        const DWORD nBlock = static_cast<DWORD>(R) << L;
        shape.nBlocks = static_cast<int>((TARGET_SAMPLES + nBlock - 1) / nBlock);
        shape.nSamples = TARGET_SAMPLES;
        shape.bShortStreams = FALSE;
        shape.bReservedCodes = FALSE;
        it = streams.emplace(std::make_pair(L, R), AcmSynth(static_cast<DWORD>(L * 1000 + R), shape)).first;
    }
    return it->second;
}

const SAcmSynthStream& Section()
{
    static const SAcmSynthStream section = [] {
        SAcmSynthShape shape;
        shape.nLevels = 7;
        shape.nRows = 64;
        const DWORD nBlock = 64u << 7;
        shape.nBlocks = static_cast<int>((SECTION_SECONDS * 44100 + nBlock - 1) / nBlock);
        shape.nSamples = SECTION_SECONDS * 44100;
        shape.bShortStreams = FALSE;
        shape.bReservedCodes = FALSE;
        return AcmSynth(120, shape);
    }();
    return section;
}

// Opens the stream and decodes nBytes (or all) in pieces of nPiece bytes; the bytes decoded.
DWORD DecodeInPieces(const std::vector<BYTE>& aStream, DWORD nPiece, std::vector<BYTE>& aOut, DWORD nBytes)
{
    SMemory memory = { &aStream, 0 };
    int nChannels = 0;
    int nRate = 0;
    int nSamples = 0;
    ACMDecoder* pAD = ACM_Open(ReadMemory, &memory, &nChannels, &nRate, &nSamples);
    if (pAD == nullptr) {
        return 0;
    }
    DWORD nTotal = 0;
    while (nTotal < nBytes) {
        const DWORD nAsk = nBytes - nTotal < nPiece ? nBytes - nTotal : nPiece;
        const DWORD nGot = ACM_Read(pAD, aOut.data(), nAsk);
        if (nGot == 0) {
            break;
        }
        nTotal += nGot;
    }
    ACM_Close(pAD);
    return nTotal;
}

void SetRates(benchmark::State& state, DWORD nSamples)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * nSamples);
    state.counters["xRealTime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * nSamples / SAMPLES_PER_SECOND, benchmark::Counter::kIsRate);
}

void BM_AcmDecode(benchmark::State& state)
{
    const SAcmSynthStream& s = Stream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<BYTE> aOut(32768);
    for (auto _ : state) {
        const DWORD nGot = DecodeInPieces(s.aBytes, 32768, aOut, 0xFFFFFFFFu);
        if (nGot != s.nSamples * 2) {
            state.SkipWithError("the stream did not decode to its end");
            break;
        }
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    SetRates(state, s.nSamples);
}

void BM_MemcpyLowerBound(benchmark::State& state)
{
    const SAcmSynthStream& s = Stream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<SHORT> aPcm = AcmRefDecode(s.aBytes).aSamples;
    std::vector<SHORT> aCopy(aPcm.size());
    for (auto _ : state) {
        memcpy(aCopy.data(), aPcm.data(), aPcm.size() * 2);
        benchmark::DoNotOptimize(aCopy.data());
        benchmark::ClobberMemory();
    }
    SetRates(state, s.nSamples);
}

void BM_AcmPlain(benchmark::State& state)
{
    const SAcmSynthStream& s = Stream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<SHORT> aSamples;
    if (!AcmPlainDecode(s.aBytes.data(), s.aBytes.size(), &aSamples)
        || aSamples != AcmRefDecode(s.aBytes).aSamples) {
        state.SkipWithError("the plain decoder's samples differ from the test reference's");
        return;
    }
    for (auto _ : state) {
        AcmPlainDecode(s.aBytes.data(), s.aBytes.size(), &aSamples);
        benchmark::DoNotOptimize(aSamples.data());
        benchmark::ClobberMemory();
    }
    SetRates(state, s.nSamples);
}

void DecodeArgs(benchmark::internal::Benchmark* b)
{
    for (int L : LEVELS) {
        for (int R : ROWS) {
            b->Args({ L, R });
        }
    }
}

BENCHMARK(BM_AcmDecode)->Apply(DecodeArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyLowerBound)->Apply(DecodeArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcmPlain)->Apply(DecodeArgs)->Unit(benchmark::kMillisecond);

constexpr DWORD SEEK_BYTES = SEEK_SECONDS * 44100 * 2;

void BM_AcmSeekBack(benchmark::State& state)
{
    const SAcmSynthStream& s = Section();
    std::vector<BYTE> aOut(4096);
    for (auto _ : state) {
        if (DecodeInPieces(s.aBytes, 4096, aOut, SEEK_BYTES) != SEEK_BYTES) {
            state.SkipWithError("the section is shorter than the seek");
            break;
        }
        benchmark::DoNotOptimize(aOut.data());
    }
    SetRates(state, SEEK_BYTES / 2);
}
BENCHMARK(BM_AcmSeekBack)->Unit(benchmark::kMillisecond);

void BM_AcmRead108s(benchmark::State& state)
{
    const SAcmSynthStream& s = Section();
    std::vector<BYTE> aOut(32768);
    for (auto _ : state) {
        if (DecodeInPieces(s.aBytes, 32768, aOut, SEEK_BYTES) != SEEK_BYTES) {
            state.SkipWithError("the section is shorter than the seek");
            break;
        }
        benchmark::DoNotOptimize(aOut.data());
    }
    SetRates(state, SEEK_BYTES / 2);
}
BENCHMARK(BM_AcmRead108s)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> ratios;
    for (int L : LEVELS) {
        for (int R : ROWS) {
            const std::string sArgs = "/" + std::to_string(L) + "/" + std::to_string(R);
            ratios.push_back({ "BM_AcmDecode" + sArgs, "BM_MemcpyLowerBound" + sArgs });
            ratios.push_back({ "BM_AcmDecode" + sArgs, "BM_AcmPlain" + sArgs });
        }
    }
    ratios.push_back({ "BM_AcmSeekBack", "BM_AcmRead108s" });
    return RunBenchmarksWithRatios(argc, argv, ratios);
}
