// CRecordingAnimation: an animation object for tests of the code that equips creatures and asks
// their animation questions. It records every equipping call (operation, name, item flags, the
// three attack percentages and the creature's colour values) and answers IsEmerged from a
// settable flag; everything else is the base class's.
#pragma once

#include <string>
#include <vector>

#include "CAnimationBase.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CRecordingAnimation : public CAnimationBase {
public:
    // The colour values a creature passes with each call (the colour bytes of its record).
    static constexpr INT COLOR_COUNT = 7;

    // One recorded equipping call.
    struct SEquipCall {
        enum Kind { ARMOR, HELMET, SHIELD, WEAPON };
        Kind eKind;
        // EquipArmor: the armour character as a one-character text; the others: the name.
        std::string sName;
        DWORD dwFlags; // EquipWeapon only
        WORD aPercents[6]; // EquipWeapon only: the attack record (0 when the pointer was null)
        BYTE aColors[COLOR_COUNT];
    };

    void EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues) override;
    void EquipHelmet(const CString& resref, const BYTE* colorRangeValues) override;
    void EquipShield(const CString& resref, const BYTE* colorRangeValues) override;
    void EquipWeapon(const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags,
        const WORD* pAttackProb) override;
    BOOL IsEmerged() override { return m_bEmerged; }

    // The calls so far, in order.
    std::vector<SEquipCall> m_aCalls;
    // The answer of IsEmerged.
    BOOL m_bEmerged = TRUE;

private:
    void Record(SEquipCall::Kind eKind, const std::string& sName, const BYTE* pColors, DWORD dwFlags,
        const WORD* pPercents);
};
