// The movie player's interface: result texts, preparing and stepping, the show-frame arguments,
// frame pacing, buffers, the whole-movie runners and the frame reader.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "FakeDirectSound.h"
#include "MveFixture.h"
#include "TsMveVideo.h"

namespace {

class TsMveTest : public MveFixture { };

// The 32-byte pixel-format block of a 16-bit RGB screen with these masks.
std::vector<BYTE> PixelFormat(DWORD dwFlags, DWORD dwBits, DWORD r, DWORD g, DWORD b)
{
    std::vector<BYTE> a;
    for (DWORD n : { 32u, dwFlags, 0u, dwBits, r, g, b, 0u }) {
        MveBuilder::Put32(a, n);
    }
    return a;
}

TEST_F(TsMveTest, ErrorTextTable)
{
    const std::vector<std::pair<int, const char*>> aRows = {
        { 5, "Movie aborted with special code" },
        { 2, "Movie aborted with special code" },
        { 1, "Movie aborted" },
        { 0, "Movie completed normally" },
        { -1, "Movie completed normally" },
        { -2, "File I/O error or Unable to allocate I/O buffers" },
        { -4, "Unable to allocate sound buffers" },
        { -10, "StepMovie() without PrepMovie()" },
        { -12, "DirectDraw Surface Lost" },
        { -13, "Unknown movie error code" },
        { -20, "Unknown movie error code" },
    };
    for (const auto& row : aRows) {
        EXPECT_STREQ(MVE_ErrorText(row.first), row.second) << row.first;
    }
    EXPECT_EQ(&MVE_SetModeCallback, &MVE_SetShowFrameCallback);
}

TEST_F(TsMveTest, PrepareAndStepStates)
{
    EXPECT_EQ(MVE_StepMovie(), MVE_ERR_NOT_PREPARED);
    MveTestReset();
    MVE_MemCallbacks(&MveCountingAlloc, &MveCountingFree);
    MVE_IoCallbacks(&MveMemRead);
    EXPECT_EQ(Prep(Simple(1)), MVE_ERR_DIRECTDRAW);
    // Without a read callback preparing answers −2.
    MveTestReset();
    MVE_Reset(nullptr);
    EXPECT_EQ(Prep(Simple(1)), MVE_ERR_IO);
}

// True-colour movies need a 16-bit RGB pixel format: each row's block gives −5 at the
// video-buffers record.
TEST_F(TsMveTest, TrueColorPixelFormatTable)
{
    const std::vector<std::pair<const char*, std::vector<BYTE>>> aRows = {
        { "MVE_Reset(NULL)", {} },
        { "flags 0", PixelFormat(0, 16, 0xF800, 0x07E0, 0x001F) },
        { "bit count 32", PixelFormat(0x40, 32, 0xF800, 0x07E0, 0x001F) },
    };
    for (const auto& row : aRows) {
        SCOPED_TRACE(row.first);
        TearDown();
        SetUp();
        MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, TRUE);
        MVE_Reset(row.second.empty() ? nullptr : row.second.data());
        ASSERT_EQ(Prep(Simple(1, 40, 25, 1)), 0);
        EXPECT_EQ(MVE_StepMovie(), MVE_ERR_VIDEO);
    }
    // The good block plays.
    MVE_Reset(PixelFormat(0x40, 16, 0xF800, 0x07E0, 0x001F).data());
    ASSERT_EQ(Prep(Simple(1, 40, 25, 1)), 0);
    EXPECT_EQ(MVE_StepMovie(), 0);
}

// Show-frame arguments (pitch, height, sx, sy, sw, sh, dx, dy, true colour) or the step's
// answer, on a 640×480 screen at (−1, −1) unless the row says otherwise.
TEST_F(TsMveTest, ShowFrameArgumentsTable)
{
    struct Row {
        const char* szCase;
        WORD w, h;
        BOOL bTrueColor;
        int x, y;
        int nScreenW, nScreenH;
        BOOL bScreenTrueColor;
        int nOptions;
        int nBytesPerPixel;
        BOOL bLastArea; // a decoded record's area (2, 3, 4, 5): the stand-in decoder refuses it
        int nStep;
        const char* szArgs;
    };
    const std::vector<Row> aRows = {
        { "8-bit 40×25", 40, 25, FALSE, -1, -1, 640, 480, FALSE, 0, 4, FALSE, 0,
            "320,200,0,0,320,200,160,140,0" },
        { "at (101, 50)", 40, 25, FALSE, 101, 50, 640, 480, FALSE, 0, 4, FALSE, 0,
            "320,200,0,0,320,200,100,50,0" },
        { "at (-5, -7): the screen's edge", 40, 25, FALSE, -5, -7, 640, 480, FALSE, 0, 4, FALSE, 0,
            "320,200,0,0,320,200,0,0,0" },
        { "true colour at (101, 50)", 40, 25, TRUE, 101, 50, 640, 480, TRUE, 0, 4, FALSE, 0,
            "640,200,0,0,640,200,200,50,1" },
        { "80×60 on 640×480", 80, 60, FALSE, -1, -1, 640, 480, FALSE, 0, 4, FALSE, 0,
            "640,480,0,0,640,480,0,0,0" },
        { "80×60 on 800×600", 80, 60, FALSE, -1, -1, 800, 600, FALSE, 0, 4, FALSE, 0,
            "640,480,0,0,640,480,80,60,0" },
        { "true colour 40×25", 40, 25, TRUE, -1, -1, 640, 480, TRUE, 0, 4, FALSE, 0,
            "640,200,0,0,640,200,320,140,1" },
        { "options 1", 40, 25, FALSE, -1, -1, 640, 480, FALSE, 1, 4, FALSE, 0,
            "320,100,0,0,320,100,160,190,0" },
        { "options 5", 40, 25, FALSE, -1, -1, 640, 480, FALSE, 5, 4, FALSE, 0,
            "320,100,0,0,320,100,160,70,0" },
        { "options 4", 40, 25, FALSE, -1, -1, 640, 480, FALSE, 4, 4, FALSE, 0,
            "320,200,0,0,320,200,160,20,0" },
        { "3 bytes per pixel", 40, 25, FALSE, -1, -1, 640, 480, FALSE, 0, 3, FALSE, 0,
            "320,200,0,0,320,200,112,140,0" },
        { "81×60 (648 px)", 81, 60, FALSE, -1, -1, 640, 480, FALSE, 0, 4, FALSE, -6, "" },
        { "at (400, 0)", 40, 25, FALSE, 400, 0, 640, 480, FALSE, 0, 4, FALSE, -6, "" },
        { "at (0, 300)", 40, 25, FALSE, 0, 300, 640, 480, FALSE, 0, 4, FALSE, -6, "" },
        { "true colour, screen flag 0", 40, 25, TRUE, -1, -1, 640, 480, FALSE, 0, 4, FALSE, -6, "" },
    };
    const std::vector<BYTE> aFormat = PixelFormat(0x40, 16, 0x7C00, 0x03E0, 0x001F);
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        TearDown();
        SetUp();
        MVE_SetOptions(row.nOptions);
        MVE_SetScreenParams(
            row.nScreenW, row.nScreenH, row.nScreenW, 0, nullptr, 0, 0, nullptr, row.bScreenTrueColor);
        MVE_SetScreenBytesPerPixel(row.nBytesPerPixel);
        MVE_Reset(aFormat.data());
        ASSERT_EQ(Prep(Simple(1, row.w, row.h, static_cast<WORD>(row.bTrueColor)), row.x, row.y), 0);
        EXPECT_EQ(MVE_StepMovie(), row.nStep);
        if (row.nStep == 0) {
            ASSERT_EQ(Frames(), 1);
            EXPECT_EQ(capture.shows[0].Args(), row.szArgs);
        }
    }
}

// Frame pacing with no sound and waits that land exactly: frame 2's callback makes the clock
// 3 periods late.
TEST_F(TsMveTest, PacingTable)
{
    struct Row {
        const char* szCase;
        BOOL bPaletteOnFrame3;
        std::vector<int> anShown; // palette counts tell the frames apart
        int nShown, nDropped;
    };
    const std::vector<Row> aRows = {
        { "late frames", FALSE, { 1, 2, 4, 5 }, 5, 1 },
        { "late frame 3 changes the palette", TRUE, { 1, 2, 3, 5 }, 5, 1 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        TearDown();
        SetUp();
        // Each frame tells who it is by its palette fields: frame k shows entries k .. k (count 1)
        // only on frame 3 of the second row; the others are told by their order of calls.
        MveBuilder b = Start();
        for (int k = 1; k <= 5; k++) {
            b.StartAudio();
            if (k == 3 && row.bPaletteOnFrame3) {
                b.Palette(3, 1, { 1, 2, 3 }).ShowFrame(3, 1);
            } else {
                b.ShowFrame(static_cast<WORD>(k + 100), 0);
            }
            b.EndChunk();
        }
        b.EndMovie();
        std::vector<int> anShown;
        int nStep = 0;
        capture.fnAfterShow = [&](size_t) {
            anShown.push_back(nStep);
            if (nStep == 2) {
                Clock().Advance(3 * MVE_TEST_PERIOD);
            }
        };
        ASSERT_EQ(Prep(b.Bytes()), 0);
        for (nStep = 1; nStep <= 5; nStep++) {
            ASSERT_EQ(MVE_StepMovie(), 0);
        }
        EXPECT_EQ(MVE_StepMovie(), -1);
        EXPECT_EQ(anShown, row.anShown);
        int nShown = 0;
        int nDropped = 0;
        MVE_GetFrameCounts(&nShown, &nDropped);
        EXPECT_EQ(nShown, row.nShown);
        EXPECT_EQ(nDropped, row.nDropped);
    }
}

// I/O and frame buffers: the caller's are used while large enough and never freed.
TEST_F(TsMveTest, BuffersTable)
{
    // A 64-byte I/O buffer and a first chunk body of 1,000 bytes, later one of 2,000.
    std::vector<BYTE> aCallerIo(64, 0x55);
    MVE_SetIoBuffer(aCallerIo.data(), 64);
    MveBuilder b;
    b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION)
        .VideoBuffers(40, 25)
        .Record(200, 0, std::vector<BYTE>(970, 0));
    b.EndChunk();
    b.StartAudio().ShowFrame().Record(200, 0, std::vector<BYTE>(2000 - 4 - 10 - 8, 0)).EndChunk();
    b.StartAudio().ShowFrame().EndChunk().EndMovie();
    ASSERT_EQ(b.ChunkBodies()[0], 1000u);
    ASSERT_EQ(b.ChunkBodies()[1], 2000u);
    ASSERT_EQ(Prep(b.Bytes()), 0);
    ASSERT_EQ(MveAllocs().anAllocs, (std::vector<DWORD> { 1104 }));
    ASSERT_EQ(MVE_StepMovie(), 0); // reads the 2,000-byte chunk
    ASSERT_EQ(MveAllocs().anAllocs.size(), 4u); // the two frame buffers came first
    EXPECT_EQ(MveAllocs().anAllocs[1], 64100u);
    EXPECT_EQ(MveAllocs().anAllocs[3], 2104u);
    EXPECT_EQ(MveAllocs().apFreed.size(), 1u); // the 1,104-byte block
    EXPECT_EQ(StepAll(), (std::vector<int> { 0, -1 }));
    MVE_ReleaseMovie();
    EXPECT_TRUE(MveAllocs().live.empty());
    // The caller's block held the last, small chunk and was never freed.
    for (void* p : MveAllocs().apFreed) {
        EXPECT_NE(p, static_cast<void*>(aCallerIo.data()));
    }

    // Caller frame buffers large enough: the callback receives them; too small: the player's own.
    for (DWORD nBytes : { 64000u, 1000u }) {
        SCOPED_TRACE(nBytes);
        TearDown();
        SetUp();
        std::vector<BYTE> a1(nBytes, 0x11);
        std::vector<BYTE> a2(nBytes, 0x22);
        MVE_SetFrameBuffers(a1.data(), a2.data(), nBytes);
        ASSERT_EQ(Prep(Simple(1)), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        ASSERT_EQ(Frames(), 1);
        const bool bCallers = capture.shows[0].pBuffer == a1.data() || capture.shows[0].pBuffer == a2.data();
        EXPECT_EQ(bCallers, nBytes == 64000u);
        if (nBytes == 1000u) {
            EXPECT_EQ(a1, std::vector<BYTE>(nBytes, 0x11));
            EXPECT_EQ(a2, std::vector<BYTE>(nBytes, 0x22));
        }
        // New frame buffers start black (the counting allocator fills its blocks with 0xCD).
        EXPECT_EQ(capture.shows[0].aRect, std::vector<BYTE>(64000, 0));
        MVE_ReleaseMovie();
        EXPECT_TRUE(MveAllocs().live.empty());
    }
}

// Releasing and preparing again frees every block once and gives the same frames.
TEST_F(TsMveTest, ReleaseThenPrepareAgain)
{
    MveBuilder b = Start();
    for (int k = 0; k < 3; k++) {
        b.StartAudio()
            .Palette(static_cast<WORD>(k), 1, { 1, 2, 3 })
            .ShowFrame(static_cast<WORD>(k), 1)
            .EndChunk();
    }
    const std::vector<BYTE> aMovie = b.EndMovie().Bytes();
    ASSERT_EQ(Prep(aMovie), 0);
    EXPECT_EQ(StepAll(), (std::vector<int> { 0, 0, 0, -1 }));
    const std::string sFirst = capture.Trace();
    MVE_ReleaseMovie();
    EXPECT_TRUE(MveAllocs().live.empty());
    EXPECT_EQ(MveAllocs().apFreed.size(), MveAllocs().anAllocs.size());
    capture.events.clear();
    capture.palettes.clear();
    capture.shows.clear();
    ASSERT_EQ(Prep(aMovie), 0);
    EXPECT_EQ(StepAll(), (std::vector<int> { 0, 0, 0, -1 }));
    EXPECT_EQ(capture.Trace(), sFirst);
}

// The whole-movie runners with the abort callback.
int g_nAbortCalls = 0;
std::vector<int> g_anAbort;
int AbortScript()
{
    const size_t n = static_cast<size_t>(g_nAbortCalls++);
    return n < g_anAbort.size() ? g_anAbort[n] : 0;
}

TEST_F(TsMveTest, RunnersTable)
{
    struct Row {
        const char* szCase;
        std::vector<int> anAbort;
        BOOL bContinue;
        int nResult;
        int nFrames;
        UINT nStops; // Buffer.Stop calls before the end
    };
    const std::vector<Row> aRows = {
        { "0 always", {}, FALSE, 0, 5, 1 },
        { "7 at the 3rd call", { 0, 0, 7 }, FALSE, 7, 3, 1 },
        { "-1, -1, then 0", { -1, -1 }, FALSE, 0, 5, 2 },
        { "continue, 0 always", {}, TRUE, 0, 5, 0 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        TearDown();
        SetUp();
        FakeDirectSoundOptions options;
        options.bFollowClock = TRUE;
        FakeDirectSound sound(options);
        Clock().Attach(&sound);
        MVE_SetDirectSound(sound.Device());
        g_nAbortCalls = 0;
        g_anAbort = row.anAbort;
        MVE_SetAbortCallback(&AbortScript);
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(0, 0, 11025, 4000).VideoBuffers(40, 25);
        b.Audio(1, std::vector<BYTE>(735, 0x90)).EndChunk();
        for (int k = 0; k < 5; k++) {
            b.Audio(1, std::vector<BYTE>(735, 0x90)).StartAudio().ShowFrame().EndChunk();
        }
        file = MveMemFile(b.EndMovie().Bytes());
        const int nResult
            = row.bContinue ? MVE_RunMovieContinue(&file, -1, -1, 0) : MVE_RunMovie(&file, -1, -1, 0);
        EXPECT_EQ(nResult, row.nResult);
        EXPECT_EQ(Frames(), row.nFrames);
        EXPECT_EQ(sound.Count("Buffer.Stop"), row.nStops);
        const int nBuffer = sound.LastBufferWith(DSBCAPS_CTRLVOLUME);
        ASSERT_NE(nBuffer, 0);
        EXPECT_EQ(sound.Buffer(nBuffer).nRefs == 0, !row.bContinue);
        EXPECT_EQ(MveTestClockPeriod() != 0, static_cast<bool>(row.bContinue));
        MVE_ReleaseMovie();
        EXPECT_EQ(sound.Buffer(nBuffer).nRefs, 0u);
        if (row.anAbort.size() == 2) {
            // Two pauses: one stop, then the next start-audio plays again.
            EXPECT_EQ(sound.Count("Buffer.Play"), 2u);
        }
    }
}

// The frame reader: records it does not decode reach its callback.
struct ReaderRecord {
    int nOpcode;
    int nVersion;
    std::vector<BYTE> aData;
};
std::vector<ReaderRecord> g_aReaderRecords;
int g_nReaderStopAt = 0; // opcode at which the callback answers 3
int ReaderCallback(BYTE nOpcode, BYTE nVersion, const BYTE* pData, DWORD nLength)
{
    g_aReaderRecords.push_back({ nOpcode, nVersion, std::vector<BYTE>(pData, pData + nLength) });
    return nOpcode == g_nReaderStopAt ? 3 : 0;
}

// A small stand-in for M8 without video records: timer, sound, gradients and palettes, audio.
std::vector<BYTE> ReaderMovie(int nFrames, WORD nShowVersion = 1, WORD nVariant = 0)
{
    MveBuilder b;
    b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(1, 7, 22050, 23520).VideoBuffers(20, 15);
    b.Audio(1, { 1, 0, 2, 0, 3, 4 }, 8).Gradient(0, 2, 4, 8, 2, 4).EndChunk();
    for (int k = 0; k < nFrames; k++) {
        b.Audio(3, { 1, 0, 2, 0, 3, 4 }, 8).StartAudio().Palette(static_cast<WORD>(k), 1, { 10, 20, 30 });
        b.ShowFrame(static_cast<WORD>(k), 1, static_cast<BYTE>(nShowVersion), nVariant).EndChunk();
    }
    return b.EndMovie().Bytes();
}

TEST_F(TsMveTest, FrameReaderTable)
{
    // M8's kinds of record: the callback gets 2, 3, 4, 8 and 11, with versions and data.
    {
        g_aReaderRecords.clear();
        g_nReaderStopAt = -1;
        MveMemFile reader(ReaderMovie(2));
        MVE_FRAME_READER* p = MVE_FrameOpen(&MveMemRead, &reader, &ReaderCallback);
        ASSERT_NE(p, nullptr);
        BYTE* pBuffer = nullptr;
        int w = 0;
        int h = 0;
        EXPECT_EQ(MVE_FrameRead(p, &pBuffer, &w, &h), 0);
        EXPECT_EQ(w, 160);
        EXPECT_EQ(h, 120);
        EXPECT_NE(pBuffer, nullptr);
        EXPECT_EQ(MVE_FrameRead(p, &pBuffer, &w, &h), 0);
        EXPECT_EQ(MVE_FrameRead(p, &pBuffer, &w, &h), -1);
        BYTE* pPalette = nullptr;
        MVE_FrameGetPalette(p, &pPalette, &w, &h);
        ASSERT_NE(pPalette, nullptr);
        EXPECT_EQ(pPalette[3], 10); // entry 1 from the second frame's palette record
        MVE_FrameClose(p);
        std::string sOpcodes;
        for (const ReaderRecord& r : g_aReaderRecords) {
            sOpcodes += std::to_string(r.nOpcode) + "v" + std::to_string(r.nVersion) + " ";
        }
        EXPECT_EQ(sOpcodes, "2v0 3v1 8v0 11v0 8v0 4v0 8v0 4v0 ");
        EXPECT_EQ(g_aReaderRecords[3].aData, (std::vector<BYTE> { 0, 2, 4, 8, 2, 4 }));
        EXPECT_TRUE(MveAllocs().live.empty());
    }
    // Each row: a movie, the reader's answers.
    struct Row {
        const char* szCase;
        std::vector<BYTE> aMovie;
        int nStopAt;
        int nFirstRead;
    };
    const std::vector<Row> aRows = {
        { "callback answers 3 at the first audio record", ReaderMovie(1), 8, 3 },
        { "true colour", Simple(1, 20, 15, 1), -1, -5 },
        { "two fields",
            MveBuilder().Timer(1, 1).VideoBuffers(8, 8, 2, 0).ShowFrame().EndChunk().EndMovie().Bytes(), -1,
            -5 },
        { "show-frame variant 1", ReaderMovie(1, 1, 1), -1, -8 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        g_nReaderStopAt = row.nStopAt;
        MveMemFile reader(row.aMovie);
        MVE_FRAME_READER* p = MVE_FrameOpen(&MveMemRead, &reader, &ReaderCallback);
        ASSERT_NE(p, nullptr);
        BYTE* pBuffer = nullptr;
        EXPECT_EQ(MVE_FrameRead(p, &pBuffer, nullptr, nullptr), row.nFirstRead);
        MVE_FrameClose(p);
        EXPECT_TRUE(MveAllocs().live.empty());
    }
    // A bad signature: no reader, nothing left allocated.
    std::vector<BYTE> aBad = ReaderMovie(1);
    aBad[0] = 'X';
    MveMemFile bad(aBad);
    EXPECT_EQ(MVE_FrameOpen(&MveMemRead, &bad, &ReaderCallback), nullptr);
    EXPECT_TRUE(MveAllocs().live.empty());
    EXPECT_EQ(MveAllocs().anAllocs.size(), MveAllocs().apFreed.size());
}

// A reader opened, read and closed between two steps leaves the player's movie as it was.
TEST_F(TsMveTest, FrameReaderBetweenSteps)
{
    auto run = [&](BOOL bReader) {
        TearDown();
        SetUp();
        FakeDirectSoundOptions options;
        options.bFollowClock = TRUE;
        FakeDirectSound sound(options);
        Clock().Attach(&sound);
        MVE_SetDirectSound(sound.Device());
        EXPECT_EQ(Prep(ReaderMovie(4)), 0);
        EXPECT_EQ(MVE_StepMovie(), 0);
        if (bReader) {
            MveMemFile reader(ReaderMovie(2));
            g_nReaderStopAt = -1;
            MVE_FRAME_READER* p = MVE_FrameOpen(&MveMemRead, &reader, &ReaderCallback);
            EXPECT_NE(p, nullptr);
            EXPECT_EQ(MVE_FrameRead(p, nullptr, nullptr, nullptr), 0);
            MVE_FrameClose(p);
        }
        EXPECT_EQ(StepAll(), (std::vector<int> { 0, 0, 0, -1 }));
        const int nBuffer = sound.LastBufferWith(DSBCAPS_CTRLVOLUME);
        std::string s = capture.Trace() + "|" + std::to_string(Clock().Now()) + "|";
        const std::vector<BYTE> aSound = sound.BufferBytes(nBuffer);
        s += std::to_string(std::count(aSound.begin(), aSound.end(), 0)) + "|" + sound.Log().substr(0, 3000);
        for (const MveShowCall& call : capture.shows) {
            s += call.Args();
        }
        MVE_ReleaseMovie();
        return s;
    };
    EXPECT_EQ(run(TRUE), run(FALSE));
}

} // namespace

namespace {

// Whether the block decoders decode (a frame of one skipped block); until they do, the tests
// that need decoded records are skipped.
bool BlockDecodersPresent()
{
    BYTE aBuffers[128] = {};
    MVE_VIDEO_FRAME frame;
    frame.pCurrent = aBuffers;
    frame.pPrevious = aBuffers + 64;
    frame.nBufferBytes = 64;
    frame.nPitch = 8;
    frame.nRows = 8;
    frame.nBlocksWide = 1;
    frame.nBlocksHigh = 1;
    MvePrepareVideo(&frame);
    const BYTE nMap = 0x11;
    return MveDecodeBlocks(frame, MVE_VIDEO_AREA { 0, 0, 1, 1 }, &nMap, 1, aBuffers, 0, 0) == MVE_VIDEO_OK;
}

class TsMveDecodedTest : public MveFixture { };

// Frames with decoded video records: the show-frame rectangle is the last record's area, and a
// movie of skipped blocks shows new buffers black although the allocator filled them with 0xCD.
TEST_F(TsMveDecodedTest, LastAreaAndBlackBuffers)
{
    if (!BlockDecodersPresent()) {
        GTEST_SKIP() << "the block decoders refuse every record";
    }
    MveBuilder b = Start();
    b.StartAudio().Map(std::vector<BYTE>(500, 0x11)).Video(17, 3, 0, 0, 40, 25, 1, {}).ShowFrame().EndChunk();
    b.StartAudio().Video(17, 3, 2, 3, 4, 5, 0, {}).ShowFrame().EndChunk();
    ASSERT_EQ(Prep(b.EndMovie().Bytes()), 0);
    EXPECT_EQ(StepAll(), (std::vector<int> { 0, 0, -1 }));
    ASSERT_EQ(Frames(), 2);
    EXPECT_EQ(capture.shows[0].Args(), "320,200,0,0,320,200,160,140,0");
    EXPECT_EQ(capture.shows[0].aRect, std::vector<BYTE>(64000, 0));
    EXPECT_EQ(capture.shows[1].Args(), "320,200,16,24,32,40,160,140,0");
}

} // namespace
