// CVidPalette's OpenGL forms: 32-bit texel values with alpha, stored as the bytes R, G, B, A
// (the OpenGL mode's channel shifts are 0, 8 and 16).
#include <cstdint>
#include <cstring>

#include "CVidCell.h"
#include "CVidImage.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "CVidPaletteInternal.h"
#include "TsAssert.h"

namespace {

// The resource palette's entry n as one 32-bit value (blue, green, red, reserved from the low byte).
DWORD EntryValue(const RGBQUAD& entry)
{
    DWORD dwValue;
    std::memcpy(&dwValue, &entry, sizeof(dwValue));
    return dwValue;
}

const DWORD PURE_GREEN_ENTRY = 0x0000FF00;

} // namespace

BOOL CVidPalette::Realize3d(
    DWORD* pTable, DWORD dwFlags, const CVidImage* pColors, BYTE nAlpha, BOOL /*bNoDarkTransparent*/)
{
    TESSEL_ASSERT(m_pPalette != NULL);
    CVidMode* pMode = VidPaletteMode();
    TESSEL_ASSERT(pMode != NULL);
    if (m_pPalette == NULL || pMode == NULL) {
        return FALSE;
    }
    // At most the table's 256 slots; the slots past the count are realized as black entries.
    const INT nCount = (m_nEntries < 0) ? 0 : (m_nEntries > 256 ? 256 : m_nEntries);
    const INT nFixed = GetKeyEntryCount(dwFlags);
    UpdatePulsePhase();

    const DWORD dwAlpha = (dwFlags & CVIDIMG_TRANSLUCENT) ? static_cast<DWORD>(nAlpha) << 24 : 0xFF000000;
    SFactors f;
    std::uint64_t tint[3];
    VidPaletteGetFullFactors(*this, dwFlags, pColors, TRUE, f, tint);
    const auto process = [&](DWORD r, DWORD g, DWORD b) {
        DWORD c[3] = { r, g, b };
        VidPaletteGreySepia(c, dwFlags);
        VidPaletteApplyGlobal(c, f, tint);
        return VidPaletteConvert(*pMode, 32, c[0], c[1], c[2], dwAlpha);
    };

    // Fixed entries: the key colour as it is, and a black shadow after the display's corrections
    // only (no tint, no effects).
    for (INT i = 0; i < nFixed && i < nCount; i++) {
        if (i == 0) {
            const RGBQUAD& e = m_pPalette[0];
            pTable[0] = VidPaletteConvert(*pMode, 32, e.rgbRed, e.rgbGreen, e.rgbBlue, 0xFF000000);
        } else {
            const COLORREF rgbShadow = pMode->ApplyBrightnessContrast(RGB(0, 0, 0));
            pTable[1] = VidPaletteConvert(
                *pMode, 32, GetRValue(rgbShadow), GetGValue(rgbShadow), GetBValue(rgbShadow), 0xFF000000);
        }
    }
    for (INT i = nFixed; i < nCount; i++) {
        const RGBQUAD& e = m_pPalette[i];
        pTable[i] = process(e.rgbRed, e.rgbGreen, e.rgbBlue);
    }
    if (nCount < 256) {
        const DWORD dwBlack = process(0, 0, 0);
        for (INT i = nCount; i < 256; i++) {
            pTable[i] = dwBlack;
        }
    }

    // A transparent texel carries no colour either: the brightest and colour-multiply blends
    // ignore alpha and would add its green to the frame.
    if ((dwFlags & CVIDIMG_TRANSPARENT) && nCount >= 1 && EntryValue(m_pPalette[0]) == PURE_GREEN_ENTRY) {
        pTable[0] = 0x00000000;
    }
    if (dwFlags & CVIDCELL_TRANSLUCENT_SHADOW) {
        const DWORD nShadowAlpha
            = (dwFlags & CVIDIMG_TRANSLUCENT) ? static_cast<DWORD>(nAlpha) * 128 / 255 : 0x7F;
        pTable[1] = (pTable[1] & 0x00FFFFFF) | (nShadowAlpha << 24);
    }
    return TRUE;
}

BOOL CVidPalette::RealizeRange3d(DWORD* pTable, DWORD dwFlags, const CVidImage* pColors, BYTE nAlpha)
{
    const DWORD dwAlpha = (dwFlags & CVIDIMG_TRANSLUCENT) ? static_cast<DWORD>(nAlpha) << 24 : 0xFF000000;
    RealizeRange(pTable, 32, dwFlags, pColors, dwAlpha);
    const DWORD nShadowAlpha = static_cast<DWORD>(nAlpha) * 128 / 255;
    pTable[1] = (pTable[1] & 0x00FFFFFF) | (nShadowAlpha << 24);
    return TRUE;
}
