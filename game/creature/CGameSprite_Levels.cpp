// CGameSprite: level changes and class abilities. Each class part of a creature has a
// class-ability table (one column per level; a cell names a spell applied once, "AP_", or an
// innate ability granted, "GA_"); a level gain or loss walks the columns of the levels gained or
// lost. Also the character-generation rebuild of the innate abilities, their usability by class,
// and the small class-derived values: turning level, quick-weapon slots and minimum caster levels.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "C2DArray.h"
#include "CGameEffect.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// Gives the game object, or null when there is no tessel. Both callers check for null and then do
// without the rule tables.
COmnGame* LevelsGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The level getters of the class table, by kind.
enum ELevelKind { LEVEL_MAGE, LEVEL_WARRIOR, LEVEL_PRIEST, LEVEL_ROGUE };

// Pairs the table to walk with the way to measure its level. The two are separate because the id
// does not give the kind: table 11 is measured with the priest getter, table 12 with the warrior
// getter.
struct SClassPart {
    BYTE nTableId;
    ELevelKind eKind;
};

// The class parts of a class id, in the order their abilities change; the count in *pCount.
const SClassPart* ClassParts(BYTE nClass, INT* pCount)
{
    // The arrays are static because ClassParts hands out pointers into them. The order inside an
    // array is the order in which the parts are walked, so class 10 handles table 1 first, then 4,
    // then 2.
    static const SClassPart P1[] = { { 1, LEVEL_MAGE } };
    static const SClassPart P2[] = { { 2, LEVEL_WARRIOR } };
    static const SClassPart P3[] = { { 3, LEVEL_PRIEST } };
    static const SClassPart P4[] = { { 4, LEVEL_ROGUE } };
    static const SClassPart P5[] = { { 5, LEVEL_ROGUE } };
    static const SClassPart P6[] = { { 6, LEVEL_WARRIOR } };
    static const SClassPart P7[] = { { 1, LEVEL_MAGE }, { 2, LEVEL_WARRIOR } };
    static const SClassPart P8[] = { { 3, LEVEL_PRIEST }, { 2, LEVEL_WARRIOR } };
    static const SClassPart P9[] = { { 4, LEVEL_ROGUE }, { 2, LEVEL_WARRIOR } };
    static const SClassPart P10[] = { { 1, LEVEL_MAGE }, { 4, LEVEL_ROGUE }, { 2, LEVEL_WARRIOR } };
    static const SClassPart P11[] = { { 11, LEVEL_PRIEST } };
    static const SClassPart P12[] = { { 12, LEVEL_WARRIOR } };
    static const SClassPart P13[] = { { 1, LEVEL_MAGE }, { 4, LEVEL_ROGUE } };
    static const SClassPart P14[] = { { 3, LEVEL_PRIEST }, { 1, LEVEL_MAGE } };
    static const SClassPart P15[] = { { 3, LEVEL_PRIEST }, { 4, LEVEL_ROGUE } };
    static const SClassPart P16[] = { { 11, LEVEL_PRIEST }, { 2, LEVEL_WARRIOR } };
    static const SClassPart P17[] = { { 3, LEVEL_PRIEST }, { 2, LEVEL_WARRIOR }, { 1, LEVEL_MAGE } };
    static const SClassPart P18[] = { { 3, LEVEL_PRIEST }, { 12, LEVEL_WARRIOR } };
    static const SClassPart P19[] = { { 19, LEVEL_MAGE } };
    static const SClassPart P20[] = { { 20, LEVEL_ROGUE } };
    struct SEntry {
        const SClassPart* p;
        INT n;
    };
    // Indexed directly by class id, so a row must stay at its class's position. Row 0 is the
    // fallback: an id of 0 or above 20 is treated as the single warrior part of class 2.
    static const SEntry TABLE[21] = { { P2, 1 }, { P1, 1 }, { P2, 1 }, { P3, 1 }, { P4, 1 }, { P5, 1 }, { P6, 1 },
        { P7, 2 }, { P8, 2 }, { P9, 2 }, { P10, 3 }, { P11, 1 }, { P12, 1 }, { P13, 2 }, { P14, 2 }, { P15, 2 },
        { P16, 2 }, { P17, 3 }, { P18, 2 }, { P19, 1 }, { P20, 1 } };
    const SEntry& entry = TABLE[nClass >= 1 && nClass <= 20 ? nClass : 0];
    *pCount = entry.n;
    return entry.p;
}

// nClass is the creature's whole class id, not the table id of the part. For the mage part of
// class 10 the call is GetMageLevel(10).
BYTE LevelOf(CDerivedStats& stats, BYTE nClass, ELevelKind eKind)
{
    switch (eKind) {
    case LEVEL_MAGE:
        return stats.GetMageLevel(nClass);
    case LEVEL_WARRIOR:
        return stats.GetWarriorLevel(nClass);
    case LEVEL_PRIEST:
        return stats.GetPriestLevel(nClass);
    case LEVEL_ROGUE:
    default:
        return stats.GetRogueLevel(nClass);
    }
}

// The class-ability table of one class part: the fallen tables, else the class and kit's table.
const C2DArray* ClassAbilityTable(CGameSprite& sprite, BYTE nTableId)
{
    COmnGame* pGame = LevelsGame();
    if (pGame == nullptr) {
        return nullptr;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    const DWORD nFlags = sprite.m_baseStats.m_flags;
    // The flag is tested before the kit, so a creature with table 6 and flag 0x200 gets this table
    // whatever its kit is. The flag has no influence on other tables, and 0x400 works the same way
    // for table 12 alone.
    if (nTableId == 6 && (nFlags & 0x200) != 0) {
        return &rules.m_tCLABPA05;
    }
    if (nTableId == 12 && (nFlags & 0x400) != 0) {
        return &rules.m_tCLABRN05;
    }
    return rules.GetClassAbilityTable(nTableId, sprite.m_baseStats.GetKit());
}

// Walks the class-ability columns of the top nDiff levels up to the current level (every column
// below it for -1) and applies (bGain) or takes back each named ability.
void WalkClassAbilities(CGameSprite& sprite, BYTE nTableId, SHORT nDiff, BOOL bGain, BOOL bFeedback)
{
    const C2DArray* pTable = ClassAbilityTable(sprite, nTableId);
    if (pTable != nullptr) {
        const LONG nLevel = sprite.m_derivedStats.GetClassLevel(sprite.m_typeAI.GetClass(), nTableId);
        // Column 0 belongs to level 1. At level 7 with a difference of 2 the walk starts at 5 and
        // covers columns 5 and 6, the abilities of levels 6 and 7. A difference of 0 starts at the
        // level itself and so visits no column.
        const LONG nFirst = nDiff == -1 ? 0 : nLevel - nDiff;
        const LONG nWidth = static_cast<LONG>(pTable->m_aColumnNames.size());
        const CString sDefault = pTable->GetDefault();
        const LONG nRows = pTable->GetHeight();
        // A negative difference other than -1 handles nothing.
        for (LONG x = nFirst; nDiff >= -1 && x >= 0 && x < nLevel && x < nWidth; x++) {
            for (LONG y = 0; y < nRows; y++) {
                const CString& sCell = pTable->GetAtPoint(CPoint(x, y));
                // A cell holding the table's default counts as empty. The length test ensures a
                // complete three-character prefix before the cell is split.
                if (sCell == sDefault || sCell.GetLength() < 3) {
                    continue;
                }
                const CString sPrefix = sCell.Left(3);
                const CResRef name(static_cast<const char*>(sCell.Mid(3)));
                if (sPrefix.CompareNoCase("AP_") == 0) {
                    if (bGain) {
                        sprite.FireSpell(name, &sprite, FALSE, static_cast<STRREF>(-1), nullptr, bFeedback, FALSE);
                    } else {
                        // A spell that was applied leaves effects rather than a list entry, so
                        // taking it back means searching the effect lists. Granted abilities below
                        // are removed by name.
                        sprite.RemoveSpellEffects(name);
                    }
                } else if (sPrefix.CompareNoCase("GA_") == 0) {
                    if (bGain) {
                        sprite.AddSpell(name, bFeedback);
                    } else {
                        sprite.RemoveSpell(name);
                    }
                }
            }
        }
    }
    // A monk's fist follows its level.
    if (sprite.m_typeAI.GetClass() == 20) {
        // This stands outside the table test, so it runs on gain and loss alike, even when no
        // table was found or the difference was 0.
        sprite.UpdateMonkFist();
    }
}

} // namespace

// The creature's derived stats must already hold the new levels, since the walk ends at the
// current level. If the mage part of class 10 goes from 5 to 6, its difference is 1 and column 5
// of table 1 is applied; a part whose level did not change gets 0 and applies nothing. bSetSpells
// is handed on as the feedback argument of FireSpell and AddSpell.
void CGameSprite::AddLevelAbilities(CDerivedStats& oldStats, BOOL bSetSpells)
{
    const BYTE nClass = m_typeAIPersistent.GetClass();
    INT nCount = 0;
    const SClassPart* pParts = ClassParts(nClass, &nCount);
    for (INT n = 0; n < nCount; n++) {
        const LONG nDiff = static_cast<LONG>(LevelOf(m_derivedStats, nClass, pParts[n].eKind))
            - LevelOf(oldStats, nClass, pParts[n].eKind);
        GainClassAbilities(pParts[n].nTableId, static_cast<SHORT>(nDiff), bSetSpells);
    }
}

// The difference is the current level minus the one in oldStats, and the columns are counted down
// from the current level. With 8 in the derived stats and 6 passed in, columns 6 and 7 are taken
// back.
void CGameSprite::RemoveLevelAbilities(CDerivedStats& oldStats)
{
    const BYTE nClass = m_typeAIPersistent.GetClass();
    INT nCount = 0;
    const SClassPart* pParts = ClassParts(nClass, &nCount);
    for (INT n = 0; n < nCount; n++) {
        const LONG nDiff = static_cast<LONG>(LevelOf(m_derivedStats, nClass, pParts[n].eKind))
            - LevelOf(oldStats, nClass, pParts[n].eKind);
        LoseClassAbilities(pParts[n].nTableId, static_cast<SHORT>(nDiff));
    }
}

// nClassId is a table id from ClassParts, not the id of a multi-part class. A difference of -1
// applies every column up to the current level.
void CGameSprite::GainClassAbilities(BYTE nClassId, SHORT nDiff, BOOL bFeedback)
{
    WalkClassAbilities(*this, nClassId, nDiff, TRUE, bFeedback);
}

// Takes the same table id and difference as GainClassAbilities, including -1 for all columns.
// Removal gives no feedback.
void CGameSprite::LoseClassAbilities(BYTE nClassId, SHORT nDiff)
{
    WalkClassAbilities(*this, nClassId, nDiff, FALSE, FALSE);
}

// Recreates the effects the named spell has at the present caster level and uses each as a pattern
// for finding the one to remove. A spell that cannot be loaded changes nothing.
void CGameSprite::RemoveSpellEffects(const CResRef& name)
{
    CSpell spell(name);
    if (!spell.Demand()) {
        return;
    }
    const INT nCasterLevel = GetCasterLevel(&spell, TRUE);
    const INT nAbility = spell.GetAbilityForCasterLevel(nCasterLevel);
    // A negative index means no ability fits the caster level. The spell was still demanded, so
    // control must go on to the Release at the end.
    if (nAbility >= 0) {
        const INT nBlocks = spell.GetAbility(nAbility).GetEffectCount();
        for (INT m = 0; m < nBlocks; m++) {
            CGameEffect* pEffect = spell.GetAbilityEffect(nAbility, m, this);
            if (pEffect == nullptr) {
                continue;
            }
            // The pattern is filled in as a spell cast by the creature on itself where it stands
            // now, and this has to be done before the lists are searched.
            pEffect->m_sourceX = m_pos.x;
            pEffect->m_sourceY = m_pos.y;
            pEffect->m_targetX = m_pos.x;
            pEffect->m_targetY = m_pos.y;
            pEffect->m_sourceId = m_id;
            // The equipped list is searched only when the timed list had no match, so one pattern
            // is not taken from both lists.
            if (!m_timedEffects.RemoveEffect(pEffect, this, FALSE)) {
                m_equipedEffects.RemoveEffect(pEffect, this, FALSE);
            }
            // The pattern belongs to this loop and never enters a list, so it is freed whether or
            // not a match was found.
            delete pEffect;
        }
    }
    spell.Release();
}

namespace {

// Names in one group share a single quota of two picks. The groups must contain the names that the
// fill calls in RebuildInnateAbilities can add, or a later rebuild would not count those picks.
const char* const GROUP_A[] = { "SPIN101", "SPIN104", "SPIN200", "SPIN202" };
const char* const GROUP_B[] = { "SPIN102", "SPIN105", "SPIN201", "SPIN203" };
const char* const GROUP_C[] = { "SPIN103", "SPIN106" };

// Taking the array by reference lets the compiler deduce its length, so groups of different sizes
// need no count. The comparison ignores case.
template <size_t N> BOOL InGroup(const CString& sName, const char* const (&group)[N])
{
    for (const char* p : group) {
        if (sName.CompareNoCase(p) == 0) {
            return TRUE;
        }
    }
    return FALSE;
}

// The chance in percent that a missing pick comes from the first column, by alignment.
LONG AlignmentChance(BYTE nAlignment)
{
    // Values ending in 1 give at most 20 and those ending in 3 at least 80. Whatever is not listed
    // gets an even chance.
    switch (nAlignment) {
    case 0x11:
        return 0;
    case 0x21:
        return 10;
    case 0x31:
        return 20;
    case 0x13:
        return 80;
    case 0x23:
        return 90;
    case 0x33:
        return 100;
    default:
        return 50;
    }
}

} // namespace

// Works in three steps whose order matters: collect the names worth keeping, empty the innate
// lists, then add the kept names back and roll for what is missing. bSecondSet chooses between two
// sets of names for the new picks only; kept picks stay as they are.
void CGameSprite::RebuildInnateAbilities(BOOL bSecondSet)
{
    // 1. The names kept: two of each group, the class abilities and the two special ones.
    std::vector<CResRef> kept;
    // These count the entries found in each group across all innate levels, not per level.
    INT nA = 0;
    INT nB = 0;
    INT nC = 0;
    for (INT nLevel = 0; nLevel < INNATE_LEVELS; nLevel++) {
        POSITION pos = m_memorizedSpellsInnate[nLevel].GetHeadPosition();
        while (pos != nullptr) {
            const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(m_memorizedSpellsInnate[nLevel].GetNext(pos));
            const CResRef name(pEntry->m_spellId);
            const CString sName = name.GetResRefStr();
            BOOL bKeep = FALSE;
            if (InGroup(sName, GROUP_A)) {
                // The counter rises even when the entry is refused. With three entries of the
                // group the tests see 0, 1 and 2, so the first two are kept and the third is
                // dropped.
                bKeep = nA++ < 2;
            } else if (InGroup(sName, GROUP_B)) {
                bKeep = nB++ < 2;
            } else if (InGroup(sName, GROUP_C)) {
                // Class abilities are recognised by the letters CL at the third and fourth place
                // of the name and are kept without a limit. The length test comes first so that
                // both letters exist.
                bKeep = nC++ < 2;
            } else if (sName.GetLength() >= 4 && sName.Mid(2, 2).CompareNoCase("CL") == 0) {
                bKeep = TRUE;
            } else if (sName.CompareNoCase("SPPR731") == 0 || sName.CompareNoCase("SPPR732") == 0) {
                bKeep = TRUE;
            }
            if (bKeep) {
                // The name is copied, because the entry it came from does not outlast the clearing
                // of the lists below.
                kept.push_back(name);
            }
        }
    }
    // Surplus entries pushed the counters past two; capped, they give the number of picks really
    // kept.
    nA = std::min(nA, 2);
    nB = std::min(nB, 2);
    nC = std::min(nC, 2);

    // 2.
    ClearSpellsInnate();
    for (const CResRef& name : kept) {
        AddSpell(name, TRUE);
    }

    // 3. The missing picks, by a roll against the alignment's chance.
    const LONG nChance = AlignmentChance(m_typeAI.GetAlignment());
    // Adds picks until the group has two, rolling separately for each, so the same name can come
    // up twice. With one pick kept and a chance of 80 there is one roll: 0 to 79 takes the low
    // name, 80 to 99 the high one.
    auto fill = [&](INT nHave, const char* pLowSecond, const char* pLow, const char* pHighSecond, const char* pHigh) {
        for (INT n = nHave; n < 2; n++) {
            // The mask limits the random number to 0 to 32767, and the scaling turns that into 0
            // to 99; 16384 gives 50. As 100 is never reached, a chance of 0 never takes the low
            // name and a chance of 100 always does.
            const LONG nRoll = (static_cast<LONG>(std::rand() & 0x7FFF) * 100) >> 15;
            const char* pName = nRoll < nChance ? (bSecondSet ? pLowSecond : pLow) : (bSecondSet ? pHighSecond : pHigh);
            AddSpell(CResRef(pName), TRUE);
        }
    };
    fill(nA, "SPIN202", "SPIN104", "SPIN200", "SPIN101");
    fill(nB, "SPIN203", "SPIN105", "SPIN201", "SPIN102");
    // This group has just two names, so both sets are given the same ones and bSecondSet makes no
    // difference here.
    fill(nC, "SPIN106", "SPIN106", "SPIN103", "SPIN103");
}

// Bit 0x2 of an entry's flags marks it as unusable. It is rewritten for every innate entry, so
// calling this again after a class change also frees abilities that were blocked before. The other
// flag bits are preserved.
void CGameSprite::UpdateInnateAbilityUsability()
{
    const CAIObjectType& type = m_typeAIPersistent;
    for (INT nLevel = 0; nLevel < INNATE_LEVELS; nLevel++) {
        POSITION pos = m_memorizedSpellsInnate[nLevel].GetHeadPosition();
        while (pos != nullptr) {
            auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(m_memorizedSpellsInnate[nLevel].GetNext(pos));
            CString sName = CResRef(pEntry->m_spellId).GetResRefStr();
            // The comparisons below are exact, so the name is brought to upper case first.
            sName.MakeUpper();
            // A name not listed below has no class condition and ends up usable.
            BOOL bUsable = TRUE;
            if (sName == "SPIN107" || sName == "SPIN110" || sName == "SPIN111") {
                bUsable = type.IsClass(11, TRUE);
            } else if (sName == "SPIN108") {
                bUsable = type.IsClass(12, TRUE);
            } else if (sName == "SPIN109") {
                bUsable = type.IsClass(6, TRUE);
            }
            if (bUsable) {
                pEntry->m_flags = static_cast<WORD>(pEntry->m_flags & ~0x2);
            } else {
                pEntry->m_flags = static_cast<WORD>(pEntry->m_flags | 0x2);
            }
        }
    }
}

BYTE CGameSprite::GetTurnUndeadLevel()
{
    if (m_typeAI.GetClass() == 6) {
        // The subtraction is done in a signed LONG and held at 0 before narrowing. Level 5 gives
        // 3; level 1 gives -1 and so 0, where a direct cast to BYTE would give 255.
        const LONG nLevel = static_cast<LONG>(m_derivedStats.GetClassLevel(6, 6)) - 2;
        return static_cast<BYTE>(std::max<LONG>(nLevel, 0));
    }
    return m_derivedStats.GetPriestLevel(m_typeAI.GetClass());
}

// The count comes from the rule tables, so without a game the answer is 0. The last argument tells
// whether the whole class equals the second id filled in by GetClasses.
SHORT CGameSprite::GetNumQuickWeaponSlots()
{
    COmnGame* pGame = LevelsGame();
    if (pGame == nullptr) {
        return 0;
    }
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    m_typeAI.GetClasses(nFirst, nSecond);
    return pGame->GetRuleTables().GetNumQuickWeaponSlots(
        m_typeAI.GetClass(), nFirst, nSecond, m_typeAI.GetClass() == nSecond);
}

// nKind 1 reads the mage row, 2 the priest row, and any other kind needs only level 1. Spell level
// 6 gives 12 for kind 1 and 11 for kind 2. A spell level outside the row gets a fixed value
// instead of an array read: 18 for kind 1, 14 for kind 2.
INT CGameSprite::GetMinCasterLevel(INT nSpellLevel, INT nKind)
{
    static const INT MAGE[8] = { 1, 3, 5, 7, 9, 12, 14, 16 };
    static const INT PRIEST[6] = { 1, 3, 5, 7, 9, 11 };
    if (nKind == 1) {
        return nSpellLevel >= 1 && nSpellLevel <= 8 ? MAGE[nSpellLevel - 1] : 18;
    }
    if (nKind == 2) {
        return nSpellLevel >= 1 && nSpellLevel <= 6 ? PRIEST[nSpellLevel - 1] : 14;
    }
    return 1;
}

// Valid indexes are 0 to 2. Any other raises a warning and returns -1, which a caller must not
// take for a stored level.
LONG CGameSprite::GetLevelUpHPLevel(INT nSubClass) const
{
    if (!((0 <= nSubClass) && (nSubClass < 3))) {
        TESSEL_WARNING((0 <= nSubClass) && (nSubClass < 3));
        return -1;
    }
    return m_aLevelUpHPLevels[nSubClass];
}

// An index outside 0 to 2 raises a warning and the value is dropped. The level itself is stored
// unchecked.
void CGameSprite::SetLevelUpHPLevel(INT nSubClass, LONG nLevel)
{
    if (!((0 <= nSubClass) && (nSubClass < 3))) {
        TESSEL_WARNING((0 <= nSubClass) && (nSubClass < 3));
        return;
    }
    m_aLevelUpHPLevels[nSubClass] = nLevel;
}
