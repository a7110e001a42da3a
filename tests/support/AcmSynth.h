// Seeded ACM streams for the decoder's differential tests: a seed gives the levels L, the rows R,
// and per block a random p and scale v (v ≥ 32,768 included), one band coder per column and coded
// values drawn from that coder's alphabet (zeros often, so the two-zero steps are taken). The
// triple and pair coders draw their whole 5- or 7-bit codes, undefined digit values included. The
// same seed always gives the same bytes.
#pragma once

#include "PlTypes.h"

#include <vector>

struct SAcmSynthShape {
    int nLevels = -1; // 0-15; -1: drawn from 0-10
    int nRows = -1; // 1-4095; -1: drawn from 1-70
    int nBlocks = -1; // -1: 1 to 3, fewer when blocks are large
    long long nSamples = -1; // the header's count; -1: drawn to end inside the last block
    // Draws, per stream, whether the header's count passes the blocks written (the rest decodes
    // from zero bytes) and whether the last block ends in a reserved code.
    BOOL bShortStreams = TRUE;
    BOOL bReservedCodes = TRUE;
};

struct SAcmSynthStream {
    std::vector<BYTE> aBytes;
    DWORD nLevels = 0;
    DWORD nRows = 0;
    DWORD nSamples = 0; // the header's count
    DWORD nBlocksWritten = 0;
    BOOL bReserved = FALSE; // the last block written holds a reserved code
    std::vector<int> aCodes; // the band codes written, column after column
    std::vector<DWORD> aScales; // each block's v
};

SAcmSynthStream AcmSynth(DWORD nSeed, const SAcmSynthShape& shape = SAcmSynthShape());
