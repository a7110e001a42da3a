// CCharacterAnimation: the wielded and off-hand weapons (see the header).
//
// EquipWeapon decides the attack style from the ability's attack record (six values: the chances
// of slash, backslash and jab, then the bow, crossbow and one-handed-launcher markers, tested in
// that order), binds the attack images of every layer to that style, and binds, colours and
// aligns the weapon layer's general image. An off-hand weapon lives in the shield layer. Images
// are bound when the weapon is equipped, so the attack sequences later only switch pointers.
#include "CCharacterAnimation.h"

#include "TsAssert.h"

namespace {

// Any of the three melee chances of the record.
BOOL IsMelee(const WORD* pAttackProb)
{
    return pAttackProb[0] != 0 || pAttackProb[1] != 0 || pAttackProb[2] != 0;
}

} // namespace

void CCharacterAnimation::ReleaseAttackImages(CVidCell& a1, CVidCell& a3, CVidCell& a5)
{
    ReleaseCell(a1);
    ReleaseCell(a3);
    ReleaseCell(a5);
}

void CCharacterAnimation::EquipWeapon(
    const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags, const WORD* pAttackProb)
{
    TESSEL_ASSERT(pAttackProb != NULL);

    const CString sWeapon = m_resRefWeapon + resref;
    if (IsMelee(pAttackProb)) {
        if (itemFlags & ITEM_FLAGS_OFFHAND) {
            EquipWeaponOffHand(resref, colorRangeValues);
            return;
        }
        if (!(itemFlags & ITEM_FLAGS_TWOHANDED)) {
            EquipWeaponOneHanded(resref, colorRangeValues);
            return;
        }
        m_weaponResRef = resref;
        // The equipment rules keep a shield out of two-handed use; item files may not.
        if (m_currentVidCellShield != NULL) {
            LogDataFault("two-handed weapon beside a shield, item flags", itemFlags);
        }
        m_weaponCode = WEAPON_TWOHANDED;
        BindAttackImages(m_a1VidCellBase, m_a3VidCellBase, m_a5VidCellBase, BodyName(""), "A2", "A4", "A6");
        if (!resref.IsEmpty()) {
            BindAttackImages(
                m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase, sWeapon, "A2", "A4", "A6");
        } else {
            ReleaseAttackImages(m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase);
        }
        if (m_currentVidCellHelmetBase != NULL) {
            BindAttackImages(m_a1VidCellHelmetBase, m_a3VidCellHelmetBase, m_a5VidCellHelmetBase,
                m_resRefHelmet + m_helmetResRef, "A2", "A4", "A6");
        }
    } else if (pAttackProb[3] != 0 || pAttackProb[4] != 0) {
        // Bow (wins over crossbow) or crossbow.
        const BOOL bBow = pAttackProb[3] != 0;
        const char* szImage = bBow ? "SA" : "SX";
        // Item files can give a shooting weapon a shield beside it, leave out the two-handed
        // flag or the animation code: one line, and the weapon goes on as if they were right.
        if (m_currentVidCellShield != NULL || !(itemFlags & ITEM_FLAGS_TWOHANDED) || resref.IsEmpty()) {
            LogDataFault(bBow ? "bow with a shield, one hand or no code, item flags"
                              : "crossbow with a shield, one hand or no code, item flags",
                itemFlags);
        }
        m_weaponResRef = resref;
        m_weaponCode = bBow ? WEAPON_BOW : WEAPON_CROSSBOW;
        BindCell(m_a1VidCellBase, BodyName(szImage), FALSE);
        if (!resref.IsEmpty()) {
            BindCell(m_a1VidCellWeaponBase, sWeapon + szImage, FALSE);
        } else {
            ReleaseCell(m_a1VidCellWeaponBase);
        }
        if (m_currentVidCellHelmetBase != NULL) {
            BindCell(m_a1VidCellHelmetBase, m_resRefHelmet + m_helmetResRef + szImage, FALSE);
        }
    } else if (pAttackProb[5] != 0) {
        // One-handed launcher.
        if ((m_weaponCode & MELEE_1HLR_MASK) || (itemFlags & ITEM_FLAGS_TWOHANDED)) {
            LogDataFault("one-handed launcher beside two weapons or two-handed, item flags", itemFlags);
        }
        m_weaponResRef = resref;
        m_weaponCode = WEAPON_LAUNCHER;
        BindCell(m_a1VidCellBase, BodyName("SS"), FALSE);
        if (!resref.IsEmpty()) {
            BindCell(m_a1VidCellWeaponBase, sWeapon + "SS", FALSE);
        } else {
            ReleaseCell(m_a1VidCellWeaponBase);
        }
        if (m_currentVidCellShieldBase != NULL) {
            BindCell(m_a1VidCellShieldBase, m_resRefWeapon + m_shieldResRef + "SS", FALSE);
        }
        if (m_currentVidCellHelmetBase != NULL) {
            BindCell(m_a1VidCellHelmetBase, m_resRefHelmet + m_helmetResRef + "SS", FALSE);
        }
    } else {
        // A record of six zeros: nothing changes.
        return;
    }

    // The weapon layer.
    ClearEquipRangeEffects(PART_WEAPON);
    if (resref.IsEmpty()) {
        ReleaseCell(m_g1VidCellWeaponBase);
        m_currentVidCellWeaponBase = NULL;
        m_currentVidCellWeapon = NULL;
        return;
    }
    BindCell(m_g1VidCellWeaponBase, sWeapon + "G1", FALSE);
    m_currentVidCellWeaponBase = &m_g1VidCellWeaponBase;
    m_currentVidCellWeapon = &m_g1VidCellWeaponBase;
    m_weaponInFront = (itemFlags & ITEM_FLAGS_INFRONT) ? TRUE : FALSE;
    TESSEL_ASSERT(colorRangeValues != NULL);
    ApplyColorRanges(m_weaponPalette, colorRangeValues);
    AlignWithBody(*m_currentVidCellWeapon);
}

void CCharacterAnimation::EquipWeaponOneHanded(const CString& resref, const BYTE* colorRangeValues)
{
    ClearEquipRangeEffects(PART_WEAPON);
    m_weaponResRef = resref;
    const CString sWeapon = m_resRefWeapon + resref;

    if (m_currentVidCellShield != NULL && (m_weaponCode & 0x11) == 0x11) {
        // Beside an off-hand weapon: the main weapon takes the two-weapon images; body, shield
        // and helmet already have them.
        m_weaponCode = 0x13;
        if (!resref.IsEmpty()) {
            BindAttackImages(
                m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase, sWeapon, "A7", "A8", "A9");
        } else {
            ReleaseAttackImages(m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase);
        }
    } else {
        if (m_currentVidCellShield != NULL && m_weaponCode == WEAPON_LAUNCHER) {
            BindAttackImages(m_a1VidCellShieldBase, m_a3VidCellShieldBase, m_a5VidCellShieldBase,
                m_resRefWeapon + m_shieldResRef, "A1", "A3", "A5");
        }
        m_weaponCode = WEAPON_ONEHANDED;
        BindAttackImages(m_a1VidCellBase, m_a3VidCellBase, m_a5VidCellBase, BodyName(""), "A1", "A3", "A5");
        if (!resref.IsEmpty()) {
            BindAttackImages(
                m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase, sWeapon, "A1", "A3", "A5");
        } else {
            ReleaseAttackImages(m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase);
        }
        if (m_currentVidCellHelmetBase != NULL) {
            BindAttackImages(m_a1VidCellHelmetBase, m_a3VidCellHelmetBase, m_a5VidCellHelmetBase,
                m_resRefHelmet + m_helmetResRef, "A1", "A3", "A5");
        }
    }

    if (resref.IsEmpty()) {
        ReleaseCell(m_g1VidCellWeaponBase);
        m_currentVidCellWeaponBase = NULL;
        m_currentVidCellWeapon = NULL;
        return;
    }
    BindCell(m_g1VidCellWeaponBase, sWeapon + "G1", FALSE);
    m_currentVidCellWeaponBase = &m_g1VidCellWeaponBase;
    m_currentVidCellWeapon = &m_g1VidCellWeaponBase;
    TESSEL_ASSERT(colorRangeValues != NULL);
    ApplyColorRanges(m_weaponPalette, colorRangeValues);
    AlignWithBody(*m_currentVidCellWeapon);
}

void CCharacterAnimation::EquipWeaponOffHand(const CString& resref, const BYTE* colorRangeValues)
{
    ClearEquipRangeEffects(PART_SHIELD);
    m_shieldResRef = resref;
    const CString sHelmet = m_resRefHelmet + m_helmetResRef;

    if (resref.IsEmpty()) {
        // The off-hand weapon is taken away: back to one-handed images, no shield layer.
        m_weaponCode = WEAPON_ONEHANDED;
        BindAttackImages(m_a1VidCellBase, m_a3VidCellBase, m_a5VidCellBase, BodyName(""), "A1", "A3", "A5");
        if (!m_weaponResRef.IsEmpty()) {
            BindAttackImages(m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase,
                m_resRefWeapon + m_weaponResRef, "A1", "A3", "A5");
        }
        ReleaseAttackImages(m_a1VidCellShieldBase, m_a3VidCellShieldBase, m_a5VidCellShieldBase);
        if (m_currentVidCellHelmetBase != NULL) {
            BindAttackImages(
                m_a1VidCellHelmetBase, m_a3VidCellHelmetBase, m_a5VidCellHelmetBase, sHelmet, "A1", "A3", "A5");
        }
        ReleaseCell(m_g1VidCellShieldBase);
        m_currentVidCellShieldBase = NULL;
        m_currentVidCellShield = NULL;
        return;
    }

    if ((m_weaponCode & 0x12) == 0x12 || m_weaponCode == WEAPON_ONEHANDED) {
        if (m_weaponResRef.IsEmpty()) {
            m_weaponCode = 0x11;
        } else {
            m_weaponCode = 0x13;
            BindAttackImages(m_a1VidCellWeaponBase, m_a3VidCellWeaponBase, m_a5VidCellWeaponBase,
                m_resRefWeapon + m_weaponResRef, "A7", "A8", "A9");
        }
    } else {
        m_weaponCode = 0x11;
    }
    const CString sShield = m_resRefWeapon + m_shieldResRef;
    BindAttackImages(m_a1VidCellBase, m_a3VidCellBase, m_a5VidCellBase, BodyName(""), "A7", "A8", "A9");
    BindAttackImages(m_a1VidCellShieldBase, m_a3VidCellShieldBase, m_a5VidCellShieldBase, sShield, "A7", "A8", "A9");
    if (m_currentVidCellHelmetBase != NULL) {
        BindAttackImages(
            m_a1VidCellHelmetBase, m_a3VidCellHelmetBase, m_a5VidCellHelmetBase, sHelmet, "A7", "A8", "A9");
    }
    BindCell(m_g1VidCellShieldBase, sShield + "G1", FALSE);
    m_currentVidCellShieldBase = &m_g1VidCellShieldBase;
    m_currentVidCellShield = &m_g1VidCellShieldBase;
    TESSEL_ASSERT(colorRangeValues != NULL);
    ApplyColorRanges(m_shieldPalette, colorRangeValues);
    AlignWithBody(*m_currentVidCellShield);
}
