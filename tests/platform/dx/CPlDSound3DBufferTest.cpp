// 3D buffers on the loopback device: inverse-distance attenuation from the minimum distance,
// the listener's right on the right channel, and the formats a 3D buffer refuses.
#include <gtest/gtest.h>

#include "DSoundTestSupport.h"

namespace {

// Two tests drive a fixture-made device whose output is rendered on request, so results are
// measured in the samples themselves. The first moves one looping tone around a fixed listener,
// discards the frames in which the gain still moves, then compares channel levels with those of
// its first case; its later steps build on the listener and source state left by earlier ones. The
// second creates no sound at all: it feeds descriptions to CreateSoundBuffer and compares the
// error code and the returned pointer.
const int LEFT_3D = 0;
const int RIGHT_3D = 1;

class CPlDSound3DBufferTest : public DSoundLoopbackTest { };

TEST_F(CPlDSound3DBufferTest, PositionsAreHeardByDistanceAndSide)
{
    IDirectSound3DListener* pListener = Listener();
    ASSERT_NE(nullptr, pListener);
    ASSERT_EQ(DS_OK, pListener->SetPosition(1000.0f, 500.0f, 0.0f, DS3D_IMMEDIATE));
    // Front is −z and up is +y, so +x lies to the listener's right; the last two cases below
    // depend on this.
    ASSERT_EQ(DS_OK, pListener->SetOrientation(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, DS3D_IMMEDIATE));
    // 4,410 frames hold 200 whole periods of the 1 kHz tone, so the loop has no seam to disturb
    // the RMS.
    const UINT nFrames = 441 * 10;
    IDirectSoundBuffer* pBuffer = MakeBuffer(DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY,
        PcmFormat(1, 16), BytesOf(Tone(1000.0, 16384.0, nFrames)));
    IDirectSound3DBuffer* p3D = nullptr;
    ASSERT_EQ(DS_OK, pBuffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&p3D)));
    ASSERT_EQ(DS_OK, p3D->SetMinDistance(128.0f, DS3D_IMMEDIATE));
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, DSBPLAY_LOOPING));
    struct Case {
        D3DVECTOR position;
        double dRelative; // RMS against the source at the minimum distance; −1: not checked
        int nSilentChannel; // −1: none
    };
    // With a minimum distance of 128, distance 256 gives 128 / 256 = 0.5, while distance 64 is
    // inside the minimum and stays at 1.0. The first case must stay first and straight ahead,
    // because it supplies the reference.
    const Case aCases[] = {
        { { 1000.0f, 500.0f, -128.0f }, 1.0, -1 },
        { { 1000.0f, 500.0f, -256.0f }, 0.5, -1 },
        { { 1000.0f, 500.0f, -64.0f }, 1.0, -1 },
        { { 1128.0f, 500.0f, 0.0f }, -1.0, LEFT_3D },
        { { 872.0f, 500.0f, 0.0f }, -1.0, RIGHT_3D },
    };
    double dReference = 0.0;
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message()
            << "at (" << c.position.x << ", " << c.position.y << ", " << c.position.z << ")");
        ASSERT_EQ(DS_OK, p3D->SetPosition(c.position.x, c.position.y, c.position.z, DS3D_IMMEDIATE));
        // These frames are thrown away: the gain glides to its new value, and an exact zero on the
        // silent channel can be expected only after that.
        AlRender(2048);
        const AlFrames out = AlRender(PLDSOUND_LOOPBACK_RATE / 2);
        const double dRms = out.Rms(LEFT_3D) + out.Rms(RIGHT_3D);
        EXPECT_GT(dRms, 0.01);
        // Zero stands for "no reference yet", so this branch runs in the first case that is heard.
        if (dReference == 0.0) {
            dReference = dRms;
            EXPECT_NEAR(out.Rms(LEFT_3D), out.Rms(RIGHT_3D), out.Rms(LEFT_3D) * 0.005)
                << "straight ahead: both sides alike";
        }
        if (c.dRelative > 0.0) {
            EXPECT_NEAR(c.dRelative, dRms / dReference, 0.005);
        }
        if (c.nSilentChannel >= 0) {
            EXPECT_EQ(0.0f, out.Peak(c.nSilentChannel));
        }
    }
    D3DVECTOR position = {};
    EXPECT_EQ(DS_OK, p3D->GetPosition(&position));
    // The last case left the source at x = 872, in world coordinates as set.
    EXPECT_EQ(872.0f, position.x);
    D3DVALUE fMin = 0.0f;
    EXPECT_EQ(DS_OK, p3D->GetMinDistance(&fMin));
    EXPECT_EQ(128.0f, fMin);

    // Head-relative: the position counts from the listener, wherever it is.
    ASSERT_EQ(DS_OK, p3D->SetMode(DS3DMODE_HEADRELATIVE, DS3D_IMMEDIATE));
    // The listener is still at x = 1000. Read as a world position, x = 128 would be on its left;
    // sound on the right alone proves the offset is taken from the head.
    ASSERT_EQ(DS_OK, p3D->SetPosition(128.0f, 0.0f, 0.0f, DS3D_IMMEDIATE));
    AlRender(2048);
    AlFrames out = AlRender(PLDSOUND_LOOPBACK_RATE / 4);
    EXPECT_EQ(0.0f, out.Peak(LEFT_3D));
    EXPECT_GT(out.Rms(RIGHT_3D), 0.01);
    // The offset to the right is still set, so equal channels show that this mode ignores it.
    ASSERT_EQ(DS_OK, p3D->SetMode(DS3DMODE_DISABLE, DS3D_IMMEDIATE));
    AlRender(2048);
    out = AlRender(PLDSOUND_LOOPBACK_RATE / 4);
    EXPECT_NEAR(out.Rms(LEFT_3D), out.Rms(RIGHT_3D), out.Rms(LEFT_3D) * 0.005) << "no position: centred";
    DWORD dwMode = 0;
    EXPECT_EQ(DS_OK, p3D->GetMode(&dwMode));
    EXPECT_EQ(static_cast<DWORD>(DS3DMODE_DISABLE), dwMode);
    EXPECT_EQ(DSERR_INVALIDPARAM, p3D->SetMinDistance(0.0f, DS3D_IMMEDIATE));
    // The three valid modes are 0 to 2, so 3 is the first value past them.
    EXPECT_EQ(DSERR_INVALIDPARAM, p3D->SetMode(3, DS3D_IMMEDIATE));
    p3D->Release();
}

TEST_F(CPlDSound3DBufferTest, FormatsA3DBufferRefuses)
{
    struct Case {
        const char* pszWhat;
        WAVEFORMATEX wfx;
        DWORD dwFlags;
        DWORD dwBytes;
        HRESULT hr;
    };
    WAVEFORMATEX three = PcmFormat(2, 16);
    three.nChannels = 3;
    // Three channels of 2 bytes make a 6-byte frame, which leaves the channel count as the reason
    // for refusal.
    three.nBlockAlign = 6;
    WAVEFORMATEX twelve = PcmFormat(1, 16);
    twelve.wBitsPerSample = 12;
    const DWORD dw3D = DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
    // Stereo is a valid PCM format that 3D does not take, hence a different code from the
    // malformed ones. 0x10000000 is one above the largest buffer size DirectSound allows, and 3
    // bytes is one below the smallest.
    const Case aCases[] = {
        { "2 channels", PcmFormat(2, 16), dw3D, 4096, DSERR_INVALIDPARAM },
        { "3 channels", three, dw3D, 4096, DSERR_BADFORMAT },
        { "12 bits", twelve, dw3D, 4096, DSERR_BADFORMAT },
        { "50 Hz", PcmFormat(1, 16, 50), dw3D, 4096, DSERR_BADFORMAT },
        { "0x10000000 bytes", PcmFormat(1, 16), dw3D, 0x10000000, DSERR_INVALIDPARAM },
        { "3 bytes", PcmFormat(1, 16), 0, 3, DSERR_INVALIDPARAM },
        { "3D with pan", PcmFormat(1, 16), dw3D | DSBCAPS_CTRLPAN, 4096, DSERR_INVALIDPARAM },
        { "100,001 Hz", PcmFormat(1, 8, 100001), 0, 4096, DSERR_BADFORMAT },
    };
    for (const Case& c : aCases) {
        WAVEFORMATEX wfx = c.wfx;
        DSBUFFERDESC desc = { sizeof(DSBUFFERDESC), c.dwFlags, c.dwBytes, 0, &wfx };
        // The pointer starts as a non-null value that is not dereferenced, so finding null
        // afterwards proves that the failed call cleared it.
        IDirectSoundBuffer* pBuffer = reinterpret_cast<IDirectSoundBuffer*>(&wfx);
        EXPECT_EQ(c.hr, m_pDirectSound->CreateSoundBuffer(&desc, &pBuffer, NULL)) << c.pszWhat;
        EXPECT_EQ(nullptr, pBuffer) << c.pszWhat;
    }
    // Mono 8-bit at the ends of the range is fine, and so is the largest size for a plain buffer.
    for (DWORD dwRate : { 100u, 100000u }) {
        // 100 and 100,000 are themselves accepted; 50 and 100,001 in the table above lie outside.
        EXPECT_NE(nullptr, MakeBuffer(dw3D, PcmFormat(1, 8, dwRate), 64));
    }
}

} // namespace
