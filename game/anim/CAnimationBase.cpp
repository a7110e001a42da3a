// CAnimationBase: a creature's animation (TEMPORARY stand-in, replaced by the creature animations
// issue; see the header).
#include "CAnimationBase.h"

#include <cstring>

CAnimationBase::CAnimationBase() { }

CAnimationBase::~CAnimationBase() { }

void CAnimationBase::Record(
    SEquipCall::Kind eKind, const std::string& sName, const BYTE* pColors, DWORD dwFlags, const WORD* pPercents)
{
    SEquipCall call {};
    call.eKind = eKind;
    call.sName = sName;
    call.dwFlags = dwFlags;
    if (pPercents != nullptr) {
        memcpy(call.aPercents, pPercents, sizeof(call.aPercents));
    }
    if (pColors != nullptr) {
        memcpy(call.aColors, pColors, sizeof(call.aColors));
    }
    m_aCalls.push_back(call);
}

void CAnimationBase::EquipArmor(CHAR armorLevel, const BYTE* pColorRangeValues)
{
    Record(SEquipCall::ARMOR, std::string(1, armorLevel), pColorRangeValues, 0, nullptr);
}

void CAnimationBase::EquipHelmet(const CString& sHelmet, const BYTE* pColorRangeValues)
{
    Record(SEquipCall::HELMET, static_cast<const char*>(sHelmet), pColorRangeValues, 0, nullptr);
}

void CAnimationBase::EquipShield(const CString& sShield, const BYTE* pColorRangeValues)
{
    Record(SEquipCall::SHIELD, static_cast<const char*>(sShield), pColorRangeValues, 0, nullptr);
}

void CAnimationBase::EquipWeapon(
    const CString& sWeapon, const BYTE* pColorRangeValues, DWORD itemFlags, const WORD* pAttackPercents)
{
    Record(SEquipCall::WEAPON, static_cast<const char*>(sWeapon), pColorRangeValues, itemFlags, pAttackPercents);
}
