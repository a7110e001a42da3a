// CCharacterAnimation: colour ranges and colour effects (see the header).
//
// The range byte names a layer in its high nibble (0x00 body, 0x10 weapon, 0x20 shield, 0x30
// helmet) and a palette range in its low nibble. Every image of a layer shares the layer's
// palette, so a range change reaches them all at once; colour effects belong to each image, so
// they are set on every image of the layer. Range bytes and effect types come from effects:
// a layer above the helmet, a range of 7 or more or an effect type the images do not have is
// logged and changes nothing.
#include "CCharacterAnimation.h"

#include "TsAssert.h"

namespace {

// The number of effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;

} // namespace

// The images of the layer of a range byte (nCount 0 for an unknown layer).
static INT LayerCells(CCharacterAnimation& anim, BYTE layer, CVidCell** apCells)
{
    switch (layer) {
    case CCharacterAnimation::PART_BODY:
        apCells[0] = &anim.m_g1VidCellBase;
        apCells[1] = &anim.m_caVidCellBase;
        apCells[2] = &anim.m_a1VidCellBase;
        apCells[3] = &anim.m_a3VidCellBase;
        apCells[4] = &anim.m_a5VidCellBase;
        return 5;
    case CCharacterAnimation::PART_WEAPON:
        apCells[0] = &anim.m_g1VidCellWeaponBase;
        apCells[1] = &anim.m_a1VidCellWeaponBase;
        apCells[2] = &anim.m_a3VidCellWeaponBase;
        apCells[3] = &anim.m_a5VidCellWeaponBase;
        return 4;
    case CCharacterAnimation::PART_SHIELD:
        apCells[0] = &anim.m_g1VidCellShieldBase;
        apCells[1] = &anim.m_a1VidCellShieldBase;
        apCells[2] = &anim.m_a3VidCellShieldBase;
        apCells[3] = &anim.m_a5VidCellShieldBase;
        return 4;
    case CCharacterAnimation::PART_HELMET:
        apCells[0] = &anim.m_g1VidCellHelmetBase;
        apCells[1] = &anim.m_caVidCellHelmetBase;
        apCells[2] = &anim.m_a1VidCellHelmetBase;
        apCells[3] = &anim.m_a3VidCellHelmetBase;
        apCells[4] = &anim.m_a5VidCellHelmetBase;
        return 5;
    default:
        return 0;
    }
}

void CCharacterAnimation::SetColorRange(BYTE range, BYTE colour)
{
    const BYTE layer = range & 0xF0;
    const INT nRange = range & 0x0F;
    if (layer > PART_HELMET || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour range byte", range);
        return;
    }
    switch (layer) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        SetPaletteRange(m_charPalette, nRange, colour);
        break;
    case PART_WEAPON:
        if (m_currentVidCellWeapon != NULL) {
            SetPaletteRange(m_weaponPalette, nRange, colour);
        }
        break;
    case PART_SHIELD:
        if (m_currentVidCellShield != NULL) {
            SetPaletteRange(m_shieldPalette, nRange, colour);
        }
        break;
    default: // PART_HELMET
        if (m_equipHelmet && m_currentVidCellHelmet != NULL) {
            SetPaletteRange(m_helmetPalette, nRange, colour);
        }
        break;
    }
}

void CCharacterAnimation::SetColorRangeAll(BYTE colour)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorRange(PART_BODY | r, colour);
    }
    if (m_currentVidCellWeapon != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorRange(PART_WEAPON | r, colour);
        }
    }
    if (m_currentVidCellShield != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorRange(PART_SHIELD | r, colour);
        }
    }
    if (m_equipHelmet && m_currentVidCellHelmet != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorRange(PART_HELMET | r, colour);
        }
    }
}

void CCharacterAnimation::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const BYTE layer = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (layer > PART_HELMET || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    BOOL bUsable = TRUE;
    switch (layer) {
    case PART_WEAPON:
        bUsable = m_currentVidCellWeapon != NULL;
        break;
    case PART_SHIELD:
        bUsable = m_currentVidCellShield != NULL;
        break;
    case PART_HELMET:
        bUsable = m_equipHelmet && m_currentVidCellHelmet != NULL;
        break;
    default:
        break;
    }
    if (!bUsable) {
        return;
    }
    CVidCell* apCells[5];
    const INT nCells = LayerCells(*this, layer, apCells);
    for (INT i = 0; i < nCells; i++) {
        apCells[i]->SetColorEffect(effectType, nRange, tint, periodLength);
        // An effect other than the plain tint takes the range out of the area's tint.
        if (effectType != 0) {
            apCells[i]->SuppressTint(nRange);
        }
    }
}

void CCharacterAnimation::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorEffect(effectType, PART_BODY | r, tint, periodLength);
    }
    if (m_currentVidCellWeapon != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, PART_WEAPON | r, tint, periodLength);
        }
    }
    if (m_currentVidCellShield != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, PART_SHIELD | r, tint, periodLength);
        }
    }
    if (m_equipHelmet && m_currentVidCellHelmet != NULL) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, PART_HELMET | r, tint, periodLength);
        }
    }
}

void CCharacterAnimation::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    const BYTE layer = range & 0xF0;
    const BYTE nRange = range & 0x0F;
    if (layer > PART_HELMET || nRange >= CVidPalette::NUM_RANGES) {
        LogDataFault("colour effect range byte", range);
        return;
    }
    // Body, weapon and shield clear their images whether or not the layer is shown.
    if (layer == PART_HELMET && !m_equipHelmet) {
        return;
    }
    CVidCell* apCells[5];
    const INT nCells = LayerCells(*this, layer, apCells);
    for (INT i = 0; i < nCells; i++) {
        apCells[i]->DeleteRangeAffects(nRange);
    }
    for (INT i = 0; i < nCells; i++) {
        apCells[i]->UnsuppressTint(nRange);
    }
}

void CCharacterAnimation::ClearColorEffectsAll()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        ClearColorEffects(PART_BODY | r);
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        ClearColorEffects(PART_WEAPON | r);
        ClearColorEffects(PART_SHIELD | r);
        if (m_equipHelmet) {
            ClearColorEffects(PART_HELMET | r);
        }
    }
}
