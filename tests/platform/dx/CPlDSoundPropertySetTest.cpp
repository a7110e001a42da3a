// The environmental reverb sets over EFX: what the device's reverb slot holds, what a 3D
// buffer sends to it, and which sets a buffer offers.
#include <gtest/gtest.h>

#include <AL/efx-presets.h>

#include <cmath>
#include <cstring>

#include "DSoundTestSupport.h"

namespace {

// The tests reach the reverb through the IKsPropertySet of a 3D buffer and judge it in three ways:
// by return codes and values read back, by the slot state from PlDSoundGetReverbState, and by
// sound rendered after a short burst. Two property sets are involved: one describes the room and
// acts on the device, whichever 3D buffer it is set through, and the other holds a single buffer's
// send to that room. A tail therefore needs both a room that is on and a buffer that sends to it.
const int PROP_LEFT = 0;
const int PROP_RIGHT = 1;

class CPlDSoundPropertySetTest : public DSoundLoopbackTest {
protected:
    // A 3D buffer with its property set (both fixture-owned through the buffer's release).
    IKsPropertySet* PropertySetOf(IDirectSoundBuffer* pBuffer)
    {
        // A failed query is recorded with EXPECT, since ASSERT cannot be used in a function that
        // returns a value. The caller checks for null and, when done, releases the interface,
        // which holds a reference of its own.
        IKsPropertySet* pSet = nullptr;
        EXPECT_EQ(DS_OK, pBuffer->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&pSet)));
        return pSet;
    }
};

TEST_F(CPlDSoundPropertySetTest, TheReverbSetsAreOfferedTheVoiceManagerIsNot)
{
    // 32 bytes are enough, because this buffer is not played and serves as the way to its property
    // set.
    IDirectSoundBuffer* pBuffer = MakeBuffer(DSBCAPS_CTRL3D | DSBCAPS_STATIC, PcmFormat(1, 16), 32);
    IKsPropertySet* pSet = PropertySetOf(pBuffer);
    ASSERT_NE(nullptr, pSet);
    ULONG ulSupport = 0;
    EXPECT_EQ(DS_OK, pSet->QuerySupport(DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL, &ulSupport));
    EXPECT_EQ(static_cast<ULONG>(KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET), ulSupport);
    EXPECT_EQ(DS_OK,
        pSet->QuerySupport(
            DSPROPSETID_EAXBUFFER_ReverbProperties, DSPROPERTY_EAXBUFFER_REVERBMIX, &ulSupport));
    EXPECT_EQ(static_cast<ULONG>(KSPROPERTY_SUPPORT_GET | KSPROPERTY_SUPPORT_SET), ulSupport);
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED,
        pSet->QuerySupport(DSPROPSETID_VoiceManager, DSPROPERTY_VMANAGER_MODE, &ulSupport));
    // The variable still held the GET and SET bits from the query before, so 0 proves that the
    // refused query cleared it.
    EXPECT_EQ(0u, ulSupport);
    DWORD dwMode = DSPROPERTY_VMANAGER_MODE_AUTO;
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED,
        pSet->Set(DSPROPSETID_VoiceManager, DSPROPERTY_VMANAGER_MODE, nullptr, 0, &dwMode, sizeof(dwMode)));

    // A plain buffer has no property set.
    IDirectSoundBuffer* pPlain = MakeBuffer(DSBCAPS_CTRLVOLUME, PcmFormat(1, 16), 32);
    // Preset to a non-null value that is not used as an interface, so that null afterwards can
    // only come from the call.
    IKsPropertySet* pNone = reinterpret_cast<IKsPropertySet*>(pPlain);
    EXPECT_EQ(E_NOINTERFACE, pPlain->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&pNone)));
    EXPECT_EQ(nullptr, pNone);

    // The mix reads back as set; values outside 0 … 1 other than −1 are refused.
    for (float fMix : { -1.0f, 0.0f, 0.25f, 1.0f }) {
        // −1 is EAX_REVERBMIX_USEDISTANCE, a mode and not a level, which is why it is accepted
        // although −0.5 below is not.
        EXPECT_EQ(DS_OK,
            pSet->Set(DSPROPSETID_EAXBUFFER_ReverbProperties, DSPROPERTY_EAXBUFFER_REVERBMIX, nullptr, 0,
                &fMix, sizeof(fMix)));
        // 7 is not a valid mix, so a Get that left the variable alone could not pass.
        float fRead = 7.0f;
        ULONG ulBytes = 0;
        EXPECT_EQ(DS_OK,
            pSet->Get(DSPROPSETID_EAXBUFFER_ReverbProperties, DSPROPERTY_EAXBUFFER_REVERBMIX, nullptr, 0,
                &fRead, sizeof(fRead), &ulBytes));
        EXPECT_EQ(fMix, fRead);
        EXPECT_EQ(4u, ulBytes);
    }
    for (float fMix : { -0.5f, 1.5f }) {
        EXPECT_EQ(DSERR_INVALIDPARAM,
            pSet->Set(DSPROPSETID_EAXBUFFER_ReverbProperties, DSPROPERTY_EAXBUFFER_REVERBMIX, nullptr, 0,
                &fMix, sizeof(fMix)));
    }
    // The count is one past the last environment; the other three values are ordinary, so the
    // environment is what gets refused.
    EAX_REVERBPROPERTIES bad = { EAX_ENVIRONMENT_COUNT, 0.5f, 1.0f, 1.0f };
    EXPECT_EQ(DSERR_INVALIDPARAM,
        pSet->Set(DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL, nullptr, 0, &bad, sizeof(bad)));
    pSet->Release();
}

// An environment loads its preset into the reverb slot, with its own decay time and damping, and
// its volume as the slot's gain; volume 0 empties the slot.
TEST_F(CPlDSoundPropertySetTest, TheListenerReverbLoadsTheEnvironmentsPreset)
{
    IDirectSoundBuffer* pBuffer = MakeBuffer(DSBCAPS_CTRL3D | DSBCAPS_STATIC, PcmFormat(1, 16), 32);
    IKsPropertySet* pSet = PropertySetOf(pBuffer);
    ASSERT_NE(nullptr, pSet);
    // The fields are environment, volume, decay time and damping. Volume becomes the slot's gain,
    // and the last two take the place of the preset's own decay time and high-frequency ratio; the
    // remaining values checked below come from the preset.
    EAX_REVERBPROPERTIES props = { EAX_ENVIRONMENT_STONEROOM, 0.5f, 2.309f, 0.888f };
    ASSERT_EQ(DS_OK,
        pSet->Set(DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL, nullptr, 0, &props, sizeof(props)));
    PlDSoundReverbState state;
    ASSERT_TRUE(PlDSoundGetReverbState(&state));
    // The preset macro is a brace initialiser, so it needs a variable before its fields can be
    // read.
    const EFXEAXREVERBPROPERTIES stoneRoom = EFX_REVERB_PRESET_STONEROOM;
    EXPECT_TRUE(state.bReverb);
    EXPECT_EQ(0.5f, state.fSlotGain);
    EXPECT_FLOAT_EQ(2.309f, state.fDecayTime);
    EXPECT_FLOAT_EQ(0.888f, state.fDecayHFRatio);
    EXPECT_FLOAT_EQ(stoneRoom.flDensity, state.fDensity);
    EXPECT_FLOAT_EQ(stoneRoom.flGain, state.fGain);
    EXPECT_FLOAT_EQ(stoneRoom.flGainHF, state.fGainHF);
    EXPECT_FLOAT_EQ(stoneRoom.flReflectionsGain, state.fReflectionsGain);
    EXPECT_FLOAT_EQ(stoneRoom.flReflectionsDelay, state.fReflectionsDelay);
    EXPECT_FLOAT_EQ(stoneRoom.flLateReverbGain, state.fLateReverbGain);
    EXPECT_FLOAT_EQ(stoneRoom.flLateReverbDelay, state.fLateReverbDelay);
    EXPECT_FLOAT_EQ(stoneRoom.flAirAbsorptionGainHF, state.fAirAbsorptionGainHF);

    EAX_REVERBPROPERTIES read = {};
    ULONG ulBytes = 0;
    ASSERT_EQ(DS_OK,
        pSet->Get(
            DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL, nullptr, 0, &read, sizeof(read), &ulBytes));
    EXPECT_EQ(sizeof(read), ulBytes);
    // Comparing bytes requires all four fields to come back exactly as they were set.
    EXPECT_EQ(0, std::memcmp(&props, &read, sizeof(read)));

    // Out-of-range decay times and damping are held to what EFX takes; one property at a time.
    float fLong = 30.0f;
    ASSERT_EQ(DS_OK,
        pSet->Set(
            DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_DECAYTIME, nullptr, 0, &fLong, sizeof(fLong)));
    float fNoDamping = 0.0f;
    ASSERT_EQ(DS_OK,
        pSet->Set(DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_DAMPING, nullptr, 0, &fNoDamping,
            sizeof(fNoDamping)));
    ASSERT_TRUE(PlDSoundGetReverbState(&state));
    // 30 s is cut to 20 and a damping of 0 is raised to 0.1, the ends of the EFX ranges for these
    // two parameters.
    EXPECT_EQ(20.0f, state.fDecayTime);
    EXPECT_FLOAT_EQ(0.1f, state.fDecayHFRatio);

    // All fields are zero, but it is the volume of 0 that turns the reverb off; environment 0 is a
    // valid room.
    EAX_REVERBPROPERTIES off = {};
    ASSERT_EQ(DS_OK,
        pSet->Set(DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL, nullptr, 0, &off, sizeof(off)));
    ASSERT_TRUE(PlDSoundGetReverbState(&state));
    EXPECT_FALSE(state.bReverb);
    pSet->Release();
}

// A 50 ms burst from a 3D source in the concert hall leaves a tail; without reverb, without a
// send, or from a plain buffer, there is none.
TEST_F(CPlDSoundPropertySetTest, ABurstSentToTheRoomLeavesATail)
{
    struct Case {
        const char* pszWhat;
        EAX_REVERBPROPERTIES room;
        float fMix;
        bool b3D;
        bool bTail;
    };
    const EAX_REVERBPROPERTIES concertHall = { EAX_ENVIRONMENT_CONCERTHALL, 0.5f, 3.961f, 0.5f };
    const EAX_REVERBPROPERTIES off = {};
    // The three cases without a tail each take away one link: the room, the send, or the 3D
    // buffer. In the plain case fMix is not applied, as the code below sets it for 3D buffers
    // alone.
    const Case aCases[] = {
        { "concert hall, mix by distance", concertHall, EAX_REVERBMIX_USEDISTANCE, true, true },
        { "concert hall, mix 0.7", concertHall, 0.7f, true, true },
        { "reverb off", off, EAX_REVERBMIX_USEDISTANCE, true, false },
        { "mix 0", concertHall, 0.0f, true, false },
        { "plain buffer", concertHall, EAX_REVERBMIX_USEDISTANCE, false, false },
    };
    const UINT nBurst = PLDSOUND_LOOPBACK_RATE / 20;
    const std::vector<BYTE> abBurst = BytesOf(Tone(700.0, 20000.0, nBurst));
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case starts on a reopened device; a tail or a room left from the case before would
        // break the exact zeros expected below.
        Reopen();
        // The room is set through a 3D buffer's property set, whichever buffer then plays.
        IDirectSoundBuffer* pRoom = MakeBuffer(DSBCAPS_CTRL3D | DSBCAPS_STATIC, PcmFormat(1, 16), 32);
        IKsPropertySet* pRoomSet = PropertySetOf(pRoom);
        ASSERT_NE(nullptr, pRoomSet);
        // Set takes a pointer to non-const data and the case is const, hence the copy.
        EAX_REVERBPROPERTIES room = c.room;
        ASSERT_EQ(DS_OK,
            pRoomSet->Set(
                DSPROPSETID_EAX_ReverbProperties, DSPROPERTY_EAX_ALL, nullptr, 0, &room, sizeof(room)));
        pRoomSet->Release();
        IDirectSoundBuffer* pBurst = nullptr;
        if (c.b3D) {
            pBurst = MakeBuffer(DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, PcmFormat(1, 16), abBurst);
            IDirectSound3DBuffer* p3D = nullptr;
            ASSERT_EQ(
                DS_OK, pBurst->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&p3D)));
            ASSERT_EQ(DS_OK, p3D->SetMinDistance(128.0f, DS3D_IMMEDIATE));
            // The source is as far from the origin as its minimum distance, so the burst is not
            // weakened by distance.
            ASSERT_EQ(DS_OK, p3D->SetPosition(0.0f, 0.0f, -128.0f, DS3D_IMMEDIATE));
            // The position and distance have to outlast this interface, since the burst is played
            // after its release.
            p3D->Release();
            IKsPropertySet* pSet = PropertySetOf(pBurst);
            ASSERT_NE(nullptr, pSet);
            float fMix = c.fMix;
            ASSERT_EQ(DS_OK,
                pSet->Set(DSPROPSETID_EAXBUFFER_ReverbProperties, DSPROPERTY_EAXBUFFER_REVERBMIX, nullptr, 0,
                    &fMix, sizeof(fMix)));
            pSet->Release();
        } else {
            pBurst = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, PcmFormat(1, 16), abBurst);
        }
        ASSERT_EQ(DS_OK, pBurst->Play(0, 0, 0));
        // Burst and aftermath are rendered in one go, so the windows below can be counted from the
        // start of play.
        const AlFrames out = AlRender(nBurst + PLDSOUND_LOOPBACK_RATE / 2);
        EXPECT_GT(out.Rms(PROP_LEFT, 0, nBurst), 0.05) << "the burst itself";
        // The window opens 100 ms after the burst, clear of the direct sound, and is 300 ms long.
        // It closes 400 ms after the burst, within the 500 ms rendered.
        const size_t nFrom = nBurst + PLDSOUND_LOOPBACK_RATE / 10;
        const size_t nCount = PLDSOUND_LOOPBACK_RATE * 3 / 10;
        if (c.bTail) {
            EXPECT_GT(out.Rms(PROP_LEFT, nFrom, nCount) + out.Rms(PROP_RIGHT, nFrom, nCount), 1e-3);
        } else {
            // Without a send nothing at all may reach the output, so the peak must be exactly zero
            // and not just small.
            EXPECT_EQ(0.0f, out.Peak(PROP_LEFT, nFrom, nCount));
            EXPECT_EQ(0.0f, out.Peak(PROP_RIGHT, nFrom, nCount));
        }
    }
}

} // namespace
