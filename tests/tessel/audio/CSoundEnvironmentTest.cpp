// Tests of the sound environment on the fake device: what Init finds on devices that offer the
// reverb sets in different ways, the preset table seen through SetPreset, the stored explicit
// reverb and its re-application after a new set-up, the buffer reverb mix and its limits, and the
// area reverb through the application's query.
#include "CSoundEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "AlRender.h"
#include "CSound.h"
#include "CSoundFixture.h"
#include "CTestTessel.h"
#include "FakeDirectSound.h"
#include "PcmPatterns.h"
#include "TempDir.h"
#include "dx/DSoundTestHooks.h"

namespace {

class CSoundEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
    }
    void TearDown() override
    {
        m_pApp.reset();
        CTestTessel::ResetProcessState();
    }

    // A mono 16-bit 3D buffer on the fake device (the caller releases it).
    static LPDIRECTSOUNDBUFFER Make3DBuffer(FakeDirectSound& fake)
    {
        WAVEFORMATEX wfx = { WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0 };
        DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, 4410, 0, &wfx };
        LPDIRECTSOUNDBUFFER pBuffer = nullptr;
        EXPECT_EQ(fake.Device()->CreateSoundBuffer(&desc, &pBuffer, nullptr), DS_OK);
        return pBuffer;
    }

    static void ExpectListenerReverb(
        const FakeDirectSound& fake, DWORD nEnvironment, float fVolume, float fDecayTime, float fDamping)
    {
        EAX_REVERBPROPERTIES props = {};
        ASSERT_TRUE(fake.ListenerReverb(&props));
        EXPECT_EQ(props.environment, nEnvironment);
        EXPECT_EQ(props.fVolume, fVolume);
        EXPECT_EQ(props.fDecayTime_sec, fDecayTime);
        EXPECT_EQ(props.fDamping, fDamping);
    }

    static void ExpectStored(
        const CSoundEnvironment& env, INT nEnvironment, float fVolume, float fDecayTime, float fDamping)
    {
        EXPECT_EQ(env.m_nEnvironment, nEnvironment);
        EXPECT_EQ(env.m_fVolume, fVolume);
        EXPECT_EQ(env.m_fDecayTime, fDecayTime);
        EXPECT_EQ(env.m_fDamping, fDamping);
    }

    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
};

// Init makes the dummy buffer (3D, static, 32 bytes of 16-bit mono at 22,050 Hz), and its flags
// follow what the device offers: without the property sets, or with a buffer mix that can only
// be read, nothing at all.
TEST_F(CSoundEnvironmentTest, InitAnswersWhatTheDeviceOffers)
{
    const ULONG GS = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    const struct {
        const char* szName;
        BOOL bPropertySets;
        ULONG ulListener;
        ULONG ulBuffer;
        ULONG ulVoiceManager;
        DWORD dwFlags;
    } cases[] = {
        { "the platform's sets", TRUE, GS, GS, 0, 1 | 2 },
        { "no property sets", FALSE, 0, 0, 0, 0 },
        { "buffer mix get only", TRUE, GS, KSPROPERTY_SUPPORT_GET, 0, 0 },
        { "with the voice manager", TRUE, GS, GS, GS, 1 | 2 | 4 },
        { "no listener reverb", TRUE, 0, GS, 0, 2 },
        { "no buffer mix", TRUE, GS, 0, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        FakeDirectSoundOptions options;
        options.bPropertySets = c.bPropertySets;
        options.ulListenerReverbSupport = c.ulListener;
        options.ulBufferReverbSupport = c.ulBuffer;
        options.ulVoiceManagerSupport = c.ulVoiceManager;
        FakeDirectSound fake(options);
        CSoundEnvironment env;
        EXPECT_EQ(env.Init(fake.Device()), c.dwFlags);
        EXPECT_EQ(env.m_dwFlags, c.dwFlags);

        FakeDSoundCall create;
        ASSERT_TRUE(fake.Last("Device.CreateSoundBuffer", &create));
        const std::vector<double> adDummy = { DSBCAPS_CTRL3D | DSBCAPS_STATIC, 32, 1, 22050, 16 };
        EXPECT_EQ(create.adArgs, adDummy);

        if (c.dwFlags & 1) {
            ExpectListenerReverb(fake, 0, 0.0f, 0.0f, 0.0f); // entry 0: off
        }
        DWORD dwMode = 0;
        EXPECT_EQ(fake.VoiceManagerMode(&dwMode), (c.dwFlags & 4) != 0);
        if (c.dwFlags & 4) {
            EXPECT_EQ(dwMode, 1u);
            EXPECT_EQ(env.m_nVoiceManagerMode, 1u);
        }
        if (c.dwFlags == 0) {
            // Every operation is refused without touching the device.
            fake.ClearCalls();
            LPDIRECTSOUNDBUFFER pBuffer = Make3DBuffer(fake);
            m_pApp->m_bHasAreaReverb = TRUE;
            m_pApp->m_areaReverb = { 8, 0.5f, 2.886f, 1.304f, 0.7f };
            EXPECT_FALSE(env.SetPreset(6));
            EXPECT_FALSE(env.SetReverb(5, 0.5f, 2.309f, 0.888f));
            EXPECT_FALSE(env.ApplyAreaReverb("AR0100"));
            EXPECT_EQ(env.m_fReverbMix, 0.0f);
            EXPECT_FALSE(env.SetVoiceManagerMode(1));
            EXPECT_FALSE(env.SetBufferReverbMix(pBuffer, 0.5f));
            EXPECT_EQ(fake.Count("PropertySet.Set"), 0u) << fake.Log();
            ExpectStored(env, 0, 0.0f, 0.0f, 0.0f);
            pBuffer->Release();
        }
        env.Release();
        EXPECT_EQ(env.m_dwFlags, 0u);
        EXPECT_EQ(fake.LiveBuffers(), 0u) << "the dummy buffer and its interface go with Release";
    }
}

TEST_F(CSoundEnvironmentTest, InitWithoutTheDummyBufferAnswersNothing)
{
    FakeDirectSound fake;
    fake.RefuseBuffers(DSBCAPS_CTRL3D, DSERR_UNSUPPORTED);
    CSoundEnvironment env;
    EXPECT_EQ(env.Init(fake.Device()), 0u);
    EXPECT_EQ(env.m_pDummyBuffer, nullptr);
    EXPECT_FALSE(env.SetPreset(1));
}

// SetPreset takes the entry modulo 27 (a negative index its non-negative remainder) and clears
// the stored explicit reverb; the entries the areas use hold the environment's values.
TEST_F(CSoundEnvironmentTest, PresetsAreTakenModulo27AndClearTheStoredReverb)
{
    FakeDirectSound fake;
    CSoundEnvironment env;
    ASSERT_EQ(env.Init(fake.Device()), 3u);
    const struct {
        INT nIndex;
        DWORD nEnvironment;
        float fVolume;
        float fDecayTime;
        float fDamping;
    } cases[] = {
        { 27, 0, 0.0f, 0.0f, 0.0f }, { 28, 0, 0.5f, 1.493f, 0.5f }, { -1, 25, 0.486f, 7.563f, 0.806f },
        { -27, 0, 0.0f, 0.0f, 0.0f }, { 5, 4, 0.208f, 0.478f, 0.0f }, { 6, 5, 0.5f, 2.309f, 0.888f },
        { 9, 8, 0.5f, 2.886f, 1.304f }, { 17, 16, 0.111f, 2.767f, 0.224f },
        { 25, 24, 0.139f, 17.234f, 0.666f },
        { std::numeric_limits<INT>::max(), 9, 0.361f, 7.284f, 0.332f }, // entry 10
        { std::numeric_limits<INT>::min(), 15, 0.111f, 3.145f, 0.472f }, // entry 16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIndex);
        ASSERT_TRUE(env.SetReverb(3, 0.25f, 1.0f, 0.5f));
        ExpectStored(env, 3, 0.25f, 1.0f, 0.5f);
        EXPECT_TRUE(env.SetPreset(c.nIndex));
        ExpectListenerReverb(fake, c.nEnvironment, c.fVolume, c.fDecayTime, c.fDamping);
        ExpectStored(env, 0, 0.0f, 0.0f, 0.0f);
    }
}

// SetReverb stores its values; a new set-up switches the reverb off on the device but keeps them,
// and ApplyStoredReverb puts them back. The voice manager is not offered.
TEST_F(CSoundEnvironmentTest, ExplicitReverbIsStoredAndReappliedAfterANewSetUp)
{
    FakeDirectSound fake;
    CSoundEnvironment env;
    ASSERT_EQ(env.Init(fake.Device()), 3u);
    EXPECT_FALSE(env.SetVoiceManagerMode(1));

    EXPECT_TRUE(env.SetReverb(5, 0.5f, 2.309f, 0.888f));
    ExpectListenerReverb(fake, 5, 0.5f, 2.309f, 0.888f);
    ExpectStored(env, 5, 0.5f, 2.309f, 0.888f);

    env.Release();
    ExpectStored(env, 5, 0.5f, 2.309f, 0.888f);
    FakeDirectSound second;
    ASSERT_EQ(env.Init(second.Device()), 3u);
    ExpectListenerReverb(second, 0, 0.0f, 0.0f, 0.0f);
    ExpectStored(env, 5, 0.5f, 2.309f, 0.888f);
    EXPECT_TRUE(env.ApplyStoredReverb());
    ExpectListenerReverb(second, 5, 0.5f, 2.309f, 0.888f);

    // A device that refuses the values: FALSE, and nothing is stored.
    second.InjectResult(PLDSOUND_CALL_PROPERTYSET, DSERR_GENERIC, 1);
    EXPECT_FALSE(env.SetReverb(7, 0.5f, 3.961f, 0.5f));
    ExpectStored(env, 5, 0.5f, 2.309f, 0.888f);
}

TEST_F(CSoundEnvironmentTest, VoiceManagerModeIsSetWhereOffered)
{
    FakeDirectSoundOptions options;
    options.ulVoiceManagerSupport = KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET;
    FakeDirectSound fake(options);
    CSoundEnvironment env;
    ASSERT_EQ(env.Init(fake.Device()), 7u);
    EXPECT_TRUE(env.SetVoiceManagerMode(3));
    DWORD dwMode = 0;
    ASSERT_TRUE(fake.VoiceManagerMode(&dwMode));
    EXPECT_EQ(dwMode, 3u);
    EXPECT_EQ(env.m_nVoiceManagerMode, 3u);
}

// The mix handed to a buffer is at most 1.0, and anything that is neither -1.0 nor 0 or more
// becomes 0. The buffer's property-set interface is released again.
TEST_F(CSoundEnvironmentTest, BufferReverbMixIsBoundedAndSetOnTheBuffer)
{
    FakeDirectSound fake;
    CSoundEnvironment env;
    ASSERT_EQ(env.Init(fake.Device()), 3u);
    LPDIRECTSOUNDBUFFER pBuffer = Make3DBuffer(fake);
    ASSERT_NE(pBuffer, nullptr);
    const int nBuffer = fake.NumberOf(pBuffer);
    const ULONG nRefs = fake.Buffer(nBuffer).nRefs;
    const struct {
        float fMix;
        float fSet;
    } cases[] = {
        { 1.5f, 1.0f },
        { -1.0f, -1.0f },
        { -0.5f, 0.0f },
        { 0.25f, 0.25f },
        { 0.0f, 0.0f },
        { 1.0f, 1.0f },
        { -1.0001f, 0.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
        { std::nanf(""), 0.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fMix);
        EXPECT_TRUE(env.SetBufferReverbMix(pBuffer, c.fMix));
        const FakeDSoundBufferInfo info = fake.Buffer(nBuffer);
        EXPECT_TRUE(info.bReverbMixSet);
        EXPECT_EQ(info.fReverbMix, c.fSet);
        EXPECT_EQ(info.nRefs, nRefs);
    }
    pBuffer->Release();

    // Without the buffer set: FALSE, the buffer untouched.
    FakeDirectSoundOptions options;
    options.ulBufferReverbSupport = 0;
    FakeDirectSound noMix(options);
    CSoundEnvironment other;
    ASSERT_EQ(other.Init(noMix.Device()), 1u);
    LPDIRECTSOUNDBUFFER pOther = Make3DBuffer(noMix);
    EXPECT_FALSE(other.SetBufferReverbMix(pOther, 0.5f));
    EXPECT_FALSE(noMix.Buffer(noMix.NumberOf(pOther)).bReverbMixSet);
    pOther->Release();
}

// The area's reverb comes from the application's query: when it answers, the listener reverb
// takes its values, the mix is kept for new 3D buffers and the stored explicit reverb is
// cleared; when it does not (or the device refuses), the mix becomes 0 and the stored reverb
// stays.
TEST_F(CSoundEnvironmentTest, AreaReverbComesFromTheApplicationsQuery)
{
    FakeDirectSound fake;
    CSoundEnvironment env;
    ASSERT_EQ(env.Init(fake.Device()), 3u);
    ASSERT_TRUE(env.SetReverb(5, 0.5f, 2.309f, 0.888f));

    m_pApp->m_bHasAreaReverb = TRUE;
    m_pApp->m_areaReverb = { 8, 0.5f, 2.886f, 1.304f, 0.7f };
    EXPECT_TRUE(env.ApplyAreaReverb("AR0100"));
    EXPECT_EQ(m_pApp->m_sLastReverbArea, CString("AR0100"));
    ExpectListenerReverb(fake, 8, 0.5f, 2.886f, 1.304f);
    EXPECT_EQ(env.m_fReverbMix, 0.7f);
    ExpectStored(env, 0, 0.0f, 0.0f, 0.0f);

    ASSERT_TRUE(env.SetReverb(5, 0.5f, 2.309f, 0.888f));
    fake.InjectResult(PLDSOUND_CALL_PROPERTYSET, DSERR_GENERIC, 1);
    EXPECT_FALSE(env.ApplyAreaReverb("AR0100"));
    EXPECT_EQ(env.m_fReverbMix, 0.0f);
    ExpectStored(env, 5, 0.5f, 2.309f, 0.888f);

    ASSERT_TRUE(env.ApplyAreaReverb("AR0100"));
    m_pApp->m_bHasAreaReverb = FALSE;
    fake.ClearCalls();
    EXPECT_FALSE(env.ApplyAreaReverb("AR0200"));
    EXPECT_EQ(m_pApp->m_sLastReverbArea, CString("AR0200"));
    EXPECT_EQ(env.m_fReverbMix, 0.0f);
    EXPECT_EQ(fake.Count("PropertySet.Set"), 0u) << fake.Log();
}

// ---- on the loopback device ---------------------------------------------------------------------

class CSoundEnvironmentLoopbackTest : public CSoundEnvironmentTest {
protected:
    void SetUp() override
    {
        CSoundEnvironmentTest::SetUp();
        PlDSoundUseLoopback(TRUE);
        ASSERT_EQ(DirectSoundCreate(nullptr, &m_pDirectSound, nullptr), DS_OK);
    }
    void TearDown() override
    {
        m_env.Release();
        if (m_pDirectSound != nullptr) {
            m_pDirectSound->Release();
        }
        CSoundEnvironmentTest::TearDown();
    }

    // A 3D buffer holding a 50 ms burst of a 1 kHz tone, 128 units in front of the listener, with
    // the environment's current reverb mix (as a sound starts), playing.
    LPDIRECTSOUNDBUFFER PlayBurst()
    {
        const UINT nFrames = PLDSOUND_LOOPBACK_RATE / 20;
        std::vector<BYTE> abBytes(nFrames * 2u);
        for (UINT i = 0; i < nFrames; i++) {
            const int16_t n = static_cast<int16_t>(
                std::lround(16384.0 * std::sin(2.0 * M_PI * 1000.0 * i / PLDSOUND_LOOPBACK_RATE)));
            abBytes[2u * i] = static_cast<BYTE>(n & 0xFF);
            abBytes[2u * i + 1u] = static_cast<BYTE>((n >> 8) & 0xFF);
        }
        WAVEFORMATEX wfx
            = { WAVE_FORMAT_PCM, 1, PLDSOUND_LOOPBACK_RATE, PLDSOUND_LOOPBACK_RATE * 2, 2, 16, 0 };
        DSBUFFERDESC desc
            = { sizeof(DSBUFFERDESC), DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY,
                  static_cast<DWORD>(abBytes.size()), 0, &wfx };
        LPDIRECTSOUNDBUFFER pBuffer = nullptr;
        EXPECT_EQ(m_pDirectSound->CreateSoundBuffer(&desc, &pBuffer, nullptr), DS_OK);
        if (pBuffer == nullptr) {
            return nullptr;
        }
        void* p1 = nullptr;
        DWORD n1 = 0;
        void* p2 = nullptr;
        DWORD n2 = 0;
        EXPECT_EQ(pBuffer->Lock(0, desc.dwBufferBytes, &p1, &n1, &p2, &n2, 0), DS_OK);
        std::memcpy(p1, abBytes.data(), n1);
        pBuffer->Unlock(p1, n1, p2, n2);
        void* p3D = nullptr;
        EXPECT_EQ(pBuffer->QueryInterface(IID_IDirectSound3DBuffer, &p3D), DS_OK);
        if (p3D != nullptr) {
            auto* pBuffer3D = static_cast<IDirectSound3DBuffer*>(p3D);
            pBuffer3D->SetMinDistance(128.0f, DS3D_DEFERRED);
            pBuffer3D->SetPosition(0.0f, 0.0f, -128.0f, DS3D_IMMEDIATE);
            pBuffer3D->Release();
        }
        EXPECT_TRUE(m_env.SetBufferReverbMix(pBuffer, m_env.m_fReverbMix));
        EXPECT_EQ(pBuffer->Play(0, 0, 0), DS_OK);
        return pBuffer;
    }

    LPDIRECTSOUND m_pDirectSound = nullptr;
    CSoundEnvironment m_env;
};

// The platform's device offers both reverb sets. After an area without reverb the next 3D sound
// sends nothing to the room (its tail is exactly 0, though the room still holds the cave); after
// an area with reverb the room carries the sound on after its end.
TEST_F(CSoundEnvironmentLoopbackTest, AreaReverbMixReachesTheNextSound)
{
    ASSERT_EQ(m_env.Init(m_pDirectSound), 3u);
    ASSERT_TRUE(m_env.SetPreset(9)); // the cave, left in place by a failed area reverb

    const size_t nBurst = PLDSOUND_LOOPBACK_RATE / 20;
    const size_t nFrom = nBurst + PLDSOUND_LOOPBACK_RATE / 10; // 100 ms after the burst
    const size_t nTo = nBurst + 4 * PLDSOUND_LOOPBACK_RATE / 10; // 400 ms after it

    m_pApp->m_bHasAreaReverb = FALSE;
    EXPECT_FALSE(m_env.ApplyAreaReverb("AR0100"));
    EXPECT_EQ(m_env.m_fReverbMix, 0.0f);
    LPDIRECTSOUNDBUFFER pDry = PlayBurst();
    ASSERT_NE(pDry, nullptr);
    const AlFrames dry = AlRender(static_cast<UINT>(nTo));
    EXPECT_GT(dry.Rms(0, 64, nBurst - 64), 0.01) << "the burst itself is heard";
    for (int nChannel = 0; nChannel < 2; nChannel++) {
        EXPECT_EQ(dry.FirstNotEqual(nChannel, 0.0f, nFrom, nTo - nFrom), dry.Frames())
            << "channel " << nChannel;
    }
    pDry->Release();

    m_pApp->m_bHasAreaReverb = TRUE;
    m_pApp->m_areaReverb = { 8, 0.5f, 2.886f, 1.304f, 0.7f };
    EXPECT_TRUE(m_env.ApplyAreaReverb("AR0200"));
    PlDSoundReverbState state = {};
    ASSERT_TRUE(PlDSoundGetReverbState(&state));
    EXPECT_TRUE(state.bReverb);
    EXPECT_FLOAT_EQ(state.fSlotGain, 0.5f);
    EXPECT_FLOAT_EQ(state.fDecayTime, 2.886f);
    EXPECT_FLOAT_EQ(state.fDecayHFRatio, 1.304f);
    LPDIRECTSOUNDBUFFER pWet = PlayBurst();
    ASSERT_NE(pWet, nullptr);
    const AlFrames wet = AlRender(static_cast<UINT>(nTo));
    for (int nChannel = 0; nChannel < 2; nChannel++) {
        EXPECT_GT(wet.Rms(nChannel, nFrom, nTo - nFrom), 1e-3) << "channel " << nChannel;
    }
    pWet->Release();

    // Entry 27 is entry 0: the room goes quiet.
    EXPECT_TRUE(m_env.SetPreset(27));
    ASSERT_TRUE(PlDSoundGetReverbState(&state));
    EXPECT_FALSE(state.bReverb);
}

// The same through the mixer and a sound: after an area without reverb a positional 3D sound is
// heard dry (exactly 0 after its end), after an area with reverb the room carries it on.
class CSoundEnvironmentMixerTest : public CSoundFixture { };

TEST_F(CSoundEnvironmentMixerTest, NextSoundTakesTheAreaReverbMix)
{
    const DWORD nBurst = 1100; // 50 ms at the 22,000 Hz a 22,050 Hz sound plays at
    AddWave("BURST", 1, 22050, PcmTone(nBurst, 1, 1000.0, 22050, 16384));
    m_bLoopback = TRUE;
    Start();
    ASSERT_EQ(Mixer().m_dwEnvironmentFlags, 3u);
    App().m_nSoundEnvironment = 1;
    App().m_bCheckSoundEnvironment = TRUE;
    Mixer().SetListenerPosition(1000, 1000, 0);
    ASSERT_TRUE(Mixer().SetPreset(9)); // the cave stays when the area reverb fails
    int nArea = 0;
    const size_t nFrom = nBurst + PLDSOUND_LOOPBACK_RATE / 10;
    const size_t nTo = nBurst + 4 * PLDSOUND_LOOPBACK_RATE / 10;
    auto Burst = [&]() {
        CSound sound(CResRef("BURST"), 768, 0, FALSE, 100);
        EXPECT_TRUE(sound.SetChannel(0, &nArea));
        EXPECT_TRUE(sound.PlayAt(1000, 1000, -128, FALSE));
        EXPECT_TRUE(sound.m_b3DBuffer);
        return AlRender(static_cast<UINT>(nTo));
    };

    App().m_bHasAreaReverb = FALSE;
    EXPECT_FALSE(Mixer().ApplyAreaReverb("AR0100"));
    const AlFrames dry = Burst();
    EXPECT_GT(dry.Rms(0, 64, nBurst - 64), 0.01);
    for (int nChannel = 0; nChannel < 2; nChannel++) {
        EXPECT_EQ(dry.FirstNotEqual(nChannel, 0.0f, nFrom, nTo - nFrom), dry.Frames())
            << "channel " << nChannel;
    }

    App().m_bHasAreaReverb = TRUE;
    App().m_areaReverb = { 8, 0.5f, 2.886f, 1.304f, 0.7f };
    EXPECT_TRUE(Mixer().ApplyAreaReverb("AR0200"));
    const AlFrames wet = Burst();
    for (int nChannel = 0; nChannel < 2; nChannel++) {
        EXPECT_GT(wet.Rms(nChannel, nFrom, nTo - nFrom), 1e-3) << "channel " << nChannel;
    }
}

} // namespace
