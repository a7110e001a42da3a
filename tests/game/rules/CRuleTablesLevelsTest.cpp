// Level-up rules: level-up abilities, proficiency slots, class levels from experience,
// multi-class pairs, dual-class requirements and the experience thresholds.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

#include "CAIObjectType.h"
#include "CDeathLogFolder.h"
#include "CDerivedStats.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "RuleSetBuilder.h"
#include "ForkDeathTests.h"
#include "SplitClass.h"

namespace {

// Checks the level-up queries of CRuleTables, largely as lists of cases run through one loop.
// SCreature supplies the class type and Levels the records before and after, while a
// RuleSetBuilder receives the tables before Build hands out the rules. The ability query also
// writes a range byte into the character screen reached through g_pTavrelTessel, so a test that
// wants that byte creates the screen after Build. The experience updates change the record they
// are given; the other queries answer by return value or output pointer. A threshold asked for a
// multi-class id ends the process and therefore runs in a child.
typedef std::vector<std::vector<std::string>> RuleTablesLevelsRows;

// A creature's type: its class id, and for a dual-classed one its current and former class with
// their levels (which tell the stand-in whether the former class counts again).
struct SCreature {
    BYTE nClass;
    // Cases are written as { id }, or { id, current, former } for a dual class: { 7, 1, 2 } is a
    // fighter who became a mage.
    BYTE nCurrent = 0; // 0: not dual-classed
    BYTE nFormer = 0;
    CAIObjectType Type() const
    {
        if (nCurrent != 0) {
            // Current level 1 against former level 0 puts the new class ahead. These two numbers
            // belong to the type and are separate from the levels in the CDerivedStats record of
            // the same case.
            return SplitClass::Type(nClass, 0, nCurrent, nFormer, 1, 0);
        }
        return CAIObjectType(0, 0, 0, nClass, 0, 0, 0);
    }
};

// A record with the three level fields.
CDerivedStats Levels(WORD nFirst, WORD nSecond = 0, WORD nThird = 0)
{
    CDerivedStats stats;
    stats.m_nLevel1 = nFirst;
    stats.m_nLevel2 = nSecond;
    stats.m_nLevel3 = nThird;
    return stats;
}

// LUNumAb's columns.
const std::vector<std::string> LUNUMAB_COLUMNS { "FIRST_LEVEL", "RATE", "CHANGE_LEVEL", "NEW_RATE" };

// XPLevel: FIGHTER needs (level - 1) x 2000, MAGE (level - 1) x 2500, for levels 1-30; the default
// -1 answers level 31 and above.
void WriteXPLevel(RuleSetBuilder& set)
{
    std::vector<std::string> aColumns;
    std::vector<std::string> aFighter { "FIGHTER" };
    std::vector<std::string> aMage { "MAGE" };
    // The three lists grow together, so cell i of a row stands under column "i". Level 30, the
    // last column, costs a fighter 29 x 2000 = 58000 and a mage 29 x 2500 = 72500.
    for (int i = 1; i <= 30; i++) {
        aColumns.push_back(std::to_string(i));
        aFighter.push_back(std::to_string((i - 1) * 2000));
        aMage.push_back(std::to_string((i - 1) * 2500));
    }
    set.Table("XPLevel", "-1", aColumns, { aFighter, aMage });
}

} // namespace

// ---- level-up abilities -------------------------------------------------------------------------

class CRuleTablesLevelsTest : public ::testing::Test {
protected:
    // The character record screen of the set's application object, which owns it.
    static CScreenCharacter& Screen()
    {
        // Call this after Build, since it goes through the application object. The screen is
        // created on first use and stored there, so a later call for the same set returns the same
        // one.
        if (g_pTavrelTessel->m_pEngineCharacter == nullptr) {
            g_pTavrelTessel->m_pEngineCharacter = new CScreenCharacter();
        }
        return *g_pTavrelTessel->m_pEngineCharacter;
    }
};

TEST_F(CRuleTablesLevelsTest, LevelUpAbilitiesAndRange)
{
    struct SCase {
        const char* szName;
        // The rows belong to one case; some hold a decoy, such as MAGE with rate 9, that would
        // change the count if the wrong label were read.
        RuleTablesLevelsRows aRows;
        SCreature creature;
        std::vector<WORD> aOld; // the three level fields before
        std::vector<WORD> aNew; // and after
        INT nCount;
        // The byte expected in the screen's m_nAbilityLevel after the query.
        BYTE nRange;
    };
    // The count is the levels gained from FIRST_LEVEL on times RATE, plus those from CHANGE_LEVEL
    // on times NEW_RATE - RATE, truncated and kept within 0 to 24. Fighter 9 to 11 with rates 1
    // and 0.5 from level 10: 2 x 1 + 2 x (0.5 - 1) = 1. Two-class ids read MULTI2 rows and
    // three-class ids MULTI3 rows. In the two-class cases a mage part reaching 18 adds 0x20 to the
    // range byte and a cleric or druid part reaching 14 adds 0x10.
    const SCase aCases[] = {
        { "fighter 16->17: trunc(1 x 0.5)", { { "FIGHTER", "17", "0.5", "99", "0" } }, { 2 }, { 16 }, { 17 },
            0, 1 },
        { "fighter 16->18: trunc(2 x 0.5)", { { "FIGHTER", "17", "0.5", "99", "0" } }, { 2 }, { 16 }, { 18 },
            1, 1 },
        { "fighter 9->11: 2 + trunc(2 x -0.5)", { { "FIGHTER", "1", "1", "10", "0.5" } }, { 2 }, { 9 },
            { 11 }, 1, 1 },
        { "fighter 0->40: at most 24", { { "FIGHTER", "1", "1", "99", "0" } }, { 2 }, { 0 }, { 40 }, 24, 1 },
        { "fighter/mage, mage 17->18",
            { { "MULTI2FIGHTER", "1", "0.5", "99", "0" }, { "MULTI2MAGE", "1", "1", "99", "0" },
                { "MAGE", "1", "9", "99", "0" } },
            { 7 }, { 17, 17 }, { 17, 18 }, 1, 0x21 },
        { "cleric/ranger, cleric 13->14",
            { { "MULTI2CLERIC", "1", "1", "99", "0" }, { "MULTI2RANGER", "1", "1", "99", "0" } }, { 18 },
            { 13, 13 }, { 14, 13 }, 1, 0x11 },
        { "fighter/druid, druid 13->14",
            { { "MULTI2FIGHTER", "1", "1", "99", "0" }, { "MULTI2DRUID", "1", "2", "99", "0" } }, { 16 },
            { 13, 13 }, { 13, 14 }, 2, 0x11 },
        { "fighter/mage/thief, fighter and mage up",
            { { "MULTI3FIGHTER", "1", "1", "99", "0" }, { "MULTI3MAGE", "1", "1", "99", "0" },
                { "MULTI3THIEF", "1", "1", "99", "0" } },
            { 10 }, { 5, 5, 5 }, { 6, 6, 5 }, 2, 1 },
        { "single mage 19->20", { { "MAGE", "1", "1", "99", "0" } }, { 1 }, { 19 }, { 20 }, 1, 1 },
        { "dual fighter->mage reads MAGE, not MULTI2MAGE, and sets no range bit",
            { { "MAGE", "1", "1", "99", "0" }, { "MULTI2MAGE", "1", "5", "99", "0" } }, { 7, 1, 2 },
            { 9, 17 }, { 9, 18 }, 1, 1 },
        { "the same record twice", { { "FIGHTER", "1", "1", "99", "0" } }, { 2 }, { 16 }, { 16 }, 0, 1 },
        { "RATE 1e30", { { "FIGHTER", "1", "1e30", "99", "0" } }, { 2 }, { 0 }, { 40 }, 24, 1 },
        { "RATE -1e30", { { "FIGHTER", "1", "-1e30", "99", "0" } }, { 2 }, { 0 }, { 40 }, 0, 1 },
        { "RATE nan", { { "FIGHTER", "1", "nan", "99", "0" } }, { 2 }, { 0 }, { 40 }, 0, 1 },
        { "RATE and NEW_RATE inf", { { "FIGHTER", "1", "inf", "1", "inf" } }, { 2 }, { 0 }, { 40 }, 24, 1 },
        { "NEW_RATE -1e30 from level 1", { { "FIGHTER", "1", "1", "1", "-1e30" } }, { 2 }, { 0 }, { 40 }, 0,
            1 },
        { "FIRST_LEVEL -1 is level 255", { { "FIGHTER", "-1", "1", "99", "0" } }, { 2 }, { 0 }, { 40 }, 0,
            1 },
        { "no table row: every number 0", { { "MAGE", "1", "1", "99", "0" } }, { 2 }, { 0 }, { 5 }, 0, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // A new set for each case, so that rows of an earlier case cannot answer for a later one.
        RuleSetBuilder set;
        // The default "*" holds no number, so a label without a row reads as 0 in every column and
        // gives no abilities.
        set.Table("LUNumAb", "*", LUNUMAB_COLUMNS, c.aRows);
        CRuleTables& rules = set.Build().m_ruleTables;
        // A case may list fewer than three levels; the missing ones become 0.
        CDerivedStats oldStats
            = Levels(c.aOld[0], c.aOld.size() > 1 ? c.aOld[1] : 0, c.aOld.size() > 2 ? c.aOld[2] : 0);
        CDerivedStats newStats
            = Levels(c.aNew[0], c.aNew.size() > 1 ? c.aNew[1] : 0, c.aNew.size() > 2 ? c.aNew[2] : 0);
        CScreenCharacter& screen = Screen();
        // 0x77 is the expected range of no case, so a query that failed to write the byte would be
        // noticed.
        screen.m_nAbilityLevel = 0x77;
        // This call has to come before the next check, because the range byte is a side effect of
        // counting.
        EXPECT_EQ(rules.GetNumLevelUpAbilities(c.creature.Type(), oldStats, newStats), c.nCount);
        EXPECT_EQ(screen.m_nAbilityLevel, c.nRange);
    }
}

TEST_F(CRuleTablesLevelsTest, LevelUpAbilitiesWithoutTheScreen)
{
    RuleSetBuilder set;
    set.Table("LUNumAb", "*", LUNUMAB_COLUMNS, { { "FIGHTER", "1", "1", "99", "0" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    // Screen() is deliberately not called here. The check confirms that the pointer is null, so
    // the count of 2 for two levels at RATE 1 is obtained with no screen to write to.
    ASSERT_EQ(g_pTavrelTessel->m_pEngineCharacter, nullptr);
    CDerivedStats oldStats = Levels(1);
    CDerivedStats newStats = Levels(3);
    EXPECT_EQ(rules.GetNumLevelUpAbilities(SCreature { 2 }.Type(), oldStats, newStats), 2);
}

// ---- proficiency slots --------------------------------------------------------------------------

TEST(CRuleTablesLevelsProfsTest, ProficiencySlotsGained)
{
    RuleSetBuilder set;
    // FIRST_LEVEL is the number of slots a new character starts with; RATE is the number of levels
    // per further slot. CLERIC_RANGER and FIGHTER_MAGE have rows of their own instead of reading
    // the rows of their parts.
    set.Table("Profs", "0", { "FIRST_LEVEL", "RATE" },
        { { "FIGHTER", "4", "3" }, { "THIEF", "2", "0" }, { "CLERIC_RANGER", "2", "1" },
            { "FIGHTER_MAGE", "3", "4" }, { "MAGE", "1", "2" }, { "CLERIC", "1", "-1" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    struct SCase {
        const char* szName;
        SCreature creature;
        std::vector<WORD> aOld;
        std::vector<WORD> aNew;
        // For a dual class, TRUE asks for the slots of the former class and FALSE for those of the
        // current one. The two read different rows and different level fields.
        BOOL bFormerClass;
        INT nExpected;
    };
    // A later gain is new / RATE - old / RATE in whole numbers, so 3 to 4 at rate 3 gives 1 - 1 =
    // 0 and 5 to 6 gives 2 - 1 = 1. RATE 0 gives none, and -1 taken as unsigned is so large that
    // both quotients are 0. The multi-class levels are chosen to expose the wrong field: for the
    // fighter/mage, 8/4 - 7/4 = 1, while the mage levels would give 9/4 - 2/4 = 2.
    const SCase aCases[] = {
        { "new fighter: FIRST_LEVEL", { 2 }, { 0 }, { 1 }, FALSE, 4 },
        { "fighter 3->4: 4/3 - 3/3", { 2 }, { 3 }, { 4 }, FALSE, 0 },
        { "fighter 5->6: 6/3 - 5/3", { 2 }, { 5 }, { 6 }, FALSE, 1 },
        { "thief with RATE 0", { 4 }, { 5 }, { 6 }, FALSE, 0 },
        { "new thief with RATE 0 does not divide", { 4 }, { 0 }, { 1 }, FALSE, 2 },
        { "cleric with RATE -1 divides without sign", { 3 }, { 5 }, { 9 }, FALSE, 0 },
        { "cleric/ranger counts the ranger level", { 18 }, { 3, 3 }, { 7, 5 }, FALSE, 2 },
        { "fighter/mage counts the fighter level", { 7 }, { 7, 2 }, { 8, 9 }, FALSE, 1 },
        { "dual fighter->mage, current class", { 7, 1, 2 }, { 8, 4 }, { 9, 8 }, FALSE, 2 },
        { "dual fighter->mage, former class", { 7, 1, 2 }, { 8, 4 }, { 9, 8 }, TRUE, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CDerivedStats oldStats = Levels(c.aOld[0], c.aOld.size() > 1 ? c.aOld[1] : 0);
        CDerivedStats newStats = Levels(c.aNew[0], c.aNew.size() > 1 ? c.aNew[1] : 0);
        EXPECT_EQ(rules.GetProficiencySlotsGained(c.creature.Type(), oldStats, newStats, c.bFormerClass),
            c.nExpected);
    }
    // The same rules asked directly by class id and levels: from level 0 the answer is
    // FIRST_LEVEL, and class 7 from 3 to 8 gives 8/4 - 3/4 = 2.
    EXPECT_EQ(rules.GetClassProficiencySlotsGained(2, 0, 1), 4);
    EXPECT_EQ(rules.GetClassProficiencySlotsGained(2, 5, 6), 1);
    EXPECT_EQ(rules.GetClassProficiencySlotsGained(4, 5, 6), 0);
    EXPECT_EQ(rules.GetClassProficiencySlotsGained(7, 3, 8), 2);
}

// ---- class levels from experience ---------------------------------------------------------------

TEST(CRuleTablesLevelsXPTest, UpdateClassLevelReachesTheHighestThreshold)
{
    RuleSetBuilder set;
    WriteXPLevel(set);
    CRuleTables& rules = set.Build().m_ruleTables;
    struct SCase {
        WORD nLevel;
        DWORD nXP;
        WORD nExpected;
    };
    // A threshold counts when it is met exactly: 2000 is level 2 and 1999 is still level 1. The
    // climb ends at 30 because level 31 reads -1, and this holds even for 0xFFFFFFFF, the value -1
    // would have as a DWORD. A record already above its experience keeps its level.
    const SCase aCases[] = {
        { 0, 2000, 2 },
        { 0, 1999, 1 },
        { 1, 4000, 3 },
        { 0, 0xFFFFFFFF, 30 }, // -1 from level 31 on
        { 0, 2147483647, 30 },
        { 5, 0, 5 }, // never lowered
        { 255, 0, 255 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nLevel << " " << c.nXP);
        CDerivedStats stats = Levels(c.nLevel);
        stats.m_nXP = c.nXP;
        rules.UpdateClassLevel(2, 2, 2, 2, stats);
        EXPECT_EQ(stats.m_nLevel1, c.nExpected);
    }
}

TEST(CRuleTablesLevelsXPTest, UpdateClassLevelStopsAt255WhenNoThresholdStopsIt)
{
    // With 0 experience every threshold of 0 is met, so nothing in the table ends the climb. The
    // limit of 255 has to, or the level would grow without end.
    RuleSetBuilder set; // no XPLevel: every threshold reads 0
    CRuleTables& rules = set.Build().m_ruleTables;
    CDerivedStats stats = Levels(0);
    stats.m_nXP = 0;
    rules.UpdateClassLevel(2, 2, 2, 2, stats);
    EXPECT_EQ(stats.m_nLevel1, 255);
}

TEST(CRuleTablesLevelsXPTest, UpdateClassLevelsOfMultiAndDualClassed)
{
    RuleSetBuilder set;
    WriteXPLevel(set);
    CRuleTables& rules = set.Build().m_ruleTables;

    // Fighter/mage: each class counts half of 4000.
    CDerivedStats multi = Levels(0, 0);
    multi.m_nXP = 4000;
    rules.UpdateClassLevels(SCreature { 7 }.Type(), multi);
    // 4000 is halved first. Undivided it would take the fighter to level 3 and the mage to level
    // 2.
    EXPECT_EQ(multi.m_nLevel1, 2); // fighter: 2000 reaches level 2
    EXPECT_EQ(multi.m_nLevel2, 1); // mage: 2500 for level 2 is not reached

    // Dual fighter -> mage: only the mage level moves, with all of the experience.
    CDerivedStats dual = Levels(1, 1);
    dual.m_nXP = 4000;
    rules.UpdateClassLevels(SCreature { 7, 1, 2 }.Type(), dual);
    // 4000 would be enough for fighter level 3, so an unchanged 1 shows that the former class was
    // left alone.
    EXPECT_EQ(dual.m_nLevel1, 1);
    // The undivided 4000 passes the 2500 for mage level 2 but not the 5000 for level 3.
    EXPECT_EQ(dual.m_nLevel2, 2);

    // A class id outside 1-20 updates the fighter level.
    CDerivedStats other = Levels(0);
    other.m_nXP = 2000;
    rules.UpdateClassLevels(SCreature { 0 }.Type(), other);
    EXPECT_EQ(other.m_nLevel1, 2);
}

// ---- multi- and dual-classing -------------------------------------------------------------------

TEST(CRuleTablesLevelsClassesTest, CombinedClassOfEveryPair)
{
    RuleSetBuilder set;
    CRuleTables& rules = set.Build().m_ruleTables;
    struct SPair {
        BYTE nFirst, nSecond, nResult;
    };
    // Eight combinations, each listed in both orders, because the result must not depend on which
    // class comes first.
    const SPair aPairs[] = { { 1, 2, 7 }, { 1, 3, 14 }, { 1, 4, 13 }, { 2, 1, 7 }, { 2, 3, 8 }, { 2, 4, 9 },
        { 2, 11, 16 }, { 3, 1, 14 }, { 3, 2, 8 }, { 3, 4, 15 }, { 3, 12, 18 }, { 4, 1, 13 }, { 4, 2, 9 },
        { 4, 3, 15 }, { 11, 2, 16 }, { 12, 3, 18 } };
    // 0 and 21 lie just outside the class ids 1 to 20, so the loops also cover invalid ids, and
    // equal pairs such as 2 + 2. The counters are int and are narrowed to BYTE at the call.
    for (int nFirst = 0; nFirst <= 21; nFirst++) {
        for (int nSecond = 0; nSecond <= 21; nSecond++) {
            // 0 stands for a pair that cannot be combined, which works because no combination has
            // the id 0.
            BYTE nExpected = 0;
            for (const SPair& pair : aPairs) {
                if (pair.nFirst == nFirst && pair.nSecond == nSecond) {
                    nExpected = pair.nResult;
                }
            }
            // 0xEE is the id of no combination, so any write on a refused pair shows in the last
            // check.
            BYTE nClass = 0xEE;
            const BOOL bCombined = rules.GetCombinedClass(BYTE(nFirst), BYTE(nSecond), &nClass);
            SCOPED_TRACE(testing::Message() << nFirst << " + " << nSecond);
            EXPECT_EQ(bCombined, nExpected != 0);
            EXPECT_EQ(nClass, nExpected != 0 ? nExpected : 0xEE); // untouched when FALSE
        }
    }
}

TEST(CRuleTablesLevelsClassesTest, DualClassRequirements)
{
    RuleSetBuilder set;
    const std::vector<std::string> aColumns { "MIN_STR", "MIN_DEX", "MIN_CON", "MIN_INT", "MIN_WIS",
        "MIN_CHR" };
    // 300 does not fit the BYTE outputs of the score query and arrives as 300 - 256 = 44. The
    // BERSERKER row has a cell without a number and then ends early; both read as 0, while the
    // default "3" applies to a label with no row.
    set.Table("AbDCScRq", "3", aColumns,
        { { "FIGHTER", "300", "9", "10", "11", "12", "13" }, { "BARD", "1", "2", "3", "4", "5", "6" },
            { "BERSERKER", "15", "x" } });
    // The destination query has INT outputs, so the same 300 stays whole and the default -4 keeps
    // its sign.
    set.Table("AbDCDsRq", "-4", aColumns,
        { { "FIGHTER", "300", "9", "10", "11", "12", "13" }, { "BARD", "7", "8", "9", "10", "11", "12" } });
    CRuleTables& rules = set.Build().m_ruleTables;

    BYTE a[6];
    rules.GetDualClassScoreRequirements(2, 0x4000, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
    EXPECT_EQ(std::vector<BYTE>(a, a + 6), (std::vector<BYTE> { 44, 9, 10, 11, 12, 13 }));
    rules.GetDualClassScoreRequirements(
        5, 0x4000, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]); // warns, reads BARD
    EXPECT_EQ(std::vector<BYTE>(a, a + 6), (std::vector<BYTE> { 1, 2, 3, 4, 5, 6 }));
    // Class 2 with kit 0x1 reads the row BERSERKER instead of FIGHTER: 15, then 0 for "x" and for
    // the cells the row lacks.
    rules.GetDualClassScoreRequirements(2, 0x1, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]); // the kit's row
    EXPECT_EQ(std::vector<BYTE>(a, a + 6), (std::vector<BYTE> { 15, 0, 0, 0, 0, 0 }));
    // There is no CLERIC row, so the default 3 comes back. Outputs passed as null are skipped, and
    // the first and last are still filled.
    rules.GetDualClassScoreRequirements(3, 0x4000, &a[0], nullptr, nullptr, nullptr, nullptr, &a[5]);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(a[5], 3);

    INT n[6];
    rules.GetDualClassDestRequirements(2, 0x4000, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
    EXPECT_EQ(std::vector<INT>(n, n + 6), (std::vector<INT> { 300, 9, 10, 11, 12, 13 }));
    rules.GetDualClassDestRequirements(5, 0x4000, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
    EXPECT_EQ(std::vector<INT>(n, n + 6), (std::vector<INT> { 7, 8, 9, 10, 11, 12 }));
    // Class 1 has no row here, so all six values are the default.
    rules.GetDualClassDestRequirements(1, 0x4000, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
    EXPECT_EQ(std::vector<INT>(n, n + 6), (std::vector<INT>(6, -4)));
}

// ---- experience thresholds ----------------------------------------------------------------------

TEST(CRuleTablesLevelsXPTest, ExperienceThresholds)
{
    RuleSetBuilder set;
    // The first cells 11, 12 and 13 differ, so an answer for level 1 also proves which row was
    // read. MONK and SORCERER are shorter than the column list on purpose.
    set.Table("XPLevel", "-1", { "1", "2", "3" },
        { { "FIGHTER", "11", "2000", "4000" }, { "MONK", "12", "1500" }, { "SORCERER", "13" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    EXPECT_EQ(rules.GetXPForLevel(2, 1), 11);
    EXPECT_EQ(rules.GetXPForLevel(2, 3), 4000);
    EXPECT_EQ(rules.GetXPForLevel(2, 4), -1); // past the last column: the default
    // Level 0 lies before the first column and gives the default, just as level 4 does past the
    // last.
    EXPECT_EQ(rules.GetXPForLevel(2, 0), -1);
    EXPECT_EQ(rules.GetXPForLevel(20, 2), 1500);
    EXPECT_EQ(rules.GetXPForLevel(19, 1), 13);
    // A column that exists but has no cell in this row reads 0, not the default -1. A caller
    // cannot tell such a gap from a threshold of 0.
    EXPECT_EQ(rules.GetXPForLevel(19, 2), 0); // a short row: "" reads 0
    EXPECT_EQ(rules.GetXPForLevel(1, 1), -1); // no row
    // The row is found although the label is given in lower case.
    EXPECT_EQ(rules.GetXPForLevelByLabel(CString("fighter"), 2), 2000);
}

TEST(CRuleTablesLevelsXPTest, ExperienceThresholdOfAMultiClassIdIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    RuleSetBuilder set;
    CRuleTables& rules = set.Build().m_ruleTables;
    CDeathLogFolder logs("TAVREL_RULES_LEVELS_DEATH_DIR");
    // The block runs in a child process, which must die by SIGABRT. If the query returned,
    // _exit(0) would end the child normally and fail the check. The empty pattern accepts any
    // output, since the message is looked for in the log instead.
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            rules.GetXPForLevel(7, 1);
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // The log is read on the parent's side, after the child has written it and ended.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("CRuleTables"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("\n\nExp: FALSE\n"), std::string::npos) << logs.ErrorLog();
    }
}
