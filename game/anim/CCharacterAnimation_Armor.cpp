// CCharacterAnimation: armour, helmet and shield layers, the paper-doll names and palettes of the
// parts, and the armour and footstep sounds (see the header).
//
// Attack images of every layer follow m_weaponCode: 4 "A1" "A3" "A5"; 5 "A2" "A4" "A6"; the
// two-weapon bit "A7" "A8" "A9"; 1, 2 and 3 (bow, crossbow, one-handed launcher) "SA", "SX" and
// "SS" for the first image only, the other two keeping their names.
#include "CCharacterAnimation.h"

#include "TsAssert.h"

namespace {

// The empty sound name: nothing to play, never freed.
const char s_szNoSound[] = "";

// The paper-doll name of a part: the prefix and code, its second letter turned into 'P'.
CString PaperDollName(const CString& sPrefix, const CString& sCode)
{
    CString sName = sPrefix + sCode;
    // Index 1 exists only from two characters up, so a shorter name comes back unchanged. For
    // example, prefix "WXL" and code "AB" give "WPLAB".
    if (sName.GetLength() >= 2) {
        sName.SetAt(1, 'P');
    }
    return sName;
}

} // namespace

// A NULL s3 leaves both a3 and a5 with whatever they were bound to before. s5 is used without a
// test of its own, so it must be given whenever s3 is.
void CCharacterAnimation::BindAttackImages(
    CVidCell& a1, CVidCell& a3, CVidCell& a5, const CString& sPrefix, const char* s1, const char* s3, const char* s5)
{
    BindCell(a1, sPrefix + s1, FALSE);
    if (s3 != NULL) {
        BindCell(a3, sPrefix + s3, FALSE);
        BindCell(a5, sPrefix + s5, FALSE);
    }
}

void CCharacterAnimation::BindAttackImagesByCode(CVidCell& a1, CVidCell& a3, CVidCell& a5, const CString& sPrefix)
{
    // The bit is tested before the switch because the switch compares the whole code: a code with
    // this bit and others set would match no case there. A code that matches nothing leaves all
    // three cells as they were.
    if (m_weaponCode & MELEE_1HLR_MASK) {
        BindAttackImages(a1, a3, a5, sPrefix, "A7", "A8", "A9");
        return;
    }
    switch (m_weaponCode) {
    case WEAPON_ONEHANDED:
        BindAttackImages(a1, a3, a5, sPrefix, "A1", "A3", "A5");
        break;
    case WEAPON_TWOHANDED:
        BindAttackImages(a1, a3, a5, sPrefix, "A2", "A4", "A6");
        break;
    case WEAPON_BOW:
        BindAttackImages(a1, a3, a5, sPrefix, "SA", NULL, NULL);
        break;
    case WEAPON_CROSSBOW:
        BindAttackImages(a1, a3, a5, sPrefix, "SX", NULL, NULL);
        break;
    case WEAPON_LAUNCHER:
        BindAttackImages(a1, a3, a5, sPrefix, "SS", NULL, NULL);
        break;
    default:
        break;
    }
}

// Attack images are bound for the weapon code held at the time of the call. A refused level
// returns before anything is changed, so the body keeps its images, colours and effects.
void CCharacterAnimation::EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues)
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
    // The fourth character of the name depends on the level. With a maximum of '4', levels '1' to
    // '3' take m_armorCode and '4' takes m_armorMaxCode.
    if (m_resRef.GetLength() >= 4) {
        m_resRef.SetAt(3, armorLevel == m_armorMaxLevel ? m_armorMaxCode : m_armorCode);
    }

    ClearEquipRangeEffects(PART_BODY);
    m_armorLevel = armorLevel;

    // SetG1Suffix records the digit of the group being shown, and the new armour must bind that
    // same group's file. During a walk the digit is '1', so "G11" is bound; plain "G1" would not
    // hold the sequences the body is playing.
    if (m_g1Suffix == 0) {
        BindCell(m_g1VidCellBase, BodyName("G1"), FALSE);
    } else {
        const char szGroup[4] = { 'G', '1', m_g1Suffix, 0 };
        BindCell(m_g1VidCellBase, BodyName(szGroup), FALSE);
    }
    BindCell(m_caVidCellBase, BodyName("CA"), FALSE);
    BindAttackImagesByCode(m_a1VidCellBase, m_a3VidCellBase, m_a5VidCellBase, BodyName(""));

    // Armour sets only ranges 4, 5 and 0; the others keep their colours. The array therefore needs
    // at least six entries.
    SetPaletteRange(m_charPalette, 4, colorRangeValues[4]);
    SetPaletteRange(m_charPalette, 5, colorRangeValues[5]);
    SetPaletteRange(m_charPalette, 0, colorRangeValues[0]);
}

void CCharacterAnimation::EquipHelmet(const CString& resref, const BYTE* colorRangeValues)
{
    // An animation without a helmet layer ignores the call completely: even the name is not
    // recorded.
    if (!m_equipHelmet) {
        return;
    }
    ClearEquipRangeEffects(PART_HELMET);
    m_helmetResRef = resref;

    // An empty name takes the helmet off. The colours are not read on this path, so they may be
    // NULL here.
    if (resref.IsEmpty()) {
        m_currentVidCellHelmetBase = NULL;
        ReleaseCell(m_g1VidCellHelmetBase);
        ReleaseCell(m_caVidCellHelmetBase);
        ReleaseCell(m_a1VidCellHelmetBase);
        ReleaseCell(m_a3VidCellHelmetBase);
        ReleaseCell(m_a5VidCellHelmetBase);
        // The other methods treat a NULL current pointer as "no helmet", so this is what stops the
        // layer from being stepped, coloured and drawn.
        m_currentVidCellHelmet = NULL;
        return;
    }
    TESSEL_ASSERT(colorRangeValues != NULL);

    const CString sPrefix = m_resRefHelmet + resref;
    m_currentVidCellHelmetBase = &m_g1VidCellHelmetBase;
    BindCell(m_g1VidCellHelmetBase, sPrefix + "G1", FALSE);
    BindCell(m_caVidCellHelmetBase, sPrefix + "CA", FALSE);
    BindAttackImagesByCode(m_a1VidCellHelmetBase, m_a3VidCellHelmetBase, m_a5VidCellHelmetBase, sPrefix);

    ApplyColorRanges(m_helmetPalette, colorRangeValues);

    m_currentVidCellHelmet = m_currentVidCellHelmetBase;
    // The layers share sequence and frame, so the new helmet is put on the body's group, direction
    // column and frame; otherwise it would stay out of step until the next sequence or direction
    // change. The body's current cell must already be set.
    AlignWithBody(*m_currentVidCellHelmet);
}

// Works like EquipHelmet, but a shield has no casting image: SetSequence hides it together with
// the weapon during casting.
void CCharacterAnimation::EquipShield(const CString& resref, const BYTE* colorRangeValues)
{
    ClearEquipRangeEffects(PART_SHIELD);
    m_shieldResRef = resref;

    if (resref.IsEmpty()) {
        m_currentVidCellShieldBase = NULL;
        ReleaseCell(m_g1VidCellShieldBase);
        ReleaseCell(m_a1VidCellShieldBase);
        ReleaseCell(m_a3VidCellShieldBase);
        ReleaseCell(m_a5VidCellShieldBase);
        m_currentVidCellShield = NULL;
        return;
    }

    const CString sPrefix = m_resRefWeapon + resref;
    m_currentVidCellShieldBase = &m_g1VidCellShieldBase;
    BindCell(m_g1VidCellShieldBase, sPrefix + "G1", FALSE);
    // BindAttackImagesByCode is not used because shields get attack images only for the one-handed
    // and launcher codes. A code of 0 matches no branch, so just the G1 image is bound and nothing
    // is logged.
    if (m_weaponCode == WEAPON_ONEHANDED) {
        BindAttackImages(m_a1VidCellShieldBase, m_a3VidCellShieldBase, m_a5VidCellShieldBase, sPrefix, "A1",
            "A3", "A5");
    } else if (m_weaponCode == WEAPON_LAUNCHER) {
        BindAttackImages(m_a1VidCellShieldBase, m_a3VidCellShieldBase, m_a5VidCellShieldBase, sPrefix, "SS",
            NULL, NULL);
    } else if (m_weaponCode == WEAPON_TWOHANDED || m_weaponCode == WEAPON_BOW || m_weaponCode == WEAPON_CROSSBOW
        || (m_weaponCode & MELEE_1HLR_MASK)) {
        // Item files can put a shield beside a weapon that takes the off hand: the shield is
        // shown, its attack images stay as they are.
        LogDataFault("shield beside a weapon of code", m_weaponCode);
    }

    m_currentVidCellShield = m_currentVidCellShieldBase;
    TESSEL_ASSERT(colorRangeValues != NULL);
    ApplyColorRanges(m_shieldPalette, colorRangeValues);
    AlignWithBody(*m_currentVidCellShield);
}

// Returns an empty string for a part that is not present and for an unknown part byte; only the
// latter is logged.
CString CCharacterAnimation::GetPartResRef(BYTE part)
{
    CString sName;
    switch (part) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        sName = m_resRefPaperDoll;
        // The level is appended as a character, then the fourth character becomes the top armour
        // code whatever the level, unlike in EquipArmor. With "ABCD", level '2' and top code 'X'
        // the result is "ABCX2".
        sName += m_armorLevel;
        if (sName.GetLength() >= 4) {
            sName.SetAt(3, m_armorMaxCode);
        }
        break;
    case PART_WEAPON:
        if (m_currentVidCellWeapon != NULL) {
            sName = PaperDollName(m_resRefWeapon, m_weaponResRef);
        }
        break;
    case PART_SHIELD:
        if (m_currentVidCellShield != NULL) {
            // A shield prefix of its own wins if there is one; otherwise the shield shares the
            // weapon prefix.
            sName = PaperDollName(
                m_resRefPaperDollShield.IsEmpty() ? m_resRefWeapon : m_resRefPaperDollShield, m_shieldResRef);
        }
        break;
    case PART_HELMET:
        if (m_equipHelmet && m_currentVidCellHelmet != NULL) {
            sName = PaperDollName(m_resRefWeapon, m_helmetResRef);
        }
        break;
    default:
        LogDataFault("part byte", part);
        break;
    }
    return sName;
}

// The result points into this object, so it is valid only as long as the animation is, and changes
// made through it affect the layer directly. NULL means the part is absent or the byte unknown.
CVidPalette* CCharacterAnimation::GetPartPalette(BYTE part)
{
    switch (part) {
    case PART_BODY:
        TESSEL_ASSERT(m_currentVidCell != NULL);
        return &m_charPalette;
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

const char* CCharacterAnimation::GetArmorSound()
{
    // The test reads bits 8 to 11 of the ID: 0x6210 gives 2 and is silent at every armour level.
    // Level '1' is silent for all IDs.
    if (((m_animationID >> 8) & 0xF) == 2 || m_armorLevel == '1') {
        return s_szNoSound;
    }
    char szTemplate[8] = "ARM_00 ";
    // Index 5 is the second zero, so level '3' turns the template into "ARM_03 ".
    szTemplate[5] = m_armorLevel;
    return NewVariantSoundName(szTemplate, 7);
}

// Returns NULL both for a bad terrain code, which is reported, and for a valid terrain without a
// footstep stem, which is not. Callers must expect NULL here, whereas GetArmorSound signals
// silence with an empty string.
char* CCharacterAnimation::GetWalkingSound(SHORT terrain)
{
    const char* szTemplate = NULL;
    if (!IsTerrainCode(terrain)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Bad terrain code used in search map for area");
        return NULL;
    }
    szTemplate = TerrainFootstepStem(terrain);
    if (szTemplate == NULL) {
        return NULL;
    }
    return NewVariantSoundName(szTemplate, 4);
}
