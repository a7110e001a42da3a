// A deliberately naive ACM decoder, written from the format's description alone and sharing no
// code with the engine's decoder: the engine's output is compared with it sample for sample.
//
// It reads one bit at a time from the stream's bytes (zero bits past their end, as a stream that
// ran short decodes), computes every amplitude as the low 16 bits of k × v, decodes one row of one
// column at a time, and filters one pair at a time with the filter memory laid out as described
// (the first level's pairs as two 16-bit halves of one word, the further levels' as two words).
// No special cases, no tables beyond the digit rule written out.
#pragma once

#include "PlTypes.h"

#include <vector>

struct SAcmRefResult {
    BOOL bOpened = FALSE; // FALSE: the header was refused (outputs below are 0 and empty)
    int nChannels = 0;
    int nRate = 0;
    DWORD nSampleCount = 0; // the header's count
    DWORD nLevels = 0;
    DWORD nRows = 0;
    BOOL bFailed = FALSE; // a block held a reserved band code: the samples stop before it
    std::vector<SHORT> aSamples; // the samples the stream delivers
};

// Decodes the stream pBytes (nSize bytes): every sample it delivers, or its first nMaxSamples.
SAcmRefResult AcmRefDecode(const BYTE* pBytes, size_t nSize, DWORD nMaxSamples = 0xFFFFFFFFu);
inline SAcmRefResult AcmRefDecode(const std::vector<BYTE>& aBytes, DWORD nMaxSamples = 0xFFFFFFFFu)
{
    return AcmRefDecode(aBytes.data(), aBytes.size(), nMaxSamples);
}
