// CRuleTables: level-up rules (level-up abilities, proficiency slots, class levels from
// experience, multi-class pairs, dual-class requirements) and the experience thresholds.
#include "CRuleTables.h"

#include <cstring>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CScreenCharacter.h"
#include "RuleNumbers.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The character record screen of the application (none without one).
CScreenCharacter* ScreenCharacter()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineCharacter : NULL;
}

} // namespace


namespace {

// Whether a class id is one of the single classes (its own only component).
BOOL IsSingleClass(BYTE nClass)
{
    switch (nClass) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 11:
    case 12:
    case 19:
    case 20:
        return TRUE;
    default:
        return FALSE;
    }
}

// Whether a class id is one of the two- or three-class ids.
BOOL IsMultiClass(BYTE nClass)
{
    // The gap leaves out 11 and 12, which are single classes. Together with IsSingleClass this
    // covers ids 1 to 20 without overlap; other ids belong to neither.
    return (nClass >= 7 && nClass <= 10) || (nClass >= 13 && nClass <= 18);
}

// The level-up range bits of a multi-class part.
constexpr INT RANGE_BASE = 0x1;
// The bits are combined into one mask that is stored as a BYTE, so a new one has to fit in eight
// bits.
constexpr INT RANGE_HIGH_PRIEST = 0x10;
constexpr INT RANGE_HIGH_MAGE = 0x20;

// Reads a LUNumAb rate; 0 when the cell holds no number.
float CellFloat(const CString& sCell)
{
    float fValue = 0.0f;
    RuleReadFloat(sCell, fValue);
    return fValue;
}

} // namespace

// ---- level-up abilities -------------------------------------------------------------------------

INT CRuleTables::GetNumLevelUpAbilities(
    const CAIObjectType& type, CDerivedStats& oldStats, CDerivedStats& newStats) const
{
    struct SEntry {
        CString sLabel; // the class label L
        CString sRow; // the LUNumAb row R
        BYTE nOld;
        BYTE nNew;
    };
    SEntry aEntries[3];
    int nEntries = 0;
    BOOL bMulti = FALSE;

    const BYTE nClass = type.GetClass();
    BYTE nCurrent;
    BYTE nFormer;
    type.GetClasses(nCurrent, nFormer);

    // After a class change the current class alone earns abilities; the former class gets no
    // entry.
    if (nCurrent != nClass) {
        SEntry& entry = aEntries[nEntries++];
        entry.sLabel = GetClassString(nCurrent, KIT_NONE);
        entry.sRow = entry.sLabel;
        entry.nOld = oldStats.GetClassLevel(nClass, nCurrent);
        entry.nNew = newStats.GetClassLevel(nClass, nCurrent);
    } else if (IsSingleClass(nClass)) {
        SEntry& entry = aEntries[nEntries++];
        entry.sLabel = GetClassString(nClass, KIT_NONE);
        entry.sRow = entry.sLabel;
        entry.nOld = oldStats.GetClassLevel(nClass, nClass);
        entry.nNew = newStats.GetClassLevel(nClass, nClass);
    } else if (IsMultiClass(nClass)) {
        // Classes 10 and 17 have three parts, the other combined ids two. The prefix goes into the
        // row name, so a part can have other rates than the same class on its own; sLabel stays
        // bare because it is compared with the class labels below.
        const char* szPrefix = (nClass == 10 || nClass == 17) ? "MULTI3" : "MULTI2";
        BYTE aComponents[3];
        const int nComponents = GetClassComponents(nClass, aComponents);
        for (int i = 0; i < nComponents; i++) {
            SEntry& entry = aEntries[nEntries++];
            entry.sLabel = GetClassString(aComponents[i], KIT_NONE);
            entry.sRow = szPrefix + entry.sLabel;
            entry.nOld = oldStats.GetClassLevel(nClass, aComponents[i]);
            entry.nNew = newStats.GetClassLevel(nClass, aComponents[i]);
        }
        bMulti = TRUE;
    } else {
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }

    const CString sMage = GetClassString(CAIObjectType::C_MAGE, KIT_NONE);
    const CString sCleric = GetClassString(CAIObjectType::C_CLERIC, KIT_NONE);
    const CString sDruid = GetClassString(CAIObjectType::C_DRUID, KIT_NONE);

    INT nRange = RANGE_BASE;
    LONGLONG nCount = 0;
    for (int i = 0; i < nEntries; i++) {
        const SEntry& entry = aEntries[i];
        // Levels are bytes: a number read for FIRST_LEVEL or CHANGE_LEVEL keeps its low byte.
        const BYTE nFirst = static_cast<BYTE>(CellInt(m_tLUNumAb.GetAt(CString("FIRST_LEVEL"), entry.sRow)));
        const BYTE nChange
            = static_cast<BYTE>(CellInt(m_tLUNumAb.GetAt(CString("CHANGE_LEVEL"), entry.sRow)));
        const float fRate = CellFloat(m_tLUNumAb.GetAt(CString("RATE"), entry.sRow));
        const float fNewRate = CellFloat(m_tLUNumAb.GetAt(CString("NEW_RATE"), entry.sRow));

        // Single and changed classes keep just RANGE_BASE, whatever their level. The bits depend
        // on the new level, not on having crossed 18 or 14 in this level-up.
        if (bMulti) {
            if (strcmp(entry.sLabel, sMage) == 0 && entry.nNew >= 18) {
                nRange |= RANGE_HIGH_MAGE;
            }
            if ((strcmp(entry.sLabel, sCleric) == 0 || strcmp(entry.sLabel, sDruid) == 0)
                && entry.nNew >= 14) {
                nRange |= RANGE_HIGH_PRIEST;
            }
        }
        if (entry.nNew >= nFirst) {
            // Counts the gained levels from FIRST_LEVEL on, that level included. With FIRST_LEVEL
            // 20, going from 18 to 21 counts 21 - 20 + 1 = 2 levels, and going from 21 to 23
            // counts 23 - 21 = 2.
            const INT k = entry.nOld < nFirst ? entry.nNew - nFirst + 1 : entry.nNew - entry.nOld;
            nCount += SaturateFloatToInt(static_cast<float>(k) * fRate);
        }
        if (entry.nNew >= nChange) {
            // Levels from CHANGE_LEVEL on were already paid at RATE above, so the difference is
            // added here. With RATE 1, NEW_RATE 2 and CHANGE_LEVEL 25, going from 23 to 26 inside
            // the paid range gives 3 * 1 + 2 * (2 - 1) = 5, that is 1 + 2 + 2.
            const INT k = entry.nOld < nChange ? entry.nNew - nChange + 1 : entry.nNew - entry.nOld;
            nCount += SaturateFloatToInt(static_cast<float>(k) * (fNewRate - fRate));
        }
    }

    // Besides returning the count, the call leaves the range mask on the character screen, even
    // when the count is 0. Without a screen the mask is dropped.
    if (ScreenCharacter() != nullptr) {
        ScreenCharacter()->m_nAbilityLevel = static_cast<BYTE>(nRange);
    }
    // The screen offers at most 24 abilities, and a table cannot make the count negative.
    if (nCount >= 24) {
        return 24;
    }
    return nCount < 0 ? 0 : static_cast<INT>(nCount);
}

// ---- proficiency slots --------------------------------------------------------------------------

INT CRuleTables::GetProficiencySlotsGained(
    const CAIObjectType& type, CDerivedStats& oldStats, CDerivedStats& newStats, BOOL bFormerClass) const
{
    const BYTE nClass = type.GetClass();
    BYTE nCurrent;
    BYTE nFormer;
    type.GetClasses(nCurrent, nFormer);

    CString sRow;
    BYTE nOld = 0;
    BYTE nNew = 0;
    if (nCurrent == nClass) {
        // A combined class reads the rates of its own row but measures progress by one part's
        // level, chosen below. bFormerClass has no effect in this branch.
        sRow = GetClassString(nClass, KIT_NONE);
        BYTE nBase = 0;
        if (IsSingleClass(nClass)) {
            nBase = nClass;
        } else {
            switch (nClass) {
            case 7:
            case 8:
            case 9:
            case 10:
            case 16:
            case 17:
            case 18: // the ranger's level
                nBase = CAIObjectType::C_FIGHTER;
                break;
            case 14:
            case 15:
                nBase = CAIObjectType::C_CLERIC;
                break;
            case 13:
                nBase = CAIObjectType::C_THIEF;
                break;
            default:
                AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
            }
        }
        nOld = oldStats.GetClassLevel(nClass, nBase);
        nNew = newStats.GetClassLevel(nClass, nBase);
    } else {
        // After a class change the caller picks which of the two classes is measured; row and
        // levels both follow that choice.
        const BYTE nBase = bFormerClass ? nFormer : nCurrent;
        sRow = GetClassString(nBase, KIT_NONE);
        nOld = oldStats.GetClassLevel(nClass, nBase);
        nNew = newStats.GetClassLevel(nClass, nBase);
    }

    const INT nFirstLevel = CellInt(m_tProfs.GetAt(FIRST_LEVEL, sRow));
    const INT nRate = CellInt(m_tProfs.GetAt(CString("RATE"), sRow));
    // Just the step from 0 to exactly 1 pays the starting slots; a jump from 0 to 3 goes through
    // the division below.
    if (nOld == 0 && nNew == 1) {
        return nFirstLevel;
    }
    if (nRate == 0) {
        return 0;
    }
    // Unsigned divisions: a negative rate is a huge divisor.
    const DWORD nDivisor = static_cast<DWORD>(nRate);
    // The difference counts the multiples of the rate that were passed: with rate 3, going from
    // level 5 to 9 gives 3 - 1 = 2 slots, for levels 6 and 9. Taking 9 - 5 = 4 levels and dividing
    // would give 1.
    return static_cast<INT>(nNew / nDivisor) - static_cast<INT>(nOld / nDivisor);
}

INT CRuleTables::GetClassProficiencySlotsGained(BYTE nClass, BYTE nOldLevel, BYTE nNewLevel) const
{
    // Same calculation as GetProficiencySlotsGained, for callers that have plain levels instead of
    // a type and stats. A change to the slot rule has to be made in both.
    const CString sRow = GetClassString(nClass, KIT_NONE);
    const INT nFirstLevel = CellInt(m_tProfs.GetAt(FIRST_LEVEL, sRow));
    const INT nRate = CellInt(m_tProfs.GetAt(CString("RATE"), sRow));
    if (nOldLevel == 0 && nNewLevel == 1) {
        return nFirstLevel;
    }
    if (nRate == 0) {
        return 0;
    }
    const DWORD nDivisor = static_cast<DWORD>(nRate);
    return static_cast<INT>(nNewLevel / nDivisor) - static_cast<INT>(nOldLevel / nDivisor);
}

// ---- class levels from experience ---------------------------------------------------------------

void CRuleTables::UpdateClassLevel(
    BYTE nClass, BYTE nBaseClass, BYTE nCurrentClass, BYTE nFormerClass, CDerivedStats& stats) const
{
    // The walk starts at the level already held and goes upward, so too little experience does not
    // take a level away.
    BYTE nLevel = stats.GetClassLevel(nClass, nBaseClass);
    const DWORD nXP = stats.GetClassXP(nClass, nBaseClass, nCurrentClass, nFormerClass);
    const CString sLabel = GetClassString(nBaseClass, KIT_NONE);
    // Level 255 is as far as a level byte goes: a table whose thresholds never stop the walk
    // (every one reached, none -1) ends there.
    while (nLevel != 255) {
        nLevel++;
        const INT nThreshold = GetXPForLevelByLabel(sLabel, nLevel);
        // Reaching the threshold exactly is enough, and -1 means there is no further level. With
        // thresholds 2000, 4000 and 8000 for levels 2 to 4, 4500 points lift level 1 to 3; level 4
        // is tried, fails and is taken back.
        if (nThreshold == -1 || nXP < static_cast<DWORD>(nThreshold)) {
            nLevel--;
            break;
        }
    }
    stats.SetClassLevel(nClass, nBaseClass, nLevel);
}

void CRuleTables::UpdateClassLevels(const CAIObjectType& type, CDerivedStats& stats) const
{
    const BYTE nClass = type.GetClass();
    BYTE nCurrent;
    BYTE nFormer;
    type.GetClasses(nCurrent, nFormer);
    // After a class change the former class keeps its level; experience advances the current one.
    if (nCurrent != nClass) {
        UpdateClassLevel(nClass, nCurrent, nCurrent, nFormer, stats);
        return;
    }
    BYTE aComponents[3];
    const int nComponents = GetClassComponents(nClass, aComponents);
    for (int i = 0; i < nComponents; i++) {
        UpdateClassLevel(nClass, aComponents[i], nCurrent, nFormer, stats);
    }
}

// ---- multi- and dual-classing -------------------------------------------------------------------

BOOL CRuleTables::GetCombinedClass(BYTE nFirstClass, BYTE nSecondClass, BYTE* pClass) const
{
    // Each pair is listed in both orders, so the arguments can be swapped: 1 with 2 and 2 with 1
    // both give 7. A new combination needs two rows. Without a match *pClass is left untouched.
    static const BYTE PAIRS[][3] = {
        { 1, 2, 7 },
        { 1, 3, 14 },
        { 1, 4, 13 },
        { 2, 1, 7 },
        { 2, 3, 8 },
        { 2, 4, 9 },
        { 2, 11, 16 },
        { 3, 1, 14 },
        { 3, 2, 8 },
        { 3, 4, 15 },
        { 3, 12, 18 },
        { 4, 1, 13 },
        { 4, 2, 9 },
        { 4, 3, 15 },
        { 11, 2, 16 },
        { 12, 3, 18 },
    };
    for (const BYTE* pPair : PAIRS) {
        if (pPair[0] == nFirstClass && pPair[1] == nSecondClass) {
            if (pClass != nullptr) {
                *pClass = pPair[2];
            }
            return TRUE;
        }
    }
    return FALSE;
}

namespace {

const char* const DUAL_REQUIREMENT_WARNING
    = "(nSubClass == CAIOBJECTTYPE_C_FIGHTER) || (nSubClass == CAIOBJECTTYPE_C_MAGE) || "
      "(nSubClass == CAIOBJECTTYPE_C_CLERIC) || (nSubClass == CAIOBJECTTYPE_C_THIEF) || "
      "(nSubClass == CAIOBJECTTYPE_C_DRUID) || (nSubClass == CAIOBJECTTYPE_C_RANGER)";

BOOL IsDualClassBase(BYTE nClass)
{
    // These ids have to agree with the classes named in the warning text above. Any other class
    // causes a warning, after which the lookup goes ahead.
    return nClass == 1 || nClass == 2 || nClass == 3 || nClass == 4 || nClass == 11 || nClass == 12;
}

} // namespace

void CRuleTables::GetDualClassScoreRequirements(
    BYTE nClass, DWORD nKit, BYTE* pStr, BYTE* pDex, BYTE* pCon, BYTE* pInt, BYTE* pWis, BYTE* pChr) const
{
    if (!IsDualClassBase(nClass)) {
        WarningFailed(__LINE__, "CRuleTables", DUAL_REQUIREMENT_WARNING, nullptr);
    }
    const CString sRow = GetClassString(nClass, nKit);
    const CString* aColumns[6] = { &MIN_STR, &MIN_DEX, &MIN_CON, &MIN_INT, &MIN_WIS, &MIN_CHR };
    // Columns and outputs are paired by index, so both arrays must keep the same order.
    BYTE* aOutputs[6] = { pStr, pDex, pCon, pInt, pWis, pChr };
    for (int i = 0; i < 6; i++) {
        // A null pointer skips that score. The others keep the low byte of the cell, so 300 would
        // arrive as 44.
        if (aOutputs[i] != nullptr) {
            *aOutputs[i] = static_cast<BYTE>(CellInt(m_tAbDCScRq.GetAt(*aColumns[i], sRow)));
        }
    }
}

// Works like GetDualClassScoreRequirements but reads the m_tAbDCDsRq table and passes each number
// on as a full INT, without cutting it to a byte.
void CRuleTables::GetDualClassDestRequirements(
    BYTE nClass, DWORD nKit, INT* pStr, INT* pDex, INT* pCon, INT* pInt, INT* pWis, INT* pChr) const
{
    if (!IsDualClassBase(nClass)) {
        WarningFailed(__LINE__, "CRuleTables", DUAL_REQUIREMENT_WARNING, nullptr);
    }
    const CString sRow = GetClassString(nClass, nKit);
    const CString* aColumns[6] = { &MIN_STR, &MIN_DEX, &MIN_CON, &MIN_INT, &MIN_WIS, &MIN_CHR };
    INT* aOutputs[6] = { pStr, pDex, pCon, pInt, pWis, pChr };
    for (int i = 0; i < 6; i++) {
        if (aOutputs[i] != nullptr) {
            *aOutputs[i] = CellInt(m_tAbDCDsRq.GetAt(*aColumns[i], sRow));
        }
    }
}

// ---- experience thresholds ----------------------------------------------------------------------

INT CRuleTables::GetXPForLevelByLabel(const CString& sClassLabel, BYTE nLevel) const
{
    // Levels are the columns here and classes the rows, the reverse of the hit point tables, where
    // the level names the row.
    return CellInt(m_tXPLevel.GetAt(DecimalLabel(nLevel), sClassLabel));
}

INT CRuleTables::GetXPForLevel(BYTE nClass, BYTE nLevel) const
{
    // Combined classes have no threshold of their own here: UpdateClassLevels asks for each part
    // separately. UpdateClassLevel calls the label version directly, which saves building the same
    // label for every level it tries.
    if (!IsSingleClass(nClass)) {
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }
    return GetXPForLevelByLabel(GetClassString(nClass, KIT_NONE), nLevel);
}
