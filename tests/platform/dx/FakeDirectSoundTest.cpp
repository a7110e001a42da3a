// The in-memory DirectSound of the test support: its clock-driven cursors, scripted results and
// property sets, which the tests of the sound code rely on.
#include <gtest/gtest.h>

#include "DSoundTestSupport.h"
#include "FakeDirectSound.h"

namespace {

// The caller releases the buffer. The fake numbers its buffers from 1 in order of creation, and
// the tests use these numbers to address them.
IDirectSoundBuffer* MakeFakeBuffer(FakeDirectSound& fake, DWORD dwFlags, WORD nChannels, DWORD dwBytes)
{
    WAVEFORMATEX wfx = PcmFormat(nChannels, 16);
    DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), dwFlags, dwBytes, 0, &wfx };
    IDirectSoundBuffer* pBuffer = nullptr;
    EXPECT_EQ(DS_OK, fake.Device()->CreateSoundBuffer(&desc, &pBuffer, NULL));
    return pBuffer;
}

TEST(FakeDirectSoundTest, CursorsFollowTheClockAtTheByteRate)
{
    FakeDirectSound fake;
    // 1 s of 16-bit stereo: 88,200 bytes a second.
    IDirectSoundBuffer* pLoop = MakeFakeBuffer(fake, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY, 2, 88200);
    IDirectSoundBuffer* pOnce = MakeFakeBuffer(fake, DSBCAPS_CTRLVOLUME, 2, 8820);
    // Both buffers are told to follow the fake clock before they play, so AdvanceClockMs moves
    // their cursors without real time passing.
    fake.FollowClock(1, TRUE);
    fake.FollowClock(2, TRUE);
    fake.SetWriteLead(1, 400);
    ASSERT_EQ(DS_OK, pLoop->Play(0, 0, DSBPLAY_LOOPING));
    ASSERT_EQ(DS_OK, pOnce->Play(0, 0, 0));
    fake.AdvanceClockMs(200);
    DWORD dwPlay = 0;
    DWORD dwWrite = 0;
    ASSERT_EQ(DS_OK, pLoop->GetCurrentPosition(&dwPlay, &dwWrite));
    // 200 ms at 88200 bytes a second is 17640 bytes, and the write cursor runs the 400 bytes of
    // lead ahead, at 18040.
    EXPECT_EQ(17640u, dwPlay);
    EXPECT_EQ(18040u, dwWrite);
    DWORD dwStatus = 0;
    ASSERT_EQ(DS_OK, pOnce->GetStatus(&dwStatus));
    // 8820 bytes last 100 ms, so after 200 ms the one-shot buffer no longer plays and its cursor
    // is back at 0.
    EXPECT_EQ(0u, dwStatus) << "the one-shot buffer (100 ms) ended";
    EXPECT_EQ(0u, fake.Buffer(2).dwPlayCursor);
    fake.AdvanceClockMs(1000);
    // 1000 ms is 88200 bytes, exactly the buffer's length, so the looping cursor returns to the
    // same place.
    EXPECT_EQ(17640u, fake.Buffer(1).dwPlayCursor) << "a lap later";
    // Half the rate: half the bytes per tick; Stop holds the cursor.
    ASSERT_EQ(DS_OK, pLoop->SetFrequency(11025));
    fake.AdvanceClockMs(200);
    // At 11025 Hz the rate is 44100 bytes a second, so 200 ms adds 8820 bytes and the cursor
    // reaches 26460.
    EXPECT_EQ(17640u + 8820u, fake.Buffer(1).dwPlayCursor);
    ASSERT_EQ(DS_OK, pLoop->Stop());
    fake.AdvanceClockMs(100);
    EXPECT_EQ(17640u + 8820u, fake.Buffer(1).dwPlayCursor);
    EXPECT_EQ(2u, fake.Count("Buffer.Play"));
    // The fake logs calls by name, and Last fetches the latest one with its buffer number and
    // arguments.
    FakeDSoundCall call;
    ASSERT_TRUE(fake.Last("Buffer.SetFrequency", &call));
    EXPECT_EQ(1, call.nObject);
    EXPECT_EQ(std::vector<double>({ 11025.0 }), call.adArgs);
    pOnce->Release();
    pLoop->Release();
    // Checks that both releases reached the fake.
    EXPECT_EQ(0u, fake.LiveBuffers());
}

TEST(FakeDirectSoundTest, ScriptedResultsAndPropertySets)
{
    FakeDirectSoundOptions options;
    // Buffer reverb is reported as readable but not settable, which decides the QuerySupport and
    // Set results below.
    options.ulBufferReverbSupport = KSPROPERTY_SUPPORT_GET;
    FakeDirectSound fake(options);
    IDirectSoundBuffer* pBuffer = MakeFakeBuffer(fake, DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME, 1, 64);
    // The result is injected for one call, yet the second Lock fails too: a lost buffer stays lost
    // until Restore, as with real DirectSound.
    fake.InjectResult(PLDSOUND_CALL_LOCK, DSERR_BUFFERLOST, 1);
    LPVOID p1 = nullptr;
    LPVOID p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    EXPECT_EQ(DSERR_BUFFERLOST, pBuffer->Lock(0, 64, &p1, &n1, &p2, &n2, 0));
    EXPECT_EQ(DSERR_BUFFERLOST, pBuffer->Lock(0, 64, &p1, &n1, &p2, &n2, 0)) << "lost until restored";
    EXPECT_EQ(DS_OK, pBuffer->Restore());
    ASSERT_EQ(DS_OK, pBuffer->Lock(0, 64, &p1, &n1, &p2, &n2, 0));
    static_cast<BYTE*>(p1)[3] = 0x5A;
    EXPECT_EQ(DS_OK, pBuffer->Unlock(p1, n1, p2, n2));
    // The byte written through the locked pointer must show up in the fake's own view of the
    // buffer after Unlock.
    EXPECT_EQ(0x5A, fake.BufferBytes(1)[3]);

    IKsPropertySet* pSet = nullptr;
    ASSERT_EQ(DS_OK, pBuffer->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&pSet)));
    ULONG ulSupport = 0;
    EXPECT_EQ(DS_OK, pSet->QuerySupport(DSPROPSETID_EAXBUFFER_ReverbProperties, 1, &ulSupport));
    EXPECT_EQ(static_cast<ULONG>(KSPROPERTY_SUPPORT_GET), ulSupport);
    float fMix = 0.5f;
    EXPECT_EQ(E_PROP_ID_UNSUPPORTED,
        pSet->Set(DSPROPSETID_EAXBUFFER_ReverbProperties, 1, nullptr, 0, &fMix, sizeof(fMix)));
    EAX_REVERBPROPERTIES props = { 5, 0.5f, 2.309f, 0.888f };
    // The listener's reverb is set through a buffer's property set and is not bound by the buffer
    // reverb option.
    EXPECT_EQ(DS_OK, pSet->Set(DSPROPSETID_EAX_ReverbProperties, 0, nullptr, 0, &props, sizeof(props)));
    EAX_REVERBPROPERTIES stored = {};
    ASSERT_TRUE(fake.ListenerReverb(&stored));
    // An exact float comparison works because the value is stored and read back without
    // arithmetic.
    EXPECT_EQ(2.309f, stored.fDecayTime_sec);
    FakeDSoundCall call;
    // The latest Set is the listener one, not the refused buffer one before it.
    ASSERT_TRUE(fake.Last("PropertySet.Set", &call));
    EXPECT_EQ("EAX", call.sSet);
    EXPECT_EQ(5u, call.adArgs.size());
    pSet->Release();
    pBuffer->Release();

    FakeDirectSound without(FakeDirectSoundOptions::WithoutEax());
    IDirectSoundBuffer* p3D = MakeFakeBuffer(without, DSBCAPS_CTRL3D, 1, 64);
    // With EAX left out, the buffer does not offer the property set interface at all, even with 3D
    // control.
    EXPECT_EQ(E_NOINTERFACE, p3D->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&pSet)));
    p3D->Release();
}

} // namespace
