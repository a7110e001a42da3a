// CRuleTables: thief skills and weapon proficiency maxima.
#include "CRuleTables.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "TsAssert.h"

namespace {

constexpr int SKILL_COUNT = 7;

// The seven skills in their fixed order: the column label of SKillRac, SkillDex, SkillBrd and
// SkillRng, and the statistic that adds the effects' bonus.
struct SSkill {
    const char* szColumn;
    SHORT nBonusStat;
};
const SSkill SKILLS[SKILL_COUNT] = {
    { "PICK_POCKETS", 179 },
    { "OPEN_LOCKS", 176 },
    { "FIND_TRAPS", 178 },
    { "MOVE_SILENTLY", 177 },
    { "HIDE_IN_SHADOWS", 180 },
    { "DETECT_ILLUSION", 181 },
    { "SET_TRAPS", 182 },
};

// The stat id of dexterity.
constexpr SHORT STAT_DEX = 40;
// The no-kit word.
constexpr DWORD KIT_NONE_WORD = 0x4000;

CString Decimal(INT nValue)
{
    CString s;
    s.Format("%d", nValue);
    return s;
}

} // namespace

void CRuleTables::GetBaseThiefSkills(const CAIObjectType& type, CDerivedStats& stats, BYTE* pPickPockets,
    BYTE* pOpenLocks, BYTE* pFindTraps, BYTE* pMoveSilently, BYTE* pHideInShadows, BYTE* pDetectIllusion,
    BYTE* pSetTraps) const
{
    (void)type;
    (void)stats;
    // Neither class nor race gives base points.
    BYTE* aValues[SKILL_COUNT]
        = { pPickPockets, pOpenLocks, pFindTraps, pMoveSilently, pHideInShadows, pDetectIllusion, pSetTraps };
    for (BYTE* pValue : aValues) {
        if (pValue != nullptr) {
            *pValue = 0;
        }
    }
}

void CRuleTables::ResolveThiefSkillRows()
{
    // Each value is the very look-up a refresh made by name: the race's label as row, and the
    // dexterity written in decimal as row, so the answers stay the same.
    for (int nRace = 0; nRace < 256; nRace++) {
        const CString sRace = GetRaceString(static_cast<BYTE>(nRace));
        for (int i = 0; i < SKILL_COUNT; i++) {
            m_aSkillRaceBonus[nRace][i] = CellInt(m_tSKillRac.GetAt(CString(SKILLS[i].szColumn), sRace));
        }
    }
    // A dexterity whose decimal form names no row reads the default value in every column.
    for (int i = 0; i < SKILL_COUNT; i++) {
        m_aSkillDexOther[i] = CellInt(m_tSkillDex.GetDefault());
    }
    m_aSkillDexRows.clear();
    for (const CString& sRow : m_tSkillDex.m_aRowNames) {
        // Only a row named exactly as a 16-bit value is written ("7", "-3"; not "07" or "+7")
        // can be reached by a dexterity.
        const char* szRow = sRow;
        char* pEnd = nullptr;
        const long nValue = strtol(szRow, &pEnd, 10);
        if (pEnd == szRow || *pEnd != '\0' || nValue < SHRT_MIN || nValue > SHRT_MAX
            || Decimal(static_cast<INT>(nValue)) != sRow) {
            continue;
        }
        const SHORT nDexterity = static_cast<SHORT>(nValue);
        const auto it = std::lower_bound(m_aSkillDexRows.begin(), m_aSkillDexRows.end(), nDexterity,
            [](const SSkillDexRow& row, SHORT n) { return row.nDexterity < n; });
        if (it != m_aSkillDexRows.end() && it->nDexterity == nDexterity) {
            continue; // a later row of the same name is never read
        }
        SSkillDexRow row;
        row.nDexterity = nDexterity;
        for (int i = 0; i < SKILL_COUNT; i++) {
            row.aBonus[i] = CellInt(m_tSkillDex.GetAt(CString(SKILLS[i].szColumn), sRow));
        }
        m_aSkillDexRows.insert(it, row);
    }
}

void CRuleTables::GetThiefSkillBonuses(const CAIObjectType& type, CDerivedStats& stats, INT* pPickPockets,
    INT* pOpenLocks, INT* pFindTraps, INT* pMoveSilently, INT* pHideInShadows, INT* pDetectIllusion,
    INT* pSetTraps) const
{
    INT* aValues[SKILL_COUNT]
        = { pPickPockets, pOpenLocks, pFindTraps, pMoveSilently, pHideInShadows, pDetectIllusion, pSetTraps };
    const INT* pRace = m_aSkillRaceBonus[type.GetRace()];
    // Dexterity is a signed 16-bit statistic.
    const SHORT nDexterity = static_cast<SHORT>(stats.GetAtOffset(STAT_DEX));
    const auto it = std::lower_bound(m_aSkillDexRows.begin(), m_aSkillDexRows.end(), nDexterity,
        [](const SSkillDexRow& row, SHORT n) { return row.nDexterity < n; });
    const INT* pDexterity
        = (it != m_aSkillDexRows.end() && it->nDexterity == nDexterity) ? it->aBonus : m_aSkillDexOther;
    for (int i = 0; i < SKILL_COUNT; i++) {
        const int64_t nBonus = static_cast<int64_t>(pRace[i]) + pDexterity[i] + stats.GetAtOffset(SKILLS[i].nBonusStat);
        if (aValues[i] != nullptr) {
            // Three 32-bit terms: kept within 32 bits.
            *aValues[i] = nBonus > INT32_MAX ? INT32_MAX
                : nBonus < INT32_MIN         ? INT32_MIN
                                             : static_cast<INT>(nBonus);
        }
    }
}

void CRuleTables::AddThiefSkillBonuses(const CAIObjectType& type, CDerivedStats& stats, WORD* pPickPockets,
    WORD* pOpenLocks, WORD* pFindTraps, WORD* pMoveSilently, WORD* pHideInShadows, WORD* pDetectIllusion,
    WORD* pSetTraps) const
{
    INT aBonus[SKILL_COUNT] = { 0, 0, 0, 0, 0, 0, 0 };
    GetThiefSkillBonuses(
        type, stats, &aBonus[0], &aBonus[1], &aBonus[2], &aBonus[3], &aBonus[4], &aBonus[5], &aBonus[6]);
    WORD* aValues[SKILL_COUNT]
        = { pPickPockets, pOpenLocks, pFindTraps, pMoveSilently, pHideInShadows, pDetectIllusion, pSetTraps };
    for (int i = 0; i < SKILL_COUNT; i++) {
        if (aValues[i] == nullptr) {
            continue;
        }
        const int64_t nSum = static_cast<int64_t>(*aValues[i]) + aBonus[i];
        // Below 0 becomes 0; no upper limit (the 16 bits are kept).
        *aValues[i] = nSum < 0 ? 0 : static_cast<WORD>(nSum & 0xFFFF);
    }
}

void CRuleTables::GetBardPickPockets(BYTE nLevel, BYTE* pValue) const
{
    if (pValue != nullptr) {
        *pValue = static_cast<BYTE>(CellInt(m_tSkillBrd.GetAt(CString("PICK_POCKETS"), Decimal(nLevel))));
    }
}

void CRuleTables::GetRangerStealth(BYTE nLevel, BYTE* pValue) const
{
    if (pValue != nullptr) {
        *pValue = static_cast<BYTE>(CellInt(m_tSkillRng.GetAt(CString("MOVE_SILENTLY"), Decimal(nLevel))));
    }
}

WORD CRuleTables::GetMaxWeaponProficiency(BYTE nClass, BYTE nCurrentClass, BYTE nFormerClass,
    BOOL bFormerCounts, INT nProficiency, DWORD nKit) const
{
    int nRow = -1;
    for (int y = 0; y < m_tWeapProf.GetHeight(); y++) {
        if (CellInt(m_tWeapProf.GetAtPoint(CPoint(0, y))) == nProficiency) {
            nRow = y;
            break;
        }
    }
    if (nRow < 0) {
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }
    auto cell = [&](INT nColumn) { return CellInt(m_tWeapProf.GetAtPoint(CPoint(nColumn, nRow))); };

    if (nCurrentClass == nFormerClass) {
        return static_cast<WORD>(cell(GetClassColumn(nClass, nKit)));
    }
    // Dual-classed: the current class's own column (its kit does not count) until the former
    // class counts again; then the better of both, unless the combined class may not use the
    // weapon at all.
    const INT nCurrent = cell(GetClassColumn(nCurrentClass, KIT_NONE_WORD));
    if (!bFormerCounts) {
        return static_cast<WORD>(nCurrent);
    }
    const INT nFormer = cell(GetClassColumn(nFormerClass, nKit));
    const INT nCombined = cell(GetClassColumn(nClass, nKit));
    if (nCombined == 0) {
        return 0;
    }
    return static_cast<WORD>(nCurrent > nFormer ? nCurrent : nFormer);
}
