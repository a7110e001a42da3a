// Rendering the loopback sound device in tests, and measuring what came out.
//
// A test makes DirectSoundCreate open the loopback device (PlDSoundUseLoopback(TRUE), before
// the first DirectSoundCreate), plays buffers, and renders: nothing sounds until it asks for
// frames, so time moves only when the test moves it. The output is stereo float at
// PLDSOUND_LOOPBACK_RATE (22,050 Hz).
//
// OpenAL Soft ramps a source's first frames in and glides gain changes: exact comparisons start
// 64 frames after a start and 2,048 frames after a gain change.
#pragma once

#include <cstddef>
#include <vector>

#include "PlTypes.h"

// Frames of the loopback device: left and right samples, interleaved.
struct AlFrames {
    std::vector<float> afSamples;

    size_t Frames() const { return afSamples.size() / 2u; }
    float At(size_t nFrame, int nChannel) const
    {
        return afSamples[nFrame * 2u + static_cast<size_t>(nChannel)];
    }
    // The frames from nFirst on (nCount of them; all that follow when nCount is 0) as a copy.
    AlFrames Slice(size_t nFirst, size_t nCount = 0) const;
    // Appends more frames.
    void Append(const AlFrames& more);

    // Root mean square of one channel (0 left, 1 right) over nCount frames from nFirst (0: to the
    // end).
    double Rms(int nChannel, size_t nFirst = 0, size_t nCount = 0) const;
    // How often the channel goes from below 0 to 0 or above.
    UINT PositiveZeroCrossings(int nChannel, size_t nFirst = 0, size_t nCount = 0) const;
    // The largest absolute sample of the channel.
    float Peak(int nChannel, size_t nFirst = 0, size_t nCount = 0) const;
    // The first frame from nFirst on (within nCount) whose channel is not exactly fValue;
    // Frames() when there is none.
    size_t FirstNotEqual(int nChannel, float fValue, size_t nFirst = 0, size_t nCount = 0) const;
    // The first frame i from nFirst on (within nCount) where the channel differs from
    // afExpected[i − nFirst]; Frames() when they agree as far as both go.
    size_t FirstDifference(int nChannel, const std::vector<float>& afExpected, size_t nFirst = 0) const;

private:
    size_t End(size_t nFirst, size_t nCount) const;
};

// Renders the next nFrames frames of the loopback device (feeding looping buffers between chunks
// of at most 256 frames). Empty when no loopback device is open.
AlFrames AlRender(UINT nFrames);
// The same, for a duration in milliseconds (rounded down to whole frames).
AlFrames AlRenderMs(UINT nMilliseconds);
