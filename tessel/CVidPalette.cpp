// CVidPalette (see the header): construction, entries, ranges, dispatch, the plain realize, key
// entries, the pulse phase and the global factors.
#include "CVidPalette.h"

#include <cstdint>
#include <cstring>

#include "CTessel.h"
#include "CVidBitmap.h"
#include "CVidImage.h"
#include "CVidMode.h"
#include "CVidPaletteInternal.h"
#include "TsAssert.h"

// Keeps a palette of RGB entries and turns it into a table of pixel values in the video mode's
// format. The entries are either allocated here, for the range type, or belong to someone else;
// m_nType and m_bOwnsEntries together decide what is freed. SetRange fills a range from one row of
// a gradient image, and Realize picks the conversion by type, 3D mode, flags and the mode's
// corrections. The pulse, tint, lighten and add methods prepare numbers for colour effects, and
// GetPulse relies on the phase last set by UpdatePulsePhase.
CVidMode* VidPaletteMode()
{
    return (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
}

BOOL VidPaletteIs3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

// Channels must lie in 0 to 255, or they spill into their neighbours. In 16 bits the low bits are
// dropped first: with drops 3, 2, 3 and shifts 11, 5, 0, the colour (255, 128, 0) gives 31 << 11 |
// 32 << 5 = 0xFC00, and dwAlpha is ignored. At other depths dwAlpha is ORed in as it is, so it
// must already be in its final bit position.
DWORD VidPaletteConvert(const CVidMode& mode, INT nBitsPerPixel, DWORD r, DWORD g, DWORD b, DWORD dwAlpha)
{
    if (nBitsPerPixel == 16) {
        return (((r >> mode.m_nRDrop) << mode.m_nRShift) | ((g >> mode.m_nGDrop) << mode.m_nGShift)
                   | ((b >> mode.m_nBDrop) << mode.m_nBShift))
            & 0xFFFF;
    }
    return (r << mode.m_nRShift) | (g << mode.m_nGShift) | (b << mode.m_nBShift) | dwAlpha;
}

CVidPalette::CVidPalette(WORD nType)
    : m_nPulsePhase(0)
    , m_nPulseOffset(0)
    , m_pPalette(NULL)
    , m_nEntries(-1)
    , m_rgbReserved(0xFFFFFF)
    , m_nType(TYPE_RESOURCE)
    , m_bOwnsEntries(FALSE)
    , m_rangeColors {}
{
    // SetType first frees what the palette holds, so the values above must be in place: with no
    // ownership and a NULL pointer there is nothing to free.
    SetType(nType);
}

CVidPalette::~CVidPalette()
{
    FreeOwnedEntries();
}

void CVidPalette::FreeOwnedEntries()
{
    // Must run before m_nType changes, because the old type tells whether the entries came from
    // new[]. A resource palette can have m_bOwnsEntries set too, but its entries are only
    // forgotten, not deleted.
    if (m_nType == TYPE_RANGE && m_bOwnsEntries && m_pPalette != NULL) {
        delete[] m_pPalette;
    }
    if (m_bOwnsEntries) {
        m_pPalette = NULL;
        m_nEntries = -1;
    }
}

void CVidPalette::SetType(WORD nType)
{
    switch (nType) {
    case TYPE_RESOURCE:
        // Entries allocated by an earlier range type go with it.
        FreeOwnedEntries();
        m_nType = nType;
        m_bOwnsEntries = TRUE;
        m_pPalette = NULL;
        m_nEntries = -1;
        break;
    case TYPE_RANGE: {
        FreeOwnedEntries();
        m_nType = nType;
        m_bOwnsEntries = TRUE;
        m_pPalette = new RGBQUAD[RANGE_ENTRIES];
        std::memset(m_pPalette, 0, sizeof(RGBQUAD) * RANGE_ENTRIES);
        m_nEntries = RANGE_ENTRIES;
        CVidMode* pMode = VidPaletteMode();
        // The buffer and m_nEntries have to be set before this, since SetEntry asserts on both.
        SetEntry(0, (pMode != NULL) ? pMode->GetTransparentColor() : RGB(0, 255, 0));
        SetEntry(1, RGB(0, 0, 0));
        SetEntry(2, RGB(0, 0, 0));
        SetEntry(3, RGB(0, 0, 0));
        break;
    }
    default:
        TESSEL_ASSERT(FALSE);
    }
}

void CVidPalette::SetPalette(RGBQUAD* pEntries, INT nEntries, WORD nType)
{
    m_pPalette = pEntries;
    m_nEntries = nEntries;
    m_nType = nType;
}

// Returns the old entry so that a caller can put it back. rgbReserved is left alone, which matters
// because GetKeyEntryCount looks at it.
RGBQUAD CVidPalette::SetEntry(INT nIndex, COLORREF rgb)
{
    TESSEL_ASSERT(m_pPalette != NULL && nIndex >= 0 && nIndex < m_nEntries);
    const RGBQUAD previous = m_pPalette[nIndex];
    m_pPalette[nIndex].rgbRed = GetRValue(rgb);
    m_pPalette[nIndex].rgbGreen = GetGValue(rgb);
    m_pPalette[nIndex].rgbBlue = GetBValue(rgb);
    return previous;
}

void CVidPalette::CopyFrom(const CVidPalette& other)
{
    if (&other == this) {
        return;
    }
    // Entries this palette allocated itself would otherwise be lost.
    if (other.m_pPalette != m_pPalette) {
        FreeOwnedEntries();
    }
    // Only the pointer is copied: both palettes now show the same entries, which must outlive
    // their use here, and a SetEntry on one is seen by the other.
    m_pPalette = other.m_pPalette;
    m_nEntries = other.m_nEntries;
    m_nType = other.m_nType;
    std::memcpy(m_rangeColors, other.m_rangeColors, sizeof(m_rangeColors));
    // The entries stay the other palette's to free; ownership here would delete them twice.
    m_bOwnsEntries = FALSE;
}

void CVidPalette::SetRange(INT nRange, INT nColor, CVidBitmap& gradients)
{
    TESSEL_ASSERT(m_nType == TYPE_RANGE);
    TESSEL_ASSERT(nRange >= 0 && nRange < NUM_RANGES);
    TESSEL_ASSERT(m_pPalette != NULL && m_nEntries >= MIX_FIRST);
    m_rangeColors[nRange] = static_cast<BYTE>(nColor);
    // Colour values come from game data: without a gradient image, or for a row the image does
    // not have, the value is recorded and the range keeps its colours.
    if (gradients.m_resBitmap.GetRes() == NULL) {
        return;
    }
    if (gradients.m_resBitmap.GetData() == NULL) {
        // Every return after the GetData call is paired with one ReleaseData, this failed one
        // included.
        gradients.m_resBitmap.ReleaseData();
        return;
    }
    CSize size(0, 0);
    gradients.GetImageDimensions(size, TRUE);
    // With an image 120 rows high, nColor 0 to 119 passes. A narrower image than RANGE_COLORS is
    // refused because the loop reads that many pixels of the row.
    if (nColor < 0 || nColor >= size.cy || size.cx < RANGE_COLORS) {
        gradients.m_resBitmap.ReleaseData();
        return;
    }
    for (INT x = 0; x < RANGE_COLORS; x++) {
        // Starting from the present entry keeps any field that GetPixelColor does not set.
        RGBQUAD colour = m_pPalette[RANGE_FIRST + RANGE_COLORS * nRange + x];
        gradients.GetPixelColor(colour, x, nColor, TRUE);
        m_pPalette[RANGE_FIRST + RANGE_COLORS * nRange + x] = colour;
    }
    gradients.m_resBitmap.ReleaseData();
}

void CVidPalette::Realize(DWORD* pTable, INT nBitsPerPixel, DWORD dwFlags, const CVidImage* pColors,
    BYTE nAlpha, BOOL bNoDarkTransparent)
{
    const BOOL b3d = VidPaletteIs3d();
    switch (m_nType) {
    case TYPE_RESOURCE: {
        if (b3d) {
            Realize3d(pTable, dwFlags, pColors, nAlpha, bNoDarkTransparent);
            return;
        }
        CVidMode* pMode = VidPaletteMode();
        TESSEL_ASSERT(pMode != NULL);
        // The plain path applies no effect or correction, so a single flag or a brightness
        // correction of 1 is enough to need the full one.
        if (dwFlags == 0 && pMode->m_nBrightnessCorrection == 0 && pMode->m_nGammaCorrection == 0) {
            RealizePlain(pTable, nBitsPerPixel);
        } else {
            RealizeFull(pTable, nBitsPerPixel, dwFlags, pColors, bNoDarkTransparent);
        }
        return;
    }
    case TYPE_RANGE:
        if (b3d) {
            RealizeRange3d(pTable, dwFlags, pColors, nAlpha);
        } else {
            RealizeRange(pTable, nBitsPerPixel, dwFlags, pColors, 0);
        }
        return;
    default:
        TESSEL_ASSERT(FALSE);
    }
}

void CVidPalette::RealizePlain(DWORD* pTable, INT nBitsPerPixel)
{
    TESSEL_ASSERT(m_pPalette != NULL);
    CVidMode* pMode = VidPaletteMode();
    TESSEL_ASSERT(pMode != NULL);
    // Only the low byte of the count is used, and 0 stands for 256: 16 entries give 16, while 256
    // becomes 0 and then 256. pTable needs room for that many values.
    const INT nCount = (static_cast<BYTE>(m_nEntries) == 0) ? 256 : static_cast<BYTE>(m_nEntries);
    for (INT i = 0; i < nCount; i++) {
        const RGBQUAD& e = m_pPalette[i];
        pTable[i] = VidPaletteConvert(*pMode, nBitsPerPixel, e.rgbRed, e.rgbGreen, e.rgbBlue, 0);
    }
}

// Tells how many leading entries count as key entries: 0, 1 or 2. CVIDPALETTE_KEY_IF_GREEN is
// tested first and so wins over CVIDPALETTE_NO_KEY.
INT CVidPalette::GetKeyEntryCount(DWORD dwFlags) const
{
    if (dwFlags & CVIDPALETTE_KEY_IF_GREEN) {
        if (m_pPalette == NULL || m_nEntries < 1) {
            return 0;
        }
        const RGBQUAD& e = m_pPalette[0];
        // The match is exact: (0, 255, 0) with a zero reserved byte gives 1, (0, 254, 0) gives 0.
        return (e.rgbRed == 0 && e.rgbGreen == 255 && e.rgbBlue == 0 && e.rgbReserved == 0) ? 1 : 0;
    }
    if (dwFlags & CVIDPALETTE_NO_KEY) {
        return 0;
    }
    if (m_pPalette == NULL || m_nEntries < 2) {
        return 1;
    }
    const RGBQUAD& e = m_pPalette[1];
    // An entry 1 that is zero in all four bytes counts as a second key entry; a nonzero reserved
    // byte alone is enough to leave just one.
    return (e.rgbRed != 0 || e.rgbGreen != 0 || e.rgbBlue != 0 || e.rgbReserved != 0) ? 1 : 2;
}

void CVidPalette::UpdatePulsePhase()
{
    const DWORD nFrames = (g_pTessel != NULL) ? static_cast<DWORD>(g_pTessel->m_nFrameCount) : 0;
    // Without a set offset the address of the entries is used, so palettes with different entries
    // generally pulse out of step.
    const DWORD nOffset = (m_nPulseOffset != 0)
        ? static_cast<DWORD>(m_nPulseOffset)
        : static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(m_pPalette));
    m_nPulsePhase = nFrames + nOffset;
}

DWORD CVidPalette::GetPulse(BYTE nPeriod, DWORD nOffset) const
{
    const DWORD nCycle = 2u * nPeriod;
    if (nCycle == 0) {
        return 0;
    }
    // A triangle wave: with nPeriod 4 the cycle is 8, and positions 0 to 7 give 0, 1, 2, 3, 4, 3,
    // 2, 1.
    const DWORD nPos = (m_nPulsePhase + nOffset) % nCycle;
    return (nPos <= nPeriod) ? nPos : nCycle - nPos;
}

void CVidPalette::GetTintFactors(SFactors& f, DWORD dwFlags, const CVidImage* pColors) const
{
    const COLORREF rgbTint = (pColors != NULL) ? pColors->m_rgbTint : 0xFFFFFF;
    CVidMode* pMode = VidPaletteMode();
    const COLORREF rgbLight = (pMode != NULL) ? pMode->GetLightingColor() : 0xFFFFFF;
    const DWORD tint[3] = { GetRValue(rgbTint), GetGValue(rgbTint), GetBValue(rgbTint) };
    const DWORD light[3] = { GetRValue(rgbLight), GetGValue(rgbLight), GetBValue(rgbLight) };
    const BOOL bTint = (dwFlags & CVIDPALETTE_TINT) != 0;
    const BOOL bLight = (dwFlags & CVIDPALETTE_LIGHTING) != 0;
    for (INT i = 0; i < 3; i++) {
        if (bTint && bLight) {
            f.tint[i] = tint[i] * light[i];
        } else if (bTint) {
            f.tint[i] = tint[i];
        } else if (bLight) {
            f.tint[i] = light[i];
        } else {
            // Identity, so that a whole-palette tint effect folds in as the range effects do.
            f.tint[i] = 1;
        }
    }
    // Shift and full value follow the number of byte factors multiplied: two white ones give 255 *
    // 255 = 65025 with a shift of 16, one gives 255 with 8. They must change together with the
    // products above.
    if (bTint && bLight) {
        f.nTintShift = 16;
        f.nTintFull = 65025;
    } else if (bTint || bLight) {
        f.nTintShift = 8;
        f.nTintFull = 255;
    } else {
        f.nTintShift = 0;
        f.nTintFull = 1;
    }
    f.bTint = bTint || bLight;
}

void CVidPalette::GetLightenFactors(SFactors& f, DWORD dwFlags, const CVidImage* pColors) const
{
    CVidMode* pMode = VidPaletteMode();
    DWORD k = (pMode != NULL) ? pMode->m_nBrightnessCorrection : 0;
    // In 3D mode a CVIDCELL_BRIGHTEST draw leaves the brightness correction out, unless
    // brightening is disabled.
    if (VidPaletteIs3d() && (dwFlags & CVIDCELL_BRIGHTEST) && !g_bDisableBrighten) {
        k = 0;
    }
    const COLORREF rgbLighten = (pColors != NULL) ? pColors->m_rgbLighten : 0;
    const DWORD lighten[3] = { GetRValue(rgbLighten), GetGValue(rgbLighten), GetBValue(rgbLighten) };
    const BOOL bLighten = (dwFlags & CVIDPALETTE_LIGHTEN) != 0;
    for (INT i = 0; i < 3; i++) {
        if (bLighten && k != 0) {
            // Factors are distances from 255, so no lightening gives 255 and full gives 0. With
            // lighten 55 and k 15 this is 200 * 240 = 48000, to go with the shift of 16. k must
            // not exceed 255, as the subtraction is unsigned.
            f.lighten[i] = (255 - lighten[i]) * (255 - k);
        } else if (bLighten) {
            f.lighten[i] = 255 - lighten[i];
        } else if (k != 0) {
            f.lighten[i] = 255 - k;
        } else {
            f.lighten[i] = 1;
        }
    }
    if (bLighten && k != 0) {
        f.nLightenShift = 16;
    } else if (bLighten || k != 0) {
        f.nLightenShift = 8;
    } else {
        f.nLightenShift = 0;
    }
    f.bLighten = bLighten || k != 0;
}

void CVidPalette::GetAddFactors(SFactors& f, DWORD dwFlags, const CVidImage* pColors) const
{
    CVidMode* pMode = VidPaletteMode();
    const DWORD b = (pMode != NULL) ? pMode->m_nGammaCorrection : 0;
    const COLORREF rgbAdd = (pColors != NULL) ? pColors->m_rgbAdd : 0x080808;
    const DWORD add[3] = { GetRValue(rgbAdd), GetGValue(rgbAdd), GetBValue(rgbAdd) };
    const BOOL bAdd = (dwFlags & CVIDPALETTE_ADD) != 0;
    for (INT i = 0; i < 3; i++) {
        // The 8 is included even when nothing is added, so bAdd, not the value, tells whether
        // there is work. With a gamma correction of 2, an add colour of 8 gives 18 and no
        // CVIDPALETTE_ADD gives 10.
        f.add[i] = (bAdd ? add[i] : 0) + 8 + b;
    }
    f.bAdd = bAdd || b != 0;
}
