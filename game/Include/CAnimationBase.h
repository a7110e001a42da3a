// CAnimationBase: the animation of a creature: which sequences and parts (armour, helmet, shield,
// weapon) it draws.
//
// TEMPORARY stand-in: the creature animations issue replaces it with the real animation base and
// its families. It keeps the four equipping operations, in their slot order, and records every
// call (operation, name, item flags, the three attack percentages and the creature's colour
// values) for tests.
//
// Threads: the thread that holds the creature.
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"
#include "afx/CString.h"

class CAnimationBase {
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
        WORD aPercents[3]; // EquipWeapon only (0 when the pointer was null)
        BYTE aColors[COLOR_COUNT];
    };

    CAnimationBase();
    virtual ~CAnimationBase();

    // The armour letter ('1' to '4').
    virtual void EquipArmor(CHAR armorLevel, const BYTE* pColorRangeValues);
    // The helmet's two-character code; empty takes the helmet off.
    virtual void EquipHelmet(const CString& sHelmet, const BYTE* pColorRangeValues);
    // The shield's code; empty takes it off.
    virtual void EquipShield(const CString& sShield, const BYTE* pColorRangeValues);
    // The weapon's code, the item flags and the three 16-bit attack percentages (overhand,
    // backhand, thrust).
    virtual void EquipWeapon(
        const CString& sWeapon, const BYTE* pColorRangeValues, DWORD itemFlags, const WORD* pAttackPercents);

    // ---- area queries ----
    // FALSE only while a hole-dwelling creature is withdrawn into its hole (settable).
    virtual BOOL IsEmerged() { return m_bEmerged; }
    BOOL m_bEmerged = TRUE;
    // ---- end area queries ----

    // Stand-in control: the calls so far, in order.
    std::vector<SEquipCall> m_aCalls;

private:
    void Record(SEquipCall::Kind eKind, const std::string& sName, const BYTE* pColors, DWORD dwFlags,
        const WORD* pPercents);
};
