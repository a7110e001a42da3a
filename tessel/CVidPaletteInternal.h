// Helpers shared by the palette's source files: the current mode, the OpenGL flag, the pixel
// conversion and the per-colour steps of the realize.
#pragma once

#include <cstdint>

#include "CVidPalette.h"
#include "PlTypes.h"

class CVidImage;
class CVidMode;

// The active engine's display mode (NULL when there is none).
CVidMode* VidPaletteMode();
// The OpenGL path is in use.
BOOL VidPaletteIs3d();
// (r, g, b) as a pixel value: 16 bits with the mode's dropped bits, otherwise 8 bits per
// channel with dwAlpha ORed in.
DWORD VidPaletteConvert(const CVidMode& mode, INT nBitsPerPixel, DWORD r, DWORD g, DWORD b, DWORD dwAlpha);

// The effects of one range (or of the whole palette) at the current phase.
struct SVidPaletteEffects {
    BOOL bTint;
    DWORD tint[3]; // c = (c * f) >> 8
    BOOL bLighten;
    DWORD lighten[3]; // c = 255 - (((255 - c) * f) >> 8)
    DWORD nLightenPhase; // 0 when absent
    DWORD nLightenPeriod;
    BOOL bAdd;
    DWORD add[3]; // c = min(255, (c * f) >> 3)
    DWORD nAddPhase; // 0 when absent
    DWORD nAddPeriod;
};

// The effects of slot n of the colour record (pColors may be null) at phase offset nOffset;
// addAmount receives the add effect's amount as the full realize folds it in.
void VidPaletteGetEffects(const CVidPalette& palette, const CVidImage* pColors, INT n, DWORD nOffset,
    SVidPaletteEffects& e, DWORD addAmount[3]);
// The luminous lift of the tint factors into tint (and, on the 2D path, the fade); FALSE when
// nothing is lifted.
BOOL VidPaletteLiftTint(const SVidPaletteEffects& e, const CVidPalette::SFactors& f, std::uint64_t tint[3]);
// The image-wide steps on one colour: tint (with the possibly lifted factors), lighten, add.
void VidPaletteApplyGlobal(DWORD c[3], const CVidPalette::SFactors& f, const std::uint64_t tint[3]);
// The global factors of a resource palette's realize: tint and lighting, lighten and contrast,
// add and brightness, with the whole-palette effects (slot 0, no phase offset) folded in, and the
// tint after the luminous lift of bit 0 of m_nLuminousRanges. bSteadyAddWeighsPeriod: a steady
// add effect (period 0 or 1) lifts by its period, as the OpenGL realize does; otherwise by 1.
void VidPaletteGetFullFactors(const CVidPalette& palette, DWORD dwFlags, const CVidImage* pColors,
    BOOL bSteadyAddWeighsPeriod, CVidPalette::SFactors& f, std::uint64_t tint[3]);

inline void VidPaletteGreySepia(DWORD c[3], DWORD dwFlags)
{
    if (dwFlags & CVIDPALETTE_GREY) {
        const DWORD a = (c[0] + c[1] + c[2]) >> 2;
        c[0] = c[1] = c[2] = a;
    }
    if (dwFlags & CVIDPALETTE_SEPIA) {
        const DWORD a = (c[0] + c[1] + c[2]) >> 2;
        c[0] = (a + 21 > 255) ? 255 : a + 21;
        c[1] = a;
        c[2] = (a >= 32) ? a - 32 : 0;
    }
}

inline DWORD VidPaletteTint(DWORD c, std::uint64_t f, INT nShift)
{
    return static_cast<DWORD>((c * f) >> nShift);
}

inline DWORD VidPaletteLighten(DWORD c, std::uint64_t f, INT nShift)
{
    const std::uint64_t v = ((255u - c) * f) >> nShift;
    return (v >= 255) ? 0 : 255 - static_cast<DWORD>(v);
}

inline DWORD VidPaletteAdd(DWORD c, std::uint64_t f)
{
    const std::uint64_t v = (c * f) >> 3;
    return (v > 255) ? 255 : static_cast<DWORD>(v);
}
