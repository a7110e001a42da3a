// The movie player's video decoding, per block coding, on a 2048 × 1536 frame (the game's
// largest screen) at 8 and 16 bits per pixel.
//
//   BM_MveCoding/D/C/L          opcode 17 with every block of the area in coding C, layout L,
//                               at D bits per pixel; reports nanoseconds per block
//   BM_MveAreaLowerBound/D/C/L  one memcpy of the area's pixel bytes (a floor, not a comparison)
//
// The area is the largest that one record's data (65,521 bytes after the record's header) can
// paint with that coding, inside a margin of two blocks so that every motion stays in the frame.
// The operands are drawn at random (seeded) in the chosen layout.
#include "BenchRatios.h"
// The decoders' interface is private to the engine library.
#include "../tessel/TsMveVideo.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int FRAME_BLOCKS_WIDE = 256;
constexpr int FRAME_BLOCKS_HIGH = 192;
constexpr int MARGIN = 2;
constexpr size_t RECORD_DATA = 65535 - 14;

int Layouts(int nCoding)
{
    switch (nCoding) {
    case 7:
        return 2;
    case 8:
    case 10:
        return 3;
    case 9:
        return 4;
    default:
        return 1;
    }
}

// One block's operands of a coding in a layout; true-colour motion bytes go to motion.
void BlockOperands(int nCoding, int nLayout, bool bTrueColour, std::mt19937& random, std::vector<BYTE>& out,
    std::vector<BYTE>& motion)
{
    auto colour = [&](bool bHigh) {
        if (bTrueColour) {
            const WORD w = static_cast<WORD>((random() & 0x7FFF) | (bHigh ? 0x8000 : 0));
            out.push_back(static_cast<BYTE>(w));
            out.push_back(static_cast<BYTE>(w >> 8));
        } else {
            out.push_back(bHigh ? static_cast<BYTE>(0x80 | random()) : static_cast<BYTE>(random() & 0x7F));
        }
    };
    // The pair that chooses a layout: at 8 bits the first colour above the second for the
    // alternative layout and below it otherwise; in true colour bit 15 of the first.
    auto pair = [&](bool bAlternative) {
        if (bTrueColour) {
            colour(bAlternative);
            colour(false);
        } else {
            colour(bAlternative);
            colour(!bAlternative);
        }
    };
    auto bytes = [&](int n) {
        for (int i = 0; i < n; i++) {
            out.push_back(static_cast<BYTE>(random()));
        }
    };
    switch (nCoding) {
    case 2:
    case 3:
    case 4:
        (bTrueColour ? motion : out).push_back(static_cast<BYTE>(random()));
        break;
    case 5:
        out.push_back(static_cast<BYTE>(static_cast<int>(random() % 32) - 16));
        out.push_back(static_cast<BYTE>(static_cast<int>(random() % 32) - 16));
        break;
    case 7:
        pair(nLayout == 1);
        bytes(nLayout == 1 ? 2 : 8);
        break;
    case 8:
        if (nLayout == 0) {
            for (int q = 0; q < 4; q++) {
                pair(false);
                bytes(2);
            }
        } else {
            pair(true);
            bytes(4);
            pair(nLayout == 2);
            bytes(4);
        }
        break;
    case 9:
        pair((nLayout & 2) != 0);
        pair((nLayout & 1) != 0);
        bytes(nLayout == 0 ? 16 : nLayout == 1 ? 4 : 8);
        break;
    case 10:
        if (nLayout == 0) {
            for (int q = 0; q < 4; q++) {
                pair(false);
                pair(false);
                bytes(4);
            }
        } else {
            pair(true);
            pair(false);
            bytes(8);
            pair(nLayout == 2);
            pair(false);
            bytes(8);
        }
        break;
    case 11:
        bytes(bTrueColour ? 128 : 64);
        break;
    case 12:
        bytes(bTrueColour ? 32 : 16);
        break;
    case 13:
        bytes(bTrueColour ? 8 : 4);
        break;
    case 14:
        bytes(bTrueColour ? 2 : 1);
        break;
    case 15:
        if (!bTrueColour) {
            bytes(2);
        }
        break;
    default:
        break;
    }
}

// A frame, and one record of a coding over the largest area its data allows.
struct CCodingRecord {
    std::vector<BYTE> current;
    std::vector<BYTE> previous;
    MVE_VIDEO_FRAME frame;
    MVE_VIDEO_AREA area;
    std::vector<BYTE> map;
    std::vector<BYTE> data;
    size_t nAreaBytes = 0;

    CCodingRecord(int nBits, int nCoding, int nLayout)
    {
        const bool bTrueColour = nBits == 16;
        frame.nBlocksWide = FRAME_BLOCKS_WIDE;
        frame.nBlocksHigh = FRAME_BLOCKS_HIGH;
        frame.bTrueColor = bTrueColour;
        frame.nPitch = 8 * FRAME_BLOCKS_WIDE * (bTrueColour ? 2 : 1);
        frame.nRows = 8 * FRAME_BLOCKS_HIGH;
        frame.nBufferBytes = static_cast<size_t>(frame.nPitch) * frame.nRows;
        current.resize(frame.nBufferBytes);
        previous.resize(frame.nBufferBytes);
        std::mt19937 random(static_cast<unsigned>(nBits * 1000 + nCoding * 10 + nLayout));
        for (size_t i = 0; i < frame.nBufferBytes; i++) {
            current[i] = static_cast<BYTE>(random());
            previous[i] = static_cast<BYTE>(random());
        }
        frame.pCurrent = current.data();
        frame.pPrevious = previous.data();
        MveSetColorMasks(&frame, 0xF800, 0x07E0, 0x001F);
        MvePrepareVideo(&frame);

        // The operands of one block give the area that fits one record.
        std::vector<BYTE> sample, sampleMotion;
        BlockOperands(nCoding, nLayout, bTrueColour, random, sample, sampleMotion);
        const size_t nPerBlock = std::max<size_t>(1, sample.size() + sampleMotion.size());
        const int nInsideWide = FRAME_BLOCKS_WIDE - 2 * MARGIN;
        const int nInsideHigh = FRAME_BLOCKS_HIGH - 2 * MARGIN;
        const size_t nFits = std::min<size_t>((RECORD_DATA - (bTrueColour ? 2 : 0)) / nPerBlock,
            static_cast<size_t>(nInsideWide) * nInsideHigh);
        area.x = MARGIN;
        area.y = MARGIN;
        area.w = static_cast<int>(std::min<size_t>(nInsideWide, nFits));
        area.h = static_cast<int>(nFits / area.w);
        const size_t nBlocks = static_cast<size_t>(area.w) * area.h;
        nAreaBytes = nBlocks * 64 * (bTrueColour ? 2 : 1);

        std::vector<BYTE> motion;
        for (size_t i = 0; i < nBlocks; i++) {
            BlockOperands(nCoding, nLayout, bTrueColour, random, data, motion);
        }
        if (bTrueColour) {
            const size_t nSecond = data.size() + 2;
            data.insert(data.begin(), { static_cast<BYTE>(nSecond), static_cast<BYTE>(nSecond >> 8) });
            data.insert(data.end(), motion.begin(), motion.end());
        }
        map.assign((nBlocks + 1) / 2, static_cast<BYTE>(nCoding | (nCoding << 4)));
    }
};

void BM_MveCoding(benchmark::State& state)
{
    const int nCoding = static_cast<int>(state.range(1));
    CCodingRecord record(static_cast<int>(state.range(0)), nCoding, static_cast<int>(state.range(2)));
    if (MveDecodeBlocks(record.frame, record.area, record.map.data(), record.map.size(), record.data.data(),
            record.data.size(), 0)
        != MVE_VIDEO_OK) {
        state.SkipWithError("the record does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(MveDecodeBlocks(record.frame, record.area, record.map.data(),
            record.map.size(), record.data.data(), record.data.size(), 0));
        benchmark::ClobberMemory();
    }
    const double dBlocks = static_cast<double>(record.area.w) * record.area.h;
    state.counters["blocks"] = dBlocks;
    state.counters["time/block"] = benchmark::Counter(
        dBlocks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MveAreaLowerBound(benchmark::State& state)
{
    CCodingRecord record(
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        std::memcpy(record.current.data(), record.previous.data(), record.nAreaBytes);
        benchmark::ClobberMemory();
    }
}

void CodingArgs(benchmark::internal::Benchmark* pBench)
{
    for (int nBits : { 8, 16 }) {
        for (int nCoding = 0; nCoding < 16; nCoding++) {
            if (nCoding == 6) {
                continue;
            }
            for (int nLayout = 0; nLayout < Layouts(nCoding); nLayout++) {
                pBench->Args({ nBits, nCoding, nLayout });
            }
        }
    }
}

} // namespace

BENCHMARK(BM_MveCoding)->Apply(CodingArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MveAreaLowerBound)->Apply(CodingArgs)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> ratios;
    for (int nBits : { 8, 16 }) {
        for (int nCoding = 0; nCoding < 16; nCoding++) {
            for (int nLayout = 0; nCoding != 6 && nLayout < Layouts(nCoding); nLayout++) {
                const std::string sArgs = "/" + std::to_string(nBits) + "/" + std::to_string(nCoding) + "/"
                    + std::to_string(nLayout);
                ratios.push_back({ "BM_MveCoding" + sArgs, "BM_MveAreaLowerBound" + sArgs });
            }
        }
    }
    return RunBenchmarksWithRatios(argc, argv, ratios);
}
