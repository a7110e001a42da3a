/*
 * Runs the sound library against a fake DirectSound device and in-memory files, so that error
 * codes, volumes, fades, streaming and shutdown can be checked to the byte and the tick. The
 * library's state is global, so the fixture shuts it down and resets it on both sides of a test.
 * Callbacks append to global lists, which tests count afterwards. In the stream tests time passes
 * by hand: the test moves the fake play cursor, then calls the service function that refills the
 * ring. Fades advance by explicit ticks, except in the last test, which uses a real timer thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FakeDirectSound.h"
#include "MemFiles.h"
#include "PcmGen.h"
#include "SoundLib.h"
#include "SoundLibTestHooks.h"
#include "WaitUntil.h"

namespace {

// Global because the library takes plain function pointers. The sample pointers may outlive their
// samples, so they are compared as addresses and not dereferenced.
std::vector<std::pair<SOUNDSAMPLE*, int>> g_aNotified;
std::vector<SOUNDSAMPLE*> g_aDestroyed;

void RecordNotify(SOUNDSAMPLE* pSample, int nCode, DWORD_PTR)
{
    g_aNotified.emplace_back(pSample, nCode);
}

void RecordDestroy(SOUNDSAMPLE* pSample, DWORD_PTR)
{
    g_aDestroyed.push_back(pSample);
}

int CountNotified(SOUNDSAMPLE* pSample, int nCode)
{
    int n = 0;
    for (const auto& [p, c] : g_aNotified) {
        n += (p == pSample && c == nCode) ? 1 : 0;
    }
    return n;
}

class SoundLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whatever an earlier test left behind must be gone before hooks and callbacks are set
        // anew.
        SoundShutdown();
        SoundLibTestReset();
        // With the manual timer a fade moves only when a test runs a tick, which makes the step
        // counts below exact.
        SoundLibTestUseManualFadeTimer(TRUE);
        CMemFiles::Instance().Reset();
        SoundSetDefaultFileCallbacks(CMemFiles::SoundOpen, CMemFiles::SoundClose, CMemFiles::SoundRead,
            CMemFiles::SoundWrite, CMemFiles::SoundSeek, CMemFiles::SoundTell, CMemFiles::SoundLength);
        // Cleared after the shutdown, since destroying leftover samples can still call the
        // recording callbacks.
        g_aNotified.clear();
        g_aDestroyed.clear();
        m_pFake = std::make_unique<FakeDirectSound>();
    }
    void TearDown() override
    {
        // The fake device is a member and is still alive here, so the library can release its
        // buffers before the fixture goes.
        SoundShutdown();
        SoundLibTestReset();
        CMemFiles::Instance().Reset();
        PlResetDSoundTestHooks();
    }

    // The library on the fake device with 4 blocks of 1,024 bytes.
    void Init() { ASSERT_EQ(SoundInit(nullptr, m_pFake->Device(), 4, 1024, 22050), SOUND_OK); }

    // A 16-bit sample opened on a memory file of nBytes counter bytes.
    SOUNDSAMPLE* Open(int nSampleFlags, size_t nBytes, const char* szName = "s.raw")
    {
        CMemFiles::Instance().Put(szName, PcmCounterFile(1, nBytes));
        SOUNDSAMPLE* pSample = SoundCreate(nSampleFlags, SOUND_FORMAT_16BIT);
        // EXPECT and not ASSERT: the fatal macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_NE(pSample, nullptr);
        SoundSetCallback(pSample, RecordNotify, 0);
        SoundSetDestroyCallback(pSample, RecordDestroy, 0);
        EXPECT_EQ(SoundOpen(pSample, szName), SOUND_OK);
        return pSample;
    }

    // The fake's number for the sample's buffer. Tests take it after opening and use it to read
    // the buffer's bytes and to move its play cursor.
    int BufferOf(SOUNDSAMPLE* pSample) { return m_pFake->NumberOf(SoundLibTestBuffer(pSample)); }

    std::unique_ptr<FakeDirectSound> m_pFake;
};

} // namespace

TEST_F(SoundLibTest, ErrorCodesAndTexts)
{
    EXPECT_EQ(SoundCreate(SOUND_SAMPLE_STATIC, 0), nullptr);
    EXPECT_EQ(SoundGetLastError(), SOUND_ERR_NOT_INITIALIZED);
    // Fails a single create call, so this init reports a detection error and leaves the library
    // uninitialized, while Init() below succeeds.
    PlDSoundInjectResult(PLDSOUND_CALL_CREATE, DSERR_NODRIVER, 1);
    EXPECT_EQ(SoundInit(nullptr, nullptr, 16, 8192, 22050), SOUND_ERR_DETECTION);
    EXPECT_EQ(SoundCreate(SOUND_SAMPLE_STATIC, 0), nullptr);

    Init();
    SOUNDSAMPLE* pMissing = SoundCreate(SOUND_SAMPLE_STATIC, SOUND_FORMAT_16BIT);
    EXPECT_EQ(SoundOpen(pMissing, "missing.raw"), SOUND_ERR_FILE_NOT_FOUND);
    // -1 asks for the text of the last error, here the failed open. Codes without a text of their
    // own, such as 33 and -2, give the unknown text.
    EXPECT_STREQ(SoundErrorText(-1), "sound: file not found");
    EXPECT_STREQ(SoundErrorText(0), "sound: No error");
    EXPECT_STREQ(SoundErrorText(33), "sound: unknown error");
    EXPECT_STREQ(SoundErrorText(-2), "sound: unknown error");
    // Without a buffer a sample is "no sound".
    EXPECT_EQ(SoundPlay(pMissing), SOUND_ERR_NO_SOUND);

    SOUNDSAMPLE* pSample = Open(SOUND_SAMPLE_STATIC, 2048);
    // From here the sample is walked through its states: stopped, playing, paused, playing again.
    // Each wrong call must report its error and leave the state as it was, or the next line fails.
    EXPECT_EQ(SoundStop(pSample), SOUND_ERR_NOT_PLAYING);
    EXPECT_EQ(SoundPause(pSample), SOUND_ERR_NOT_PLAYING);
    ASSERT_EQ(SoundPlay(pSample), SOUND_OK);
    EXPECT_EQ(SoundResume(pSample), SOUND_ERR_NOT_PAUSED);
    EXPECT_EQ(SoundPause(pSample), SOUND_OK);
    // A paused sample does not count as playing, so a second pause is refused with the same code
    // as on a stopped sample.
    EXPECT_EQ(SoundPause(pSample), SOUND_ERR_NOT_PLAYING);
    EXPECT_TRUE(SoundIsPaused(pSample));
    EXPECT_EQ(SoundResume(pSample), SOUND_OK);
    EXPECT_TRUE(SoundIsPlaying(pSample));

    // Every call on a null sample answers "no sound" and does nothing.
    const int aNull[] = { SoundOpen(nullptr, "s.raw"), SoundPlay(nullptr), SoundStop(nullptr), SoundPause(nullptr),
        SoundResume(nullptr), SoundRewind(nullptr), SoundSetPosition(nullptr, 0), SoundSetVolume(nullptr, 1),
        SoundFade(nullptr, 10, 0, 0), SoundService(nullptr), SoundDestroy(nullptr) };
    for (int nResult : aNull) {
        EXPECT_EQ(nResult, SOUND_ERR_NO_SOUND);
    }

    // A value out of range is refused and not clamped; the getter shows that the old master volume
    // still holds.
    EXPECT_EQ(SoundSetMasterVolume(40000), SOUND_ERR_UNKNOWN);
    EXPECT_EQ(SoundGetMasterVolume(), 32767);
    EXPECT_EQ(SoundSetMasterVolume(-1), SOUND_ERR_UNKNOWN);
}

// Halving a volume costs 1,000 hundredths of a decibel: 16384 gives -1000 and 8192 gives -2000.
// Volume 1 would come to about -15000 at that rate, but DirectSound's lowest value is -10000,
// which 0 gives too. The last case shows that the master volume scales in the same way as the
// sample's.
TEST_F(SoundLibTest, VolumesBecomeAttenuations)
{
    Init();
    SOUNDSAMPLE* pSample = Open(SOUND_SAMPLE_STATIC, 1024);
    const int nBuffer = BufferOf(pSample);
    const struct {
        int nMaster;
        int nVolume;
        LONG nExpected;
    } aCases[] = {
        { 32767, 32767, 0 },
        { 32767, 16384, -1000 },
        { 32767, 8192, -2000 },
        { 32767, 1, -10000 },
        { 32767, 0, -10000 },
        { 16384, 32767, -1000 },
    };
    for (const auto& c : aCases) {
        ASSERT_EQ(SoundSetMasterVolume(c.nMaster), SOUND_OK);
        ASSERT_EQ(SoundSetVolume(pSample, c.nVolume), SOUND_OK);
        // A tolerance of 1 allows for rounding, as 16384 is slightly more than half of 32767.
        EXPECT_NEAR(m_pFake->Buffer(nBuffer).lVolume, c.nExpected, 1) << c.nMaster << " " << c.nVolume;
    }
    SoundSetMasterVolume(32767);
    SoundSetVolume(pSample, 20000);
    // The getter answers the number that was set, not one worked back from the rounded
    // attenuation.
    EXPECT_EQ(SoundGetVolume(pSample), 20000);
    SoundSetVolume(pSample, 0);
    EXPECT_EQ(SoundGetVolume(pSample), 0);
}

TEST_F(SoundLibTest, LostBufferIsRestoredOnce)
{
    Init();
    const std::vector<BYTE> aFile = PcmCounterFile(1, 2048);
    // With one loss the first lock fails, the buffer is restored and the second lock succeeds.
    // With two the second lock fails as well, and the open gives up instead of restoring again.
    for (UINT nLosses : { 1u, 2u }) {
        CMemFiles::Instance().Put("lost.raw", aFile);
        SOUNDSAMPLE* pSample = SoundCreate(SOUND_SAMPLE_STATIC, SOUND_FORMAT_16BIT);
        // Injected before the open, because that is where a static sample's file is copied into
        // the locked buffer.
        m_pFake->InjectResult(PLDSOUND_CALL_LOCK, DSERR_BUFFERLOST, nLosses);
        // The fake's call count runs on over both rounds, so each round compares with its own
        // starting value.
        const UINT nRestores = m_pFake->Count("Buffer.Restore");
        if (nLosses == 1) {
            EXPECT_EQ(SoundOpen(pSample, "lost.raw"), SOUND_OK);
            EXPECT_EQ(m_pFake->BufferBytes(BufferOf(pSample)), aFile);
        } else {
            EXPECT_EQ(SoundOpen(pSample, "lost.raw"), SOUND_ERR_UNKNOWN);
        }
        EXPECT_EQ(m_pFake->Count("Buffer.Restore"), nRestores + 1);
        SoundDestroy(pSample);
    }
}

// A fade's step is the volume difference times 25, divided by the milliseconds and truncated,
// which amounts to one tick every 25 ms. A tick that would reach or pass the target ends the fade
// instead.
TEST_F(SoundLibTest, FadesStepOnTicksAndEndAsTheirModeSays)
{
    Init();
    // From 32,767 to 0 in 0 ms, stopping: one tick.
    SOUNDSAMPLE* pStop = Open(SOUND_SAMPLE_STATIC, 1024, "a.raw");
    ASSERT_EQ(SoundPlay(pStop), SOUND_OK);
    ASSERT_EQ(SoundFade(pStop, 0, 0, SOUND_FADE_STOP), SOUND_OK);
    // -32767 * 25 = -819175: a duration of 0 ms is reckoned as 1 ms, so the first tick already
    // passes the target.
    EXPECT_EQ(SoundLibTestFadeStep(pStop), -819175);
    EXPECT_TRUE(SoundIsAnyFading());
    SoundLibTestRunFadeTick();
    EXPECT_FALSE(SoundIsPlaying(pStop));
    EXPECT_EQ(SoundGetVolume(pStop), 0);
    EXPECT_EQ(CountNotified(pStop, SOUND_NOTIFY_FADE_DONE), 1);
    EXPECT_FALSE(SoundIsAnyFading());
    // The timer is stopped with the last fade; the next fade starts it again.
    EXPECT_EQ(SoundLibTestFadeTimer(), 0u);

    // 400 ms to 0, pausing: 16 steps of -2,047, the 17th ends it.
    SOUNDSAMPLE* pPause = Open(SOUND_SAMPLE_STATIC, 1024, "b.raw");
    ASSERT_EQ(SoundFade(pPause, 400, 0, SOUND_FADE_PAUSE), SOUND_OK); // plays it
    EXPECT_TRUE(SoundIsPlaying(pPause));
    // -32767 * 25 / 400 is -2047.9, truncated to -2047.
    EXPECT_EQ(SoundLibTestFadeStep(pPause), -2047);
    EXPECT_NE(SoundLibTestFadeTimer(), 0u);
    for (int i = 0; i < 16; ++i) {
        SoundLibTestRunFadeTick();
    }
    // 32767 - 16 * 2047 = 15, so the rounding loss leaves a remainder and the fade needs a tick
    // more than 400 / 25 = 16.
    EXPECT_EQ(SoundLibTestFadeCurrent(pPause), 15);
    EXPECT_EQ(CountNotified(pPause, SOUND_NOTIFY_FADE_DONE), 0);
    SoundLibTestRunFadeTick();
    EXPECT_TRUE(SoundIsPaused(pPause));
    // A pausing fade gives back the volume from before the fade, whereas the stopping fade above
    // left it at 0.
    EXPECT_EQ(SoundGetVolume(pPause), 32767);
    EXPECT_EQ(CountNotified(pPause, SOUND_NOTIFY_FADE_DONE), 1);
    EXPECT_EQ(SoundLibTestFadeTimer(), 0u);

    // 1,000 ms from 0 up to 32,767, keeping on: it ends one step short.
    SOUNDSAMPLE* pUp = Open(SOUND_SAMPLE_STATIC, 1024, "c.raw");
    SoundSetVolume(pUp, 0);
    ASSERT_EQ(SoundFade(pUp, 1000, 32767, SOUND_FADE_KEEP), SOUND_OK);
    // 32767 * 25 / 1000 is 819.2, truncated to 819.
    EXPECT_EQ(SoundLibTestFadeStep(pUp), 819);
    for (int i = 0; i < 40; ++i) {
        SoundLibTestRunFadeTick();
    }
    EXPECT_EQ(CountNotified(pUp, SOUND_NOTIFY_FADE_DONE), 0);
    SoundLibTestRunFadeTick();
    EXPECT_EQ(CountNotified(pUp, SOUND_NOTIFY_FADE_DONE), 1);
    // 40 * 819 = 32760. The 41st step would pass 32767, so it ends the fade without being applied,
    // and the volume stays where the 40th left it.
    EXPECT_EQ(SoundGetVolume(pUp), 32760);
    EXPECT_TRUE(SoundIsPlaying(pUp));

    // A destroy-when-finished sample faded out is destroyed: FINISHED, no FADE_DONE.
    SOUNDSAMPLE* pGone = Open(SOUND_SAMPLE_STATIC | SOUND_SAMPLE_DESTROY_WHEN_FINISHED, 1024, "d.raw");
    ASSERT_EQ(SoundFade(pGone, 0, 0, SOUND_FADE_STOP), SOUND_OK);
    SoundLibTestRunFadeTick();
    // pGone no longer points to a live sample here; it serves as an address to look up in the
    // lists.
    EXPECT_EQ(g_aDestroyed, std::vector<SOUNDSAMPLE*> { pGone });
    EXPECT_EQ(CountNotified(pGone, SOUND_NOTIFY_FINISHED), 1);
    EXPECT_EQ(CountNotified(pGone, SOUND_NOTIFY_FADE_DONE), 0);
}

TEST_F(SoundLibTest, StreamsAreHeardAsTheirFileThenEnd)
{
    // Streams of 4 blocks of 1,024 bytes; the cursor moves a block at a time, with SoundService
    // after each. What is heard is the block the cursor enters.
    Init();
    const struct {
        const char* szName;
        size_t nBytes;
        int nFlags;
        // Size of the buffer. A file longer than 4 blocks gets the full ring of 4096 bytes; the
        // 3000-byte file fits whole and gets its length rounded up to 3 blocks, 3072.
        DWORD dwRing;
        int nBlocksToEnd; // blocks played when the end is marked
    } aCases[] = {
        { "ring", 10000, SOUND_SAMPLE_STREAMED | SOUND_SAMPLE_DESTROY_WHEN_FINISHED, 4096, 10 },
        { "whole", 3000, SOUND_SAMPLE_STREAMED, 3072, 3 },
    };
    for (const auto& c : aCases) {
        // Emptied for each case, because a new sample may get the address of a destroyed one and
        // would inherit its entries.
        g_aNotified.clear();
        g_aDestroyed.clear();
        SOUNDSAMPLE* pSample = Open(c.nFlags, c.nBytes, c.szName);
        const int nBuffer = BufferOf(pSample);
        EXPECT_EQ(m_pFake->Buffer(nBuffer).dwBytes, c.dwRing) << c.szName;
        ASSERT_EQ(SoundPlay(pSample), SOUND_OK);
        std::vector<BYTE> aHeard;
        DWORD dwCursor = 0;
        for (int nBlock = 0; nBlock < c.nBlocksToEnd; ++nBlock) {
            // Copied before the cursor moves on, since the service call below may overwrite the
            // block just played.
            const std::vector<BYTE> aBytes = m_pFake->BufferBytes(nBuffer);
            aHeard.insert(aHeard.end(), aBytes.begin() + dwCursor, aBytes.begin() + dwCursor + 1024);
            // Both bits of the mask must be clear at the start of each block, the last one
            // included, and both set once that block has been played.
            EXPECT_EQ(SoundLibTestFormatFlags(pSample) & 0x280, 0) << c.szName << " block " << nBlock;
            dwCursor = (dwCursor + 1024) % c.dwRing;
            m_pFake->SetPlayCursor(nBuffer, dwCursor);
            ASSERT_EQ(SoundService(pSample), SOUND_OK);
        }
        EXPECT_EQ(SoundLibTestFormatFlags(pSample) & 0x280, 0x280) << c.szName;
        std::vector<BYTE> aExpected = PcmCounterFile(1, c.nBytes);
        // The rest of the last block must be silence, so the file is padded with zeros: 240 bytes
        // for 10000 in 10 blocks, 72 for 3000 in 3.
        aExpected.resize(aHeard.size(), 0);
        EXPECT_EQ(aHeard, aExpected) << c.szName;
        // The end takes two service calls: the one that sets the flags sends nothing, and the next
        // one finishes the sample and notifies.
        EXPECT_EQ(CountNotified(pSample, SOUND_NOTIFY_FINISHED), 0);
        SoundService(pSample);
        EXPECT_EQ(CountNotified(pSample, SOUND_NOTIFY_FINISHED), 1) << c.szName;
        // With this flag the finishing service call has already destroyed the sample, so pSample
        // must not be passed to the library again. Without it the sample stays finished and silent
        // until it is destroyed here.
        if ((c.nFlags & SOUND_SAMPLE_DESTROY_WHEN_FINISHED) != 0) {
            EXPECT_EQ(g_aDestroyed, std::vector<SOUNDSAMPLE*> { pSample });
        } else {
            EXPECT_TRUE(SoundIsFinished(pSample));
            EXPECT_FALSE(m_pFake->Buffer(nBuffer).bPlaying);
            SoundService(pSample);
            EXPECT_EQ(CountNotified(pSample, SOUND_NOTIFY_FINISHED), 1);
            SoundDestroy(pSample);
        }
    }
}

TEST_F(SoundLibTest, LoopingStreamWrapsAndNotifies)
{
    Init();
    // Five blocks in a ring of four, so that the end of the file falls on a different block of the
    // ring in each pass: the first, then the second, then the third.
    SOUNDSAMPLE* pSample = Open(SOUND_SAMPLE_STREAMED | SOUND_SAMPLE_LOOP, 5120);
    const int nBuffer = BufferOf(pSample);
    ASSERT_EQ(SoundPlay(pSample), SOUND_OK);
    std::vector<BYTE> aHeard;
    DWORD dwCursor = 0;
    for (int nBlock = 0; nBlock < 16; ++nBlock) {
        const std::vector<BYTE> aBytes = m_pFake->BufferBytes(nBuffer);
        aHeard.insert(aHeard.end(), aBytes.begin() + dwCursor, aBytes.begin() + dwCursor + 1024);
        dwCursor = (dwCursor + 1024) % 4096;
        m_pFake->SetPlayCursor(nBuffer, dwCursor);
        ASSERT_EQ(SoundService(pSample), SOUND_OK);
    }
    // 16 blocks: the 5-block file three times and one block; the file wrapped 3 times while the
    // refills read ahead of the cursor (by 3 blocks).
    const std::vector<BYTE> aFile = PcmCounterFile(1, 5120);
    std::vector<BYTE> aExpected;
    // Whole copies are added until there is enough, then cut: 4 * 5120 = 20480 bytes become 16384.
    while (aExpected.size() < aHeard.size()) {
        aExpected.insert(aExpected.end(), aFile.begin(), aFile.end());
    }
    aExpected.resize(aHeard.size());
    EXPECT_EQ(PcmCounterDescribe(aHeard.data(), aHeard.size(), { "F" }),
        PcmCounterDescribe(aExpected.data(), aExpected.size(), { "F" }));
    EXPECT_EQ(CountNotified(pSample, SOUND_NOTIFY_LOOPED), 3);
    // Reaching the end of the file must not mark a looping stream as ended.
    EXPECT_EQ(SoundLibTestFormatFlags(pSample) & SOUND_FORMAT_ENDED, 0);
}

namespace {

// Null in the first round; in the second, a sample that the callback destroys along with its own.
SOUNDSAMPLE* g_pOther = nullptr;

// On running dry: destroys the sample itself and another one.
void DestroyOnDry(SOUNDSAMPLE* pSample, int nCode, DWORD_PTR)
{
    g_aNotified.emplace_back(pSample, nCode);
    // The check also stops recursion: destroying the sample sends FINISHED through this same
    // callback.
    if (nCode == SOUND_NOTIFY_RAN_DRY) {
        SoundDestroy(pSample);
        // Removes a second sample while MusicService is still at work, so its walk must survive
        // the loss of a sample other than the current one.
        if (g_pOther != nullptr) {
            SoundDestroy(g_pOther);
            g_pOther = nullptr;
        }
    }
}

} // namespace

TEST_F(SoundLibTest, OverLongReadsRunTheStreamDry)
{
    Init();
    for (BOOL bDestroyItself : { FALSE, TRUE }) {
        g_aNotified.clear();
        SOUNDSAMPLE* pSample = Open(SOUND_SAMPLE_STREAMED, 100000, "long.raw");
        g_pOther = bDestroyItself ? Open(SOUND_SAMPLE_STATIC, 1024, "other.raw") : nullptr;
        if (bDestroyItself) {
            SoundSetCallback(pSample, DestroyOnDry, 0);
        }
        const int nBuffer = BufferOf(pSample);
        ASSERT_EQ(SoundPlay(pSample), SOUND_OK);
        // Set after the open and the play, so that the ring first holds genuine file bytes to
        // compare with.
        CMemFiles::Instance().m_bOverLong = TRUE; // reads answer block + 1 from now on
        DWORD dwCursor = 0;
        // Five over-long reads are tolerated and the sixth runs the stream dry.
        for (int nRead = 1; nRead <= 6; ++nRead) {
            dwCursor = (dwCursor + 1024) % 4096;
            m_pFake->SetPlayCursor(nBuffer, dwCursor);
            MusicService();
            if (nRead < 6) {
                // The block is used as delivered: exactly one block, the next bytes untouched.
                const std::vector<BYTE> aBytes = m_pFake->BufferBytes(nBuffer);
                // The block the cursor has just left, which is the one refilled: cursor 1024 gives
                // (1024 + 3072) % 4096 = 0.
                const DWORD dwBlock = (dwCursor + 3072) % 4096;
                EXPECT_EQ(std::vector<BYTE>(aBytes.begin() + dwBlock, aBytes.begin() + dwBlock + 1024),
                    std::vector<BYTE>(1024, 0x5A));
                // Only for the first three reads does the next block still hold the file's first
                // bytes. On the fourth, dwBlock is 3072 and the index would be 4096, past the
                // ring; on the fifth, the next block has been refilled already.
                if (nRead <= 3) {
                    EXPECT_EQ(aBytes[dwBlock + 1024], PcmCounterFile(1, 4096)[dwBlock + 1024]);
                }
                EXPECT_EQ(CountNotified(pSample, SOUND_NOTIFY_RAN_DRY), 0) << nRead;
            }
        }
        EXPECT_EQ(CountNotified(pSample, SOUND_NOTIFY_RAN_DRY), 1);
        if (bDestroyItself) {
            EXPECT_EQ(CountNotified(pSample, SOUND_NOTIFY_FINISHED), 1);
            MusicService(); // nothing left to touch
        } else {
            // Ran dry: silence from now on, then the end.
            MusicService();
            EXPECT_EQ(SoundLibTestFormatFlags(pSample) & SOUND_FORMAT_SILENCE, SOUND_FORMAT_SILENCE);
            SoundDestroy(pSample);
        }
        // The next round's open must load its ring from normal reads again.
        CMemFiles::Instance().m_bOverLong = FALSE;
    }
}

namespace {

// Written before the shutdown thread starts, then read by the destroy callback on that thread.
DWORD g_nTicksBeforeShutdown = 0;

// Runs while SoundShutdown holds the library lock: waits until the fade timer's tick has started
// (it then waits for the lock), so that the shutdown stops the timer while a tick runs.
void WaitForTick(SOUNDSAMPLE*, DWORD_PTR)
{
    EXPECT_TRUE(WaitUntil([] { return SoundLibTestTicksEntered() > g_nTicksBeforeShutdown; }));
}

} // namespace

TEST_F(SoundLibTest, ConcurrentShutdownWhileAFadeTickRuns)
{
    SoundLibTestUseManualFadeTimer(FALSE); // the platform's timer thread
    Init();
    SOUNDSAMPLE* pSample = Open(SOUND_SAMPLE_STATIC, 1024);
    // 100 seconds, far longer than the test, so the fade is still running when the shutdown comes.
    ASSERT_EQ(SoundFade(pSample, 100000, 0, SOUND_FADE_STOP), SOUND_OK);
    ASSERT_NE(SoundLibTestFadeTimer(), 0u);
    SoundSetDestroyCallback(pSample, WaitForTick, 0);
    g_nTicksBeforeShutdown = SoundLibTestTicksEntered();
    std::thread shutdown([] { SoundShutdown(); });
    // Returning from the join is the main check. A shutdown that waited for the running tick while
    // holding the lock that tick needs would hang here.
    shutdown.join();
    EXPECT_EQ(SoundLibTestFadeTimer(), 0u);
    EXPECT_FALSE(SoundIsAnyFading());
    EXPECT_EQ(SoundCreate(SOUND_SAMPLE_STATIC, 0), nullptr);
}
