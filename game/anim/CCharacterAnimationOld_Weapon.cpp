// CCharacterAnimationOld: the wielded weapon (see the header).
//
// EquipWeapon rebuilds the attack style from the ability's attack record (six values: the chances
// of slash, backslash and jab, then the bow, crossbow and one-handed-launcher markers). Each
// melee kind with a chance binds its ten images (body, shadow, weapon, shield, helmet; base and
// extend) to "A1", "A3", "A5" one-handed or "A2", "A4", "A6" two-handed; a bow or crossbow binds
// the slash kind to "SA" or "SX", a one-handed launcher to "A1"; the kinds no call bound release
// their images at once, so only the kinds that can occur keep their BAMs requested. The weapon
// layer then shows its G1 or W2 image, matching the body's, on the body's row, facing and frame.
// A weapon put into the shield slot comes here like a wielded one and replaces it.
#include "CCharacterAnimationOld.h"

#include "TsAssert.h"

void CCharacterAnimationOld::BindAttackKind(
    INT nKind, const char* s, const CString& sWeaponPrefix, BOOL bWeapon, BOOL bShield)
{
    const INT nGroup = GROUP_A1 + nKind;
    const CString sSuffix(s);
    BindCell(*Cell(LAYER_BODY, nGroup, FALSE), BodyName(s), FALSE);
    BindCell(*Cell(LAYER_SHADOW, nGroup, FALSE), m_resRefShadow + sSuffix, FALSE);
    if (bWeapon) {
        BindCell(*Cell(LAYER_WEAPON, nGroup, FALSE), sWeaponPrefix + sSuffix, FALSE);
    } else {
        ReleaseCell(*Cell(LAYER_WEAPON, nGroup, FALSE));
    }
    if (!m_bSpriteMirror) {
        BindCell(*Cell(LAYER_BODY, nGroup, TRUE), BodyName(s) + "E", FALSE);
        BindCell(*Cell(LAYER_SHADOW, nGroup, TRUE), m_resRefShadow + sSuffix + "E", FALSE);
        if (bWeapon) {
            BindCell(*Cell(LAYER_WEAPON, nGroup, TRUE), sWeaponPrefix + sSuffix + "E", FALSE);
        } else {
            ReleaseCell(*Cell(LAYER_WEAPON, nGroup, TRUE));
        }
    } else {
        BindCell(*Cell(LAYER_SHADOW, nGroup, TRUE), m_resRefShadow + sSuffix + "X", FALSE);
    }
    if (bShield && m_currentVidCellShieldBase != NULL) {
        BindPair(Cell(LAYER_SHIELD, nGroup, FALSE), Cell(LAYER_SHIELD, nGroup, TRUE),
            m_resRefWeapon + m_shieldResRef, s);
    }
    if (m_currentVidCellHelmetBase != NULL) {
        BindPair(Cell(LAYER_HELMET, nGroup, FALSE), Cell(LAYER_HELMET, nGroup, TRUE),
            m_resRefHelmet + m_helmetResRef, s);
    }
}

void CCharacterAnimationOld::ReleaseAttackKind(INT nKind)
{
    const INT nGroup = GROUP_A1 + nKind;
    for (INT nLayer : { LAYER_BODY, LAYER_SHADOW, LAYER_WEAPON, LAYER_SHIELD, LAYER_HELMET }) {
        ReleaseCell(*Cell(nLayer, nGroup, FALSE));
        ReleaseCell(*Cell(nLayer, nGroup, TRUE));
    }
}

void CCharacterAnimationOld::EquipWeapon(
    const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags, const WORD* pAttackProb)
{
    TESSEL_ASSERT(pAttackProb != NULL);
    if (pAttackProb == NULL) {
        return;
    }
    // A record without any chance or marker gives no attack to show: the figure stays as it is.
    BOOL bAny = FALSE;
    for (INT i = 0; i < 6; i++) {
        bAny = bAny || pAttackProb[i] != 0;
    }
    if (!bAny) {
        LogDataFault("attack record without a chance, item flags", itemFlags);
        return;
    }

    const BOOL bTwoHanded = (itemFlags & ITEM_FLAGS_TWOHANDED) != 0;
    const CString sWeaponPrefix = m_resRefWeapon + resref;
    const BOOL bCode = !resref.IsEmpty();
    m_weaponCode = 0;
    BOOL bAttackProb[3] = { FALSE, FALSE, FALSE };

    // The melee kinds with a chance.
    static const BYTE ONE_HANDED[3] = { WEAPON_SLASH, WEAPON_BACKSLASH, WEAPON_JAB };
    static const BYTE TWO_HANDED[3] = { WEAPON_SLASH_2H, WEAPON_BACKSLASH_2H, WEAPON_JAB_2H };
    static const char* const SUFFIX_ONE[3] = { "A1", "A3", "A5" };
    static const char* const SUFFIX_TWO[3] = { "A2", "A4", "A6" };
    for (INT nKind = 0; nKind < 3; nKind++) {
        if (pAttackProb[nKind] == 0) {
            continue;
        }
        bAttackProb[nKind] = TRUE;
        m_weaponCode |= bTwoHanded ? TWO_HANDED[nKind] : ONE_HANDED[nKind];
        BindAttackKind(
            nKind, bTwoHanded ? SUFFIX_TWO[nKind] : SUFFIX_ONE[nKind], sWeaponPrefix, bCode, !bTwoHanded);
    }

    // The shooting markers, tried one after the other. Item files can combine a marker with a
    // melee chance or a second marker, leave a bow unflagged or without a code, or flag a
    // one-handed launcher two-handed: one line each, and the weapon goes on as if they were right.
    const struct {
        INT nIndex;
        BYTE code;
        const char* s;
    } aShooting[] = {
        { 3, WEAPON_BOW, "SA" },
        { 4, WEAPON_CROSSBOW, "SX" },
        { 5, WEAPON_LAUNCHER, "A1" },
    };
    for (const auto& shooting : aShooting) {
        if (pAttackProb[shooting.nIndex] == 0) {
            continue;
        }
        if (bAttackProb[0] || bAttackProb[1] || bAttackProb[2]) {
            LogDataFault(
                "shooting marker beside another attack, marker", static_cast<DWORD>(shooting.nIndex));
        }
        bAttackProb[0] = TRUE;
        m_weaponCode = shooting.code;
        if (shooting.code == WEAPON_LAUNCHER) {
            if (bTwoHanded) {
                LogDataFault("one-handed launcher flagged two-handed, item flags", itemFlags);
            }
            BindAttackKind(0, shooting.s, sWeaponPrefix, bCode, TRUE);
        } else {
            if (!bTwoHanded || !bCode) {
                LogDataFault("bow or crossbow one-handed or without a code, item flags", itemFlags);
            }
            // Without a code there is no weapon image to bind: its slash images are released.
            BindAttackKind(0, shooting.s, sWeaponPrefix, bCode, FALSE);
        }
    }

    // The kinds the weapon never uses give their images back.
    for (INT nKind = 0; nKind < 3; nKind++) {
        if (!bAttackProb[nKind]) {
            ReleaseAttackKind(nKind);
        }
    }

    ClearEquipRangeEffects(PART_WEAPON);
    m_weaponInFront = (itemFlags & ITEM_FLAGS_INFRONT) ? TRUE : FALSE;
    m_weaponResRef = resref;

    if (!bCode) {
        ReleaseCell(m_g1VidCellWeaponBase);
        ReleaseCell(m_w2VidCellWeaponBase);
        if (!m_bSpriteMirror) {
            ReleaseCell(m_g1VidCellWeaponExtend);
            ReleaseCell(m_w2VidCellWeaponExtend);
        }
        m_currentVidCellWeaponBase = NULL;
        m_currentVidCellWeaponExtend = NULL;
        m_currentVidCellWeapon = NULL;
        return;
    }

    if (m_currentVidCellBase == &m_w2VidCellBase) {
        m_currentVidCellWeaponBase = &m_w2VidCellWeaponBase;
        m_currentVidCellWeaponExtend = &m_w2VidCellWeaponExtend;
    } else {
        m_currentVidCellWeaponBase = &m_g1VidCellWeaponBase;
        m_currentVidCellWeaponExtend = &m_g1VidCellWeaponExtend;
    }
    BindCell(m_g1VidCellWeaponBase, sWeaponPrefix + "G1", FALSE);
    BindCell(m_w2VidCellWeaponBase, sWeaponPrefix + "W2", FALSE);
    if (!m_bSpriteMirror) {
        BindCell(m_g1VidCellWeaponExtend, sWeaponPrefix + "G1E", FALSE);
        BindCell(m_w2VidCellWeaponExtend, sWeaponPrefix + "W2E", FALSE);
    }
    TESSEL_ASSERT(colorRangeValues != NULL);
    if (colorRangeValues != NULL) {
        ApplyColorRanges(m_weaponPalette, colorRangeValues);
    }
    AlignPart(m_currentVidCellWeapon, m_currentVidCellWeaponBase, m_currentVidCellWeaponExtend);
}
