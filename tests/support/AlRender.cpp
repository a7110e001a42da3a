/*
 * Renders the loopback sound device into interleaved stereo floats and measures the result.
 * AlRender fills an AlFrames, and the measuring methods walk one channel over a range that End
 * clips to the frames present. A range that starts past the end is therefore empty and not an
 * error.
 */
#include "AlRender.h"

#include <algorithm>
#include <cmath>

#include "dx/DSoundTestHooks.h"

// Returns the frame after the last one of the range. With 100 frames, first 90 and count 20 it
// gives 100; a start of 100 or more also gives 100, so the callers' loops do not run.
size_t AlFrames::End(size_t nFirst, size_t nCount) const
{
    const size_t nFrames = Frames();
    if (nFirst >= nFrames) {
        return nFrames;
    }
    return nCount == 0 ? nFrames : std::min(nFrames, nFirst + nCount);
}

AlFrames AlFrames::Slice(size_t nFirst, size_t nCount) const
{
    AlFrames slice;
    const size_t nEnd = End(nFirst, nCount);
    if (nFirst < nEnd) {
        slice.afSamples.assign(afSamples.begin() + static_cast<std::ptrdiff_t>(nFirst * 2u),
            afSamples.begin() + static_cast<std::ptrdiff_t>(nEnd * 2u));
    }
    return slice;
}

void AlFrames::Append(const AlFrames& more)
{
    afSamples.insert(afSamples.end(), more.afSamples.begin(), more.afSamples.end());
}

double AlFrames::Rms(int nChannel, size_t nFirst, size_t nCount) const
{
    const size_t nEnd = End(nFirst, nCount);
    // An empty range would divide by zero below.
    if (nFirst >= nEnd) {
        return 0.0;
    }
    double dSum = 0.0;
    for (size_t i = nFirst; i < nEnd; ++i) {
        const double d = At(i, nChannel);
        dSum += d * d;
    }
    return std::sqrt(dSum / static_cast<double>(nEnd - nFirst));
}

UINT AlFrames::PositiveZeroCrossings(int nChannel, size_t nFirst, size_t nCount) const
{
    const size_t nEnd = End(nFirst, nCount);
    UINT nCrossings = 0;
    // Starts one frame in because each step looks at a pair. The samples -0.5, 0, 0.5 count once:
    // 0 ends the negative part and is not below 0 itself.
    for (size_t i = nFirst + 1; i < nEnd; ++i) {
        if (At(i - 1, nChannel) < 0.0f && At(i, nChannel) >= 0.0f) {
            ++nCrossings;
        }
    }
    return nCrossings;
}

float AlFrames::Peak(int nChannel, size_t nFirst, size_t nCount) const
{
    const size_t nEnd = End(nFirst, nCount);
    float fPeak = 0.0f;
    for (size_t i = nFirst; i < nEnd; ++i) {
        fPeak = std::max(fPeak, std::fabs(At(i, nChannel)));
    }
    return fPeak;
}

size_t AlFrames::FirstNotEqual(int nChannel, float fValue, size_t nFirst, size_t nCount) const
{
    const size_t nEnd = End(nFirst, nCount);
    for (size_t i = nFirst; i < nEnd; ++i) {
        if (At(i, nChannel) != fValue) {
            return i;
        }
    }
    // The total number of frames, not the end of the range, so callers test for "none" the same
    // way whatever range they gave.
    return Frames();
}

size_t AlFrames::FirstDifference(int nChannel, const std::vector<float>& afExpected, size_t nFirst) const
{
    const size_t nEnd = End(nFirst, afExpected.size());
    for (size_t i = nFirst; i < nEnd; ++i) {
        if (At(i, nChannel) != afExpected[i - nFirst]) {
            return i;
        }
    }
    return Frames();
}

AlFrames AlRender(UINT nFrames)
{
    AlFrames frames;
    frames.afSamples.assign(static_cast<size_t>(nFrames) * PLDSOUND_LOOPBACK_CHANNELS, 0.0f);
    // A failed render leaves no frames, which a test can tell apart from rendered silence.
    if (!PlDSoundRenderFrames(frames.afSamples.data(), nFrames)) {
        frames.afSamples.clear();
    }
    return frames;
}

AlFrames AlRenderMs(UINT nMilliseconds)
{
    // Multiplied in 64 bits, as 200,000 ms times 22,050 no longer fits 32. One millisecond gives
    // 22 frames.
    return AlRender(
        static_cast<UINT>(static_cast<ULONGLONG>(nMilliseconds) * PLDSOUND_LOOPBACK_RATE / 1000u));
}
