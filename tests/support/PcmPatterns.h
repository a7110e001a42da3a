// 16-bit PCM made by code for the audio tests: tones, ramps, seeded noise, constants and counter
// patterns. Multi-channel patterns are interleaved frame by frame.
#pragma once

#include "PlTypes.h"

#include <vector>

// nFrames of a sine of dHz at nRate Hz and amplitude nAmplitude, the same in every channel.
std::vector<SHORT> PcmTone(DWORD nFrames, int nChannels, double dHz, DWORD nRate, int nAmplitude);
// nSamples stepping by nStep from nStart and wrapping at 16 bits.
std::vector<SHORT> PcmRamp(DWORD nSamples, int nStart = -32768, int nStep = 1);
// nSamples of uniform noise over the full 16-bit range, the same for the same seed.
std::vector<SHORT> PcmNoise(DWORD nSamples, DWORD nSeed);
// nSamples of nValue.
std::vector<SHORT> PcmConstant(DWORD nSamples, SHORT nValue);
// A counter pattern distinct per section: sample i is (nSection << 12) + i, cut to 16 bits, so
// sections 0-15 never agree on a sample at the same position and a section's offset can be read
// back from any sample.
std::vector<SHORT> PcmCounter(DWORD nSamples, DWORD nSection);
// The samples as little-endian bytes.
std::vector<BYTE> PcmBytes(const std::vector<SHORT>& aSamples);
