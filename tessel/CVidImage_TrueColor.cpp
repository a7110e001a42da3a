// CVidImage: the true-colour factor operations of the 24- and 32-bit draws (see the header).
#include <cstdint>

#include "CTessel.h"
#include "CVidImage.h"
#include "CVidMode.h"

namespace {

CVidMode* CurrentMode()
{
    return (g_pTessel != nullptr) ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

// The triangle wave of an effect of period nPeriod (> 1) at the phase: 0..nPeriod.
DWORD Pulse(DWORD nPhase, DWORD nPeriod)
{
    // A period of 4 makes a cycle of 8, and phases 0 to 8 give 0, 1, 2, 3, 4, 3, 2, 1, 0. A period
    // of 0 would divide by zero, so callers test for more than 1 first.
    const DWORD nCycle = 2u * nPeriod;
    const DWORD nPos = nPhase % nCycle;
    return (nPos <= nPeriod) ? nPos : nCycle - nPos;
}

// Index 0 is red, 1 green and 2 blue, following the byte order of COLORREF.
DWORD ChannelOf(COLORREF rgb, INT i)
{
    return (rgb >> (8 * i)) & 0xFF;
}

// The phase of the whole-image lighten and add effects (0 when absent) and their periods, for the
// luminous lift.
struct SLiftPhases {
    DWORD nLighten = 0;
    DWORD nLightenPeriod = 0;
    DWORD nAdd = 0;
    DWORD nAddPeriod = 0;
};

// The steady cases differ: with a period of 0 or 1 the lighten phase is the period itself, so 0
// means no lift, while the add phase is 1 for both.
SLiftPhases GetLiftPhases(const CVidImage& image, DWORD nPhase)
{
    SLiftPhases l;
    if (image.m_pRangeLighten[0] != nullptr) {
        const DWORD nPeriod = image.m_nRangeLightenPeriod[0];
        l.nLighten = (nPeriod > 1) ? Pulse(nPhase, nPeriod) : nPeriod;
        l.nLightenPeriod = nPeriod;
    }
    if (image.m_pRangeAdd[0] != nullptr) {
        const DWORD nPeriod = image.m_nRangeAddPeriod[0];
        l.nAdd = (nPeriod > 1) ? Pulse(nPhase, nPeriod) : 1;
        l.nAddPeriod = nPeriod;
    }
    return l;
}

} // namespace

// Adding the object's address shifts images apart, so that equal periods need not pulse in step.
// The value is stable for one image within a frame, and unsigned wrap-around is harmless to the
// sum.
DWORD CVidImage::GetTrueColorPhase() const
{
    const DWORD nFrames = (g_pTessel != nullptr) ? static_cast<DWORD>(g_pTessel->m_nFrameCount) : 0;
    return nFrames + static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(this));
}

// Each factor is a fraction scaled up by 2 to the power nShift. A tint of 128 under a light of 255
// gives 32640 with shift 16, about one half. On FALSE the output arguments are left untouched.
BOOL CVidImage::GetTrueColorTintFactors(
    DWORD& nRed, DWORD& nGreen, DWORD& nBlue, DWORD& nShift, DWORD dwFlags) const
{
    CVidMode* pMode = CurrentMode();
    const COLORREF rgbLight = (pMode != nullptr) ? pMode->GetLightingColor() : 0xFFFFFF;
    const BOOL bTint = (dwFlags & CVIDPALETTE_TINT) != 0;
    const BOOL bLight = (dwFlags & CVIDPALETTE_LIGHTING) != 0;
    // The lift below multiplies before it divides. With three colours folded in, the factor can
    // reach 16581375, and from p = 260 that product would no longer fit 32 bits.
    std::uint64_t f[3];
    DWORD nFShift = 0;
    // The factor that leaves a channel at full strength. It has to grow with each colour folded
    // in, because the luminous lift uses it as its target.
    std::uint64_t nFull = 1;
    for (INT i = 0; i < 3; i++) {
        const DWORD t = ChannelOf(m_rgbTint, i);
        const DWORD l = ChannelOf(rgbLight, i);
        f[i] = (bTint && bLight) ? std::uint64_t(t) * l : bTint ? t : bLight ? l : 1;
    }
    if (bTint && bLight) {
        nFShift = 16;
        nFull = 65025;
    } else if (bTint || bLight) {
        nFShift = 8;
        nFull = 255;
    }
    BOOL bOn = bTint || bLight;

    const DWORD nPhase = GetTrueColorPhase();
    if (m_pRangeTint[0] != nullptr) {
        // Folded in: with neither flag the identity factors make this the effect colour alone
        // with shift 8.
        const DWORD nPeriod = m_nRangeTintPeriod[0];
        const DWORD p = (nPeriod > 1) ? Pulse(nPhase, nPeriod) : 0;
        for (INT i = 0; i < 3; i++) {
            const DWORD v = ChannelOf(*m_pRangeTint[0], i);
            // The effect swings from neutral 255 at phase 0 to its own colour at the peak. With v
            // 55, period 10 and p 5 the factor is 255 - 200 * 5 / 10 = 155.
            f[i] *= (nPeriod > 1) ? 255 - (255 - v) * p / nPeriod : v;
        }
        nFShift += 8;
        nFull *= 255;
        bOn = TRUE;
    }
    if (m_nLuminousRanges & 1u) {
        const SLiftPhases l = GetLiftPhases(*this, nPhase);
        if (l.nLighten != 0 || l.nAdd != 0) {
            // The larger raw phase wins and brings its own period; a tie goes to lighten. Lighten
            // at 3 of 10 against add at 5 of 20 lifts by 5/20.
            const DWORD p = (l.nLighten < l.nAdd) ? l.nAdd : l.nLighten;
            DWORD nPeriod = (l.nLighten < l.nAdd) ? l.nAddPeriod : l.nLightenPeriod;
            // An add effect of period 0 arrives here with phase 1, so dividing by 1 gives the full
            // lift.
            if (nPeriod == 0) {
                nPeriod = 1;
            }
            for (INT i = 0; i < 3; i++) {
                // Moves the factor towards nFull: 55 of 255 at 5/10 becomes 155. The unsigned
                // difference cannot wrap, since f[i] never exceeds nFull, and p never exceeds
                // nPeriod. With no tint or light both are 1 and nothing changes.
                f[i] = f[i] + (nFull - f[i]) * p / nPeriod;
            }
        }
    }
    if (!bOn) {
        return FALSE;
    }
    nRed = static_cast<DWORD>(f[0]);
    nGreen = static_cast<DWORD>(f[1]);
    nBlue = static_cast<DWORD>(f[2]);
    nShift = nFShift;
    return TRUE;
}

// These factors are complements: a lighten channel of 0 gives the neutral 255, and one of 255
// gives 0. The mode's brightness correction takes part whatever the flags say, and k must stay
// within 0 to 255 because 255 - k is unsigned.
BOOL CVidImage::GetTrueColorLightenFactors(
    DWORD& nRed, DWORD& nGreen, DWORD& nBlue, DWORD& nShift, DWORD dwFlags) const
{
    CVidMode* pMode = CurrentMode();
    const DWORD k = (pMode != nullptr) ? pMode->m_nBrightnessCorrection : 0;
    const BOOL bLighten = (dwFlags & CVIDPALETTE_LIGHTEN) != 0;
    std::uint64_t f[3];
    for (INT i = 0; i < 3; i++) {
        const DWORD l = ChannelOf(m_rgbLighten, i);
        f[i] = (bLighten && k != 0) ? std::uint64_t(255 - l) * (255 - k)
            : bLighten              ? 255 - l
            : (k != 0)              ? 255 - k
                                    : 1;
    }
    // Must follow the same cases as the factors above, 8 bits for each 255-based term multiplied
    // in.
    DWORD nFShift = (bLighten && k != 0) ? 16 : (bLighten || k != 0) ? 8 : 0;
    BOOL bOn = bLighten || k != 0;
    if (m_pRangeLighten[0] != nullptr) {
        const DWORD nPeriod = m_nRangeLightenPeriod[0];
        const DWORD p = (nPeriod > 1) ? Pulse(GetTrueColorPhase(), nPeriod) : 0;
        for (INT i = 0; i < 3; i++) {
            const DWORD v = ChannelOf(*m_pRangeLighten[0], i);
            // With v 100 and period 10 the factor is 205 at p 5 and 155 at the peak. A steady
            // effect stays at 155.
            f[i] *= (nPeriod > 1) ? 255 - v * p / nPeriod : 255 - v;
        }
        nFShift += 8;
        bOn = TRUE;
    }
    if (!bOn) {
        return FALSE;
    }
    nRed = static_cast<DWORD>(f[0]);
    nGreen = static_cast<DWORD>(f[1]);
    nBlue = static_cast<DWORD>(f[2]);
    nShift = nFShift;
    return TRUE;
}

// Unlike the tint and lighten factors, the amounts are added to what the caller passes in, so the
// arguments must be initialised. The sums are not clamped here and can exceed 255.
BOOL CVidImage::GetTrueColorAddFactors(DWORD& nRed, DWORD& nGreen, DWORD& nBlue, DWORD dwFlags) const
{
    CVidMode* pMode = CurrentMode();
    const DWORD b = (pMode != nullptr) ? pMode->m_nGammaCorrection : 0;
    const BOOL bAdd = (dwFlags & CVIDPALETTE_ADD) != 0;
    DWORD add[3];
    for (INT i = 0; i < 3; i++) {
        // The mode's gamma correction raises all three channels equally, even without the add
        // flag.
        add[i] = (bAdd ? ChannelOf(m_rgbAdd, i) : 0) + b;
    }
    BOOL bOn = bAdd || b != 0;
    if (m_pRangeAdd[0] != nullptr) {
        const DWORD nPeriod = m_nRangeAddPeriod[0];
        const DWORD p = (nPeriod > 1) ? Pulse(GetTrueColorPhase(), nPeriod) : 1;
        for (INT i = 0; i < 3; i++) {
            const DWORD v = ChannelOf(*m_pRangeAdd[0], i);
            // With v 90 and period 30, p 10 adds 30. A steady effect adds v whole, and p is not
            // used.
            add[i] += (nPeriod > 1) ? v * p / nPeriod : v;
        }
        bOn = TRUE;
    }
    if (!bOn) {
        return FALSE;
    }
    nRed += add[0];
    nGreen += add[1];
    nBlue += add[2];
    return TRUE;
}
