// CVidPalette (see the header): the steps shared by the realizes (effects, global factors, luminous
// lift), the full realize of resource palettes, the range realize and the range mixes.
#include <cstdint>
#include <cstring>

#include "CTessel.h"
#include "CVidImage.h"
#include "CVidMode.h"
#include "CVidPalette.h"
#include "CVidPaletteInternal.h"
#include "TsAssert.h"

// The effects of slot n of the colour record at phase offset nOffset.
void VidPaletteGetEffects(const CVidPalette& palette, const CVidImage* pColors, INT n, DWORD nOffset,
    SVidPaletteEffects& e, DWORD addAmount[3])
{
    // With everything zeroed, an absent effect has a FALSE flag and phase 0, which
    // VidPaletteLiftTint reads as nothing to lift. A null colour record returns in this state.
    std::memset(&e, 0, sizeof(e));
    addAmount[0] = addAmount[1] = addAmount[2] = 0;
    if (pColors == NULL) {
        return;
    }
    if (const COLORREF* pTint = pColors->m_pRangeTint[n]) {
        const DWORD nPeriod = pColors->m_nRangeTintPeriod[n];
        const DWORD v[3] = { GetRValue(*pTint), GetGValue(*pTint), GetBValue(*pTint) };
        // The pulse is read only for periods above 1. Periods 0 and 1 mean a steady effect, and
        // the conditionals below then never divide by the period.
        const DWORD p = (nPeriod > 1) ? palette.GetPulse(static_cast<BYTE>(nPeriod), nOffset) : 0;
        for (INT i = 0; i < 3; i++) {
            // The factor swings from 255 at phase 0 down to the tint colour at the full period.
            // With v = 55, period 10 and phase 5 it is 255 - 200 * 5 / 10 = 155.
            e.tint[i] = (nPeriod > 1) ? 255 - (255 - v[i]) * p / nPeriod : v[i];
        }
        e.bTint = TRUE;
    }
    if (const COLORREF* pLighten = pColors->m_pRangeLighten[n]) {
        const DWORD nPeriod = pColors->m_nRangeLightenPeriod[n];
        const DWORD v[3] = { GetRValue(*pLighten), GetGValue(*pLighten), GetBValue(*pLighten) };
        // A steady lighten takes its own period as its phase: period 1 gives a full luminous lift,
        // period 0 gives none.
        const DWORD p = (nPeriod > 1) ? palette.GetPulse(static_cast<BYTE>(nPeriod), nOffset) : nPeriod;
        for (INT i = 0; i < 3; i++) {
            // This factor scales the distance to white, so a smaller one is brighter. With v =
            // 100, period 10 and phase 5 it is 255 - 50 = 205.
            e.lighten[i] = (nPeriod > 1) ? 255 - v[i] * p / nPeriod : 255 - v[i];
        }
        e.bLighten = TRUE;
        e.nLightenPhase = p;
        e.nLightenPeriod = nPeriod;
    }
    if (const COLORREF* pAdd = pColors->m_pRangeAdd[n]) {
        const DWORD nPeriod = pColors->m_nRangeAddPeriod[n];
        const DWORD v[3] = { GetRValue(*pAdd), GetGValue(*pAdd), GetBValue(*pAdd) };
        const DWORD p = (nPeriod > 1) ? palette.GetPulse(static_cast<BYTE>(nPeriod), nOffset) : 1;
        for (INT i = 0; i < 3; i++) {
            // Two forms of the same effect: the bare amount is for summing into the global factor,
            // e.add is a complete gain in eighths. With v = 40, period 10 and phase 5 the amount
            // is 20 and the gain 28 / 8; when steady, v = 40 gives 40 / 8.
            addAmount[i] = (nPeriod > 1) ? v[i] * p / nPeriod : v[i];
            // A steady effect multiplies by e / 8; the pulsing one keeps the unit gain of 8.
            e.add[i] = (nPeriod > 1) ? addAmount[i] + 8 : v[i];
        }
        e.bAdd = TRUE;
        e.nAddPhase = p;
        e.nAddPeriod = nPeriod;
    }
}

// Luminous lift of the tint factors toward their full value by the larger phase of the lighten
// and add effects, then the fade (not with OpenGL). A steady add effect of period 0 counts as
// period 1, so that no division by 0 happens. FALSE when nothing is lifted.
BOOL VidPaletteLiftTint(const SVidPaletteEffects& e, const CVidPalette::SFactors& f, std::uint64_t tint[3])
{
    const DWORD p1 = e.nLightenPhase;
    const DWORD p2 = e.nAddPhase;
    if (p1 == 0 && p2 == 0) {
        return FALSE;
    }
    DWORD p;
    DWORD nPeriod;
    // The raw phases are compared, not their fractions of the period: an add at 5 of 20 wins over
    // a lighten at 3 of 4, and the lift is then a quarter. Equal phases go to the lighten effect.
    if (p1 < p2) {
        p = p2;
        nPeriod = e.nAddPeriod;
    } else {
        p = p1;
        nPeriod = e.nLightenPeriod;
    }
    if (nPeriod == 0) {
        nPeriod = 1;
    }
    for (INT i = 0; i < 3; i++) {
        const std::uint64_t t = f.tint[i];
        // Multiplies before dividing, to keep precision. With t = 100, a full value of 256 and
        // phase 5 of 10 the result is 100 + 156 * 5 / 10 = 178; at phase = period it reaches the
        // full value.
        tint[i] = t + (f.nTintFull - t) * p / nPeriod;
    }
    CVidMode* pMode = VidPaletteMode();
    // The fade scales the factor after the lift, so a luminous colour still darkens with the
    // screen.
    if (pMode != NULL && !VidPaletteIs3d()) {
        // One reading of each: the game loop may step them while a frame is drawn.
        const BYTE nFade = pMode->m_nFade;
        const BYTE nMaximum = CVidMode::FADE_MAXIMUM;
        if (nFade != nMaximum) {
            for (INT i = 0; i < 3; i++) {
                tint[i] = tint[i] * nFade / nMaximum;
            }
        }
    }
    return TRUE;
}

// Takes the tint from the separate array, not from f.tint, so that a caller can pass lifted
// factors while f stays as it was. The array has no effect when f.bTint is FALSE. The order
// matters, since each step works on the previous one's result.
void VidPaletteApplyGlobal(DWORD c[3], const CVidPalette::SFactors& f, const std::uint64_t tint[3])
{
    for (INT i = 0; i < 3; i++) {
        if (f.bTint) {
            c[i] = VidPaletteTint(c[i], tint[i], f.nTintShift);
        }
        if (f.bLighten) {
            c[i] = VidPaletteLighten(c[i], f.lighten[i], f.nLightenShift);
        }
        if (f.bAdd) {
            c[i] = VidPaletteAdd(c[i], f.add[i]);
        }
    }
}

void VidPaletteGetFullFactors(const CVidPalette& palette, DWORD dwFlags, const CVidImage* pColors,
    BOOL bSteadyAddWeighsPeriod, CVidPalette::SFactors& f, std::uint64_t tint[3])
{
    palette.GetTintFactors(f, dwFlags, pColors);
    palette.GetLightenFactors(f, dwFlags, pColors);
    palette.GetAddFactors(f, dwFlags, pColors);
    SVidPaletteEffects e;
    DWORD addAmount[3];
    VidPaletteGetEffects(palette, pColors, 0, 0, e, addAmount);
    if (e.bTint) {
        for (INT i = 0; i < 3; i++) {
            f.tint[i] *= e.tint[i];
        }
        // The extra factor is 8 bits wide, so the shift grows by 8 to bring the product back to
        // scale. The full value is multiplied by 255, the largest effect factor, so that the lift
        // still aims at the top of the new scale.
        f.nTintShift += 8;
        f.nTintFull *= 255;
        f.bTint = TRUE;
    }
    if (e.bLighten) {
        for (INT i = 0; i < 3; i++) {
            f.lighten[i] *= e.lighten[i];
        }
        f.nLightenShift += 8;
        f.bLighten = TRUE;
    }
    if (e.bAdd) {
        for (INT i = 0; i < 3; i++) {
            // Adds the bare amount, because e.add may already hold the unit gain of 8.
            f.add[i] += addAmount[i];
        }
        f.bAdd = TRUE;
        // Must come before the lift, which reads this phase. A steady add of period 0 then gets
        // phase 0 and lifts nothing, where it would otherwise lift fully.
        if (bSteadyAddWeighsPeriod && e.nAddPeriod <= 1) {
            e.nAddPhase = e.nAddPeriod;
        }
    }
    // Filled in every case: VidPaletteLiftTint leaves the array untouched when it returns FALSE,
    // and the callers use it regardless.
    for (INT i = 0; i < 3; i++) {
        tint[i] = f.tint[i];
    }
    if (pColors != NULL && (pColors->m_nLuminousRanges & 1u)) {
        VidPaletteLiftTint(e, f, tint);
    }
}

// Writes the averages of each pair of ranges one after another from MIX_FIRST, in the order (0,1),
// (0,2) and so on, with MIX_COLORS entries per pair. The array must have room for all of them.
// Averages round down: 200 and 101 give 150.
void CVidPalette::MixRanges(RGBQUAD* pEntries)
{
    INT nEntry = MIX_FIRST;
    for (INT i = 0; i < NUM_RANGES; i++) {
        for (INT j = i + 1; j < NUM_RANGES; j++) {
            for (INT k = 0; k < MIX_COLORS; k++) {
                const RGBQUAD& a = pEntries[6 + RANGE_COLORS * i + k];
                const RGBQUAD& b = pEntries[6 + RANGE_COLORS * j + k];
                RGBQUAD& m = pEntries[nEntry++];
                m.rgbRed = static_cast<BYTE>((a.rgbRed + b.rgbRed) >> 1);
                m.rgbGreen = static_cast<BYTE>((a.rgbGreen + b.rgbGreen) >> 1);
                m.rgbBlue = static_cast<BYTE>((a.rgbBlue + b.rgbBlue) >> 1);
            }
        }
    }
}

// Works in three passes: range colours are finished in a local copy, the mixes are computed from
// them, and then the slots are converted. The resource palette is not changed. Slots from
// RANGE_FIRST on are written only up to the entry count.
void CVidPalette::RealizeRange(
    DWORD* pTable, INT nBitsPerPixel, DWORD dwFlags, const CVidImage* pColors, DWORD dwAlpha)
{
    CVidMode* pMode = VidPaletteMode();
    TESSEL_ASSERT(pMode != NULL);
    UpdatePulsePhase();
    TESSEL_ASSERT(m_pPalette != NULL);
    // The working copy: the finished colours go here before the mixes and the conversion.
    RGBQUAD work[RANGE_ENTRIES];
    // Entries missing from a short palette stay black here, so MixRanges never reads uninitialised
    // values.
    std::memset(work, 0, sizeof(work));
    const INT nEntries = (m_nEntries < 0) ? 0 : (m_nEntries > RANGE_ENTRIES ? RANGE_ENTRIES : m_nEntries);
    std::memcpy(work, m_pPalette, sizeof(RGBQUAD) * static_cast<size_t>(nEntries));

    SFactors f;
    GetTintFactors(f, dwFlags, pColors);
    GetLightenFactors(f, dwFlags, pColors);
    GetAddFactors(f, dwFlags, pColors);
    const std::uint64_t plainTint[3] = { f.tint[0], f.tint[1], f.tint[2] };

    // Entries 0 to 3 without effects; the shadow is black after the display's corrections.
    const COLORREF rgbShadow = pMode->ApplyBrightnessContrast(RGB(0, 0, 0));
    work[1].rgbRed = GetRValue(rgbShadow);
    work[1].rgbGreen = GetGValue(rgbShadow);
    work[1].rgbBlue = GetBValue(rgbShadow);
    const DWORD nAlphaWord = (nBitsPerPixel == 16) ? 0 : dwAlpha;
    for (INT i = 0; i < RANGE_FIRST; i++) {
        if (i == 0 && nBitsPerPixel != 16 && (dwFlags & CVIDIMG_TRANSPARENT)) {
            // Keeps the colour bits already in the caller's table and clears only the alpha byte,
            // so slot 0 must hold a value before the call.
            pTable[0] &= 0x00FFFFFF;
            continue;
        }
        pTable[i] = VidPaletteConvert(
            *pMode, nBitsPerPixel, work[i].rgbRed, work[i].rgbGreen, work[i].rgbBlue, nAlphaWord);
    }

    for (INT n = 0; n < NUM_RANGES; n++) {
        SVidPaletteEffects e;
        DWORD addAmount[3];
        // The phase offsets 1, 2, 4 and so on give each range its own offset into the pulse.
        VidPaletteGetEffects(*this, pColors, n, 1u << n, e, addAmount);
        // A fresh copy for each range; otherwise the lift of one luminous range would carry over
        // into the next.
        std::uint64_t tint[3] = { plainTint[0], plainTint[1], plainTint[2] };
        if (pColors != NULL && (pColors->m_nLuminousRanges & (1u << n))) {
            VidPaletteLiftTint(e, f, tint);
        }
        for (INT k = 0; k < RANGE_COLORS; k++) {
            RGBQUAD& entry = work[RANGE_FIRST + RANGE_COLORS * n + k];
            DWORD c[3] = { entry.rgbRed, entry.rgbGreen, entry.rgbBlue };
            VidPaletteGreySepia(c, dwFlags);
            // The range's own effects come before the global factors. For example, 200 with tint
            // 128 becomes 100, lighten 205 makes it 131, and add 12 gives 131 * 12 / 8 = 196.
            for (INT i = 0; i < 3; i++) {
                if (e.bTint) {
                    c[i] = VidPaletteTint(c[i], e.tint[i], 8);
                }
                if (e.bLighten) {
                    c[i] = VidPaletteLighten(c[i], e.lighten[i], 8);
                }
                if (e.bAdd) {
                    c[i] = VidPaletteAdd(c[i], e.add[i]);
                }
            }
            VidPaletteApplyGlobal(c, f, tint);
            entry.rgbRed = static_cast<BYTE>(c[0]);
            entry.rgbGreen = static_cast<BYTE>(c[1]);
            entry.rgbBlue = static_cast<BYTE>(c[2]);
        }
    }
    // Has to follow the loop above, so that the mixes are made from colours that already carry
    // their effects.
    MixRanges(work);

    // The transparent value itself never comes out of a colour: one step less green instead.
    DWORD dwGreen;
    DWORD dwLessGreen;
    // The comparison is made on finished pixel values, because dropping bits can turn several
    // colours into the same green. With 2 bits dropped and shift 5, the green is 63 << 5 = 0x07E0
    // and the replacement 62 << 5 = 0x07C0. Above 16 bits the alpha is included, since the
    // converted pixel carries it too.
    if (nBitsPerPixel == 16) {
        dwGreen = (255u >> pMode->m_nGDrop) << pMode->m_nGShift;
        dwLessGreen = ((255u >> pMode->m_nGDrop) - 1) << pMode->m_nGShift;
    } else {
        dwGreen = (255u << pMode->m_nGShift) | nAlphaWord;
        dwLessGreen = (254u << pMode->m_nGShift) | nAlphaWord;
    }
    for (INT i = RANGE_FIRST; i < nEntries; i++) {
        DWORD v = VidPaletteConvert(
            *pMode, nBitsPerPixel, work[i].rgbRed, work[i].rgbGreen, work[i].rgbBlue, nAlphaWord);
        if (v == dwGreen) {
            v = dwLessGreen;
        }
        pTable[i] = v;
    }
}

void CVidPalette::RealizeFull(
    DWORD* pTable, INT nBitsPerPixel, DWORD dwFlags, const CVidImage* pColors, BOOL bNoDarkTransparent)
{
    CVidMode* pMode = VidPaletteMode();
    TESSEL_ASSERT(pMode != NULL);
    const BOOL bBrightest = (dwFlags & CVIDCELL_BRIGHTEST) != 0;
    const BOOL bDarkFlag = (dwFlags & CVIDPALETTE_DARK_TRANSPARENT) != 0;
    // In effect, a brightest draw uses the dark cut-off exactly when g_bDisableBrighten is set,
    // and any other draw when the dark flag is set. bNoDarkTransparent overrules both.
    const BOOL bDark = !bNoDarkTransparent
        && ((g_bDisableBrighten && bBrightest) || (bDarkFlag && (g_bDisableBrighten || !bBrightest)));
    DWORD threshold[3] = { 0, 0, 0 };
    // The cut-off of 32 per channel goes through the fade and then the brightness and contrast, so
    // that it moves with the displayed colours it is compared with.
    if (bDark) {
        COLORREF rgbThreshold = RGB(32, 32, 32);
        if (pMode->m_nFade != CVidMode::FADE_MAXIMUM) {
            rgbThreshold = pMode->ApplyFadeAmount(rgbThreshold);
        }
        rgbThreshold = pMode->ApplyBrightnessContrast(rgbThreshold);
        threshold[0] = GetRValue(rgbThreshold);
        threshold[1] = GetGValue(rgbThreshold);
        threshold[2] = GetBValue(rgbThreshold);
    }

    UpdatePulsePhase();
    TESSEL_ASSERT(m_pPalette != NULL);
    // Limits the count to the 256 table slots. Slots past the count are left as the caller had
    // them.
    const INT nEntries = (m_nEntries < 0) ? 0 : (m_nEntries > 256 ? 256 : m_nEntries);
    const INT nKeys = GetKeyEntryCount(dwFlags);

    // Global factors with the whole-palette effects (slot 0, no phase offset) folded in.
    SFactors f;
    std::uint64_t tint[3];
    VidPaletteGetFullFactors(*this, dwFlags, pColors, FALSE, f, tint);

    const DWORD dwKey = VidPaletteConvert(*pMode, nBitsPerPixel, 0, 255, 0, 0);
    for (INT i = 0; i < nKeys && i < nEntries; i++) {
        DWORD c[3] = { m_pPalette[i].rgbRed, m_pPalette[i].rgbGreen, m_pPalette[i].rgbBlue };
        if (i == 1) {
            const COLORREF rgbShadow = pMode->ApplyBrightnessContrast(RGB(0, 0, 0));
            c[0] = GetRValue(rgbShadow);
            c[1] = GetGValue(rgbShadow);
            c[2] = GetBValue(rgbShadow);
            // The comparison is strict here, unlike the one for ordinary colours: a shadow equal
            // to the threshold stays visible.
            if (bDark && c[0] < threshold[0] && c[1] < threshold[1] && c[2] < threshold[2]) {
                pTable[i] = dwKey;
                continue;
            }
        }
        pTable[i] = VidPaletteConvert(*pMode, nBitsPerPixel, c[0], c[1], c[2], 0);
    }
    for (INT i = nKeys; i < nEntries; i++) {
        DWORD c[3] = { m_pPalette[i].rgbRed, m_pPalette[i].rgbGreen, m_pPalette[i].rgbBlue };
        VidPaletteGreySepia(c, dwFlags);
        VidPaletteApplyGlobal(c, f, tint);
        if (c[0] == 0 && c[1] == 255 && c[2] == 0) {
            c[1] = 254;
        }
        // All three channels must be at or below the threshold. With a threshold of 32, (32, 32,
        // 32) becomes the key, but (40, 10, 10) is drawn.
        if (bDark && c[0] <= threshold[0] && c[1] <= threshold[1] && c[2] <= threshold[2]) {
            pTable[i] = dwKey;
            continue;
        }
        pTable[i] = VidPaletteConvert(*pMode, nBitsPerPixel, c[0], c[1], c[2], 0);
    }
}
