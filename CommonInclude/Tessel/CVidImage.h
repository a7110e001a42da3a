// CVidImage: the common base of every paletted image the engine draws (the sprite cell, the
// mosaic, the tile, the bitmap). It holds the image's palette and its colour record, and the state
// every image shares: the two realized-palette tables every realize writes into, the count of
// live images and the translucency table of the 16-bit blending writers.
//
// The colour record (m_rgbTint .. m_nLuminousRanges) is what CVidPalette's realize reads. RGB
// words are COLORREF values (red in the low byte); the top byte is not read. Entry n of each
// effect array belongs to palette range n; entry 0 is also the whole-palette effect of a
// resource palette. A period of 1 is a steady effect, a larger one pulses over 2 x period steps
// of the palette's phase. The effect words are owned by the sprite cell, which sets them; the
// image base neither allocates nor frees them.
//
// Translucency table (131,072 bytes): the byte at (a << 11) + (b << 5) + i, for components a and
// b of 0..63 and steps i of 0..31, is (a * 2i + b * (64 - 2i)) >> 6. Step 0 gives b, step 16 the
// mean rounded down. The table exists from the construction of the first image until the
// destruction of the last one; when its allocation fails the translucent writers build it on
// first use.
//
// Threads: images are constructed and destroyed on more than one thread (the game loop builds
// sprites while the main thread draws), so the instance count is atomic and the translucency
// table is built and freed under a lock. The realized tables are used by one draw at a time on
// the rendering thread.
#pragma once

#include <atomic>

#include "CVidPalette.h"
#include "PlTypes.h"

// Render flags of the images (one 32-bit word shared with the palette and FX flags).
#define CVIDIMG_TRANSPARENT 0x1 // added before a draw is handed to the OpenGL path
#define CVIDIMG_TRANSLUCENT 0x2 // the frame is mixed with what lies under it by nTransVal
#define CVIDIMG_MIRROR_X 0x10 // mirrored left to right
#define CVIDIMG_MIRROR_Y 0x20 // mirrored top to bottom

// Colour effect kinds.
#define CVIDIMG_EFFECT_TINT 0
#define CVIDIMG_EFFECT_LIGHTEN 1
#define CVIDIMG_EFFECT_ADD 2

#define CVIDIMG_NUM_RANGES 7

class CVidImage {
public:
    static const DWORD TRANS_TABLE_SIZE = 131072;

    // The palette (TYPE_RESOURCE) and the colour record's defaults; the instance count raised,
    // and the translucency table built when this is the first image (a failure is ignored).
    CVidImage();
    // The instance count lowered; the last image frees the translucency table. The effect words
    // are not touched.
    ~CVidImage();
    CVidImage(const CVidImage&) = delete;
    CVidImage& operator=(const CVidImage&) = delete;

    // Allocates and fills the translucency table into m_pTransTable (under the table lock; an
    // existing table is kept). FALSE, with the pointer null, when the allocation fails.
    static BOOL InitTransTable();

    COLORREF GetTintColor() const { return m_rgbTint; }
    void SetTintColor(COLORREF rgb) { m_rgbTint = rgb; }
    COLORREF GetLightenColor() const { return m_rgbLighten; }
    void SetLightenColor(COLORREF rgb) { m_rgbLighten = rgb; }
    // Adds each delta to its channel of m_rgbLighten, within 0..255.
    void AdjustLightenColor(SHORT dRed, SHORT dGreen, SHORT dBlue);
    COLORREF GetAddColor() const { return m_rgbAdd; }
    // The low byte of each argument becomes the channel; the top byte becomes 0.
    void SetAddColor(INT nRed, INT nGreen, INT nBlue);

    // ---- true-colour factors ------------------------------------------------------------------
    // The per-channel factors of the 24- and 32-bit true-colour draws (red, green, blue), the
    // same as the full palette realize computes: tint with the mode's lighting, lighten with the
    // mode's contrast, add with the mode's brightness, the whole-image effects (slot 0 of the
    // colour record) folded in, and the luminous lift of bit 0 of m_nLuminousRanges. They differ
    // in: the pulse phase is GetTrueColorPhase; the lifted tint is not scaled by the fade; the add
    // factors are added to the caller's (8, the unit gain, as a rule); a whole-image tint effect
    // without CVIDPALETTE_TINT or CVIDPALETTE_LIGHTING multiplies by the effect colour alone with
    // shift 8. Each answers TRUE when its step is on; the factors and shift are written only then.
    // Use: tint c = (c * f) >> shift; lighten c = 255 - (((255 - c) * f) >> shift); add
    // c = min(255, (c * f) >> 3). Products are formed in 64 bits.
    BOOL GetTrueColorTintFactors(
        DWORD& nRed, DWORD& nGreen, DWORD& nBlue, DWORD& nShift, DWORD dwFlags) const;
    BOOL GetTrueColorLightenFactors(
        DWORD& nRed, DWORD& nGreen, DWORD& nBlue, DWORD& nShift, DWORD dwFlags) const;
    BOOL GetTrueColorAddFactors(DWORD& nRed, DWORD& nGreen, DWORD& nBlue, DWORD dwFlags) const;
    // The pulse phase of the true-colour effects: the application's update counter plus the low
    // 32 bits of this image's address, in unsigned 32-bit arithmetic.
    DWORD GetTrueColorPhase() const;

    // ---- shared state --------------------------------------------------------------------------
    // The realized palette of the image being drawn: one pixel value per entry for the current
    // depth (at 16 bits the low 16 bits). The display mode fills it with 0xFF bytes when it
    // changes depth. m_realizedPalette2 serves draws that realize two palettes at once.
    static inline DWORD m_realizedPalette[256] = {};
    static inline DWORD m_realizedPalette2[256] = {};
    // Live images of every kind.
    static inline std::atomic<LONG> m_nInstances { 0 };
    // The translucency table, null when absent. Read by the 16-bit translucent writers on the
    // rendering thread; built and freed under the table lock.
    static inline std::atomic<BYTE*> m_pTransTable { nullptr };

    // ---- members, in declaration order -----------------------------------------------------------
    CVidPalette m_cPalette;
    // ---- colour record, in this order ----------------------------------------------------------
    COLORREF m_rgbTint; // per-channel multiplier, 255 = unchanged (0xFFFFFF)
    COLORREF m_rgbLighten; // per-channel screen blend toward white, 0 = unchanged
    COLORREF m_rgbAdd; // per-channel gain in eighths (0x080808)
    COLORREF* m_pRangeTint[CVIDIMG_NUM_RANGES]; // tint-kind effect of each range, null = none
    BYTE m_nRangeTintPeriod[CVIDIMG_NUM_RANGES];
    COLORREF* m_pRangeLighten[CVIDIMG_NUM_RANGES];
    BYTE m_nRangeLightenPeriod[CVIDIMG_NUM_RANGES];
    COLORREF* m_pRangeAdd[CVIDIMG_NUM_RANGES];
    BYTE m_nRangeAddPeriod[CVIDIMG_NUM_RANGES];
    BYTE m_nLuminousRanges; // bit n: range n is luminous
};
