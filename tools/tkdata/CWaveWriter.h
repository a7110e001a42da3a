// Writes a RIFF wave file holding uncompressed PCM samples.
//
// Layout (little-endian):
//     0   4  "RIFF"
//     4   4  size of what follows (file size − 8)
//     8   4  "WAVE"
//    12   4  "fmt ", u32 16, then u16 format 1 (PCM), u16 channels, u32 samples per second,
//            u32 bytes per second, u16 bytes per sample frame, u16 bits per sample
//    36   4  "data", u32 size of the samples, the samples, and one zero byte when that size is odd
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CWaveWriter {
public:
    // Appends the wave. nChannels 1 or 2, nBits 8 or 16, nRate 1 to 192000; nSize must be a
    // whole number of sample frames.
    static BOOL WritePcm(WORD nChannels, DWORD nRate, WORD nBits, const BYTE* pSamples, DWORD nSize,
        CWriteStream& out, std::string& sError);
};
