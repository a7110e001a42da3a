// CVidPalette's OpenGL forms.
#include "CVidImage.h"
#include "CVidPalette.h"

// TEMPORARY: the OpenGL realize of resource palettes comes with the OpenGL display (issue 26);
// FALSE and nothing written until then.
BOOL CVidPalette::Realize3d(DWORD*, DWORD, const CVidImage*, BYTE, BOOL)
{
    return FALSE;
}

BOOL CVidPalette::RealizeRange3d(DWORD* pTable, DWORD dwFlags, const CVidImage* pColors, BYTE nAlpha)
{
    const DWORD dwAlpha = (dwFlags & CVIDIMG_TRANSLUCENT) ? static_cast<DWORD>(nAlpha) << 24 : 0xFF000000;
    RealizeRange(pTable, 32, dwFlags, pColors, dwAlpha);
    const DWORD nShadowAlpha = static_cast<DWORD>(nAlpha) * 128 / 255;
    pTable[1] = (pTable[1] & 0x00FFFFFF) | (nShadowAlpha << 24);
    return TRUE;
}
