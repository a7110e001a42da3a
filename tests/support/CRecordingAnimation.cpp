// CRecordingAnimation: the recording animation object of the tests (see the header).
#include "CRecordingAnimation.h"

#include <cstring>

// The equipping overrides all end here and do not call the base class. The call starts zeroed, so
// a null pointer leaves its array at 0. Otherwise pColors must give 7 bytes and pPercents 6 words;
// they are copied, so the caller may reuse its buffers afterwards.
void CRecordingAnimation::Record(SEquipCall::Kind eKind, const std::string& sName, const BYTE* pColors,
    DWORD dwFlags, const WORD* pPercents)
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

void CRecordingAnimation::EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues)
{
    // The count-and-character constructor makes a one-character string from the armour level;
    // flags and percentages do not apply and stay 0.
    Record(SEquipCall::ARMOR, std::string(1, armorLevel), colorRangeValues, 0, nullptr);
}

void CRecordingAnimation::EquipHelmet(const CString& resref, const BYTE* colorRangeValues)
{
    Record(SEquipCall::HELMET, static_cast<const char*>(resref), colorRangeValues, 0, nullptr);
}

void CRecordingAnimation::EquipShield(const CString& resref, const BYTE* colorRangeValues)
{
    Record(SEquipCall::SHIELD, static_cast<const char*>(resref), colorRangeValues, 0, nullptr);
}

void CRecordingAnimation::EquipWeapon(
    const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags, const WORD* pAttackProb)
{
    Record(SEquipCall::WEAPON, static_cast<const char*>(resref), colorRangeValues, itemFlags, pAttackProb);
}
