// CVidPalette: the colours of a paletted image and their realization into pixel values.
//
// Every image owns one palette and, once per draw, realizes it into a table of pixel values in
// the format of the current display (the shared CVidImage::m_realizedPalette as a rule). The
// realize applies the colour effects of the draw on the way: grey or sepia tone, the per-range
// pulsing effects, the image's tint, the lighting colour, the lighten (screen) colour, the add
// gain, the display's contrast, brightness and fade, and the dark-transparent rule.
//
// Two kinds exist. A resource palette (TYPE_RESOURCE) borrows the colours of a resource; they
// stay the caller's. A range palette (TYPE_RANGE) owns 256 entries assembled from gradient
// bitmaps:
//   0        the transparent colour (pure green)
//   1        the shadow colour (black when created)
//   2, 3     black
//   4..87    the 7 ranges, range n at 4 + 12n .. 15 + 12n, each a 12-colour gradient
//   88..255  the 21 range mixes, 8 entries per unordered pair (0,1), (0,2) .. (5,6): entry k of
//            pair (i, j) is the average of entries 6 + 12i + k and 6 + 12j + k.
//
// Entries are 4 bytes: blue, green, red, reserved. The realized table has one 32-bit slot per
// entry: at 16 bits the low 16 bits hold the pixel value; at 24 and 32 bits the slot holds
// (r << rshift) | (g << gshift) | (b << bshift).
//
// The pulse phase is computed in unsigned 32-bit arithmetic: the application's update counter
// plus m_nPulseOffset, or plus the low 32 bits of the entries' address when the offset is 0, so
// that palettes pulse out of step with each other. An effect of period P is at position
// (phase + o) mod 2P, o = 2^n for range n (0 for the whole-palette effects), and its value is a
// triangle wave between 0 and P.
//
// Threads: a realize takes no lock; it runs on the drawing thread and writes the shared table,
// valid only until the next realize.
#pragma once

#include "PlTypes.h"

class CVidBitmap;
class CVidImage;
class CVidMode;

// Render flags read by the realize (the same flag word the image render operations take).
#define CVIDPALETTE_DARK_TRANSPARENT 0x2000 // near-black colours become the transparent colour
#define CVIDPALETTE_LIGHTING 0x10000 // multiply by the mode's lighting colour
#define CVIDPALETTE_TINT 0x20000 // multiply by the image's tint colour
#define CVIDPALETTE_LIGHTEN 0x40000 // screen-blend with the image's lighten colour
#define CVIDPALETTE_GREY 0x80000 // grey scale first
#define CVIDPALETTE_ADD 0x200000 // multiply by (8 + add channel + brightness) / 8
#define CVIDPALETTE_KEY_IF_GREEN 0x400000 // entry 0 is a key entry only when pure green
#define CVIDPALETTE_NO_KEY 0x800000 // no key entries: every entry gets the effects
#define CVIDPALETTE_SEPIA 0x2000000 // sepia tone first

// Sprite flag that selects the dark-transparent rule (the sprite class owns it).
#ifndef CVIDCELL_BRIGHTEST
#define CVIDCELL_BRIGHTEST 0x8
#endif

class CVidPalette {
public:
    enum : WORD { TYPE_RESOURCE = 0, TYPE_RANGE = 1 };
    static const INT NUM_RANGES = 7;
    // Entries of a range palette and where its parts start.
    static const INT RANGE_ENTRIES = 256;
    static const INT RANGE_FIRST = 4;
    static const INT RANGE_COLORS = 12;
    static const INT MIX_FIRST = 88;
    static const INT MIX_COLORS = 8;

    // Phase and offset 0, no entries, range colours 0, then SetType(nType).
    explicit CVidPalette(WORD nType);
    // Frees owned range entries.
    ~CVidPalette();
    CVidPalette(const CVidPalette&) = delete;
    CVidPalette& operator=(const CVidPalette&) = delete;

    // TYPE_RESOURCE: no entries (-1). TYPE_RANGE: 256 owned entries, entry 0 the mode's
    // transparent colour, 1 to 3 black. Owned entries of before are freed. Other types:
    // assertion.
    void SetType(WORD nType);
    // Points the palette at pEntries (nEntries of them) with type nType; ownership is unchanged
    // and nothing is freed.
    void SetPalette(RGBQUAD* pEntries, INT nEntries, WORD nType);
    // Writes red, green and blue of rgb into entry nIndex (the reserved byte is kept); the entry
    // as it was. An index outside the entries is an assertion.
    RGBQUAD SetEntry(INT nIndex, COLORREF rgb);
    // Shares the other palette's entries (not owned here), count, type and range colours.
    void CopyFrom(const CVidPalette& other);
    // Range palettes: row nColor of the gradient bitmap (12 colours, x 0..11, y from the top)
    // becomes range nRange, demanded once around the reads. The value is recorded in any case;
    // without a gradient resource, or for a row the image does not have (or an image narrower
    // than 12 pixels), the range keeps its entries.
    void SetRange(INT nRange, INT nColor, CVidBitmap& gradients);

    // Fills pTable (256 slots) from the palette for the display depth nBitsPerPixel (16, 24,
    // 32). pColors is the image's colour record (may be null when no flag reads it); nAlpha is
    // the translucency of the OpenGL forms; bNoDarkTransparent turns the dark-transparent rule
    // off.
    void Realize(DWORD* pTable, INT nBitsPerPixel, DWORD dwFlags, const CVidImage* pColors, BYTE nAlpha,
        BOOL bNoDarkTransparent);
    // Straight conversion of the entries (a byte count, 0 = 256): no keys, no effects.
    void RealizePlain(DWORD* pTable, INT nBitsPerPixel);
    // Resource palettes with effects: key entries, global factors with the whole-palette
    // effects folded in, luminous lift, pure-green avoidance, dark-transparent rule.
    void RealizeFull(
        DWORD* pTable, INT nBitsPerPixel, DWORD dwFlags, const CVidImage* pColors, BOOL bNoDarkTransparent);
    // Range palettes: per-range effects, mixes, pure-green avoidance; dwAlpha is ORed into every
    // 32-bit value.
    void RealizeRange(
        DWORD* pTable, INT nBitsPerPixel, DWORD dwFlags, const CVidImage* pColors, DWORD dwAlpha);
    // Entries 88..255 of pEntries from the pair averages of the ranges.
    static void MixRanges(RGBQUAD* pEntries);
    // Entries treated apart by the full realize: 0, 1 or 2.
    INT GetKeyEntryCount(DWORD dwFlags) const;
    // m_nPulsePhase from the update counter and the offset (or the entries' address).
    void UpdatePulsePhase();

    // OpenGL forms, 32-bit values with alpha at the mode's shifts (R, G, B, A bytes on OpenGL).
    // Realize3d: entry 0 (when a key entry) as it is and a black entry 1 (when a key entry) after
    // the display's contrast and brightness, both opaque; every other entry gets grey, sepia, the
    // global factors with the whole-palette effects folded in (no fade, no dark-transparent
    // rule, no pure-green avoidance) and alpha nAlpha under CVIDIMG_TRANSLUCENT, else 255. Slots
    // past min(entry count, 256) are realized as black entries. CVIDIMG_TRANSPARENT turns a pure
    // green entry 0 into 0 (no alpha, no colour); CVIDCELL_TRANSLUCENT_SHADOW gives entry 1 the
    // alpha nAlpha * 128 / 255 under CVIDIMG_TRANSLUCENT, else 0x7F. bNoDarkTransparent is not
    // read. FALSE (after the assertion) without entries or display mode.
    // RealizeRange3d: the range realize at 32 bits with alpha, the shadow at nAlpha * 128 / 255.
    BOOL Realize3d(
        DWORD* pTable, DWORD dwFlags, const CVidImage* pColors, BYTE nAlpha, BOOL bNoDarkTransparent);
    BOOL RealizeRange3d(DWORD* pTable, DWORD dwFlags, const CVidImage* pColors, BYTE nAlpha);

    // The global factors of one realize. Tint: c = (c * f) >> shift, full value nTintFull.
    // Lighten: c = 255 - (((255 - c) * f) >> shift). Add: c = min(255, (c * f) >> 3).
    struct SFactors {
        BOOL bTint;
        DWORD tint[3];
        INT nTintShift;
        DWORD nTintFull;
        BOOL bLighten;
        DWORD lighten[3];
        INT nLightenShift;
        BOOL bAdd;
        DWORD add[3];
    };
    // Tint and lighting, lighten and contrast, add and brightness (channels r, g, b).
    void GetTintFactors(SFactors& f, DWORD dwFlags, const CVidImage* pColors) const;
    void GetLightenFactors(SFactors& f, DWORD dwFlags, const CVidImage* pColors) const;
    void GetAddFactors(SFactors& f, DWORD dwFlags, const CVidImage* pColors) const;
    // Position of an effect of period nPeriod (> 0) with offset nOffset: 0..nPeriod.
    DWORD GetPulse(BYTE nPeriod, DWORD nOffset) const;

    // ---- members, in declaration order -----------------------------------------------------------

    DWORD m_nPulsePhase; // unsigned: see the phase rule above
    INT m_nPulseOffset; // 0: the entries' address is used
    RGBQUAD* m_pPalette; // the entries
    INT m_nEntries; // 256 for a range palette, -1 when there are none
    COLORREF m_rgbReserved; // white, not read by the palette's operations
    WORD m_nType;
    BYTE m_bOwnsEntries; // with TYPE_RANGE: the entries were allocated here
    BYTE m_rangeColors[NUM_RANGES]; // gradient row of each range

private:
    void FreeOwnedEntries();
};
