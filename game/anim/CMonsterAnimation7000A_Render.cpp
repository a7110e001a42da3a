// CMonsterAnimation7000A: direction and cycle, the weapon layer, frame steps, the picture's box,
// colour ranges and effects, and drawing through the viewport's FX surface (see the header).
//
// The body, the second layer and the weapon always show the same cycle; the second layer and the
// weapon follow the body's group. Drawing order is body, second layer (brightest), weapon.
#include "CMonsterAnimation7000A.h"

#include <algorithm>

#include "COmnara.h"
#include "CResBitmap.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// The number of colour-effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;
// White: no tint.
const COLORREF NO_TINT = 0xFFFFFF;

// Back to no colour effects on the whole palette: white tint, no palette effect, no range kept
// out of the area tint.
void ResetWholePalette(CVidCell& cell)
{
    cell.SetTintColor(NO_TINT);
    cell.DeleteResPaletteAffect();
    cell.m_nLuminousRanges = 0;
}

} // namespace

// ---- direction and weapon --------------------------------------------------------------------------

SHORT CMonsterAnimation7000A::CycleFor(SHORT direction) const
{
    if (direction > m_lastDrawnDirection) {
        return static_cast<SHORT>(m_currentBamSequence * BLOCK_CYCLES - direction + 16);
    }
    return static_cast<SHORT>(m_currentBamSequence * BLOCK_CYCLES + direction);
}

void CMonsterAnimation7000A::ChangeDirection(SHORT direction)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // Directions come from creature files and messages: only the low four bits are a facing.
    direction = static_cast<SHORT>(direction & 0xF);
    m_currentDirection = direction;
    m_currentVidCell = m_currentVidCellBase;
    if (m_bSecondPrefix) {
        m_currentVidCellSecond = m_currentVidCellSecondBase;
    }
    const SHORT nCycle = CycleFor(direction);
    m_currentVidCell->SetSequence(static_cast<WORD>(nCycle));
    if (m_bSecondPrefix && m_currentVidCellSecond != NULL) {
        m_currentVidCellSecond->SetSequence(static_cast<WORD>(nCycle));
    }
    if (m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeapon = m_currentVidCellWeaponBase;
        m_currentVidCellWeapon->SetSequence(static_cast<WORD>(nCycle));
    }
}

void CMonsterAnimation7000A::EquipWeapon(
    const CString& resref, const BYTE* colorRangeValues, DWORD /*itemFlags*/, const WORD* pAttackProb)
{
    TESSEL_ASSERT(pAttackProb != NULL);
    if (pAttackProb == NULL) {
        return;
    }
    ClearEquipRangeEffects(PART_WEAPON);

    // Taking the weapon off, or a code whose group-1 images do not exist.
    auto takeOff = [this]() {
        m_currentVidCellWeaponBase = NULL;
        ReleaseCell(m_g1VidCellWeapon);
        ReleaseCell(m_g2VidCellWeapon);
        m_currentVidCellWeapon = NULL;
    };
    if (resref.IsEmpty()) {
        takeOff();
        return;
    }
    CString sG1(m_animationPrefix);
    sG1 += "G1";
    sG1 += resref;
    // Most item codes have no images for a monster: looked up silently.
    BindCell(m_g1VidCellWeapon, sG1, FALSE);
    if (m_g1VidCellWeapon.m_cResCell.GetRes() == NULL) {
        takeOff();
        return;
    }
    CString sG2(m_animationPrefix);
    sG2 += "G2";
    sG2 += resref;
    BindCell(m_g2VidCellWeapon, sG2, FALSE);
    m_currentVidCellWeaponBase
        = (m_currentVidCellBase == &m_g1VidCell) ? &m_g1VidCellWeapon : &m_g2VidCellWeapon;

    // A launcher (the sixth value of the attack record) shoots from block 4.
    if (pAttackProb[5] != 0) {
        m_attackBamSequence = 4;
        m_attackFileDigit = '4';
    } else {
        m_attackBamSequence = 3;
        m_attackFileDigit = '3';
    }

    TESSEL_ASSERT(colorRangeValues != NULL);
    if (colorRangeValues != NULL) {
        ApplyColorRanges(m_weaponPalette, colorRangeValues);
    }
    m_currentVidCellWeapon = m_currentVidCellWeaponBase;
    m_currentVidCellWeapon->SetSequence(static_cast<WORD>(CycleFor(m_currentDirection)));
    m_currentVidCellWeapon->SetFrame(m_currentVidCell->m_nCurrentFrame);
}

// ---- frames ----------------------------------------------------------------------------------------

void CMonsterAnimation7000A::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
    if (m_bSecondPrefix && m_currentVidCellSecond != NULL) {
        m_currentVidCellSecond->FrameAdvance();
    }
    if (m_currentVidCellWeapon != NULL) {
        m_currentVidCellWeapon->FrameAdvance();
    }
}

void CMonsterAnimation7000A::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepFrameBack(*m_currentVidCell);
    if (m_bSecondPrefix && m_currentVidCellSecond != NULL) {
        StepFrameBack(*m_currentVidCellSecond);
    }
    if (m_currentVidCellWeapon != NULL) {
        StepFrameBack(*m_currentVidCellWeapon);
    }
}

int CMonsterAnimation7000A::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CMonsterAnimation7000A::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CMonsterAnimation7000A::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

BYTE CMonsterAnimation7000A::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}

BYTE CMonsterAnimation7000A::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = BoundCellName(m_currentVidCell);
    part2 = BoundCellName(m_currentVidCellWeapon);
    part3 = "";
    part4 = "";
    return TRUE;
}

// ---- the picture's box -----------------------------------------------------------------------------

void CMonsterAnimation7000A::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    CPoint bodyCenter(0, 0);
    CSize size(0, 0);
    m_currentVidCell->GetCurrentCenterPoint(bodyCenter, FALSE);
    m_currentVidCell->GetCurrentFrameSize(size, FALSE);
    CPoint common = bodyCenter;
    if (m_bSecondPrefix && m_currentVidCellSecond != NULL) {
        CPoint secondCenter(0, 0);
        CSize secondSize(0, 0);
        m_currentVidCellSecond->GetCurrentCenterPoint(secondCenter, FALSE);
        m_currentVidCellSecond->GetCurrentFrameSize(secondSize, FALSE);
        size.cx = std::max(size.cx, secondSize.cx);
        size.cy = std::max(size.cy, secondSize.cy);
        common.x = std::max(common.x, secondCenter.x);
        common.y = std::max(common.y, secondCenter.y);
    }
    frameRect.left = 0;
    frameRect.top = 0;
    if (m_bRenderWeapon && m_currentVidCellWeapon != NULL) {
        CPoint weaponCenter(0, 0);
        CSize weaponSize(0, 0);
        m_currentVidCellWeapon->GetCurrentCenterPoint(weaponCenter, FALSE);
        m_currentVidCellWeapon->GetCurrentFrameSize(weaponSize, FALSE);
        common.x = std::max(common.x, weaponCenter.x);
        common.y = std::max(common.y, weaponCenter.y);
        frameRect.right = size.cx + common.x - bodyCenter.x;
        frameRect.bottom = size.cy + common.y - bodyCenter.y;
        frameRect.right = std::max<LONG>(frameRect.right, weaponSize.cx + common.x - weaponCenter.x);
        frameRect.bottom = std::max<LONG>(frameRect.bottom, weaponSize.cy + common.y - weaponCenter.y);
    } else {
        frameRect.right = size.cx;
        frameRect.bottom = size.cy;
    }
    center.x = common.x;
    center.y = common.y;
}

void CMonsterAnimation7000A::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

// ---- colours ---------------------------------------------------------------------------------------

CVidPalette* CMonsterAnimation7000A::GetPartPalette(BYTE part)
{
    switch (part) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return m_falseColor ? &m_palette : NULL;
    case PART_WEAPON:
        return (m_currentVidCellWeapon != NULL && m_falseColor) ? &m_weaponPalette : NULL;
    case 0x20:
    case 0x30:
        return NULL;
    default:
        LogDataFault("part byte", part);
        return NULL;
    }
}

void CMonsterAnimation7000A::ClearColorEffects(BYTE range)
{
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > 0x30 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (part == PART_BODY) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
        if (m_falseColor) {
            m_g1VidCell.DeleteRangeAffects(nRange);
            m_g2VidCell.DeleteRangeAffects(nRange);
            m_g1VidCell.UnsuppressTint(nRange);
            m_g2VidCell.UnsuppressTint(nRange);
        } else {
            ResetWholePalette(m_g1VidCell);
            ResetWholePalette(m_g2VidCell);
        }
    } else if (part == PART_WEAPON) {
        m_g1VidCellWeapon.DeleteRangeAffects(nRange);
        m_g2VidCellWeapon.DeleteRangeAffects(nRange);
        m_g1VidCellWeapon.UnsuppressTint(nRange);
        m_g2VidCellWeapon.UnsuppressTint(nRange);
    }
}

void CMonsterAnimation7000A::ClearColorEffectsAll()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            ClearColorEffects(PART_BODY | r);
            ClearColorEffects(PART_WEAPON | r);
        }
        return;
    }
    ResetWholePalette(m_g1VidCell);
    ResetWholePalette(m_g2VidCell);
    if (m_currentVidCellWeapon != NULL) {
        ResetWholePalette(m_g1VidCellWeapon);
        ResetWholePalette(m_g2VidCellWeapon);
    }
}

void CMonsterAnimation7000A::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > 0x30 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    CVidCell* apCells[2] = { NULL, NULL };
    if (part == PART_BODY) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
        apCells[0] = &m_g1VidCell;
        apCells[1] = &m_g2VidCell;
    } else if (part == PART_WEAPON && m_currentVidCellWeapon != NULL) {
        apCells[0] = &m_g1VidCellWeapon;
        apCells[1] = &m_g2VidCellWeapon;
    } else {
        return;
    }
    for (CVidCell* pCell : apCells) {
        if (m_falseColor) {
            pCell->SetColorEffect(effectType, nRange, tint, periodLength);
            // An effect other than the plain tint takes the range out of the area's tint.
            if (effectType != 0) {
                pCell->SuppressTint(nRange);
            }
        } else if (effectType == 0) {
            pCell->SetTintColor(tint);
        } else {
            pCell->SetColorEffectAll(effectType, tint, periodLength);
            pCell->SuppressTint(0);
        }
    }
}

void CMonsterAnimation7000A::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, PART_BODY | r, tint, periodLength);
            SetColorEffect(effectType, PART_WEAPON | r, tint, periodLength);
        }
        return;
    }
    // The whole-palette branch: range 0 of each part stands for the whole palette.
    SetColorEffect(effectType, PART_BODY, tint, periodLength);
    SetColorEffect(effectType, PART_WEAPON, tint, periodLength);
}

void CMonsterAnimation7000A::SetColorRange(BYTE range, BYTE colour)
{
    const BYTE part = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (part > 0x30 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour range byte", range);
        return;
    }
    if (!m_falseColor) {
        return;
    }
    if (part == PART_BODY) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
        SetPaletteRange(m_palette, nRange, colour);
    } else if (part == PART_WEAPON && m_currentVidCellWeapon != NULL) {
        SetPaletteRange(m_weaponPalette, nRange, colour);
    }
}

void CMonsterAnimation7000A::SetColorRangeAll(BYTE colour)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!m_falseColor) {
        return;
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorRange(PART_BODY | r, colour);
        SetColorRange(PART_WEAPON | r, colour);
    }
}

// ---- drawing ---------------------------------------------------------------------------------------

INT CMonsterAnimation7000A::TranslucencyValue(BYTE t) const
{
    if (m_bTranslucent) {
        // Up to 256 at full transparency: the FX drawing takes 0 to 256.
        return (t == 0) ? 128 : 128 + static_cast<INT>(t) * 128 / 255;
    }
    return t;
}

void CMonsterAnimation7000A::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    // 2. Copies of the FX rectangle and of the position, moved down by the height above ground.
    RECT rFrame = rFx;
    CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);

    // 3. Flags of brightness and mirroring; the area light does not reach a creature drawn
    // brightest, untinted or with flag 0x2000.
    const BOOL bOwnLight = m_bBrightest || m_bUntinted || m_bRenderFlag2000;
    DWORD dwFlags = dwRenderFlags;
    if (m_bBrightest) {
        dwFlags |= CVIDCELL_BRIGHTEST;
    }
    if (m_bRenderFlag2000) {
        dwFlags |= RENDER_FLAG_2000;
    }
    if (bOwnLight) {
        dwFlags &= ~RENDER_AREA_LIGHT;
    }
    if (IsMirroring()) {
        dwFlags |= RENDER_MIRROR;
    }

    // 4. Translucency: a creature with a second layer is drawn translucent only when its row says
    // so.
    INT nTransValue = 0;
    if (m_bTranslucent) {
        dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW | CVIDIMG_TRANSLUCENT;
        nTransValue = TranslucencyValue(nTransparency);
    } else {
        dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;
        if (nTransparency != 0 && !m_bSecondPrefix) {
            dwFlags |= CVIDIMG_TRANSLUCENT;
            nTransValue = nTransparency;
        }
    }

    // 5. The FX surface.
    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    // 6. The area's tint darkens the body's and the shown weapon's own tint for this draw.
    CVidCell* const pSecond = (m_bSecondPrefix) ? m_currentVidCellSecond : NULL;
    CVidCell* const pWeapon = (m_bRenderWeapon) ? m_currentVidCellWeapon : NULL;
    const COLORREF rgbBodyTint = m_currentVidCell->GetTintColor();
    const COLORREF rgbWeaponTint = (pWeapon != NULL) ? pWeapon->GetTintColor() : NO_TINT;
    if (!bOwnLight) {
        m_currentVidCell->SetTintColor(TintInLight(rgbBodyTint, rgbTint));
        if (pWeapon != NULL) {
            pWeapon->SetTintColor(TintInLight(rgbWeaponTint, rgbTint));
        }
    }

    // 7. The palette image's colours over the body, when it has all 256 of them; otherwise the
    // body keeps its BAM's colours (logged once).
    const BOOL bPaletteLent
        = m_bNewPalette && LendPaletteImage(*m_currentVidCell, m_newPalette, m_bPaletteFaultLogged);

    // 8. Body, second layer, weapon.
    DrawCell(pViewport, m_currentVidCell, center, dwFlags, nTransValue);
    if (pSecond != NULL) {
        DrawCell(pViewport, pSecond, center, dwFlags | CVIDCELL_BRIGHTEST, nTransValue);
    }
    if (pWeapon != NULL) {
        DrawCell(pViewport, pWeapon, center, m_bSecondPrefix ? (dwFlags | CVIDCELL_BRIGHTEST) : dwFlags,
            nTransValue);
    }

    // 9. The palette image goes back (the body returns to its BAM's colours, so it never points
    // at colours that may leave memory), and the tints are restored.
    ReturnPaletteImage(*m_currentVidCell, m_newPalette, bPaletteLent, m_falseColor ? &m_palette : NULL);
    if (pWeapon != NULL) {
        pWeapon->SetTintColor(rgbWeaponTint);
    }
    m_currentVidCell->SetTintColor(rgbBodyTint);

    // 10 - 12. Walls, unlock and the copy to the surface.
    ClipFxToWalls(pViewport, pos, center, rClip, nFillMode, zOffset, dwFlags);
    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}
