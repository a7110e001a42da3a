// CCharacterAnimationOld: armour, helmet and shield layers, and the armour and footstep sounds
// (see the header).
//
// The Equip operations rebind a layer's general pairs and its attack pairs by the attack style;
// an extend image is bound right after its base image only with "Sprite Mirror" off. A layer
// equipped during casting or an attack shows its G1 (or, while the body walks on its W2 pair, its
// W2) pair until the next SetSequence.
#include "CCharacterAnimationOld.h"

#include "TsAssert.h"
#include "TsLog.h"

namespace {

// The empty sound name: nothing to play, never freed.
const char s_szNoSound[] = "";

} // namespace

void CCharacterAnimationOld::EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    // The level comes from an item's animation code: below '1' no body has it.
    if (armorLevel < '1') {
        LogDataFault("armour level", static_cast<BYTE>(armorLevel));
        return;
    }
    if (armorLevel > m_armorMaxLevel) {
        return;
    }
    ClearEquipRangeEffects(PART_BODY);
    m_armorLevel = armorLevel;
    if (IsSupportedId(m_animationID)) {
        BindLayer(LAYER_BODY, BodyName(""));
    }
    SetPaletteRange(m_charPalette, 4, colorRangeValues[4]);
    SetPaletteRange(m_charPalette, 5, colorRangeValues[5]);
    SetPaletteRange(m_charPalette, 0, colorRangeValues[0]);
}

void CCharacterAnimationOld::EquipHelmet(const CString& resref, const BYTE* colorRangeValues)
{
    if (!m_equipHelmet) {
        return;
    }
    ClearEquipRangeEffects(PART_HELMET);
    m_helmetResRef = resref;

    if (resref.IsEmpty()) {
        // The images keep their names; their requests are given back.
        m_currentVidCellHelmetBase = NULL;
        if (!m_bSpriteMirror) {
            m_currentVidCellHelmetExtend = NULL;
        }
        ReleaseLayer(LAYER_HELMET);
        m_currentVidCellHelmet = NULL;
        return;
    }
    TESSEL_ASSERT(colorRangeValues != NULL);

    const INT nGroup = m_currentVidCellBase == &m_w2VidCellBase ? GROUP_W2 : GROUP_G1;
    m_currentVidCellHelmetBase = Cell(LAYER_HELMET, nGroup, FALSE);
    m_currentVidCellHelmetExtend = Cell(LAYER_HELMET, nGroup, TRUE);
    BindLayer(LAYER_HELMET, m_resRefHelmet + resref);
    ApplyColorRanges(m_helmetPalette, colorRangeValues);
    AlignPart(m_currentVidCellHelmet, m_currentVidCellHelmetBase, m_currentVidCellHelmetExtend);
}

void CCharacterAnimationOld::EquipShield(const CString& resref, const BYTE* colorRangeValues)
{
    ClearEquipRangeEffects(PART_SHIELD);
    m_shieldResRef = resref;

    if (resref.IsEmpty()) {
        m_currentVidCellShieldBase = NULL;
        if (!m_bSpriteMirror) {
            m_currentVidCellShieldExtend = NULL;
        }
        ReleaseLayer(LAYER_SHIELD);
        m_currentVidCellShield = NULL;
        return;
    }
    TESSEL_ASSERT(colorRangeValues != NULL);

    const INT nGroup = m_currentVidCellBase == &m_w2VidCellBase ? GROUP_W2 : GROUP_G1;
    m_currentVidCellShieldBase = Cell(LAYER_SHIELD, nGroup, FALSE);
    m_currentVidCellShieldExtend = Cell(LAYER_SHIELD, nGroup, TRUE);
    BindLayer(LAYER_SHIELD, m_resRefWeapon + resref);
    ApplyColorRanges(m_shieldPalette, colorRangeValues);
    AlignPart(m_currentVidCellShield, m_currentVidCellShieldBase, m_currentVidCellShieldExtend);
}

void CCharacterAnimationOld::ReleaseLayer(INT nLayer)
{
    CVidCell* apCells[2 * GROUP_COUNT];
    const INT nCells = LayerImages(nLayer, apCells);
    for (INT i = 0; i < nCells; i++) {
        ReleaseCell(*apCells[i]);
    }
}

const char* CCharacterAnimationOld::GetArmorSound()
{
    if (((m_animationID >> 8) & 0xF) == 2 || m_armorLevel == '1') {
        return s_szNoSound;
    }
    char szStem[7] = "ARM_00";
    szStem[5] = m_armorLevel;
    return NewVariantSoundName(szStem, 7);
}

char* CCharacterAnimationOld::GetWalkingSound(SHORT terrain)
{
    if (m_animationID == 0x6403) {
        return NewVariantSoundName("WAL_19", 5);
    }
    const char* szStem = NULL;
    if (!IsTerrainCode(terrain)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Bad terrain code used in search map for area");
        return NULL;
    }
    szStem = TerrainFootstepStem(terrain);
    if (szStem == NULL) {
        return NULL;
    }
    return NewVariantSoundName(szStem, 4);
}
