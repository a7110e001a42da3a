// The movie player's video decoding, per block coding, on a 2048 × 1536 frame (the game's
// largest screen) at 8 and 16 bits per pixel.
//
//   BM_MveCoding/D/C/L          opcode 17 with every block of the area in coding C, layout L,
//                               at D bits per pixel; reports nanoseconds per block
//   BM_MveAreaLowerBound/D/C/L  one memcpy of the area's pixel bytes (a floor, not a comparison)
//
//   BM_MveMovie/D/real_time     BENCH8 (D 8) and BENCH16 (D 16): a 2048 × 1536 movie of 60 frames
//                               from the movie writer, each frame's map and video record in one
//                               chunk, timer 33,340 µs, run through MVE_StepMovie with no show-frame
//                               callback, no sound and a clock that never waits; reports frames per
//                               second and the multiple of real time (frames per second × 0.03334)
//   BM_MveFrameLowerBound/D/real_time   one memcpy of a frame buffer per frame (a floor)
//   BM_MveDeltaSound            10 s of delta-coded 22,050 Hz stereo in records of one frame
//                               (5,880 bytes); reports the multiple of real time
//   BM_MveSoundLowerBound       memcpy of the decoded bytes (a floor)
//
// The area is the largest that one record's data (65,521 bytes after the record's header) can
// paint with that coding, inside a margin of two blocks so that every motion stays in the frame.
// The operands are drawn at random (seeded) in the chosen layout.
#include "BenchRatios.h"
// The decoders' interface is private to the engine library.
#include "../tessel/TsMvePlayer.h"
#include "../tessel/TsMveTestHooks.h"
#include "../tessel/TsMveVideo.h"
#include "CMveWriter.h"
#include "MveBlockOperands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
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
        MveBlockOperands(nCoding, nLayout, bTrueColour, MveMotion::ANY, random, sample, sampleMotion);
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
            MveBlockOperands(nCoding, nLayout, bTrueColour, MveMotion::ANY, random, data, motion);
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


// --- Whole movies -----------------------------------------------------------------------------

constexpr int MOVIE_FRAMES = 60;
constexpr DWORD MOVIE_WIDTH = 8 * FRAME_BLOCKS_WIDE;
constexpr DWORD MOVIE_HEIGHT = 8 * FRAME_BLOCKS_HIGH;

DWORD Hash(DWORD a, DWORD b, DWORD c)
{
    DWORD h = a * 73856093u ^ b * 19349663u ^ c * 83492791u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

// A movie as a game would show it: a still background of plain and two-colour blocks, wiped in
// 8 block rows a frame over the first 24 frames (a whole frame painted at once would not fit
// one chunk), with two-colour sprites and textured sprites moving across it, so that most blocks
// are unchanged or skipped, the textured sprites' insides are moved, and a few percent are painted.
struct CBenchMovie {
    std::vector<BYTE> aFile;
    std::string sError;
};

const CBenchMovie& BenchMovie(bool bTrueColour)
{
    static std::unique_ptr<CBenchMovie> s_apMovies[2];
    std::unique_ptr<CBenchMovie>& pMovie = s_apMovies[bTrueColour ? 1 : 0];
    if (pMovie) {
        return *pMovie;
    }
    pMovie = std::make_unique<CBenchMovie>();
    auto colour = [&](DWORD h) {
        return bTrueColour ? static_cast<WORD>(h & 0x7FFF) : static_cast<WORD>(h & 0xFF);
    };
    std::vector<WORD> aBackground(static_cast<size_t>(MOVIE_WIDTH) * MOVIE_HEIGHT);
    for (DWORD y = 0; y < MOVIE_HEIGHT; y++) {
        for (DWORD x = 0; x < MOVIE_WIDTH; x++) {
            const DWORD h = Hash(x / 8, y / 8, 1);
            const bool bChecker = h % 3 == 0 && ((x + y) & 1) != 0;
            aBackground[static_cast<size_t>(y) * MOVIE_WIDTH + x] = colour(bChecker ? Hash(x / 8, y / 8, 2) : h);
        }
    }
    struct SSprite {
        int x, y, w, h, dx, dy;
        bool bTextured;
        DWORD nSeed;
    };
    std::vector<SSprite> aSprites;
    std::mt19937 random(2048);
    for (int i = 0; i < 30; i++) {
        SSprite sprite;
        sprite.bTextured = i < 4;
        sprite.w = sprite.bTextured ? 40 : 48;
        sprite.h = 40;
        sprite.x = static_cast<int>(random() % (MOVIE_WIDTH - sprite.w));
        sprite.y = static_cast<int>(random() % (MOVIE_HEIGHT - sprite.h));
        do {
            sprite.dx = static_cast<int>(random() % 9) - 4;
            sprite.dy = static_cast<int>(random() % 9) - 4;
        } while (sprite.dx == 0 && sprite.dy == 0);
        sprite.nSeed = static_cast<DWORD>(random());
        aSprites.push_back(sprite);
    }
    CMveWriter w;
    if (!w.AddTimer(4167, 8) || !w.AddVideoSetup(bTrueColour ? 2 : 0, FRAME_BLOCKS_WIDE, FRAME_BLOCKS_HIGH, 1,
            bTrueColour ? TRUE : FALSE)
        || !w.EndChunk()) {
        pMovie->sError = "the set-up is refused";
        return *pMovie;
    }
    std::vector<WORD> aFrame;
    for (int n = 0; n < MOVIE_FRAMES; n++) {
        aFrame = aBackground;
        const size_t nShown = std::min<size_t>(MOVIE_HEIGHT, static_cast<size_t>(n + 1) * 64u) * MOVIE_WIDTH;
        std::fill(aFrame.begin() + static_cast<long>(nShown), aFrame.end(), 0);
        for (SSprite& sprite : aSprites) {
            for (int r = 0; r < sprite.h; r++) {
                for (int c = 0; c < sprite.w; c++) {
                    const bool bEdge = r < 2 || c < 2 || r >= sprite.h - 2 || c >= sprite.w - 2;
                    const DWORD h = sprite.bTextured ? Hash(static_cast<DWORD>(r), static_cast<DWORD>(c), sprite.nSeed)
                                                     : sprite.nSeed + (bEdge ? 1u : 0u);
                    aFrame[static_cast<size_t>(sprite.y + r) * MOVIE_WIDTH + static_cast<size_t>(sprite.x + c)]
                        = colour(h);
                }
            }
            if (sprite.x + sprite.dx < 0 || sprite.x + sprite.dx + sprite.w > static_cast<int>(MOVIE_WIDTH)) {
                sprite.dx = -sprite.dx;
            }
            if (sprite.y + sprite.dy < 0 || sprite.y + sprite.dy + sprite.h > static_cast<int>(MOVIE_HEIGHT)) {
                sprite.dy = -sprite.dy;
            }
            sprite.x += sprite.dx;
            sprite.y += sprite.dy;
        }
        std::string sError;
        if (!w.AddStartAudio() || !w.AddFrame(aFrame, {}, 0, 0, 0, 0, sError) || !w.AddShowFrame(0, 0, 0)
            || !w.EndChunk()) {
            pMovie->sError = "frame " + std::to_string(n) + " is refused: " + sError;
            return *pMovie;
        }
    }
    if (!w.Finish(pMovie->aFile)) {
        pMovie->sError = "the end is refused";
    }
    return *pMovie;
}

struct SMemFile {
    const std::vector<BYTE>* pBytes = nullptr;
    size_t nPos = 0;
};

BOOL ReadMem(void* hFile, void* pBuffer, DWORD nBytes)
{
    SMemFile* pFile = static_cast<SMemFile*>(hFile);
    if (pFile->pBytes->size() - pFile->nPos < nBytes) {
        return FALSE;
    }
    std::memcpy(pBuffer, pFile->pBytes->data() + pFile->nPos, nBytes);
    pFile->nPos += nBytes;
    return TRUE;
}

const BYTE PIXEL_FORMAT_565[32] = { 32, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x00, 0xF8, 0, 0, 0xE0,
    0x07, 0, 0, 0x1F, 0, 0, 0 };

void BM_MveMovie(benchmark::State& state)
{
    const bool bTrueColour = state.range(0) == 16;
    const CBenchMovie& movie = BenchMovie(bTrueColour);
    if (!movie.sError.empty()) {
        state.SkipWithError(movie.sError.c_str());
        return;
    }
    // A clock whose waits return at once (they jump to their target).
    CMveTestClock clock;
    MveTestReset();
    MveTestSetClock(&clock);
    MVE_IoCallbacks(&ReadMem);
    MVE_SetScreenParams(static_cast<int>(MOVIE_WIDTH), static_cast<int>(MOVIE_HEIGHT),
        static_cast<int>(MOVIE_WIDTH) * (bTrueColour ? 2 : 1), 0, nullptr, 0, 0, nullptr, bTrueColour ? TRUE : FALSE);
    MVE_SetDirectSound(nullptr);
    MVE_Reset(bTrueColour ? PIXEL_FORMAT_565 : nullptr);
    SMemFile file { &movie.aFile, 0 };
    if (MVE_PrepMovie(&file, 0, 0, 0) != 0) {
        state.SkipWithError("the movie does not prepare");
        MveTestReset();
        return;
    }
    double dFrames = 0;
    for (auto _ : state) {
        const int nResult = MVE_StepMovie();
        if (nResult == 0) {
            dFrames++;
            continue;
        }
        state.PauseTiming();
        MVE_ReleaseMovie();
        file.nPos = 0;
        const int nPrep = MVE_PrepMovie(&file, 0, 0, 0);
        state.ResumeTiming();
        if (nResult != -1 || nPrep != 0) {
            state.SkipWithError(("the movie ends with " + std::to_string(nResult)).c_str());
            break;
        }
    }
    int nShown = 0, nDropped = 0;
    MVE_GetFrameCounts(&nShown, &nDropped);
    MVE_ReleaseMovie();
    MveTestReset();
    if (nDropped != 0) {
        state.SkipWithError("frames were dropped");
    }
    state.counters["fps"] = benchmark::Counter(dFrames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(dFrames * 0.03334, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = static_cast<double>(movie.aFile.size()) / 1e6;
}

void BM_MveFrameLowerBound(benchmark::State& state)
{
    const size_t nBytes = static_cast<size_t>(MOVIE_WIDTH) * MOVIE_HEIGHT * (state.range(0) == 16 ? 2 : 1);
    std::vector<BYTE> aFrom(nBytes, 1), aTo(nBytes, 2);
    for (auto _ : state) {
        std::memcpy(aTo.data(), aFrom.data(), nBytes);
        benchmark::ClobberMemory();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// --- Delta-coded sound ----------------------------------------------------------------------------

constexpr DWORD SOUND_RECORD = 5880; // one frame of 22,050 Hz stereo 16-bit at 66,668 µs
constexpr DWORD SOUND_RECORDS = 150; // 10 s

// The coded records (start values, then one byte per sample) of a tune.
const std::vector<std::vector<BYTE>>& SoundRecords()
{
    static std::vector<std::vector<BYTE>> s_aRecords;
    if (!s_aRecords.empty()) {
        return s_aRecords;
    }
    for (DWORD k = 0; k < SOUND_RECORDS; k++) {
        std::vector<BYTE> aPcm;
        for (DWORD i = 0; i < SOUND_RECORD / 4; i++) {
            const double t = static_cast<double>(k * (SOUND_RECORD / 4) + i) / 22050.0;
            const int nLeft = static_cast<int>(9000.0 * std::sin(2 * 3.14159265 * 440.0 * t));
            const int nRight = static_cast<int>(7000.0 * std::sin(2 * 3.14159265 * 660.0 * t + 1.0));
            for (int v : { nLeft, nRight }) {
                aPcm.push_back(static_cast<BYTE>(v & 0xFF));
                aPcm.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
            }
        }
        std::vector<BYTE> aDecoded;
        s_aRecords.push_back(CMveWriter::DeltaCode(aPcm, 2, aDecoded));
    }
    return s_aRecords;
}

void BM_MveDeltaSound(benchmark::State& state)
{
    const std::vector<std::vector<BYTE>>& aRecords = SoundRecords();
    std::vector<BYTE> aOut(SOUND_RECORD);
    for (auto _ : state) {
        for (const std::vector<BYTE>& aRecord : aRecords) {
            MveSoundDecodeDelta(aRecord.data(), SOUND_RECORD, 2, aOut);
            benchmark::DoNotOptimize(aOut.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["x_realtime"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

void BM_MveSoundLowerBound(benchmark::State& state)
{
    std::vector<BYTE> aFrom(SOUND_RECORD * SOUND_RECORDS, 1), aTo(SOUND_RECORD);
    for (auto _ : state) {
        for (DWORD k = 0; k < SOUND_RECORDS; k++) {
            std::memcpy(aTo.data(), aFrom.data() + static_cast<size_t>(k) * SOUND_RECORD, SOUND_RECORD);
            benchmark::DoNotOptimize(aTo.data());
        }
        benchmark::ClobberMemory();
    }
}

const CBenchRatio s_movie8("BM_MveMovie/8/real_time", "BM_MveFrameLowerBound/8/real_time");
const CBenchRatio s_movie16("BM_MveMovie/16/real_time", "BM_MveFrameLowerBound/16/real_time");
const CBenchRatio s_sound("BM_MveDeltaSound", "BM_MveSoundLowerBound");

} // namespace

BENCHMARK(BM_MveMovie)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MveFrameLowerBound)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MveDeltaSound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MveSoundLowerBound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MveCoding)->Apply(CodingArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MveAreaLowerBound)->Apply(CodingArgs)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> ratios = RegisteredBenchRatios();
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
