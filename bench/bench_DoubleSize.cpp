// Doubled decoding of pictures into the video object's shared buffer, each beside a naive
// reference and beside memcpy of the output's size.
//
//   BM_DoubledPlainFrame / BM_NaivePlainFrame / BM_MemcpyPlainFrame
//       a 256 x 256 plain sprite frame doubled by CResCell::GetFrameData (512 x 512 bytes out)
//   BM_DoubledRleFrame / BM_NaiveRleFrame / BM_MemcpyRleFrame
//       a 256 x 256 run-length encoded frame (a figure on a transparent ground, runs crossing
//       rows), the same way
//   BM_DoubledMosBlock / BM_NaiveMosBlock / BM_MemcpyMosBlock
//       a 64 x 64 mosaic block doubled by CResMosaic::GetTileData (128 x 128 bytes out)
//
// The naive reference decodes to the stored size one pixel at a time, then writes every output
// pixel from its source pixel. The resources have no key entry, so every call decodes afresh
// (the shared buffer's key never matches). After the run the ratio of each entry to its
// references is printed.
#include <benchmark/benchmark.h>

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

void NaiveDouble(const BYTE* pPixels, DWORD w, DWORD h, BYTE* pOut)
{
    for (DWORD y = 0; y < 2 * h; y++) {
        for (DWORD x = 0; x < 2 * w; x++) {
            pOut[y * 2 * w + x] = pPixels[(y / 2) * w + x / 2];
        }
    }
}

void NaiveRle(const std::vector<BYTE>& aData, DWORD w, DWORD h, BYTE* pPixels)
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

void BM_NaivePlainFrame(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<BYTE> aPixels(f.aPixels.size());
    std::vector<BYTE> aOut(4 * f.aPixels.size());
    for (auto _ : state) {
        for (size_t i = 0; i < aPixels.size(); i++) {
            aPixels[i] = f.aPixels[i];
        }
        NaiveDouble(aPixels.data(), FRAME_EDGE, FRAME_EDGE, aOut.data());
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 4 * FRAME_EDGE * FRAME_EDGE);
}

void BM_NaiveRleFrame(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<BYTE> aPixels(f.aPixels.size());
    std::vector<BYTE> aOut(4 * f.aPixels.size());
    for (auto _ : state) {
        NaiveRle(f.aRle, FRAME_EDGE, FRAME_EDGE, aPixels.data());
        NaiveDouble(aPixels.data(), FRAME_EDGE, FRAME_EDGE, aOut.data());
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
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

void BM_MemcpyPlainFrame(benchmark::State& state)
{
    MemcpyBench(state, 4u * FRAME_EDGE * FRAME_EDGE);
}

void BM_MemcpyRleFrame(benchmark::State& state)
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

void BM_NaiveMosBlock(benchmark::State& state)
{
    SFixture& f = Fixture();
    std::vector<BYTE> aOut(4 * f.aBlock.size());
    for (auto _ : state) {
        NaiveDouble(f.aBlock.data(), BLOCK_EDGE, BLOCK_EDGE, aOut.data());
        benchmark::DoNotOptimize(aOut.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 4 * BLOCK_EDGE * BLOCK_EDGE);
}

void BM_MemcpyMosBlock(benchmark::State& state)
{
    MemcpyBench(state, 4u * BLOCK_EDGE * BLOCK_EDGE);
}

BENCHMARK(BM_DoubledPlainFrame);
BENCHMARK(BM_NaivePlainFrame);
BENCHMARK(BM_MemcpyPlainFrame);
BENCHMARK(BM_DoubledRleFrame);
BENCHMARK(BM_NaiveRleFrame);
BENCHMARK(BM_MemcpyRleFrame);
BENCHMARK(BM_DoubledMosBlock);
BENCHMARK(BM_NaiveMosBlock);
BENCHMARK(BM_MemcpyMosBlock);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
        {
            { "BM_DoubledPlainFrame", "BM_NaivePlainFrame" },
            { "BM_DoubledPlainFrame", "BM_MemcpyPlainFrame" },
            { "BM_DoubledRleFrame", "BM_NaiveRleFrame" },
            { "BM_DoubledRleFrame", "BM_MemcpyRleFrame" },
            { "BM_DoubledMosBlock", "BM_NaiveMosBlock" },
            { "BM_DoubledMosBlock", "BM_MemcpyMosBlock" },
        });
}
