// CRuleTables: saving throws, THAC0, backstab multiplier and lay on hands.
#include "CRuleTables.h"

#include <cstdint>

#include "CAIObjectType.h"
#include "CDerivedStats.h"

namespace {

// A number as the decimal label of a level or score column.
CString Decimal(INT nValue)
{
    CString s;
    s.Format("%d", nValue);
    return s;
}

// A 64-bit intermediate brought back into the 32-bit range (sums of cells never wrap).
INT Saturate(int64_t nValue)
{
    if (nValue > INT32_MAX) {
        return INT32_MAX;
    }
    if (nValue < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<INT>(nValue);
}

} // namespace

INT CRuleTables::GetClassSavingThrow(
    BYTE nClass, BYTE nBaseClass, CDerivedStats& stats, const CString& sSaveLabel) const
{
    const C2DArray* pTable = &m_tSaveWar;
    int64_t nAdjust = 0;
    switch (nBaseClass) {
    case 1:
    case 19:
        pTable = &m_tSaveWiz;
        break;
    case 6:
        nAdjust = -2;
        break;
    case 3:
    case 11:
        pTable = &m_tSavePrs;
        break;
    case 4:
    case 5:
        pTable = &m_tSaveRog;
        break;
    case 20:
        pTable = &m_tSaveMONK;
        break;
    default:
        // Fighters, rangers and any other id: SaveWar.
        break;
    }
    const BYTE nLevel = stats.GetClassLevel(nClass, nBaseClass);
    return Saturate(CellInt(pTable->GetAt(Decimal(nLevel), sSaveLabel)) + nAdjust);
}

INT CRuleTables::GetBestClassValue(
    const CAIObjectType& type, CDerivedStats& stats, const CString* pSaveLabel) const
{
    const BYTE nClass = type.GetClass();
    auto value = [&](BYTE nBaseClass) {
        return pSaveLabel != nullptr ? GetClassSavingThrow(nClass, nBaseClass, stats, *pSaveLabel)
                                     : GetClassTHAC0(nClass, nBaseClass, stats);
    };

    // A dual-classed creature whose former class does not count yet: its current class alone.
    BYTE nCurrent = 0;
    BYTE nFormer = 0;
    type.GetClasses(nCurrent, nFormer);
    if (nCurrent != nFormer && !type.IsClass(nFormer, TRUE)) {
        return value(nCurrent);
    }
    if (nClass == 0 || nClass > 20) {
        return value(2);
    }
    // A single class is its own component; a multi-class takes its best (lowest) part.
    BYTE aComponents[3] = { 0, 0, 0 };
    const int nComponents = GetClassComponents(nClass, aComponents);
    INT nBest = value(aComponents[0]);
    for (int i = 1; i < nComponents; i++) {
        const INT n = value(aComponents[i]);
        if (n < nBest) {
            nBest = n;
        }
    }
    return nBest;
}

INT CRuleTables::GetSavingThrow(
    const CAIObjectType& type, CDerivedStats& stats, BYTE nConstitution, const CString& sSaveLabel) const
{
    int64_t nSave = GetBestClassValue(type, stats, &sSaveLabel);
    switch (type.GetRace()) {
    case 4: // dwarf
    case 5: // halfling
        nSave -= CellInt(m_tSaveCnDH.GetAt(Decimal(nConstitution), sSaveLabel));
        break;
    case 6: // gnome
        nSave -= CellInt(m_tSaveCnG.GetAt(Decimal(nConstitution), sSaveLabel));
        break;
    default:
        break;
    }
    if (nSave < 0) {
        return 0;
    }
    if (nSave > 20) {
        return 20;
    }
    return static_cast<INT>(nSave);
}

INT CRuleTables::GetClassTHAC0(BYTE nClass, BYTE nBaseClass, CDerivedStats& stats) const
{
    const BYTE nLevel = stats.GetClassLevel(nClass, nBaseClass);
    return CellInt(m_tTHAC0.GetAt(Decimal(nLevel), GetClassString(nBaseClass, KIT_NONE)));
}

INT CRuleTables::GetTHAC0(const CAIObjectType& type, CDerivedStats& stats) const
{
    return GetBestClassValue(type, stats, nullptr);
}

INT CRuleTables::GetBackstabMultiplier(const CAIObjectType& type, CDerivedStats& stats, DWORD nKit) const
{
    // The swashbuckler (kit 0x100000) never backstabs.
    if (!type.IsClass(CAIObjectType::C_THIEF, TRUE) || nKit == 0x100000) {
        return 0;
    }
    const BYTE nLevel = stats.GetClassLevel(type.GetClass(), CAIObjectType::C_THIEF);
    return CellInt(m_tBackstab.GetAt(Decimal(nLevel), CString("THIEF")));
}

INT CRuleTables::GetLayOnHandsAmount(const CAIObjectType& type, CDerivedStats& stats) const
{
    // Only a single-class paladin lays on hands.
    if (type.GetClass() != 6) {
        return 0;
    }
    return 2 * stats.GetWarriorLevel(6);
}
