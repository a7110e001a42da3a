// Converts surface pixels to the 0x00RRGGBB pixels the screen is given, so that the colours
// shown are the layer's own whatever renderer draws them: 5- and 6-bit channels are widened
// by repeating their top bits (v5 -> v5 << 3 | v5 >> 2, v6 -> v6 << 2 | v6 >> 4), 24-bit
// pixels gain a zero top byte, and 32-bit pixels lose theirs.
#pragma once

#include "CPlPixelFormat.h"

class CPlFrameConverter {
public:
    // nWidth x nHeight pixels from pSrc (rows lPitch bytes apart) into pDst (rows of nWidth
    // values).
    static void Convert(
        const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight, const CPlPixelFormat& format, DWORD* pDst);
    // The same into rows lDstPitch bytes apart (a multiple of 4, at least nWidth x 4), such as a
    // locked texture's.
    static void Convert(const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight, const CPlPixelFormat& format,
        DWORD* pDst, LONG lDstPitch);
};
