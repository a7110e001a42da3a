// CCharacterAnimationOld: bounds, drawing with the layer order of the facing, colour ranges and
// colour effects, and the part queries (see the header).
//
// A part layer is present while its current pointer is set and shown while it is present and its
// render flag is set (m_renderWeapons for weapon and shield, m_renderHelmet for the helmet); the
// body and the shadow are always shown. The range byte names a layer in its high nibble (0x00
// body, 0x10 weapon, 0x20 shield, 0x30 helmet) and a palette range in its low nibble. Every image
// of a layer shares the layer's palette, so a range change reaches them all at once; colour
// effects belong to each image, so they are set on every image of the layer: its base images and,
// with "Sprite Mirror" off, its extend images. The shadow is never coloured.
#include "CCharacterAnimationOld.h"

#include <algorithm>

#include "COmnara.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// Render flags added to every layer: the FX surface starts as a copy of the back surface, and
// shadow pixels are drawn half over what is there.
const DWORD RENDER_ALWAYS = CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;

// The number of effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

// The name of the BAM a cell holds, empty without a cell.
CString CellName(const CVidCell* pCell)
{
    return (pCell != NULL) ? pCell->m_cResCell.GetResRef().GetResRefStr() : CString("");
}

// The light colour darkening a cell's own tint for one draw.
COLORREF DimmedTint(COLORREF cell, COLORREF light)
{
    const INT r = std::max(0, static_cast<INT>(GetRValue(cell)) - (255 - static_cast<INT>(GetRValue(light))));
    const INT g = std::max(0, static_cast<INT>(GetGValue(cell)) - (255 - static_cast<INT>(GetGValue(light))));
    const INT b = std::max(0, static_cast<INT>(GetBValue(cell)) - (255 - static_cast<INT>(GetBValue(light))));
    return RGB(r, g, b);
}

} // namespace

// The images of a layer that take colours: base images and, without mirroring, extend images.
static INT ColourCells(CCharacterAnimationOld& anim, INT nLayer, CVidCell** apCells)
{
    INT nCells = 0;
    for (INT bExtend = 0; bExtend < (anim.m_bSpriteMirror ? 1 : 2); bExtend++) {
        for (INT g = 0; g < CCharacterAnimationOld::GROUP_COUNT; g++) {
            CVidCell* pCell = anim.Cell(nLayer, g, bExtend);
            if (pCell != NULL) {
                apCells[nCells++] = pCell;
            }
        }
    }
    return nCells;
}

// The layer of a range byte's high nibble, -1 for none.
static INT LayerOfRange(BYTE range)
{
    switch (range & 0xF0) {
    case CCharacterAnimationOld::PART_BODY:
        return CCharacterAnimationOld::LAYER_BODY;
    case CCharacterAnimationOld::PART_WEAPON:
        return CCharacterAnimationOld::LAYER_WEAPON;
    case CCharacterAnimationOld::PART_SHIELD:
        return CCharacterAnimationOld::LAYER_SHIELD;
    case CCharacterAnimationOld::PART_HELMET:
        return CCharacterAnimationOld::LAYER_HELMET;
    default:
        return -1;
    }
}

// ---- bounds --------------------------------------------------------------------------------------

void CCharacterAnimationOld::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    CVidCell* const apOthers[] = {
        m_currentVidCellShadow,
        m_renderWeapons ? m_currentVidCellWeapon : NULL,
        m_renderWeapons ? m_currentVidCellShield : NULL,
        m_renderHelmet ? m_currentVidCellHelmet : NULL,
    };
    CPoint bodyCenter(0, 0);
    m_currentVidCell->GetCurrentCenterPoint(bodyCenter, FALSE);
    CPoint common = bodyCenter;
    for (CVidCell* pCell : apOthers) {
        if (pCell != NULL) {
            CPoint cellCenter(0, 0);
            pCell->GetCurrentCenterPoint(cellCenter, FALSE);
            common.x = std::max(common.x, cellCenter.x);
            common.y = std::max(common.y, cellCenter.y);
        }
    }
    CSize bodySize(0, 0);
    m_currentVidCell->GetCurrentFrameSize(bodySize, FALSE);
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = bodySize.cx + common.x - bodyCenter.x;
    frameRect.bottom = bodySize.cy + common.y - bodyCenter.y;
    for (CVidCell* pCell : apOthers) {
        if (pCell != NULL) {
            CPoint cellCenter(0, 0);
            CSize cellSize(0, 0);
            pCell->GetCurrentCenterPoint(cellCenter, FALSE);
            pCell->GetCurrentFrameSize(cellSize, FALSE);
            frameRect.right = std::max(frameRect.right, cellSize.cx + common.x - cellCenter.x);
            frameRect.bottom = std::max(frameRect.bottom, cellSize.cy + common.y - cellCenter.y);
        }
    }
    center.x = common.x;
    center.y = common.y;
}

void CCharacterAnimationOld::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    if (IsMirroring()) {
        out.left = pos.x - (width - center.x);
    } else {
        out.left = pos.x - center.x;
    }
    out.top = pos.y - center.y + zOffset;
    out.right = out.left + width;
    out.bottom = out.top + height;
}

// ---- drawing -------------------------------------------------------------------------------------

void CCharacterAnimationOld::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    RECT rFrame = rFx;
    const CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);

    const BOOL bMirrored = IsMirroring();
    DWORD dwFlags = dwRenderFlags | RENDER_ALWAYS;
    if (bMirrored) {
        dwFlags |= RENDER_MIRROR;
    }
    if (nTransparency != 0) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }

    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    CVidCell* const pWeapon = m_renderWeapons ? m_currentVidCellWeapon : NULL;
    CVidCell* const pShield = m_renderWeapons ? m_currentVidCellShield : NULL;
    CVidCell* const pHelmet = m_renderHelmet ? m_currentVidCellHelmet : NULL;

    // The light colour darkens each drawn image's own tint (a whole-body tint effect of a figure
    // without false colour) for this draw only.
    CVidCell* const apDrawn[] = { m_currentVidCellShadow, m_currentVidCell, pWeapon, pShield, pHelmet };
    COLORREF aKept[5] = {};
    for (INT i = 0; i < 5; i++) {
        if (apDrawn[i] != NULL) {
            aKept[i] = apDrawn[i]->GetTintColor();
            apDrawn[i]->SetTintColor(DimmedTint(aKept[i], rgbTint));
        }
    }

    // The shadow first, opaque, then the layers in the order of the drawn facing: facing the
    // viewer the parts over the body, facing away under it, from the side the weapon behind the
    // body unless held in front.
    DrawCell(pViewport, m_currentVidCellShadow, center, dwFlags, 0);
    auto draw = [&](CVidCell* pCell) { DrawCell(pViewport, pCell, center, dwFlags, nTransparency); };
    const INT nDrawn = bMirrored ? (16 - m_currentBamDirection) % 16 : m_currentBamDirection;
    if (nDrawn <= 2) {
        draw(m_currentVidCell);
        draw(pHelmet);
        draw(pShield);
        draw(pWeapon);
    } else if (nDrawn <= 7) {
        if (!m_weaponInFront) {
            draw(pWeapon);
        }
        draw(m_currentVidCell);
        draw(pHelmet);
        draw(pShield);
        if (m_weaponInFront) {
            draw(pWeapon);
        }
    } else if (nDrawn == 8) {
        draw(pShield);
        draw(pWeapon);
        draw(m_currentVidCell);
        draw(pHelmet);
    } else {
        draw(pShield);
        if (m_weaponInFront) {
            draw(pWeapon);
        }
        draw(m_currentVidCell);
        draw(pHelmet);
        if (!m_weaponInFront) {
            draw(pWeapon);
        }
    }

    for (INT i = 0; i < 5; i++) {
        if (apDrawn[i] != NULL) {
            apDrawn[i]->SetTintColor(aKept[i]);
        }
    }

    RECT rWalls = rClip;
    rWalls.top -= zOffset;
    rWalls.bottom -= zOffset;
    pViewport->FXRenderClippingPolys(ptPos.x, ptPos.y, zOffset, &center, &rWalls, nFillMode, dwFlags);

    if (bUnlockWithRect) {
        const CPoint outline(pos.x + center.x, pos.y + center.y);
        pViewport->FXUnlock(dwFlags, &rFrame, &outline);
    } else {
        const CPoint none(0, 0);
        pViewport->FXUnlock(dwFlags, NULL, &none);
    }
    pViewport->BltFromFX(nSurface, &rFrame, pos.x, pos.y, center.x, center.y, dwFlags);
}

// ---- colours -------------------------------------------------------------------------------------

void CCharacterAnimationOld::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const INT nLayer = LayerOfRange(range);
    const BYTE nRange = range & 0x0F;
    if (nLayer < 0 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    // Body, weapon and shield clear their images whether or not the layer is present.
    if (nLayer == LAYER_HELMET && !m_equipHelmet) {
        return;
    }
    CVidCell* apCells[2 * GROUP_COUNT];
    const INT nCells = ColourCells(*this, nLayer, apCells);
    if (nLayer == LAYER_BODY && !m_falseColor) {
        // A body with its BAMs' own colours has whole-palette effects only: any range clears them.
        for (INT i = 0; i < nCells; i++) {
            apCells[i]->SetTintColor(RGB(255, 255, 255));
            apCells[i]->DeleteResPaletteAffect();
        }
        return;
    }
    for (INT i = 0; i < nCells; i++) {
        apCells[i]->DeleteRangeAffects(nRange);
        apCells[i]->UnsuppressTint(nRange);
    }
}

void CCharacterAnimationOld::ClearColorEffectsAll()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            ClearColorEffects(PART_BODY | r);
        }
    } else {
        ClearColorEffects(PART_BODY);
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        ClearColorEffects(PART_WEAPON | r);
        ClearColorEffects(PART_SHIELD | r);
    }
    if (m_equipHelmet) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            ClearColorEffects(PART_HELMET | r);
        }
    }
}

void CCharacterAnimationOld::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const INT nLayer = LayerOfRange(range);
    const BYTE nRange = range & 0x0F;
    if (nLayer < 0 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    switch (nLayer) {
    case LAYER_WEAPON:
        if (m_currentVidCellWeapon == NULL) {
            return;
        }
        break;
    case LAYER_SHIELD:
        if (m_currentVidCellShield == NULL) {
            return;
        }
        break;
    case LAYER_HELMET:
        if (!m_equipHelmet || m_currentVidCellHelmet == NULL) {
            return;
        }
        break;
    default:
        break;
    }
    CVidCell* apCells[2 * GROUP_COUNT];
    const INT nCells = ColourCells(*this, nLayer, apCells);
    if (nLayer == LAYER_BODY && !m_falseColor) {
        for (INT i = 0; i < nCells; i++) {
            if (effectType == 0) {
                apCells[i]->SetTintColor(tint);
            } else {
                apCells[i]->SetColorEffectAll(effectType, tint, periodLength);
                apCells[i]->SuppressTint(0);
            }
        }
        return;
    }
    for (INT i = 0; i < nCells; i++) {
        apCells[i]->SetColorEffect(effectType, nRange, tint, periodLength);
        apCells[i]->SuppressTint(nRange);
    }
}

void CCharacterAnimationOld::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, PART_BODY | r, tint, periodLength);
        }
    } else {
        SetColorEffect(effectType, PART_BODY, tint, periodLength);
    }
    const struct {
        BOOL bPresent;
        BYTE part;
    } aParts[] = {
        { m_currentVidCellWeapon != NULL, PART_WEAPON },
        { m_currentVidCellShield != NULL, PART_SHIELD },
        { m_equipHelmet && m_currentVidCellHelmet != NULL, PART_HELMET },
    };
    for (const auto& part : aParts) {
        if (part.bPresent) {
            for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
                SetColorEffect(effectType, part.part | r, tint, periodLength);
            }
        }
    }
}

void CCharacterAnimationOld::SetColorRange(BYTE range, BYTE colour)
{
    const INT nLayer = LayerOfRange(range);
    const INT nRange = range & 0x0F;
    if (nLayer < 0 || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour range byte", range);
        return;
    }
    switch (nLayer) {
    case LAYER_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        if (m_falseColor) {
            SetPaletteRange(m_charPalette, nRange, colour);
        }
        break;
    case LAYER_WEAPON:
        if (m_currentVidCellWeapon != NULL) {
            SetPaletteRange(m_weaponPalette, nRange, colour);
        }
        break;
    case LAYER_SHIELD:
        if (m_currentVidCellShield != NULL) {
            SetPaletteRange(m_shieldPalette, nRange, colour);
        }
        break;
    default: // LAYER_HELMET
        if (m_equipHelmet && m_currentVidCellHelmet != NULL) {
            SetPaletteRange(m_helmetPalette, nRange, colour);
        }
        break;
    }
}

void CCharacterAnimationOld::SetColorRangeAll(BYTE colour)
{
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorRange(PART_BODY | r, colour);
    }
    const struct {
        BOOL bPresent;
        BYTE part;
    } aParts[] = {
        { m_currentVidCellWeapon != NULL, PART_WEAPON },
        { m_currentVidCellShield != NULL, PART_SHIELD },
        { m_equipHelmet && m_currentVidCellHelmet != NULL, PART_HELMET },
    };
    for (const auto& part : aParts) {
        if (part.bPresent) {
            for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
                SetColorRange(part.part | r, colour);
            }
        }
    }
}

// ---- part queries ----------------------------------------------------------------------------------

CVidPalette* CCharacterAnimationOld::GetPartPalette(BYTE part)
{
    switch (part) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return m_falseColor ? &m_charPalette : NULL;
    case PART_WEAPON:
        return m_currentVidCellWeapon != NULL ? &m_weaponPalette : NULL;
    case PART_SHIELD:
        return m_currentVidCellShield != NULL ? &m_shieldPalette : NULL;
    case PART_HELMET:
        return m_equipHelmet && m_currentVidCellHelmet != NULL ? &m_helmetPalette : NULL;
    default:
        LogDataFault("part byte", part);
        return NULL;
    }
}

CString CCharacterAnimationOld::GetPartResRef(BYTE part)
{
    CString sName;
    if (part != PART_BODY && part != PART_WEAPON && part != PART_SHIELD && part != PART_HELMET) {
        LogDataFault("part byte", part);
        return sName;
    }
    // Of this layout only the race-2 figures have paper-doll names.
    if (((m_animationID >> 8) & 0xF) == 4 && (m_animationID & 0xF) != 2) {
        return sName;
    }
    switch (part) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        sName = BodyName("");
        break;
    case PART_WEAPON:
        if (m_currentVidCellWeapon != NULL) {
            sName = m_resRefWeapon + m_weaponResRef;
        }
        break;
    case PART_SHIELD:
        if (m_currentVidCellShield != NULL) {
            sName = m_resRefWeapon + m_shieldResRef;
        }
        break;
    default: // PART_HELMET: the weapon prefix
        if (m_equipHelmet && m_currentVidCellHelmet != NULL) {
            sName = m_resRefWeapon + m_helmetResRef;
        }
        break;
    }
    return sName;
}

BYTE CCharacterAnimationOld::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = CellName(m_currentVidCell);
    part2 = CellName(m_currentVidCellWeapon);
    part3 = CellName(m_currentVidCellShield);
    part4 = CellName(m_currentVidCellHelmet);
    return TRUE;
}
