// CVidImage: the base of the drawable images (palette and colour record).
//
// TEMPORARY: only the colour record and the shared realized table exist yet; the 2D-video work
// gives it its palette, the instance count, the translucency table and the true-colour factor
// operations.
//
// The colour record (m_rgbTint .. m_nLuminousRanges) is what CVidPalette's realize reads. RGB
// words are COLORREF values (red in the low byte); the top byte is not read. Entry n of each
// effect array belongs to palette range n; entry 0 is also the whole-palette effect of a
// resource palette. A period of 1 is a steady effect, a larger one pulses over 2 x period steps
// of the palette's phase. The effect words are owned by the sprite class that sets them.
#pragma once

#include "PlTypes.h"

// Render flags of the images.
#define CVIDIMG_TRANSPARENT 0x1
#define CVIDIMG_TRANSLUCENT 0x2

// Colour effect kinds.
#define CVIDIMG_EFFECT_TINT 0
#define CVIDIMG_EFFECT_LIGHTEN 1
#define CVIDIMG_EFFECT_ADD 2

#define CVIDIMG_NUM_RANGES 7

class CVidImage {
public:
    CVidImage() = default;
    ~CVidImage() = default;

    // The realized palette shared by every image: one pixel value per entry for the current
    // depth. The display mode fills it with 0xFF bytes when it changes depth, so that every
    // palette is realized again.
    static inline DWORD m_realizedPalette[256] = {};

    // ---- colour record, in this order ----------------------------------------------------------
    COLORREF m_rgbTint = 0xFFFFFF; // per-channel multiplier, 255 = unchanged
    COLORREF m_rgbLighten = 0; // per-channel screen blend toward white, 0 = unchanged
    COLORREF m_rgbAdd = 0x080808; // per-channel gain in eighths
    COLORREF* m_pRangeTint[CVIDIMG_NUM_RANGES] = {}; // tint-kind effect of each range, null = none
    BYTE m_nRangeTintPeriod[CVIDIMG_NUM_RANGES] = {};
    COLORREF* m_pRangeLighten[CVIDIMG_NUM_RANGES] = {};
    BYTE m_nRangeLightenPeriod[CVIDIMG_NUM_RANGES] = {};
    COLORREF* m_pRangeAdd[CVIDIMG_NUM_RANGES] = {};
    BYTE m_nRangeAddPeriod[CVIDIMG_NUM_RANGES] = {};
    BYTE m_nLuminousRanges = 0; // bit n: range n is luminous
};
