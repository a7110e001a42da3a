// The movie's sound: the buffer it asks for, what audio records write into it, and how the
// player keeps it in step with the clock on a fake DirectSound device.
#include <cstdlib>
#include <functional>
#include <string>

#include "AlRender.h"
#include "FakeDirectSound.h"
#include "MveFixture.h"
#include "MveLoopback.h"

namespace {

std::vector<BYTE> Bytes(std::initializer_list<int> an)
{
    std::vector<BYTE> a;
    for (int n : an) {
        a.push_back(static_cast<BYTE>(n));
    }
    return a;
}

std::vector<BYTE> Samples16(std::initializer_list<int> an)
{
    std::vector<BYTE> a;
    for (int n : an) {
        MveBuilder::Put16(a, static_cast<DWORD>(n) & 0xFFFF);
    }
    return a;
}

class TsMveSoundTest : public MveFixture {
protected:
    void SetUp() override
    {
        MveFixture::SetUp();
        FakeDirectSoundOptions options;
        options.bFollowClock = TRUE;
        m_pSound = std::make_unique<FakeDirectSound>(options);
        Clock().Attach(m_pSound.get());
        MVE_SetDirectSound(m_pSound->Device());
    }
    void TearDown() override
    {
        MveFixture::TearDown();
        m_pSound.reset();
    }
    FakeDirectSound& Sound() { return *m_pSound; }
    int Buffer() const { return m_pSound->LastBufferWith(DSBCAPS_CTRLVOLUME); }
    std::vector<BYTE> BufferStart(size_t n) const
    {
        std::vector<BYTE> a = m_pSound->BufferBytes(Buffer());
        a.resize(std::min(n, a.size()));
        return a;
    }

private:
    std::unique_ptr<FakeDirectSound> m_pSound;
};

// One movie per row: the audio set-up and records, then what the buffer holds from position 0.
TEST_F(TsMveSoundTest, SoundRecordsTable)
{
    struct Row {
        const char* szCase;
        BYTE nVersion;
        WORD nFlags;
        DWORD nMinimum;
        std::function<void(MveBuilder&)> fnRecords;
        int nTrack;
        std::vector<BYTE> aExpected;
    };
    const std::vector<Row> aRows = {
        { "delta mono", 1, 6, 88200,
            [](MveBuilder& b) {
                b.Audio(1, Bytes({ 0xE8, 0x03, 0x05, 0x80, 0xFB, 0x7F, 0x81, 0x77 }), 14);
            },
            0, Samples16({ 1000, 1005, 1006, 1001, 1000, 1001, -31946 }) },
        { "delta mono, length 2", 1, 6, 88200,
            [](MveBuilder& b) {
                b.Audio(1, Bytes({ 0x34, 0x12 }), 2);
            },
            0, Samples16({ 0x1234 }) },
        { "delta stereo", 1, 7, 88200,
            [](MveBuilder& b) {
                b.Audio(1, Bytes({ 0x00, 0x00, 0xFF, 0xFF, 0x01, 0xFF, 0x78, 0x88 }), 12);
            },
            0, Samples16({ 0, -1, 1, -2, -29972, 29971 }) },
        { "delta wraps", 1, 6, 88200,
            [](MveBuilder& b) {
                b.Audio(1, Bytes({ 0x00, 0x7D, 0x77 }), 4);
            },
            0, Samples16({ 32000, -947 }) },
        { "version 0 ignores bit 2", 0, 7, 22050,
            [](MveBuilder& b) {
                b.Audio(1, Bytes({ 1, 2, 3, 4, 5, 6, 7, 8 }));
            },
            0, Bytes({ 1, 2, 3, 4, 5, 6, 7, 8 }) },
        { "silence, 8-bit", 1, 0, 22050,
            [](MveBuilder& b) { b.Audio(1, std::vector<BYTE>(4, 0x11)).Silence(1, 100); }, 0,
            [] {
                std::vector<BYTE> a(4, 0x11);
                a.resize(104, 0x80);
                return a;
            }() },
        { "silence, 16-bit", 1, 2, 22050,
            [](MveBuilder& b) { b.Audio(1, std::vector<BYTE>(4, 0x11)).Silence(1, 100); }, 0,
            [] {
                std::vector<BYTE> a(4, 0x11);
                a.resize(104, 0x00);
                return a;
            }() },
        { "track 0 of masks 1, 2, 3", 1, 0, 22050,
            [](MveBuilder& b) { b.Audio(1, { 1 }).Audio(2, { 2 }).Audio(3, { 3 }); }, 0, Bytes({ 1, 3 }) },
        { "track 1 of masks 1, 2, 3", 1, 0, 22050,
            [](MveBuilder& b) { b.Audio(1, { 1 }).Audio(2, { 2 }).Audio(3, { 3 }); }, 1, Bytes({ 2, 3 }) },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        TearDown();
        SetUp();
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION)
            .AudioSetup(row.nVersion, row.nFlags, 22050, row.nMinimum);
        b.VideoBuffers(40, 25);
        row.fnRecords(b);
        b.ShowFrame().EndChunk().EndMovie();
        ASSERT_EQ(Prep(b.Bytes(), -1, -1, row.nTrack), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        ASSERT_NE(Buffer(), 0);
        const std::vector<BYTE> aAll = Sound().BufferBytes(Buffer());
        EXPECT_EQ(BufferStart(row.aExpected.size()), row.aExpected);
        // Nothing past the records: the buffer's own silence.
        if (aAll.size() > row.aExpected.size()) {
            EXPECT_EQ(aAll[row.aExpected.size()], (row.nFlags & 2) != 0 ? 0 : 0x80);
        }
    }
}

// The buffer an audio set-up asks for.
TEST_F(TsMveSoundTest, BufferSetupTable)
{
    struct Row {
        BYTE nVersion;
        WORD nFlags;
        DWORD nMinimum;
        DWORD nBytes, nChannels, nBits;
    };
    const std::vector<Row> aRows = {
        { 1, 7, 88200, 132300, 2, 16 },
        { 0, 3, 22050, 33072, 2, 16 },
        { 1, 0, 4100, 6148, 1, 8 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.nMinimum);
        TearDown();
        SetUp();
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION)
            .AudioSetup(row.nVersion, row.nFlags, 22050, row.nMinimum);
        b.VideoBuffers(40, 25).ShowFrame().EndChunk().EndMovie();
        ASSERT_EQ(Prep(b.Bytes()), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        FakeDSoundCall call;
        ASSERT_TRUE(Sound().Last("Device.CreateSoundBuffer", &call));
        ASSERT_EQ(call.adArgs.size(), 5u);
        const DWORD dwControls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
        EXPECT_EQ(static_cast<DWORD>(call.adArgs[0]) & dwControls, dwControls);
        EXPECT_EQ(call.adArgs[1], row.nBytes);
        EXPECT_EQ(call.adArgs[2], row.nChannels);
        EXPECT_EQ(call.adArgs[3], 22050);
        EXPECT_EQ(call.adArgs[4], row.nBits);
    }
    // Rates and sizes out of range answer −4 before the device is asked.
    for (DWORD nMinimum : { 2u, 20000000u }) {
        TearDown();
        SetUp();
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(1, 0, 22050, nMinimum).EndChunk().EndMovie();
        ASSERT_EQ(Prep(b.Bytes()), 0);
        EXPECT_EQ(MVE_StepMovie(), -4);
        EXPECT_EQ(Sound().Count("Device.CreateSoundBuffer"), 0u);
    }
}

// A movie paced like M8: 16-bit stereo at 22,050 Hz, 5,880 bytes per frame, audio one record
// ahead of the video, a minimum of four records. Record k holds bytes k + 1.
std::vector<BYTE> PacedMovie(int nFrames, BOOL bAudio = TRUE)
{
    constexpr DWORD nRecord = 5880;
    MveBuilder b;
    b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(1, 3, 22050, 4 * nRecord).VideoBuffers(20, 15);
    if (bAudio) {
        b.Audio(1, std::vector<BYTE>(nRecord, 1));
    }
    b.EndChunk();
    for (int k = 0; k < nFrames; k++) {
        if (bAudio) {
            b.Audio(1, std::vector<BYTE>(nRecord, static_cast<BYTE>(k + 2)));
        }
        b.StartAudio().ShowFrame().EndChunk();
    }
    return b.EndMovie().Bytes();
}

// The sound played with the movie, case by case (the rows of one table, each in its own block).
TEST_F(TsMveSoundTest, PlaybackTable)
{
    std::vector<int> anDone(24, 0);
    anDone.push_back(-1);
    std::string sWithSound;
    // M8's pacing: one Play from position 0 at the first start-audio, no Stop before the end,
    // and the play cursor never passes what was written.
    {
        ULONGLONG nPlayed = 0;
        DWORD nLastCursor = 0;
        capture.fnAfterShow = [&](size_t) {
            const FakeDSoundBufferInfo info = Sound().Buffer(Buffer());
            nPlayed += (info.dwPlayCursor + info.dwBytes - nLastCursor) % info.dwBytes;
            nLastCursor = info.dwPlayCursor;
            EXPECT_LE(nPlayed, Sound().Count("Buffer.Lock") * 5880ull);
        };
        ASSERT_EQ(Prep(PacedMovie(24)), 0);
        EXPECT_EQ(StepAll(), anDone);
        EXPECT_EQ(Sound().Count("Buffer.Play"), 1u);
        EXPECT_EQ(Sound().Count("Buffer.Stop"), 0u);
        FakeDSoundCall call;
        ASSERT_TRUE(Sound().Last("Buffer.SetCurrentPosition", &call));
        EXPECT_EQ(call.adArgs.at(0), 0);
        EXPECT_EQ(Sound().Count("Buffer.Lock"), 25u);
        EXPECT_GT(nPlayed, 20u * 5880u);
        // The buffer (35,280 bytes, six records) holds the last six records in their places.
        const std::vector<BYTE> aBuffer = Sound().BufferBytes(Buffer());
        ASSERT_EQ(aBuffer.size(), 35280u);
        for (int k = 19; k < 25; k++) {
            EXPECT_EQ(aBuffer[static_cast<size_t>(k % 6) * 5880u], k + 1) << k;
        }
        for (const MveShowCall& show : capture.shows) {
            sWithSound += show.Args() + ";";
        }
        capture.fnAfterShow = nullptr;
    }
    // No sound object: no buffer, the same frames.
    {
        TearDown();
        SetUp();
        MVE_SetDirectSound(nullptr);
        ASSERT_EQ(Prep(PacedMovie(24)), 0);
        EXPECT_EQ(StepAll(), anDone);
        EXPECT_EQ(Sound().Count("Device.CreateSoundBuffer"), 0u);
        std::string s;
        for (const MveShowCall& show : capture.shows) {
            s += show.Args() + ";";
        }
        EXPECT_EQ(s, sWithSound);
    }
    // Creation refused: the first step answers −4.
    {
        TearDown();
        SetUp();
        Sound().RefuseBuffers(DSBCAPS_CTRLVOLUME, DSERR_OUTOFMEMORY);
        ASSERT_EQ(Prep(PacedMovie(2)), 0);
        const int nStep = MVE_StepMovie();
        EXPECT_EQ(nStep, -4);
        EXPECT_STREQ(MVE_ErrorText(nStep), "Unable to allocate sound buffers");
    }
    // Volume and pan before preparing reach the new buffer; a volume while playing at once.
    {
        TearDown();
        SetUp();
        MVE_SetSoundVolume(-1500);
        MVE_SetSoundPan(300);
        ASSERT_EQ(Prep(PacedMovie(3)), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        EXPECT_EQ(Sound().Buffer(Buffer()).lVolume, -1500);
        EXPECT_EQ(Sound().Buffer(Buffer()).lPan, 300);
        MVE_SetSoundVolume(-3000);
        EXPECT_EQ(Sound().Buffer(Buffer()).lVolume, -3000);
    }
    // 60 audio records before the first start-audio: the ring takes 59.
    {
        TearDown();
        SetUp();
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(1, 0, 22050, 40000).VideoBuffers(20, 15);
        for (int i = 0; i < 60; i++) {
            b.Audio(1, std::vector<BYTE>(100, static_cast<BYTE>(i)));
        }
        b.EndChunk().StartAudio().ShowFrame().EndChunk().EndMovie();
        ASSERT_EQ(Prep(b.Bytes()), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        EXPECT_EQ(Sound().Count("Buffer.Lock"), 59u);
    }
    // Start-audio records without audio records: paced and shown, never played.
    {
        TearDown();
        SetUp();
        ASSERT_EQ(Prep(PacedMovie(24, FALSE)), 0);
        EXPECT_EQ(StepAll(), anDone);
        std::string s;
        for (const MveShowCall& show : capture.shows) {
            s += show.Args() + ";";
        }
        EXPECT_EQ(s, sWithSound);
        EXPECT_EQ(Sound().Count("Buffer.Play"), 0u);
    }
    // 1,000-byte records with a minimum of 4,100: a 6,148-byte buffer; the 7th record wraps.
    {
        TearDown();
        SetUp();
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(1, 0, 22050, 4100).VideoBuffers(20, 15);
        for (int i = 1; i <= 7; i++) {
            b.Audio(1, std::vector<BYTE>(1000, static_cast<BYTE>(i)));
        }
        b.EndChunk().StartAudio().ShowFrame().EndChunk().EndMovie();
        ASSERT_EQ(Prep(b.Bytes()), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        FakeDSoundCall call;
        ASSERT_TRUE(Sound().Last("Buffer.Lock", &call));
        EXPECT_EQ(call.adArgs.at(0), 6000);
        EXPECT_EQ(call.adArgs.at(1), 1000);
        const std::vector<BYTE> a = Sound().BufferBytes(Buffer());
        ASSERT_EQ(a.size(), 6148u);
        std::vector<BYTE> aExpected;
        aExpected.insert(aExpected.end(), 852, 7);
        aExpected.insert(aExpected.end(), 148, 1);
        for (int i = 2; i <= 6; i++) {
            aExpected.insert(aExpected.end(), 1000, static_cast<BYTE>(i));
        }
        aExpected.insert(aExpected.end(), 148, 7);
        EXPECT_EQ(a, aExpected);
    }
    // Pausing twice stops once and waits for the clock; the next start-audio plays again.
    {
        TearDown();
        SetUp();
        ASSERT_EQ(Prep(PacedMovie(4)), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        ASSERT_EQ(Sound().Count("Buffer.Play"), 1u);
        const ULONGLONG nDeadline = MveTestClockDeadline();
        MVE_Pause();
        EXPECT_EQ(Clock().Now(), nDeadline);
        MVE_Pause();
        EXPECT_EQ(Sound().Count("Buffer.Stop"), 1u);
        ASSERT_EQ(MVE_StepMovie(), 0);
        EXPECT_EQ(Sound().Count("Buffer.Play"), 2u);
    }
    // A failing step after the sound started: stopped and released before the code comes back.
    {
        TearDown();
        SetUp();
        MveBuilder b;
        b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(1, 3, 22050, 23520).VideoBuffers(20, 15);
        b.Audio(1, std::vector<BYTE>(5880, 1)).EndChunk();
        b.Audio(1, std::vector<BYTE>(5880, 2)).StartAudio().ShowFrame().EndChunk();
        b.Audio(1, std::vector<BYTE>(5880, 3))
            .StartAudio()
            .Video(17, 2, 0, 0, 1, 1, 0, {})
            .EndChunk()
            .EndMovie();
        ASSERT_EQ(Prep(b.Bytes()), 0);
        ASSERT_EQ(MVE_StepMovie(), 0);
        const int nBuffer = Buffer();
        EXPECT_TRUE(Sound().Buffer(nBuffer).bPlaying);
        EXPECT_EQ(Sound().Count("Buffer.Stop"), 0u);
        EXPECT_EQ(MVE_StepMovie(), -8);
        EXPECT_EQ(Sound().Count("Buffer.Stop"), 1u);
        EXPECT_EQ(Sound().Buffer(nBuffer).nRefs, 0u);
        EXPECT_EQ(MVE_StepMovie(), -8);
    }
}

} // namespace

namespace {

// The platform's DirectSound feeds looping buffers from a thread of its own while the player
// writes the buffer on the calling thread: two seconds of a paced movie on the real clock (the
// null back-end in the test environment).
TEST(TsMvePlatformSoundTest, PlaysWhileTheFeederThreadReads)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    MveTestReset();
    LPDIRECTSOUND pDirectSound = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &pDirectSound, nullptr)) || pDirectSound == nullptr) {
        GTEST_SKIP() << "no sound device";
    }
    MveAllocReset();
    MVE_MemCallbacks(&MveCountingAlloc, &MveCountingFree);
    MVE_IoCallbacks(&MveMemRead);
    MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, FALSE);
    MVE_SetDirectSound(pDirectSound);
    MVE_Reset(nullptr);
    MveMemFile file(PacedMovie(30));
    ASSERT_EQ(MVE_PrepMovie(&file, -1, -1, 0), 0);
    BOOL bPlayed = FALSE;
    int nResult = 0;
    for (int i = 0; i < 31 && nResult == 0; i++) {
        nResult = MVE_StepMovie();
        LPDIRECTSOUNDBUFFER pBuffer = static_cast<LPDIRECTSOUNDBUFFER>(MveTestSoundBuffer());
        DWORD dwStatus = 0;
        if (pBuffer != nullptr && SUCCEEDED(pBuffer->GetStatus(&dwStatus))
            && (dwStatus & DSBSTATUS_PLAYING) != 0) {
            bPlayed = TRUE;
        }
    }
    EXPECT_EQ(nResult, -1);
    EXPECT_TRUE(bPlayed);
    int nShown = 0;
    MVE_GetFrameCounts(&nShown, nullptr);
    EXPECT_EQ(nShown, 30);
    MVE_ReleaseMovie();
    EXPECT_EQ(MveTestSoundBuffer(), nullptr);
    MveTestReset();
    pDirectSound->Release();
    EXPECT_TRUE(MveAllocs().live.empty());
    MveAllocReset();
}

} // namespace

namespace {

// The movie's sound through the platform's DirectSound on the loopback device, rendered as the
// test clock moves: from 64 frames after Play on, the rendered samples are the movie's PCM, with
// no gap or repeat.
TEST(TsMvePlatformSoundTest, LoopbackRendersTheMoviePcm)
{
    // 24 frames of 16-bit stereo at 22,050 Hz, 5,880 bytes (1,470 frames) per record, one record
    // ahead of the video: a ramp on the left, its negation on the right.
    constexpr int nFrames = 24;
    constexpr DWORD nRecord = 5880;
    std::vector<BYTE> aPcm;
    MveBuilder b;
    b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).AudioSetup(1, 3, 22050, 4 * nRecord).VideoBuffers(20, 15);
    auto record = [&]() {
        std::vector<BYTE> a;
        for (DWORD i = 0; i < nRecord / 4; i++) {
            const SHORT n = static_cast<SHORT>(((aPcm.size() / 4) * 37) % 20000 - 10000);
            MveBuilder::Put16(a, static_cast<WORD>(n));
            MveBuilder::Put16(a, static_cast<WORD>(-n));
            MveBuilder::Put16(aPcm, static_cast<WORD>(n));
            MveBuilder::Put16(aPcm, static_cast<WORD>(-n));
        }
        return a;
    };
    b.Audio(1, record()).EndChunk();
    for (int k = 0; k < nFrames; k++) {
        b.Audio(1, record()).StartAudio().ShowFrame().EndChunk();
    }
    MveExpectLoopbackPlays(b.EndMovie().Bytes(), nFrames, aPcm, nRecord);
}

} // namespace
