// The DirectSound buffer on the loopback device: what comes out for formats, volume, pan and
// frequency; looping, stopping and positioning.
#include <gtest/gtest.h>

#include <cmath>

#include "DSoundTestSupport.h"

namespace {

// Each test fills a buffer with data whose output can be calculated beforehand, plays it, pulls
// frames with AlRender and compares them sample by sample, by RMS or by counting zero crossings.
// Rendering is what moves time on, so cursor and status are exact after a known number of frames.
// Comparisons of single samples skip the first START_FRAMES after a start, and level measurements
// first discard GAIN_FRAMES after a change. The search helpers give the total frame count when
// they find no mismatch, which is why results are compared with Frames().
const int LEFT = 0;
const int RIGHT = 1;
// OpenAL Soft ramps a start in and glides a gain change.
const size_t START_FRAMES = 64;
const size_t GAIN_FRAMES = 2048;
// 16,384 / 32,768 is an amplitude of 0.5, and a sine's RMS is its amplitude over √2, about
// 0.35355.
const double RMS_HALF_SINE = 0.5 / std::sqrt(2.0); // a sine of amplitude 16,384

class CPlDSoundBufferTest : public DSoundLoopbackTest { };

// 16-bit samples come out unchanged, 8-bit ones as (b − 128) × 256.
TEST_F(CPlDSoundBufferTest, SamplesComeOutAsStored)
{
    const UINT nFrames = 4000;
    std::vector<int16_t> anStereo;
    for (UINT i = 0; i < nFrames; ++i) {
        // The left ramp starts at −32,768, reaches 32,767 at frame 3,855 and wraps round from
        // there, so both ends of the 16-bit range are covered. The right channel falls from
        // 20,000, so swapped channels would show.
        anStereo.push_back(static_cast<int16_t>(i * 17 - 32768));
        anStereo.push_back(static_cast<int16_t>(20000 - static_cast<int>(i) * 11));
    }
    IDirectSoundBuffer* pStereo = MakeBuffer(DSBCAPS_CTRLVOLUME, PcmFormat(2, 16), BytesOf(anStereo));
    ASSERT_EQ(DS_OK, pStereo->Play(0, 0, 0));
    // The 100 extra frames let the test see silence after the data and the status drop out of
    // playing.
    AlFrames out = AlRender(nFrames + 100);
    for (int c : { LEFT, RIGHT }) {
        std::vector<float> afExpected;
        for (UINT i = START_FRAMES; i < nFrames; ++i) {
            afExpected.push_back(anStereo[i * 2 + static_cast<UINT>(c)] / 32768.0f);
        }
        EXPECT_EQ(out.Frames(), out.FirstDifference(c, afExpected, START_FRAMES)) << "channel " << c;
        EXPECT_EQ(out.Frames(), out.FirstNotEqual(c, 0.0f, nFrames))
            << "silence after the end, channel " << c;
    }
    EXPECT_EQ(0u, Status(pStereo) & DSBSTATUS_PLAYING);

    // 0x80 is silence in unsigned 8-bit audio. It fills the frames of the start ramp, so the
    // values that follow can be compared exactly.
    std::vector<BYTE> abBytes(START_FRAMES, 0x80);
    for (int i = 0; i < 300; ++i) {
        abBytes.insert(abBytes.end(), { 0x80, 0xFF, 0x00 });
    }
    IDirectSoundBuffer* pBytes = MakeBuffer(0, PcmFormat(1, 8), abBytes);
    ASSERT_EQ(DS_OK, pBytes->Play(0, 0, 0));
    out = AlRender(static_cast<UINT>(abBytes.size()));
    for (size_t i = START_FRAMES; i < abBytes.size(); ++i) {
        // (b − 128) × 256 / 32,768 reduces to (b − 128) / 128: 0xFF gives 0.9921875 and 0x00 gives
        // −1. Floats hold these values exactly, so no tolerance is needed.
        const float fExpected = (static_cast<int>(abBytes[i]) - 128) / 128.0f;
        ASSERT_EQ(fExpected, out.At(i, LEFT)) << "frame " << i;
        ASSERT_EQ(fExpected, out.At(i, RIGHT)) << "frame " << i;
    }
    // This frame is the first 0xFF: 0.9921875 rounded to five places is 0.99219.
    EXPECT_EQ(0.99219f, std::round(out.At(START_FRAMES + 1, LEFT) * 100000.0f) / 100000.0f);
}

// Volume in hundredths of a decibel and pan: the far side falls by the pan, the near side
// keeps its level; the minimum volume is silence.
TEST_F(CPlDSoundBufferTest, VolumeAndPanSetTheChannelLevels)
{
    // 441 frames hold exactly 20 periods of 1 kHz, so the buffer loops without a seam.
    const UINT nFrames = 441 * 10;
    IDirectSoundBuffer* pBuffer = MakeBuffer(
        DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN, PcmFormat(1, 16), BytesOf(Tone(1000.0, 16384.0, nFrames)));
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, DSBPLAY_LOOPING));
    struct Case {
        LONG lVolume;
        LONG lPan;
        double dLeft;
        double dRight;
    };
    // −1,500 is −15 dB, a factor of 10^(−0.75) = 0.17783, and 0.35355 × 0.17783 = 0.06287. A pan
    // of 2,500 is 25 dB, a factor of 0.05623 on the left; a negative pan lowers the right instead.
    // The row with volume and pan both 0 has to come first, since a later one is divided by its
    // level.
    const Case aCases[] = {
        { 0, 0, RMS_HALF_SINE, RMS_HALF_SINE },
        { -1500, 0, 0.06287, 0.06287 },
        { 0, 2500, RMS_HALF_SINE * 0.05623, RMS_HALF_SINE },
        { 0, -2500, RMS_HALF_SINE, RMS_HALF_SINE * 0.05623 },
        { -1500, 10000, 0.0, 0.06287 },
    };
    double dFirstLeft = 0.0;
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.lVolume << ", pan " << c.lPan);
        ASSERT_EQ(DS_OK, pBuffer->SetVolume(c.lVolume));
        ASSERT_EQ(DS_OK, pBuffer->SetPan(c.lPan));
        AlRender(GAIN_FRAMES);
        const AlFrames out = AlRender(PLDSOUND_LOOPBACK_RATE / 2);
        // The small absolute term keeps the tolerance above zero where the expected level is 0.
        EXPECT_NEAR(c.dLeft, out.Rms(LEFT), c.dLeft * 0.005 + 1e-6);
        EXPECT_NEAR(c.dRight, out.Rms(RIGHT), c.dRight * 0.005 + 1e-6);
        if (c.lVolume == 0 && c.lPan == 0) {
            dFirstLeft = out.Rms(LEFT);
        } else if (c.lPan == 0) {
            EXPECT_NEAR(0.17783, out.Rms(LEFT) / dFirstLeft, 0.17783 * 0.005);
        } else if (c.lPan == 2500) {
            EXPECT_NEAR(0.05623, out.Rms(LEFT) / out.Rms(RIGHT), 0.05623 * 0.005);
        } else if (c.lPan == -2500) {
            // The same 25 dB seen from the other side: 1 / 0.05623 = 17.78.
            EXPECT_NEAR(17.78, out.Rms(LEFT) / out.Rms(RIGHT), 17.78 * 0.005);
        }
    }
    // The pan is still 10,000 from the last case, so the left was silent already; it is the right
    // channel that shows the effect of the minimum volume.
    ASSERT_EQ(DS_OK, pBuffer->SetVolume(DSBVOLUME_MIN));
    AlRender(GAIN_FRAMES);
    const AlFrames silent = AlRender(4000);
    EXPECT_EQ(silent.Frames(), silent.FirstNotEqual(LEFT, 0.0f));
    EXPECT_EQ(silent.Frames(), silent.FirstNotEqual(RIGHT, 0.0f));

    // 1 is not a valid volume, so a getter that wrote nothing would be noticed.
    LONG lValue = 1;
    EXPECT_EQ(DS_OK, pBuffer->GetVolume(&lValue));
    EXPECT_EQ(DSBVOLUME_MIN, lValue);
    EXPECT_EQ(DS_OK, pBuffer->GetPan(&lValue));
    EXPECT_EQ(10000, lValue);
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->SetVolume(1));
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->SetPan(-10001));
    // The buffer was made without DSBCAPS_CTRLFREQUENCY, so the control is missing whatever the
    // value.
    EXPECT_EQ(DSERR_CONTROLUNAVAIL, pBuffer->SetFrequency(11025));
}

// Frequency in Hz plays the data faster or slower; 0 goes back to the format's rate.
TEST_F(CPlDSoundBufferTest, FrequencyChangesTheRateOfPlay)
{
    const UINT nFrames = 2 * PLDSOUND_LOOPBACK_RATE;
    IDirectSoundBuffer* pBuffer = MakeBuffer(DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY, PcmFormat(1, 16),
        BytesOf(Tone(1000.0, 16384.0, nFrames)));
    ASSERT_EQ(DS_OK, pBuffer->SetFrequency(11025));
    DWORD dwFrequency = 0;
    EXPECT_EQ(DS_OK, pBuffer->GetFrequency(&dwFrequency));
    EXPECT_EQ(11025u, dwFrequency);
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, 0));
    const AlFrames first = AlRender(nFrames);
    // At half the rate the tone sounds at 500 Hz, and two seconds of it give 1,000 crossings; at
    // the original rate there would be 2,000.
    EXPECT_NEAR(1000.0, first.PositiveZeroCrossings(LEFT), 2.0);
    // Twice as long: still playing at 3.9 s, ended and silent after 4 s.
    AlRender(nFrames * 9 / 10);
    // 1.9 × nFrames of the 2 × nFrames output frames have been rendered here, so the end falls
    // nFrames / 10 into the next block.
    EXPECT_EQ(static_cast<DWORD>(DSBSTATUS_PLAYING), Status(pBuffer));
    const AlFrames end = AlRender(nFrames / 5);
    EXPECT_EQ(0u, Status(pBuffer));
    EXPECT_LT(end.FirstNotEqual(LEFT, 0.0f), nFrames / 10);
    // The 8 extra frames are a margin past the calculated end, before exact silence is required.
    EXPECT_EQ(end.Frames(), end.FirstNotEqual(LEFT, 0.0f, nFrames / 10 + 8));

    ASSERT_EQ(DS_OK, pBuffer->SetFrequency(DSBFREQUENCY_ORIGINAL));
    EXPECT_EQ(DS_OK, pBuffer->GetFrequency(&dwFrequency));
    // The getter reports the real rate, not the 0 that was passed in.
    EXPECT_EQ(static_cast<DWORD>(PLDSOUND_LOOPBACK_RATE), dwFrequency);
    ASSERT_EQ(DS_OK, pBuffer->Play(0, 0, 0));
    // One second at the original rate gives 1,000 crossings; if the half rate had stuck, there
    // would be about 500.
    EXPECT_NEAR(1000.0, AlRender(nFrames / 2).PositiveZeroCrossings(LEFT), 2.0);
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->SetFrequency(99));
    EXPECT_EQ(DSERR_INVALIDPARAM, pBuffer->SetFrequency(100001));
}

// A looping buffer plays on without a gap at its end; Stop holds the position, Play goes on
// from it.
TEST_F(CPlDSoundBufferTest, LoopingStopAndPlay)
{
    // The buffer lasts a tenth of a second and one second is rendered, so some ten laps pass.
    // 8,192 / 32,768 = 0.25, and a gap at a seam would break the constant.
    IDirectSoundBuffer* pConstant = MakeBuffer(DSBCAPS_CTRLVOLUME, PcmFormat(1, 16),
        BytesOf(std::vector<int16_t>(PLDSOUND_LOOPBACK_RATE / 10, 8192)));
    ASSERT_EQ(DS_OK, pConstant->Play(0, 0, DSBPLAY_LOOPING));
    const AlFrames loop = AlRender(PLDSOUND_LOOPBACK_RATE);
    EXPECT_EQ(loop.Frames(), loop.FirstNotEqual(LEFT, 0.25f, START_FRAMES));
    EXPECT_EQ(loop.Frames(), loop.FirstNotEqual(RIGHT, 0.25f, START_FRAMES));
    EXPECT_EQ(static_cast<DWORD>(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING), Status(pConstant));
    // Left playing, this buffer would mix into the ramp and spoil the exact comparisons below.
    ASSERT_EQ(DS_OK, pConstant->Stop());

    // Each frame its own value: the output tells where in the buffer it comes from.
    const UINT nFrames = PLDSOUND_LOOPBACK_RATE;
    std::vector<int16_t> anRamp;
    for (UINT i = 0; i < nFrames; ++i) {
        // Starting at −16,000 keeps one second of steps inside 16 bits, so no value occurs twice.
        anRamp.push_back(static_cast<int16_t>(static_cast<int>(i) - 16000));
    }
    IDirectSoundBuffer* pRamp = MakeBuffer(DSBCAPS_CTRLVOLUME, PcmFormat(1, 16), BytesOf(anRamp));
    for (DWORD dwPlayFlags : { 0u, static_cast<unsigned>(DSBPLAY_LOOPING) }) {
        SCOPED_TRACE(dwPlayFlags == 0 ? "one-shot" : "looping");
        // The second pass needs this, as the first leaves the cursor where its resumed play was
        // stopped.
        ASSERT_EQ(DS_OK, pRamp->SetCurrentPosition(0));
        ASSERT_EQ(DS_OK, pRamp->Play(0, 0, dwPlayFlags));
        AlRender(PLDSOUND_LOOPBACK_RATE / 2);
        const DWORD dwAtStop = PlayCursor(pRamp);
        // Half a second of frames times 2 bytes per mono 16-bit frame: the cursor counts bytes.
        EXPECT_EQ(static_cast<DWORD>(PLDSOUND_LOOPBACK_RATE / 2 * 2), dwAtStop);
        ASSERT_EQ(DS_OK, pRamp->Stop());
        EXPECT_EQ(dwAtStop, PlayCursor(pRamp));
        EXPECT_EQ(0u, Status(pRamp));
        // Time goes on for the device while the buffer is stopped; the cursor must not move with
        // it.
        const AlFrames stopped = AlRender(PLDSOUND_LOOPBACK_RATE / 5);
        EXPECT_EQ(stopped.Frames(), stopped.FirstNotEqual(LEFT, 0.0f));
        EXPECT_EQ(dwAtStop, PlayCursor(pRamp));
        ASSERT_EQ(DS_OK, pRamp->Play(0, 0, dwPlayFlags));
        const AlFrames resumed = AlRender(2000);
        std::vector<float> afExpected;
        for (UINT i = START_FRAMES; i < 2000; ++i) {
            // Dividing by 2 turns the byte cursor into a frame index. The resumed sound ramps in
            // again, so its first START_FRAMES are left out.
            afExpected.push_back(anRamp[dwAtStop / 2 + i] / 32768.0f);
        }
        EXPECT_EQ(resumed.Frames(), resumed.FirstDifference(LEFT, afExpected, START_FRAMES));
        ASSERT_EQ(DS_OK, pRamp->Stop());
    }
}

} // namespace
