// CRuleTables: the lists the screens walk row by row: weapon proficiencies (WeapProf), the races
// a ranger may hate (HateRace) and the conditions and targets of contingencies (ContCond,
// ContTarg). Every cell is read as a decimal number.
#include "CRuleTables.h"

namespace {

// WeapProf columns.
constexpr INT WEAPPROF_ID = 0;
constexpr INT WEAPPROF_NAME = 1;
constexpr INT WEAPPROF_DESCRIPTION = 2;

// HateRace columns.
constexpr INT HATERACE_NAME = 0;
constexpr INT HATERACE_RACE = 1;
constexpr INT HATERACE_HELP = 2;

// The star marks shown through the tokens "DOTS1" ... "DOTS5": texts 32116 ... 32120.
constexpr STRREF DOTS_BASE = 32115;

} // namespace

INT CRuleTables::GetWeaponProfId(INT nRow) const
{
    return CellInt(m_tWeapProf.GetAtPoint(CPoint(WEAPPROF_ID, nRow)));
}

INT CRuleTables::FindWeaponProfRow(INT nProfId) const
{
    // A cell without a number keeps the id read before it (0 before the first row), so such a
    // row can match as well.
    INT nId = 0;
    for (INT nRow = 0; nRow < m_tWeapProf.GetHeight(); nRow++) {
        nId = CellInt(m_tWeapProf.GetAtPoint(CPoint(WEAPPROF_ID, nRow)), nId);
        if (nId == nProfId) {
            return nRow;
        }
    }
    return -1;
}

STRREF CRuleTables::GetWeaponProfRef(INT nProfId, INT nColumn) const
{
    INT nRow = FindWeaponProfRow(nProfId);
    if (nRow < 0) {
        return STRREF_NOSTRREF;
    }
    INT nRef = CellInt(m_tWeapProf.GetAtPoint(CPoint(nColumn, nRow)));
    return nRef != 0 ? static_cast<STRREF>(nRef) : STRREF_NOSTRREF;
}

STRREF CRuleTables::GetWeaponProfStrRef(INT nProfId) const
{
    return GetWeaponProfRef(nProfId, WEAPPROF_NAME);
}

STRREF CRuleTables::GetWeaponProfDescription(INT nProfId) const
{
    for (int k = 1; k <= 5; k++) {
        CString sDots;
        FetchText(DOTS_BASE + k, sDots);
        CString sName("DOTS");
        sName += static_cast<char>('0' + k);
        SetToken(sName, sDots);
    }
    return GetWeaponProfRef(nProfId, WEAPPROF_DESCRIPTION);
}

STRREF CRuleTables::GetHatedRaceStrRef(SHORT nRow) const
{
    return static_cast<STRREF>(CellInt(m_tHateRace.GetAtPoint(CPoint(HATERACE_NAME, nRow))));
}

BYTE CRuleTables::GetHatedRaceId(SHORT nRow) const
{
    return static_cast<BYTE>(CellInt(m_tHateRace.GetAtPoint(CPoint(HATERACE_RACE, nRow))));
}

STRREF CRuleTables::GetHatedRaceHelpStrRef(SHORT nRow) const
{
    return static_cast<STRREF>(CellInt(m_tHateRace.GetAtPoint(CPoint(HATERACE_HELP, nRow))));
}

STRREF CRuleTables::FindHatedRace(WORD nRaceId) const
{
    // The last race id read starts at 0, so race 0 matches before any row is read and answers
    // from row -1, the default value; a cell without a number keeps the id read before it.
    INT nLast = 0;
    INT nRow = 0;
    while (nLast != nRaceId && nRow < m_tHateRace.GetHeight()) {
        nLast = CellInt(m_tHateRace.GetAtPoint(CPoint(HATERACE_RACE, nRow)), nLast);
        nRow++;
    }
    if (nLast != nRaceId) {
        return STRREF_NOSTRREF;
    }
    return static_cast<STRREF>(CellInt(m_tHateRace.GetAtPoint(CPoint(HATERACE_NAME, nRow - 1))));
}

BOOL CRuleTables::GetNumberPair(const C2DArray& table, INT* pFirst, INT* pSecond, WORD nRow)
{
    INT nFirst = CellInt(table.GetAtPoint(CPoint(0, nRow)));
    INT nSecond = CellInt(table.GetAtPoint(CPoint(1, nRow)));
    if (pFirst != nullptr) {
        *pFirst = nFirst;
    }
    if (pSecond != nullptr) {
        *pSecond = nSecond;
    }
    return nFirst != 0 && nSecond != 0;
}

BOOL CRuleTables::GetContingencyCondition(INT* pFirst, INT* pSecond, WORD nRow) const
{
    return GetNumberPair(m_tContCond, pFirst, pSecond, nRow);
}

BOOL CRuleTables::GetContingencyTarget(INT* pFirst, INT* pSecond, WORD nRow) const
{
    return GetNumberPair(m_tContTarg, pFirst, pSecond, nRow);
}
