// CRuleTables: hit points for levels gained, the constitution bonus and fatigue allowance, and
// dice (hit dice and starting gold). Every die is drawn from the runtime's shared rand().
#include "CRuleTables.h"

#include <climits>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTessel.h"
#include "RuleNumbers.h"
#include "RuleRowLabels.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "win32/Random.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

// The kit bit of a barbarian, who rolls d12 for hit points.
constexpr DWORD KIT_BARBARIAN = 0x40000000;
constexpr INT BARBARIAN_SIDES = 12;
// The most dice one roll throws.
constexpr INT MAX_DICE = 255;
// Hit dice of 0 (or fewer) sides are eight-sided.
constexpr INT DEFAULT_HIT_DIE = 8;

// One die of nSides (> 0) sides: 1 .. nSides.
INT RollDie(INT nSides)
{
    // nSides must be above zero, as a remainder by 0 is undefined; RollHitDice replaces such a
    // value first and RollDice returns early.
    return rand() % nSides + 1;
}

// A dice count from data, as 0 .. MAX_DICE.
INT ClampDice(INT nCount)
{
    if (nCount < 0) {
        return 0;
    }
    return nCount > MAX_DICE ? MAX_DICE : nCount;
}

// The difficulty percentage in force: the multiplayer one while a session is open.
INT GetDifficultyMultiplier()
{
    COmnGame* pGame = ObjectGame();
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, "CRuleTables", "pGame != NULL", nullptr);
    }
    const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
    return bSession ? pGame->m_cOptions.m_nMPDifficultyMultiplier : pGame->m_cOptions.m_nDifficultyMultiplier;
}

} // namespace

// The id has to be that of a single class: a combined id such as 7 falls to the default and gets
// m_tHPWar, so GetClassHitPointsGained asks once per component. The result refers to a member
// table and lives as long as this object.
const C2DArray& CRuleTables::GetHitPointTable(BYTE nBaseClass) const
{
    switch (nBaseClass) {
    case 1:
    case 19:
        return m_tHPWiz;
    case 3:
    case 11:
        return m_tHPPrs;
    case 4:
    case 5:
        return m_tHPRog;
    case 20:
        return m_tHPMONK;
    default: // 2, 6, 12 and any other id
        return m_tHPWar;
    }
}

// How many levels earn the constitution bonus. Class 13 combines 1 and 4, which both have 10, and
// has 10 too; 7 combines 1 with 2 and takes the lower 9.
INT CRuleTables::GetConBonusLevelCap(BYTE nClass)
{
    switch (nClass) {
    case 1:
    case 19:
    case 4:
    case 5:
    case 13:
        return 10;
    default:
        return 9;
    }
}

// ---- hit dice -----------------------------------------------------------------------------------

INT CRuleTables::RollHitDice(INT nSides, INT nRolls, INT nLevel, INT nMinRoll, INT nModifier) const
{
    if (nSides <= 0) {
        nSides = DEFAULT_HIT_DIE;
    }
    nRolls = ClampDice(nRolls);
    const INT nMultiplier = GetDifficultyMultiplier();

    LONGLONG nSum = 0;
    // Up to level 1, or under a negative difficulty multiplier, nothing is rolled: each die counts
    // its full sides, so 2 dice of 6 give 12. The minimum roll plays no part and rand() is not
    // called.
    if (nLevel <= 1 || nMultiplier < 0) {
        nSum = static_cast<LONGLONG>(nRolls) * nSides;
    } else {
        for (INT i = 0; i < nRolls; i++) {
            // Each hit die takes two throws and keeps the higher, then the minimum lifts it: 3 and
            // 5 with a minimum of 6 count as 6. Applied last, the minimum may exceed the sides.
            const INT nFirst = RollDie(nSides);
            const INT nSecond = RollDie(nSides);
            INT nRoll = nFirst > nSecond ? nFirst : nSecond;
            if (nRoll < nMinRoll) {
                nRoll = nMinRoll;
            }
            nSum += nRoll;
        }
    }
    // The modifier stands in for dice and is not added to them: a row with 0 rolls and modifier 3
    // gives 3 points, while a row with 1 roll ignores its modifier.
    if (nRolls == 0) {
        nSum += nModifier;
    }
    return SaturateToInt(nSum);
}

INT CRuleTables::GetHitPointsForLevels(const C2DArray& table, BYTE nOldLevel, BYTE nNewLevel, INT nMinRoll,
    INT nDivisor, BOOL bSides, INT nSides, BOOL bModifier, INT nModifier) const
{
    if (nDivisor <= 0) {
        nDivisor = 1;
    }
    LONGLONG nTotal = 0;
    // Going from level 3 to 5 uses rows 4 and 5; an equal or lower new level gives 0. The counter
    // is an INT because a BYTE would wrap after 255 and the loop would not end.
    for (INT nLevel = nOldLevel + 1; nLevel <= nNewLevel; nLevel++) {
        const CString sRow = DecimalLabel(nLevel);
        INT nRowSides = CellInt(table.GetAt(CString("SIDES"), sRow));
        const INT nRowRolls = CellInt(table.GetAt(CString("ROLLS"), sRow));
        INT nRowModifier = CellInt(table.GetAt(CString("MODIFIER"), sRow));
        if (bSides) {
            nRowSides = nSides;
        }
        if (bModifier) {
            nRowModifier = nModifier;
        }
        // The division truncates level by level, and each level then yields at least 1: with
        // divisor 3, 7 points become 2, while 2 points become 0 and are raised to 1.
        INT nPoints = RollHitDice(nRowSides, nRowRolls, nLevel, nMinRoll, nRowModifier) / nDivisor;
        if (nPoints < 1) {
            nPoints = 1;
        }
        nTotal += nPoints;
    }
    return SaturateToInt(nTotal);
}

INT CRuleTables::GetClassHitPointsGained(BYTE nClass, BYTE nBaseClass, CDerivedStats& oldStats,
    CDerivedStats& newStats, INT nMinRoll, INT nDivisor) const
{
    const BYTE nOld = oldStats.GetClassLevel(nClass, nBaseClass);
    const BYTE nNew = newStats.GetClassLevel(nClass, nBaseClass);
    BOOL bBarbarian = FALSE;
    if (nBaseClass == 2 || nBaseClass == 6 || nBaseClass == 12) {
        DWORD nKit = newStats.m_nKit;
        // When KIT_NONE is set along with other bits, those bits are a KitList row number, so
        // testing the word against KIT_BARBARIAN directly would mistake a row for a kit flag.
        if ((nKit & KIT_NONE) != 0 && nKit != KIT_NONE) {
            // A KitList kit: its own kit value (column 6, C notation) decides.
            const DWORD nRow = nKit & ~KIT_NONE;
            DWORD nValue = 0;
            RuleReadIntBase(GetKitListCell(6, nRow), nValue);
            nKit = nValue;
        }
        bBarbarian = (nKit & KIT_BARBARIAN) != 0;
    }
    return GetHitPointsForLevels(
        GetHitPointTable(nBaseClass), nOld, nNew, nMinRoll, nDivisor, bBarbarian, BARBARIAN_SIDES, FALSE, 0);
}

INT CRuleTables::GetHitPointsGained(
    const CAIObjectType& type, CDerivedStats& oldStats, CDerivedStats& newStats, BYTE nConstitution) const
{
    const BYTE nClass = type.GetClass();
    BYTE nCurrent;
    BYTE nFormer;
    type.GetClasses(nCurrent, nFormer);
    const BOOL bNew = oldStats.m_nLevel1 == 0 && oldStats.m_nLevel2 == 0 && oldStats.m_nLevel3 == 0;

    if (nCurrent != nClass) {
        INT nBonus = 0;
        INT nMinRoll = 0;
        GetConHPBonusEntry(nCurrent, nConstitution, &nBonus, &nMinRoll);
        const BYTE nOldCurrent = oldStats.GetClassLevel(nClass, nCurrent);
        const BYTE nNewCurrent = newStats.GetClassLevel(nClass, nCurrent);
        const BYTE nOldFormer = oldStats.GetClassLevel(nClass, nFormer);
        if (nNewCurrent < nOldFormer) {
            return 0; // nothing until the current class passes the former
        }
        if (nOldCurrent >= nOldFormer) {
            return GetClassHitPointsGained(nClass, nCurrent, oldStats, newStats, nMinRoll, 1);
        }
        // Only the levels above the former class's level count.
        oldStats.SetClassLevel(nClass, nCurrent, nOldFormer);
        // The caller's old stats are changed for this one call and put back right after, so no
        // return may come between. With the former class at 7 and the current one going from 5 to
        // 9, levels 8 and 9 are rolled instead of 6 to 9.
        const INT nPoints = GetClassHitPointsGained(nClass, nCurrent, oldStats, newStats, nMinRoll, 1);
        oldStats.SetClassLevel(nClass, nCurrent, nOldCurrent);
        return nPoints;
    }

    BYTE aComponents[3];
    const int nComponents = GetClassComponents(nClass, aComponents);
    INT nBonus = 0;
    INT nMinRoll = 0;
    GetConHPBonusEntry(nClass, nConstitution, &nBonus, &nMinRoll);
    // A new character's parts are summed whole and divided once at the end; later gains are
    // divided per level. Parts of 10, 8 and 6 points give 24 / 3 = 8, where dividing each first
    // would give 3 + 2 + 2 = 7.
    const INT nDivisor = bNew ? 1 : nComponents;
    LONGLONG nTotal = 0;
    for (int i = 0; i < nComponents; i++) {
        nTotal += GetClassHitPointsGained(nClass, aComponents[i], oldStats, newStats, nMinRoll, nDivisor);
    }
    if (bNew) {
        nTotal /= nComponents;
    }
    return SaturateToInt(nTotal);
}

// ---- constitution -------------------------------------------------------------------------------

void CRuleTables::GetConHPBonusEntry(BYTE nClass, BYTE nConstitution, INT* pBonus, INT* pMinRoll) const
{
    static const CString WARRIOR("WARRIOR");
    static const CString OTHER("OTHER");
    static const CString MIN_ROLL("MIN_ROLL");
    const CString& sRow = RuleByteLabel(nConstitution);
    if (pBonus != nullptr) {
        const CString* pColumn;
        // Besides 2, 6 and 12 the list holds combined ids that contain 2 or 12, such as 7, 16 and
        // 18: one such part puts the whole combination in the WARRIOR column.
        switch (nClass) {
        case 2:
        case 6:
        case 12:
        case 7:
        case 8:
        case 9:
        case 10:
        case 16:
        case 17:
        case 18:
            pColumn = &WARRIOR;
            break;
        default:
            pColumn = &OTHER;
            break;
        }
        *pBonus = CellInt(m_tHPCONBon.GetAt(*pColumn, sRow));
    }
    if (pMinRoll != nullptr) {
        *pMinRoll = CellInt(m_tHPCONBon.GetAt(MIN_ROLL, sRow));
    }
}

INT CRuleTables::GetConHPBonus(const CAIObjectType& type, CDerivedStats& stats, BYTE nConstitution) const
{
    const BYTE nClass = type.GetClass();
    BYTE nCurrent;
    BYTE nFormer;
    type.GetClasses(nCurrent, nFormer);

    if (nCurrent == nClass) {
        if (nClass < 1 || nClass > 20) {
            return 0; // no class, no bonus
        }
        BYTE aComponents[3];
        const int nComponents = GetClassComponents(nClass, aComponents);
        LONGLONG nLevels = 0;
        for (int i = 0; i < nComponents; i++) {
            nLevels += stats.GetClassLevel(nClass, aComponents[i]);
        }
        // The cap applies to the sum of levels, not to each part. Class 8 at levels 10 and 12 has
        // 22 levels, capped to 2 * 9 = 18; a bonus of 2 then gives 18 * 2 / 2 = 18.
        const LONGLONG nCapped = static_cast<LONGLONG>(nComponents) * GetConBonusLevelCap(nClass);
        if (nLevels > nCapped) {
            nLevels = nCapped;
        }
        INT nBonus = 0;
        GetConHPBonusEntry(nClass, nConstitution, &nBonus, nullptr);
        return SaturateToInt(nLevels * nBonus / nComponents);
    }

    INT nFormerBonus = 0;
    GetConHPBonusEntry(nFormer, nConstitution, &nFormerBonus, nullptr);
    const LONGLONG nFormerCap = GetConBonusLevelCap(nFormer);
    const LONGLONG nFormerLevel = stats.GetClassLevel(nClass, nFormer);
    if (nFormerLevel >= nFormerCap) {
        return SaturateToInt(nFormerCap * nFormerBonus);
    }
    // Below its cap the former class pays for its own levels and the current class for those above
    // them. Former class 2 at level 5 with bonus 3, and class 1 at level 12 with bonus 2, give 15
    // + (10 - 5) * 2 = 25.
    LONGLONG nResult = nFormerLevel * nFormerBonus;
    if (type.IsClass(nFormer, TRUE)) {
        INT nCurrentBonus = 0;
        GetConHPBonusEntry(nCurrent, nConstitution, &nCurrentBonus, nullptr);
        const LONGLONG nCurrentCap = GetConBonusLevelCap(nCurrent);
        LONGLONG nCurrentLevel = stats.GetClassLevel(nClass, nCurrent);
        if (nCurrentLevel > nCurrentCap) {
            nCurrentLevel = nCurrentCap;
        }
        nResult += (nCurrentLevel - nFormerLevel) * nCurrentBonus;
    }
    return SaturateToInt(nResult);
}

INT CRuleTables::GetConFatigueBonus(BYTE nConstitution) const
{
    // This lookup goes by position, not by label: column 4, with constitution 1 in row 0.
    // Inserting a column or row in the table would shift the result.
    return CellInt(m_tHPCONBon.GetAtPoint(CPoint(4, static_cast<INT>(nConstitution) - 1)));
}

// ---- dice and gold ------------------------------------------------------------------------------

INT CRuleTables::RollDice(INT nSides, INT nCount, INT nBonus, INT nMultiplier) const
{
    if (nSides <= 0) {
        return 0;
    }
    nCount = ClampDice(nCount);
    LONGLONG nSum = 0;
    for (INT i = 0; i < nCount; i++) {
        // The bonus is added to every die: throws of 1, 4 and 6 with bonus 2 make 17, which a
        // multiplier of 10 turns into 170.
        nSum += static_cast<LONGLONG>(RollDie(nSides)) + nBonus;
    }
    // |sum| < 2^40; the product with a 32-bit multiplier may not fit 64 bits, so it saturates.
    LONGLONG nProduct = 0;
    if (__builtin_mul_overflow(nSum, static_cast<LONGLONG>(nMultiplier), &nProduct)) {
        // An overflowing product is negative exactly when the factors' signs differ.
        return (nSum < 0) != (nMultiplier < 0) ? INT_MIN : INT_MAX;
    }
    return SaturateToInt(nProduct);
}

INT CRuleTables::GetStartingGold(CGameSprite* pSprite) const
{
    if (pSprite == nullptr) {
        return 0;
    }
    // Passing KIT_NONE makes every kit share the row of its class.
    const CString sRow = GetClassString(pSprite->GetAIType().GetClass(), KIT_NONE);
    const INT nSides = CellInt(m_tStrtGold.GetAt(CString("SIDES"), sRow));
    const INT nRolls = CellInt(m_tStrtGold.GetAt(CString("ROLLS"), sRow));
    const INT nModifier = CellInt(m_tStrtGold.GetAt(CString("MODIFIER"), sRow));
    const INT nMultiplier = CellInt(m_tStrtGold.GetAt(CString("MULTIPLIER"), sRow));
    return RollDice(nSides, nRolls, nModifier, nMultiplier);
}
