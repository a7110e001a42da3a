/*
 * Each generator fills a vector of 16-bit samples from its arguments alone, so equal arguments
 * give equal data within a build. PcmTone clamps values that do not fit, while PcmRamp and
 * PcmCounter wrap. PcmBytes turns any of the results into a byte stream.
 */
#include "PcmPatterns.h"

#include <cmath>
#include <random>

std::vector<SHORT> PcmTone(DWORD nFrames, int nChannels, double dHz, DWORD nRate, int nAmplitude)
{
    std::vector<SHORT> a(static_cast<size_t>(nFrames) * nChannels);
    for (DWORD i = 0; i < nFrames; i++) {
        const double d = nAmplitude * std::sin(2.0 * M_PI * dHz * i / nRate);
        const long n = std::lround(d);
        // Clamping keeps a loud tone from wrapping to the opposite sign: a peak of 40000 becomes
        // 32767.
        const SHORT s = static_cast<SHORT>(n > 32767 ? 32767 : n < -32768 ? -32768 : n);
        for (int c = 0; c < nChannels; c++) {
            a[static_cast<size_t>(i) * nChannels + c] = s;
        }
    }
    return a;
}

std::vector<SHORT> PcmRamp(DWORD nSamples, int nStart, int nStep)
{
    std::vector<SHORT> a(nSamples);
    // Unsigned arithmetic makes the wrap well defined, for negative steps too: 32767 plus 1 is
    // stored as -32768.
    DWORD n = static_cast<DWORD>(nStart);
    for (DWORD i = 0; i < nSamples; i++, n += static_cast<DWORD>(nStep)) {
        a[i] = static_cast<SHORT>(static_cast<WORD>(n));
    }
    return a;
}

std::vector<SHORT> PcmNoise(DWORD nSamples, DWORD nSeed)
{
    std::mt19937 rng(nSeed);
    std::vector<SHORT> a(nSamples);
    for (SHORT& s : a) {
        // Takes the upper 16 of each draw's 32 bits.
        s = static_cast<SHORT>(static_cast<WORD>(rng() >> 16));
    }
    return a;
}

std::vector<SHORT> PcmConstant(DWORD nSamples, SHORT nValue)
{
    return std::vector<SHORT>(nSamples, nValue);
}

std::vector<SHORT> PcmCounter(DWORD nSamples, DWORD nSection)
{
    std::vector<SHORT> a(nSamples);
    for (DWORD i = 0; i < nSamples; i++) {
        // Section 1 starts at 4096, and section 16 repeats section 0.
        a[i] = static_cast<SHORT>(static_cast<WORD>((nSection << 12) + i));
    }
    return a;
}

std::vector<BYTE> PcmBytes(const std::vector<SHORT>& aSamples)
{
    std::vector<BYTE> a(aSamples.size() * 2);
    for (size_t i = 0; i < aSamples.size(); i++) {
        const WORD w = static_cast<WORD>(aSamples[i]);
        // The low byte comes first: -2 is stored as FE FF.
        a[2 * i] = static_cast<BYTE>(w);
        a[2 * i + 1] = static_cast<BYTE>(w >> 8);
    }
    return a;
}
