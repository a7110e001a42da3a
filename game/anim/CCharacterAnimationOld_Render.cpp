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

#include "COmnara.h"
#include "TsAssert.h"
#include "afx/CPoint.h"

namespace {

// Render flags added to every layer: the FX surface starts as a copy of the back surface, and
// shadow pixels are drawn half over what is there.
const DWORD RENDER_ALWAYS = CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;

// The number of effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

} // namespace

INT CCharacterAnimationOld::LayerImages(INT nLayer, CVidCell** apCells)
{
    INT nCells = 0;
    for (INT bExtend = 0; bExtend < (m_bSpriteMirror ? 1 : 2); bExtend++) {
        for (INT g = 0; g < GROUP_COUNT; g++) {
            CVidCell* pCell = Cell(nLayer, g, bExtend);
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

// The part bytes of the present weapon, shield and helmet layers, in that order.
static INT PresentParts(const CCharacterAnimationOld& anim, BYTE* aParts)
{
    INT nParts = 0;
    if (anim.m_currentVidCellWeapon != NULL) {
        aParts[nParts++] = CCharacterAnimationOld::PART_WEAPON;
    }
    if (anim.m_currentVidCellShield != NULL) {
        aParts[nParts++] = CCharacterAnimationOld::PART_SHIELD;
    }
    if (anim.m_equipHelmet && anim.m_currentVidCellHelmet != NULL) {
        aParts[nParts++] = CCharacterAnimationOld::PART_HELMET;
    }
    return nParts;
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
    CombinedFrame(*m_currentVidCell, apOthers, 4, frameRect, center);
}

void CCharacterAnimationOld::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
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
            apDrawn[i]->SetTintColor(TintInLight(aKept[i], rgbTint));
        }
    }

    // The shadow first, opaque, then the layers in the order of the drawn facing: facing the
    // viewer the parts over the body, facing away under it, from the side the weapon behind the
    // body unless held in front.
    DrawCell(pViewport, m_currentVidCellShadow, center, dwFlags, 0);
    auto draw = [&](CVidCell* pCell) { DrawCell(pViewport, pCell, center, dwFlags, nTransparency); };
    const INT nDrawn = bMirrored ? (16 - m_currentBamDirection) % 16 : m_currentBamDirection;
    CVidCell* const apLayers[DOLL_LAYERS] = { m_currentVidCell, pHelmet, pShield, pWeapon };
    INT aOrder[DOLL_LAYERS];
    LayerDrawOrder(nDrawn, m_weaponInFront, aOrder);
    for (INT nLayer : aOrder) {
        draw(apLayers[nLayer]);
    }

    for (INT i = 0; i < 5; i++) {
        if (apDrawn[i] != NULL) {
            apDrawn[i]->SetTintColor(aKept[i]);
        }
    }

    ClipFxToWalls(pViewport, pos, center, rClip, nFillMode, zOffset, dwFlags);
    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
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
    const INT nCells = LayerImages(nLayer, apCells);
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
    const INT nCells = LayerImages(nLayer, apCells);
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
    BYTE aParts[3];
    const INT nParts = PresentParts(*this, aParts);
    for (INT i = 0; i < nParts; i++) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, aParts[i] | r, tint, periodLength);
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
    BYTE aParts[3];
    const INT nParts = PresentParts(*this, aParts);
    for (INT i = 0; i < nParts; i++) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorRange(aParts[i] | r, colour);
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
    body = BoundCellName(m_currentVidCell);
    part2 = BoundCellName(m_currentVidCellWeapon);
    part3 = BoundCellName(m_currentVidCellShield);
    part4 = BoundCellName(m_currentVidCellHelmet);
    return TRUE;
}
