// Tests of CSound on the fake device (21 channels, 8 sounds): the volume a buffer gets from the
// channel, the sound and the distance; distance curves and pan; frequencies and the WFX
// variances; which kind of buffer a sound gets; channels and priorities; fire-and-forget; the
// play time; and destruction in every state (ASan sees what a list would still hold).
#include "CSound.h"

#include <gtest/gtest.h>

#include <climits>

#include "CPlayingSound.h"
#include "CSoundChannel.h"
#include "CSoundFixture.h"
#include "CWarningRecorder.h"
#include "RandSeed.h"
#include "win32/Random.h"

namespace {

class CSoundTest : public CSoundFixture {
protected:
    // The area the test's positional sounds belong to.
    int m_nArea = 0;
    void* Area() { return &m_nArea; }
};

// The buffer's volume in hundredths of a decibel: c × volume / 100 × 30 − 3000, with the
// distance factor for a positional sound without 3D buffer; a dimmed channel plays at 75 %
// except for the sound holding the request.
TEST_F(CSoundTest, BufferVolumeFollowsChannelSoundAndDistance)
{
    AddMono("TONE");
    AddMono("VOICE");
    AddWfx("VOICE", 0, CSound::WFX_DIMS, 0, 0);
    Start();
    Mixer().SetListenerPosition(1000, 1000, 0);
    const struct {
        INT nChannelVolume;
        INT nVolume;
        BOOL bPositional; // at (1300, 1400): distance factor 76
        BOOL b3D;
        LONG lExpected;
    } cases[] = {
        { 100, 100, FALSE, FALSE, 0 },
        { 50, 100, FALSE, FALSE, -1500 },
        { 80, 50, FALSE, FALSE, -1800 },
        { 33, 33, FALSE, FALSE, -2700 },
        { 1, 1, FALSE, FALSE, -3000 },
        { 80, 50, TRUE, FALSE, -2100 },
        { 80, 50, TRUE, TRUE, -1800 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nChannelVolume << "/" << c.nVolume << (c.bPositional ? " positional" : "")
                                        << (c.b3D ? " 3D" : ""));
        App().m_nSoundEnvironment = c.b3D ? 1 : 0;
        App().m_bCheckSoundEnvironment = c.b3D;
        Mixer().GetChannel(0)->SetVolume(c.nChannelVolume);
        CSound sound(CResRef("TONE"), 768, 0, FALSE, 100);
        ASSERT_TRUE(sound.SetChannel(0, Area()));
        sound.SetVolume(c.nVolume);
        ASSERT_TRUE(c.bPositional ? sound.PlayAt(1300, 1400, 0, FALSE) : sound.Play(FALSE));
        ASSERT_NE(sound.m_pSoundBuffer, nullptr);
        EXPECT_EQ(sound.m_b3DBuffer, c.b3D);
        if (c.bPositional) {
            EXPECT_EQ(sound.m_nRangeVolume, 76);
        }
        EXPECT_EQ(BufferInfo(sound).lVolume, c.lExpected);
        EXPECT_TRUE(BufferInfo(sound).bPlaying);
    }
    App().m_nSoundEnvironment = 0;

    // A volume of 0, of the sound or of the channel, plays nothing and answers TRUE.
    for (int nCase = 0; nCase < 2; nCase++) {
        Mixer().GetChannel(0)->SetVolume(nCase == 0 ? 0 : 100);
        CSound sound(CResRef("TONE"), 768, 0, FALSE, 100);
        ASSERT_TRUE(sound.SetChannel(0, nullptr));
        sound.SetVolume(nCase == 0 ? 100 : 0);
        const UINT nBuffers = Fake().BufferCount();
        EXPECT_TRUE(sound.Play(FALSE)) << nCase;
        EXPECT_EQ(sound.m_pSoundBuffer, nullptr) << nCase;
        EXPECT_EQ(Fake().BufferCount(), nBuffers) << nCase;
    }

    // Dimmed: −750 for the others, 0 for the voice that holds the request.
    Mixer().GetChannel(0)->SetVolume(100);
    Mixer().GetChannel(1)->SetVolume(100);
    CSound voice(CResRef("VOICE"), 768, 1, FALSE, 100);
    ASSERT_TRUE(voice.SetChannel(1, nullptr));
    ASSERT_TRUE(voice.Play(FALSE));
    EXPECT_EQ(voice.m_bDimming, 1);
    EXPECT_EQ(Mixer().m_nDimCount, 1);
    EXPECT_EQ(BufferInfo(voice).lVolume, 0);
    CSound other(CResRef("TONE"), 768, 1, FALSE, 100);
    ASSERT_TRUE(other.SetChannel(1, nullptr));
    ASSERT_TRUE(other.Play(FALSE));
    EXPECT_EQ(BufferInfo(other).lVolume, -750);
}

// The standard curve: full volume within half the radius, then linear in d² to 0 at the radius;
// the alternate curve a straight line in d. z is ignored; out of range and before the listener
// is known PlayAt answers TRUE and plays nothing.
TEST_F(CSoundTest, DistanceCurves)
{
    AddMono("TONE");
    Start();
    CSound early(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(early.SetChannel(0, Area()));
    EXPECT_TRUE(early.PlayAt(1000, 1000, 0, FALSE));
    EXPECT_EQ(early.m_pSoundBuffer, nullptr);
    EXPECT_EQ(early.m_nRangeVolume, 0);

    Mixer().SetListenerPosition(1000, 1000, 0);
    const struct {
        BOOL bAlternate;
        INT nX, nY, nZ;
        INT nFactor; // -1: out of range
        LONG lVolume;
    } cases[] = {
        { FALSE, 1384, 1000, 0, 100, 0 },
        { FALSE, 1300, 1400, 0, 76, -720 },
        { FALSE, 1300, 1400, 5000, 76, -720 },
        { FALSE, 1767, 1000, 0, 0, -3000 },
        { FALSE, 1768, 1000, 0, -1, 0 },
        { TRUE, 1384, 1000, 0, 50, -1500 },
        { TRUE, 1000, 1000, 0, 100, 0 },
        { TRUE, 1700, 1000, 0, 9, -2730 },
        { TRUE, 1768, 1000, 0, -1, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.bAlternate ? "alternate " : "standard ") << c.nX << "," << c.nY);
        App().m_bAlternateSRCurve = c.bAlternate;
        EXPECT_EQ(CSound::DistanceFactor(c.nX, c.nY, 1000, 1000, 768, c.bAlternate, Mixer().m_aRootTable), c.nFactor);
        CSound sound(CResRef("TONE"), 768, 0, FALSE, 100);
        ASSERT_TRUE(sound.SetChannel(0, Area()));
        EXPECT_TRUE(sound.PlayAt(c.nX, c.nY, c.nZ, FALSE));
        if (c.nFactor < 0) {
            EXPECT_EQ(sound.m_pSoundBuffer, nullptr);
            EXPECT_EQ(sound.m_nRangeVolume, 0);
        } else {
            ASSERT_NE(sound.m_pSoundBuffer, nullptr);
            EXPECT_EQ(sound.m_nRangeVolume, c.nFactor);
            EXPECT_EQ(BufferInfo(sound).lVolume, c.lVolume);
        }
    }
    // Any 32-bit coordinates and radii: no overflow (UBSan), far is out of range.
    EXPECT_EQ(CSound::DistanceFactor(INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, FALSE, Mixer().m_aRootTable), -1);
    EXPECT_EQ(CSound::DistanceFactor(INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, TRUE, Mixer().m_aRootTable), -1);
    EXPECT_EQ(CSound::DistanceFactor(0, 0, 1, 1, INT_MAX, TRUE, Mixer().m_aRootTable), 100);
}

// Pan = (x − listener x) × 100 / pan scale; the buffer gets 50 × that, within ±10,000, while
// the sound keeps its own value. A pan scale of 0 or less is ignored.
TEST_F(CSoundTest, PanFromTheListener)
{
    AddMono("TONE");
    AddMono("FAR");
    AddWfx("FAR", 4096, CSound::WFX_RANGE, 0, 0);
    Start();
    Mixer().SetPanScale(1024);
    Mixer().SetPanScale(0);
    Mixer().SetPanScale(-5);
    EXPECT_EQ(Mixer().m_nPanScale, 1024);
    Mixer().SetListenerPosition(1000, 1000, 0);
    const struct {
        const char* szName;
        INT nX;
        INT nPan;
        LONG lBufferPan;
    } cases[] = {
        { "TONE", 1512, 50, 2500 },
        { "TONE", 488, -50, -2500 },
        { "FAR", 4072, 300, 10000 },
        { "FAR", 1000 - 3072, -300, -10000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nX);
        CSound sound(CResRef(c.szName), 768, 0, FALSE, 100);
        ASSERT_TRUE(sound.SetChannel(0, Area()));
        ASSERT_TRUE(sound.PlayAt(c.nX, 1000, 0, FALSE));
        ASSERT_NE(sound.m_pSoundBuffer, nullptr);
        EXPECT_EQ(sound.GetPan(), c.nPan);
        EXPECT_EQ(BufferInfo(sound).lPan, c.lBufferPan);
    }
}

// The rate becomes 500-Hz units (22,050 Hz plays at 22,000); the pitch variance moves the
// buffer's frequency by rand() without changing the stored units; the volume variance changes
// the stored volume (it accumulates); extreme WFX values stay within their limits.
TEST_F(CSoundTest, FrequencyAndVariances)
{
    const struct {
        DWORD nRate;
        DWORD dwHz;
    } rates[] = { { 22050, 22000 }, { 11025, 11000 }, { 44100, 44000 }, { 8000, 8000 } };
    for (const auto& r : rates) {
        AddMono(("R" + std::to_string(r.nRate)).c_str(), r.nRate);
    }
    AddMono("PITCH", 22050);
    AddWfx("PITCH", 0, CSound::WFX_PITCH_VARIANCE, 5, 0);
    AddMono("WIDE", 22050);
    AddWfx("WIDE", 0, CSound::WFX_PITCH_VARIANCE, 200, 0);
    AddMono("LOUD", 22050);
    AddWfx("LOUD", 0, CSound::WFX_VOLUME_VARIANCE, 0, 20);
    AddMono("HUGE", 22050);
    AddWfx("HUGE", 0, CSound::WFX_PITCH_VARIANCE | CSound::WFX_VOLUME_VARIANCE, 0x7FFFFFFF, 0x7FFFFFFF);
    AddMono("ALLONES", 22050);
    AddWfx("ALLONES", 0xFFFFFFFF, 0xFFFFFFFF & ~CSound::WFX_DIMS, 0xFFFFFFFF, 0xFFFFFFFF);
    AddMono("NARROW", 22050);
    AddWfx("NARROW", 0, CSound::WFX_RANGE, 0, 0);
    Start();

    for (const auto& r : rates) {
        CSound sound(CResRef(("R" + std::to_string(r.nRate)).c_str()), 768, 0, FALSE, 100);
        ASSERT_TRUE(sound.Play(FALSE)) << r.nRate;
        EXPECT_EQ(BufferInfo(sound).dwFrequency, r.dwHz) << r.nRate;
    }

    const struct {
        const char* szName;
        int nRand;
        DWORD dwHz;
    } pitches[] = {
        { "PITCH", 0, 19500 },
        { "PITCH", 16384, 22000 },
        { "PITCH", 32767, 24000 },
        { "WIDE", 0, 500 },
    };
    for (const auto& p : pitches) {
        CSound sound(CResRef(p.szName), 768, 0, FALSE, 100);
        srand(RandSeedFor(p.nRand));
        ASSERT_TRUE(sound.Play(FALSE));
        EXPECT_EQ(BufferInfo(sound).dwFrequency, p.dwHz) << p.szName << " " << p.nRand;
        EXPECT_EQ(sound.GetFrequency(), 44);
    }

    CSound loud(CResRef("LOUD"), 768, 0, FALSE, 100);
    srand(RandSeedFor(0));
    ASSERT_TRUE(loud.Play(FALSE));
    EXPECT_EQ(loud.GetVolume(), 80);
    loud.Stop();
    srand(RandSeedFor(0));
    ASSERT_TRUE(loud.Play(FALSE));
    EXPECT_EQ(loud.GetVolume(), 60);
    loud.Stop();
    loud.SetVolume(100);
    srand(RandSeedFor(32767));
    ASSERT_TRUE(loud.Play(FALSE));
    EXPECT_EQ(loud.GetVolume(), 100);

    for (int nRand : { 0, 16384, 32767 }) {
        CSound huge(CResRef("HUGE"), 768, 0, FALSE, 100);
        srand(RandSeedFor(nRand));
        ASSERT_TRUE(huge.Play(FALSE));
        EXPECT_GE(huge.GetVolume(), 1);
        EXPECT_LE(huge.GetVolume(), 100);
        const DWORD dwHz = BufferInfo(huge).dwFrequency;
        EXPECT_TRUE(dwHz >= 500 && dwHz <= 50000) << dwHz;
    }
    // All-ones values read as -1: no variance, range 1, flag 16 (plain buffer).
    App().m_nSoundEnvironment = 1;
    App().m_bCheckSoundEnvironment = TRUE;
    CSound allOnes(CResRef("ALLONES"), 768, 0, FALSE, 100);
    ASSERT_TRUE(allOnes.Play(FALSE));
    EXPECT_EQ(allOnes.m_nRange, 1);
    EXPECT_EQ(allOnes.m_nPitchVariance, -1);
    EXPECT_EQ(allOnes.GetVolume(), 100);
    EXPECT_EQ(BufferInfo(allOnes).dwFlags & DSBCAPS_CTRL3D, 0u);
    CSound narrow(CResRef("NARROW"), 768, 0, FALSE, 100);
    ASSERT_TRUE(narrow.Play(FALSE));
    EXPECT_EQ(narrow.m_nRange, 1);
}

// A 3D buffer only when the 3D switch, the channel's test, WFX flag 16 and the device's reverb
// all allow it, and for a mono sound; a positional 3D buffer gets minimum distance 128, its
// position and the current reverb mix, a non-positional one head-relative mode.
TEST_F(CSoundTest, BufferKind)
{
    AddMono("TONE");
    AddWave("STEREO", 2, 22050, std::vector<SHORT>(4410, 100));
    AddMono("NO3D");
    AddWfx("NO3D", 0, CSound::WFX_NO_3D, 0, 0);
    m_options = FakeDirectSoundOptions();
    Start();
    Mixer().SetListenerPosition(1000, 1000, 0);
    App().m_bHasAreaReverb = TRUE;
    App().m_areaReverb = { 8, 0.5f, 2.886f, 1.304f, 0.7f };
    ASSERT_TRUE(Mixer().ApplyAreaReverb("AR0001"));

    const struct {
        const char* szCase;
        const char* szName;
        int nSwitch;
        BOOL bChannelTest;
        int nChannel;
        BOOL b3D;
    } cases[] = {
        { "all allow", "TONE", 1, TRUE, 3, TRUE },
        { "switch off", "TONE", 0, TRUE, 3, FALSE },
        { "channel refused", "TONE", 1, FALSE, 3, FALSE },
        { "channel 5 refused", "TONE", 1, TRUE, 5, FALSE },
        { "WFX flag 16", "NO3D", 1, TRUE, 3, FALSE },
        { "stereo", "STEREO", 1, TRUE, 3, FALSE },
    };
    App().m_aRefused3DChannels = { 5 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        App().m_nSoundEnvironment = c.nSwitch;
        App().m_bCheckSoundEnvironment = c.bChannelTest;
        CSound sound(CResRef(c.szName), 768, c.nChannel, FALSE, 100);
        ASSERT_TRUE(sound.SetChannel(c.nChannel, Area()));
        ASSERT_TRUE(sound.PlayAt(1100, 1000, 7, FALSE));
        ASSERT_NE(sound.m_pSoundBuffer, nullptr);
        const FakeDSoundBufferInfo info = BufferInfo(sound);
        EXPECT_EQ((info.dwFlags & DSBCAPS_CTRL3D) != 0, c.b3D);
        EXPECT_EQ(sound.m_b3DBuffer, c.b3D);
        if (c.b3D) {
            EXPECT_EQ(info.dwFlags & DSBCAPS_CTRLPAN, 0u);
            EXPECT_EQ(info.fMinDistance, 128.0f);
            EXPECT_EQ(info.position.x, 1100.0f);
            EXPECT_EQ(info.position.y, 1000.0f);
            EXPECT_EQ(info.position.z, 7.0f);
            EXPECT_TRUE(info.bReverbMixSet);
            EXPECT_FLOAT_EQ(info.fReverbMix, 0.7f);
            EXPECT_EQ(App().m_nLastCheckedChannel.load(), c.nChannel);
        } else {
            EXPECT_EQ(info.dwFlags & DSBCAPS_CTRLPAN, DSBCAPS_CTRLPAN);
        }
    }
    // A device without the reverb sets: plain buffers with the switch on.
    App().m_nSoundEnvironment = 1;
    App().m_bCheckSoundEnvironment = TRUE;
    App().m_aRefused3DChannels.clear();
    CSound head(CResRef("TONE"), 768, 3, FALSE, 100);
    ASSERT_TRUE(head.Play(FALSE));
    EXPECT_EQ(BufferInfo(head).dwFlags & DSBCAPS_CTRL3D, DSBCAPS_CTRL3D);
    EXPECT_EQ(BufferInfo(head).dwMode3D, static_cast<DWORD>(DS3DMODE_HEADRELATIVE));
    EXPECT_FALSE(head.m_b3DBuffer);
}

TEST_F(CSoundTest, NoReverbSetsGivePlainBuffers)
{
    AddMono("TONE");
    m_options = FakeDirectSoundOptions::WithoutEax();
    Start();
    EXPECT_EQ(Mixer().m_dwEnvironmentFlags, 0u);
    App().m_nSoundEnvironment = 1;
    App().m_bCheckSoundEnvironment = TRUE;
    CSound sound(CResRef("TONE"), 768, 3, FALSE, 100);
    ASSERT_TRUE(sound.Play(FALSE));
    EXPECT_EQ(BufferInfo(sound).dwFlags & DSBCAPS_CTRL3D, 0u);
}

// Channels map outside 0 … 20 to 20 with priority 0; a channel gives the priority (21 − n − 1)
// × 100 and SetPriority adds min(byte, 99). Channel records keep their rules.
TEST_F(CSoundTest, ChannelsAndPriorities)
{
    Start();
    CSound sound;
    EXPECT_EQ(sound.m_nPriority, INT_MAX);
    EXPECT_EQ(sound.GetVolume(), 100);
    EXPECT_EQ(sound.m_nRange, 768);
    for (INT nChannel : { -1, 21, 500 }) {
        EXPECT_TRUE(sound.SetChannel(nChannel, nullptr));
        EXPECT_EQ(sound.m_nChannel, 20) << nChannel;
        EXPECT_EQ(sound.m_nPriority, 0) << nChannel;
    }
    EXPECT_TRUE(sound.SetChannel(3, nullptr));
    EXPECT_EQ(sound.m_nPriority, 1700);
    const struct {
        INT nArgument;
        INT nPriority;
    } priorities[] = { { 50, 1750 }, { 300, 1744 }, { -1, 1799 }, { 0, 1700 } };
    for (const auto& p : priorities) {
        sound.SetPriority(p.nArgument);
        EXPECT_EQ(sound.m_nPriority, p.nPriority) << p.nArgument;
    }

    CSoundChannel channel;
    channel.SetType(2);
    channel.SetType(7);
    EXPECT_EQ(channel.GetType(), 2);
    channel.SetType(-1);
    EXPECT_EQ(channel.GetType(), 2);
    channel.m_nReduction = 10;
    channel.SetVolume(150);
    EXPECT_EQ(channel.m_nVolume, 100);
    EXPECT_EQ(channel.m_nReduction, 0);
    channel.SetMaxVolume(80);
    channel.SetVolume(50);
    EXPECT_EQ(channel.GetVolume(FALSE), 40);

    // Constructor: range 0 or less is the application's; other values are stored as given.
    App().m_nSRCurveRadius = 1500;
    CSound byDefault(CResRef(), 0, 4, TRUE, 33);
    EXPECT_EQ(byDefault.m_nRange, 1500);
    EXPECT_EQ(byDefault.m_nChannel, 4);
    EXPECT_EQ(byDefault.m_nPriority, 33);
    EXPECT_TRUE(byDefault.m_bLooping);
    CSound ranged(CResRef(), 200, 0, FALSE, 0);
    EXPECT_EQ(ranged.m_nRange, 200);
    ranged.SetRange(-3);
    EXPECT_EQ(ranged.m_nRange, 1);
}

// Fire-and-forget: refused for a looping sound, on a queue channel and with sound off; a queue
// channel moves such a sound to the last channel; its looping flag is fixed. Destroyed while
// playing, it plays on in its entry, which the next list update frees once it ended.
TEST_F(CSoundTest, FireAndForget)
{
    AddMono("TONE");
    Start();
    Mixer().GetChannel(4)->SetType(CSoundChannel::TYPE_QUEUE);

    CSound looping(CResRef("TONE"), 768, 0, TRUE, 100);
    EXPECT_FALSE(looping.SetFireForget(TRUE));
    CSound queued(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(queued.SetChannel(4, nullptr));
    EXPECT_FALSE(queued.SetFireForget(TRUE));

    CSound* pSound = new CSound(CResRef("TONE"), 768, 0, FALSE, 100);
    EXPECT_TRUE(pSound->SetFireForget(TRUE));
    EXPECT_FALSE(pSound->SetChannel(4, nullptr));
    EXPECT_EQ(pSound->m_nChannel, 20);
    EXPECT_EQ(pSound->m_nPriority, 0);
    EXPECT_FALSE(pSound->SetLoopingFlag(TRUE));
    EXPECT_FALSE(pSound->SetLoopingFlag(2));
    EXPECT_TRUE(pSound->SetLoopingFlag(FALSE));
    CSound plain;
    EXPECT_FALSE(plain.SetLoopingFlag(2));
    EXPECT_TRUE(plain.SetLoopingFlag(TRUE));

    ASSERT_TRUE(pSound->Play(FALSE));
    const int nBuffer = BufferOf(*pSound);
    delete pSound;
    ASSERT_EQ(PlayingCount(), 1);
    CPlayingSound* pEntry = static_cast<CPlayingSound*>(Mixer().m_lPlaying.GetHead());
    EXPECT_EQ(pEntry->m_pSound, nullptr);
    EXPECT_EQ(Fake().NumberOf(pEntry->m_pSoundBuffer), nBuffer);
    EXPECT_TRUE(Fake().Buffer(nBuffer).bPlaying);
    Mixer().UpdateSoundList();
    EXPECT_EQ(PlayingCount(), 1); // still playing
    Fake().SetPlaying(nBuffer, FALSE);
    Mixer().UpdateSoundList();
    EXPECT_EQ(PlayingCount(), 0);
    EXPECT_EQ(Fake().Buffer(nBuffer).nRefs, 0u);

    Mixer().CleanUp();
    CSound off(CResRef("TONE"), 768, 0, FALSE, 100);
    EXPECT_FALSE(off.SetFireForget(TRUE));
    EXPECT_FALSE(off.SetChannel(0, nullptr));
    EXPECT_FALSE(off.Play(FALSE));
}

// A sound leaves every list whatever state it dies in (ASan reports a list that kept it).
TEST_F(CSoundTest, DestroyedInAnyStateLeavesNoList)
{
    AddMono("TONE");
    Start();
    Mixer().GetChannel(4)->SetType(CSoundChannel::TYPE_QUEUE);
    int nOtherArea = 0;

    {
        // Stopped looping: still in the looping list with its flag cleared.
        CSound* pSound = new CSound(CResRef("TONE"), 768, 0, TRUE, 100);
        ASSERT_TRUE(pSound->Play(FALSE));
        pSound->SetLoopingFlag(FALSE);
        delete pSound;
    }
    {
        // Queued behind another sound.
        CSound first(CResRef("TONE"), 768, 4, FALSE, 100);
        ASSERT_TRUE(first.SetChannel(4, nullptr));
        ASSERT_TRUE(first.Play(FALSE));
        CSound* pSecond = new CSound(CResRef("TONE"), 768, 4, FALSE, 100);
        ASSERT_TRUE(pSecond->SetChannel(4, nullptr));
        ASSERT_TRUE(pSecond->Play(FALSE));
        EXPECT_EQ(Mixer().GetChannel(4)->m_lQueue.GetCount(), 2);
        delete pSecond;
        EXPECT_EQ(Mixer().GetChannel(4)->m_lQueue.GetCount(), 1);
    }
    EXPECT_EQ(Mixer().GetChannel(4)->m_lQueue.GetCount(), 0);
    {
        // Pending: a looping sound of an area that is not shown.
        CSound* pSound = new CSound(CResRef("TONE"), 768, 0, TRUE, 100);
        ASSERT_TRUE(pSound->SetChannel(0, &nOtherArea));
        ASSERT_TRUE(pSound->Play(FALSE));
        Mixer().SetCurrentArea(CSoundMixer::NO_AREA_SHOWN);
        Mixer().UpdateSoundList();
        EXPECT_TRUE(Mixer().IsPending(pSound));
        delete pSound;
        Mixer().SetCurrentArea(nullptr);
    }
    {
        // During ReleaseAll (the list update does nothing while m_bReleased is set).
        CSound* pSound = new CSound(CResRef("TONE"), 768, 0, TRUE, 100);
        ASSERT_TRUE(pSound->Play(FALSE));
        Mixer().m_bReleased = TRUE;
        delete pSound;
        Mixer().m_bReleased = FALSE;
    }
    EXPECT_TRUE(Mixer().m_lLooping.IsEmpty());
    EXPECT_TRUE(Mixer().m_lPending.IsEmpty());
    EXPECT_EQ(PlayingCount(), 0);
    EXPECT_EQ(Mixer().m_nDimCount, 0);
    Mixer().UpdateSoundList();
    Mixer().RefreshSounds();
    Mixer().AdvanceQueues();
}

// Milliseconds of audio: bytes × 1000 / rate, or bytes / rate × 1000 above 4,294,966 bytes; 0
// without a rate or a resource.
TEST_F(CSoundTest, PlayTime)
{
    // 1,000,000 bytes at 44,100 bytes/s: mono 16-bit at 22,050 Hz, 500,000 frames.
    AddWave("SHORT", 1, 22050, std::vector<SHORT>(500000, 0));
    // 10,000,000 bytes at 88,200 bytes/s: stereo 16-bit at 22,050 Hz.
    AddWave("LONG", 2, 22050, std::vector<SHORT>(5000000, 0));
    Start(FALSE);
    EXPECT_EQ(CSound(CResRef("SHORT"), 0, 0, FALSE, 0).GetPlayTime(), 22675u);
    EXPECT_EQ(CSound(CResRef("LONG"), 0, 0, FALSE, 0).GetPlayTime(), 113000u);
    EXPECT_EQ(CSound(CResRef("NONE"), 0, 0, FALSE, 0).GetPlayTime(), 0u);
    EXPECT_EQ(CSound().GetPlayTime(), 0u);
}

// A positional sound without area refreshed: the warning, FALSE.
TEST_F(CSoundTest, RefreshOfAPositionalSoundWithoutArea)
{
    AddMono("TONE");
    Start();
    Mixer().SetListenerPosition(1000, 1000, 0);
    CSound sound(CResRef("TONE"), 768, 0, FALSE, 100);
    ASSERT_TRUE(sound.SetChannel(0, Area()));
    ASSERT_TRUE(sound.PlayAt(1100, 1000, 0, FALSE));
    sound.m_pArea = nullptr;
    CWarningRecorder warnings;
    EXPECT_FALSE(sound.Refresh());
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>({ "Non-area sound played with position" }));
    // Out of range stops it (both curves); the list update then drops it.
    sound.m_pArea = Area();
    for (BOOL bAlternate : { FALSE, TRUE }) {
        App().m_bAlternateSRCurve = bAlternate;
        ASSERT_TRUE(sound.PlayAt(1100, 1000, 0, TRUE));
        ASSERT_TRUE(BufferInfo(sound).bPlaying);
        sound.SetPosition3D(5000, 1000, 0);
        EXPECT_FALSE(BufferInfo(sound).bPlaying) << bAlternate;
        Mixer().UpdateSoundList();
        EXPECT_EQ(sound.m_pSoundBuffer, nullptr) << bAlternate;
    }
}

// Moving a sound without position (here one with no resource, as a projectile's silent sound)
// refreshes every sound that loops or plays, so a channel volume changed meanwhile reaches
// them; with nothing playing, and while the mixer is released, the move only stores the place.
TEST_F(CSoundTest, MovingASoundWithoutPositionRefreshesThePlayingOnes)
{
    AddMono("TONE");
    Start();
    CSound silent;
    EXPECT_TRUE(silent.SetPosition3D(10, 20, 3));
    EXPECT_EQ(silent.m_nXCoordinate, 10);
    EXPECT_EQ(silent.m_nYCoordinate, 20);
    EXPECT_EQ(silent.m_nZCoordinate, 3);
    EXPECT_FALSE(Mixer().m_bReleased);
    Mixer().GetChannel(0)->SetVolume(100);
    for (BOOL bLooping : { FALSE, TRUE }) {
        SCOPED_TRACE(bLooping ? "looping" : "playing once");
        Mixer().GetChannel(0)->SetVolume(100);
        CSound sound(CResRef("TONE"), 768, 0, bLooping, 100);
        ASSERT_TRUE(sound.SetChannel(0, nullptr));
        ASSERT_TRUE(sound.Play(FALSE));
        ASSERT_EQ(BufferInfo(sound).lVolume, 0);
        Mixer().GetChannel(0)->SetVolume(50);
        // Released: the refresh is held back.
        Mixer().m_bReleased = TRUE;
        EXPECT_TRUE(silent.SetPosition3D(11, 21, 0));
        EXPECT_EQ(BufferInfo(sound).lVolume, 0);
        Mixer().m_bReleased = FALSE;
        EXPECT_TRUE(silent.SetPosition3D(12, 22, 0));
        EXPECT_EQ(BufferInfo(sound).lVolume, -1500);
        EXPECT_FALSE(Mixer().m_bReleased);
    }
}

} // namespace
