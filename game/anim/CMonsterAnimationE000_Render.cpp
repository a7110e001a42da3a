// CMonsterAnimationE000: drawing, colour effects, part queries and footsteps (see the header).
#include "CMonsterAnimationE000.h"

#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"

namespace {

// Effect kinds a cell has (tint, lighten, add).
const BYTE E000_EFFECT_KINDS = 3;

} // namespace

// ---- drawing ------------------------------------------------------------------------------------

void CMonsterAnimationE000::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    const CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);
    RECT rFrame = rFx;

    const BOOL bMirror = g_bSpriteMirror != 0;
    DWORD dwFlags = dwRenderFlags;
    if (bMirror && m_currentBamDirection > 9) {
        dwFlags |= RENDER_MIRROR;
    }
    if (!bMirror) {
        dwFlags |= CVIDCELL_TRANSLUCENT_SHADOW;
    }
    if (bMirror && nTransparency == 0) {
        dwFlags |= CVIDCELL_FXPREP_CLEARFILL | CVIDIMG_TRANSPARENT;
    } else {
        dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK;
    }
    if (nTransparency != 0) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }

    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    // The area's light darkens each layer's own tint (set by colour effects) for this draw only.
    CVidCell* const pBody = m_currentVidCell;
    CVidCell* const pWeapon = m_renderWeapons ? m_currentVidCellWeapon : NULL;
    const COLORREF rgbBodyTint = pBody->GetTintColor();
    pBody->SetTintColor(DarkenedTint(rgbBodyTint, rgbTint));
    const COLORREF rgbWeaponTint = (pWeapon != NULL) ? pWeapon->GetTintColor() : 0;
    if (pWeapon != NULL) {
        pWeapon->SetTintColor(DarkenedTint(rgbWeaponTint, rgbTint));
    }

    // The layer order by the facing drawn (a mirrored eastern facing counts as its western
    // twin): facing the viewer the weapon lies over the body, facing away under it; in the side
    // views the item's in-front flag swaps it, the west side behind unless held in front, the
    // east side in front unless held in front.
    const INT nFacing
        = (bMirror && m_currentBamDirection > 9) ? (16 - m_currentBamDirection) % 16 : m_currentBamDirection;
    BOOL bWeaponFirst;
    if (nFacing <= 2) {
        bWeaponFirst = FALSE;
    } else if (nFacing <= 7) {
        bWeaponFirst = !m_weaponInFront;
    } else if (nFacing == 8) {
        bWeaponFirst = TRUE;
    } else {
        bWeaponFirst = m_weaponInFront;
    }
    if (pWeapon != NULL && bWeaponFirst) {
        DrawCell(pViewport, pWeapon, center, dwFlags, nTransparency);
    }
    DrawCell(pViewport, pBody, center, dwFlags, nTransparency);
    if (pWeapon != NULL && !bWeaponFirst) {
        DrawCell(pViewport, pWeapon, center, dwFlags, nTransparency);
    }

    if (pWeapon != NULL) {
        pWeapon->SetTintColor(rgbWeaponTint);
    }
    pBody->SetTintColor(rgbBodyTint);

    RECT rWalls = rClip;
    rWalls.top -= zOffset;
    rWalls.bottom -= zOffset;
    pViewport->FXRenderClippingPolys(ptPos.x, ptPos.y, zOffset, &center, &rWalls, nFillMode, dwFlags);

    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}

// ---- colours ------------------------------------------------------------------------------------
//
// No colour ranges: an effect acts on the whole palette of every cell of its part (a tint, or a
// whole-palette effect kept out of the area's tint), and a reset of any range of a part clears
// them all. The weapon part changes only while a weapon is present.

void CMonsterAnimationE000::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    BYTE part = 0;
    if (!ColourEffectPart(range, part, PART_LAST)) {
        return;
    }
    if (part == PART_WEAPON && m_currentVidCellWeapon == NULL) {
        return;
    }
    CVidCell* apCells[2 * SUFFIX_COUNT];
    const INT nCells = PartCells(part, apCells);
    for (INT i = 0; i < nCells; i++) {
        ClearCellEffects(*apCells[i]);
    }
}

void CMonsterAnimationE000::ClearColorEffectsAll()
{
    ClearColorEffects(PART_BODY);
    ClearColorEffects(PART_WEAPON);
}

void CMonsterAnimationE000::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    BYTE part = 0;
    if (!ColourEffectPart(range, part, PART_LAST)) {
        return;
    }
    if (effectType >= E000_EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    if (part == PART_BODY) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
    } else if (part != PART_WEAPON || m_currentVidCellWeapon == NULL) {
        return;
    }
    CVidCell* apCells[2 * SUFFIX_COUNT];
    const INT nCells = PartCells(part, apCells);
    for (INT i = 0; i < nCells; i++) {
        if (effectType == 0) {
            apCells[i]->SetTintColor(tint);
        } else {
            apCells[i]->SetColorEffectAll(effectType, tint, periodLength);
            apCells[i]->SuppressTint(0);
        }
    }
}

void CMonsterAnimationE000::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    SetColorEffect(effectType, PART_BODY, tint, periodLength);
    SetColorEffect(effectType, PART_WEAPON, tint, periodLength);
}

// ---- queries ------------------------------------------------------------------------------------

CVidPalette* CMonsterAnimationE000::GetPartPalette(BYTE part)
{
    // The body draws with its BAM's colours: every part byte answers NULL.
    if (IsBodyPartByte(part)) {
        TESSEL_ASSERT(m_currentVidCell != NULL);
    }
    return NULL;
}

CString CMonsterAnimationE000::GetPartResRef(BYTE part)
{
    if (!IsBodyPartByte(part)) {
        return CString("");
    }
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_resRef;
}

BYTE CMonsterAnimationE000::DetectedByInfravision()
{
    return m_detectedByInfravision;
}

int CMonsterAnimationE000::IsFalseColor()
{
    return FALSE;
}

char* CMonsterAnimationE000::GetWalkingSound(SHORT /*terrain*/)
{
    if (m_walkingStem == NULL) {
        // The kind 0xF has no footsteps; nor has an id without a row.
        LogDataFault("footsteps of animation id", m_animationID);
        return CAnimationBase::GetWalkingSound(0);
    }
    return NewVariantSoundName(m_walkingStem, m_walkingVariants);
}
