// Doubled decoding of pictures into the video object's shared buffer, each beside a plain
// reference and beside memcpy of the output's size (a floor: it neither decodes nor doubles).
//
//   BM_DoubledPlainFrame / BM_RefPlainFrame / BM_LowerBoundMemcpyPlainFrame
//       a 256 x 256 plain sprite frame doubled by CResCell::GetFrameData (512 x 512 bytes out)
//   BM_DoubledRleFrame / BM_RefRleFrame / BM_LowerBoundMemcpyRleFrame
//       a 256 x 256 run-length encoded frame (a figure on a transparent ground, runs crossing
//       rows), the same way
//   BM_DoubledMosBlock / BM_RefMosBlock / BM_LowerBoundMemcpyMosBlock
//       a 64 x 64 mosaic block doubled by CResMosaic::GetTileData (128 x 128 bytes out)
//
// The reference decodes a run-length frame to its stored size (a memset of the ground, then the
// runs), then doubles each source row into its first output row (every pixel stored as one 16-bit
// pair) and copies that row to the second; a plain frame or block is doubled straight from its
// bytes. The resources have no key entry, so every call decodes afresh (the shared buffer's key
// never matches). After the run the ratio of each entry to its references is printed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CBamWriter.h"
#include "CMosWriter.h"
#include "CResCell.h"
#include "CResMosaic.h"
#include "CTessel.h"
#include "CVideo.h"
#include "stream/CWriteStream.h"

namespace {

constexpr WORD FRAME_EDGE = 256;
constexpr DWORD BLOCK_EDGE = 64;
constexpr BYTE INDEX = 0;

class CBenchTessel : public CTessel {
public:
    CBenchTessel() { g_pTessel = this; }
    void NetworkThreadLoop() override { }
    void ResourceThreadLoop() override { }
    void MainThreadLoop() override { }
    BOOL GetSoundEnvironmentParams(CString, INT*, FLOAT*, FLOAT*, FLOAT*, FLOAT*) override { return FALSE; }
};

template <class TBase> class CPlaced : public TBase {
public:
    explicit CPlaced(const std::vector<BYTE>& aBytes)
    {
        this->m_pData = new BYTE[aBytes.size()];
        memcpy(this->m_pData, aBytes.data(), aBytes.size());
        this->m_nResSizeFile = static_cast<DWORD>(aBytes.size());
        this->m_nResSizeActual = static_cast<DWORD>(aBytes.size());
        this->ParseLoaded();
    }
};

// A figure on a transparent ground: an ellipse of noisy colours, transparent outside.
std::vector<BYTE> FramePixels()
{
    std::mt19937 random(7);
    std::vector<BYTE> a(static_cast<size_t>(FRAME_EDGE) * FRAME_EDGE);
    for (int y = 0; y < FRAME_EDGE; y++) {
        for (int x = 0; x < FRAME_EDGE; x++) {
            const int dx = x - 128;
            const int dy = y - 128;
            const bool bInside = dx * dx * 4 + dy * dy * 2 < 128 * 128 * 3;
            a[y * FRAME_EDGE + x] = bInside ? static_cast<BYTE>(1 + random() % 200) : INDEX;
        }
    }
    return a;
}

struct SFixture {
    CBenchTessel* pTessel;
    CPlaced<CResCell>* pCell;
    CPlaced<CResMosaic>* pMos;
    std::vector<BYTE> aPixels;
    std::vector<BYTE> aRle;
    std::vector<BYTE> aBlock;
};

SFixture& Fixture()
{
    static SFixture fixture = []() {
        SFixture f;
        f.pTessel = new CBenchTessel();
        f.aPixels = FramePixels();
        CBamWriter writer;
        std::string sError;
        writer.SetCompressedIndex(INDEX);
        DWORD n;
        writer.AddPlainFrame(FRAME_EDGE, FRAME_EDGE, 0, 0, f.aPixels.data(), &n, sError);
        writer.AddRleFrame(FRAME_EDGE, FRAME_EDGE, 0, 0, f.aPixels.data(), &n, sError);
        writer.AddSequence({ 0, 1 }, sError);
        CWriteStream out;
        writer.Write(out, sError);
        CBamWriter::EncodeRle(f.aPixels.data(), static_cast<DWORD>(f.aPixels.size()), INDEX, f.aRle);
        f.pCell = new CPlaced<CResCell>(out.Buffer());

        CMosWriter mos(BLOCK_EDGE, BLOCK_EDGE, BLOCK_EDGE);
        f.aBlock.assign(f.aPixels.begin(), f.aPixels.begin() + BLOCK_EDGE * BLOCK_EDGE);
        mos.SetPicture(nullptr, f.aBlock.data(), sError);
        CWriteStream mosOut;
        mos.Write(mosOut, sError);
        f.pMos = new CPlaced<CResMosaic>(mosOut.Buffer());
        return f;
    }();
    return fixture;
}

// Each source row doubled into two output rows: the pixel pairs of the first, then a copy of it.
void PlainDouble(const BYTE* pPixels, DWORD w, DWORD h, BYTE* pOut)
{
    const size_t nOutPitch = 2 * static_cast<size_t>(w);
    for (DWORD y = 0; y < h; y++) {
        const BYTE* pRow = pPixels + static_cast<size_t>(y) * w;
        BYTE* pFirst = pOut + 2 * y * nOutPitch;
        for (DWORD x = 0; x < w; x++) {
            const uint16_t nPair = static_cast<uint16_t>(pRow[x] * 0x0101u);
            memcpy(pFirst + 2 * x, &nPair, 2);
        }
        memcpy(pFirst + nOutPitch, pFirst, nOutPitch);
    }
}

void PlainRle(const std::vector<BYTE>& aData, DWORD w, DWORD h, BYTE* pPixels)
{
    const size_t nPixels = static_cast<size_t>(w) * h;
    memset(pPixels, INDEX, nPixels);
    size_t p = 0;
    for (size_t i = 0; i < aData.size() && p < nPixels; i++) {
        if (aData[i] == INDEX) {
            p += aData[++i] + 1u;
        } else {
            pPixels[p++] = aData[i];
        }
    }
}

void FrameBench(benchmark::State& state, WORD nFrame)
{
    SFixture& f = Fixture();
    const BAMFRAMEENTRY* pFrame = f.pCell->GetFrame(0, nFrame, TRUE);
    for (auto _ : state) {
        BYTE* pOut = f.pCell->GetFrameData(pFrame, TRUE);
        benchmark::DoNotOptimize(pOut);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 4 * FRAME_EDGE * FRAME_EDGE);
}

void BM_DoubledPlainFrame(benchmark::State& state)
{
    FrameBench(state, 0);
}

void BM_DoubledRleFrame(benchmark::State& state)
{
    FrameBench(state, 1);
}

// Stops the benchmark with an error when the reference's picture differs from the engine's.
void CheckAgainstEngine(benchmark::State& state, const std::vector<BYTE>& aOut, const BYTE* pEngine)
{
    if (pEngine == nullptr || memcmp(aOut.data(), pEngine, aOut.size()) != 0) {
        state.SkipWithError("the reference's picture differs from the engine's");
    }
}

void BM_RefPlainFrame(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<BYTE> aOut(4 * f.aPixels.size());
    for (auto _ : state) {
        PlainDouble(f.aPixels.data(), FRAME_EDGE, FRAME_EDGE, aOut.data());
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    CheckAgainstEngine(state, aOut, f.pCell->GetFrameData(f.pCell->GetFrame(0, 0, TRUE), TRUE));
    state.SetBytesProcessed(state.iterations() * 4 * FRAME_EDGE * FRAME_EDGE);
}

void BM_RefRleFrame(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<BYTE> aPixels(f.aPixels.size());
    std::vector<BYTE> aOut(4 * f.aPixels.size());
    for (auto _ : state) {
        PlainRle(f.aRle, FRAME_EDGE, FRAME_EDGE, aPixels.data());
        PlainDouble(aPixels.data(), FRAME_EDGE, FRAME_EDGE, aOut.data());
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    CheckAgainstEngine(state, aOut, f.pCell->GetFrameData(f.pCell->GetFrame(0, 1, TRUE), TRUE));
    state.SetBytesProcessed(state.iterations() * 4 * FRAME_EDGE * FRAME_EDGE);
}

void MemcpyBench(benchmark::State& state, size_t nBytes)
{
    std::vector<BYTE> aIn(nBytes, 3);
    std::vector<BYTE> aOut(nBytes);
    for (auto _ : state) {
        memcpy(aOut.data(), aIn.data(), nBytes);
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(nBytes));
}

void BM_LowerBoundMemcpyPlainFrame(benchmark::State& state)
{
    MemcpyBench(state, 4u * FRAME_EDGE * FRAME_EDGE);
}

void BM_LowerBoundMemcpyRleFrame(benchmark::State& state)
{
    MemcpyBench(state, 4u * FRAME_EDGE * FRAME_EDGE);
}

void BM_DoubledMosBlock(benchmark::State& state)
{
    SFixture& f = Fixture();
    for (auto _ : state) {
        BYTE* pOut = f.pMos->GetTileData(0, TRUE);
        benchmark::DoNotOptimize(pOut);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 4 * BLOCK_EDGE * BLOCK_EDGE);
}

void BM_RefMosBlock(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<BYTE> aOut(4 * f.aBlock.size());
    for (auto _ : state) {
        PlainDouble(f.aBlock.data(), BLOCK_EDGE, BLOCK_EDGE, aOut.data());
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    CheckAgainstEngine(state, aOut, f.pMos->GetTileData(0, TRUE));
    state.SetBytesProcessed(state.iterations() * 4 * BLOCK_EDGE * BLOCK_EDGE);
}

void BM_LowerBoundMemcpyMosBlock(benchmark::State& state)
{
    MemcpyBench(state, 4u * BLOCK_EDGE * BLOCK_EDGE);
}

BENCHMARK(BM_DoubledPlainFrame);
BENCHMARK(BM_RefPlainFrame);
BENCHMARK(BM_LowerBoundMemcpyPlainFrame);
BENCHMARK(BM_DoubledRleFrame);
BENCHMARK(BM_RefRleFrame);
BENCHMARK(BM_LowerBoundMemcpyRleFrame);
BENCHMARK(BM_DoubledMosBlock);
BENCHMARK(BM_RefMosBlock);
BENCHMARK(BM_LowerBoundMemcpyMosBlock);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
        {
            { "BM_DoubledPlainFrame", "BM_RefPlainFrame" },
            { "BM_DoubledPlainFrame", "BM_LowerBoundMemcpyPlainFrame" },
            { "BM_DoubledRleFrame", "BM_RefRleFrame" },
            { "BM_DoubledRleFrame", "BM_LowerBoundMemcpyRleFrame" },
            { "BM_DoubledMosBlock", "BM_RefMosBlock" },
            { "BM_DoubledMosBlock", "BM_LowerBoundMemcpyMosBlock" },
        });
}
