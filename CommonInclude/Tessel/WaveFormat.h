// WAVEFORMATEX: the description of a PCM wave format that the sound resource hands to the sound
// buffers: 18 bytes, the layout the sound layer expects.
//
// TEMPORARY (replaced by issue 14): the sound layer of the platform is its natural home; until it
// declares it, this header does.
#pragma once

#include "PlTypes.h"

#ifndef WAVE_FORMAT_PCM
#define WAVE_FORMAT_PCM 1
#endif

#pragma pack(push, 1)
struct WAVEFORMATEX {
    WORD wFormatTag; // 1: PCM
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign; // bytes per sample frame
    WORD wBitsPerSample;
    WORD cbSize; // extra bytes after the structure (0 for PCM)
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

typedef WAVEFORMATEX* LPWAVEFORMATEX;
