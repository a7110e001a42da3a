// Hit points for levels gained, the constitution bonus and fatigue allowance, and dice. Where a
// result depends on rolls, the test seeds the shared generator, draws the same values itself,
// seeds it again and lets the query draw.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTessel.h"
#include "RuleSetBuilder.h"
#include "win32/Random.h"
#include "SplitClass.h"

namespace {

// Checks hit point, constitution and dice queries of CRuleTables against small tables written for
// each case. A test adds its tables to m_set and then calls Build, which returns the game with
// both difficulty multipliers at 0. It then sets the multiplier it needs, fills an old and a new
// level record and compares the query's answer with a sum worked out by hand. A negative
// multiplier fixes hit dice at their maximum, so those sums need no seed. The generator, the
// multipliers and the session flag in g_pTessel are shared state, so the order of setting, seeding
// and querying decides the result.
typedef std::vector<std::vector<std::string>> RuleTablesHitPointsRows;

const std::vector<std::string> HP_COLUMNS { "SIDES", "ROLLS", "MODIFIER" };
// Expected rolls are computed from the same seed rather than written as numbers, so no literal in
// the tests depends on this value or on the platform's rand().
const unsigned SEED = 4242;

CAIObjectType RuleTablesHitPointsTypeOf(BYTE nClass)
{
    return CAIObjectType(0, 0, 0, nClass, 0, 0, 0);
}

// A dual-classed creature's type; its former class counts again when bFormerCounts.
CAIObjectType DualType(BYTE nClass, BYTE nCurrent, BYTE nFormer, BOOL bFormerCounts)
{
    // The last two arguments are the current and the former level: 2 against 1 puts the new class
    // ahead, so the former one counts again, while 1 against 1 does not. They are independent of
    // the levels in the CDerivedStats record a test passes alongside.
    return SplitClass::Type(nClass, 0, nCurrent, nFormer, bFormerCounts ? 2 : 1, 1);
}

// The fields follow the class order of the id, so for class 7 nFirst is the fighter level and
// nSecond the mage level, also when the creature is dual-classed.
CDerivedStats RuleTablesHitPointsLevels(WORD nFirst, WORD nSecond = 0, WORD nThird = 0)
{
    CDerivedStats stats;
    stats.m_nLevel1 = nFirst;
    stats.m_nLevel2 = nSecond;
    stats.m_nLevel3 = nThird;
    return stats;
}

// RuleTablesHitPointsRows "1" ... "n" of an HP table, each SIDES nSides, ROLLS 1, MODIFIER 0.
RuleTablesHitPointsRows HPRows(int nLevels, int nSides)
{
    RuleTablesHitPointsRows aRows;
    for (int i = 1; i <= nLevels; i++) {
        aRows.push_back({ std::to_string(i), std::to_string(nSides), "1", "0" });
    }
    return aRows;
}

// HPCONBon rows "1" ... "25": WARRIOR, OTHER, MIN_ROLL, a spare column and the fatigue column;
// row "16" holds WARRIOR 2, OTHER 1, MIN_ROLL nMinRoll16, fatigue 7.
void WriteHPCONBon(RuleSetBuilder& set, int nMinRoll16 = 0)
{
    // Rows other than "16" give no bonus and a fatigue of 100 + row, so a fatigue answer shows
    // which row was read: 103 can only be row "3". The default -9 differs from every cell, which
    // tells a missing row from a cell holding 0.
    RuleTablesHitPointsRows aRows;
    for (int i = 1; i <= 25; i++) {
        if (i == 16) {
            aRows.push_back({ "16", "2", "1", std::to_string(nMinRoll16), "0", "7" });
        } else {
            aRows.push_back({ std::to_string(i), "0", "0", "0", "0", std::to_string(100 + i) });
        }
    }
    set.Table("HPCONBon", "-9", { "WARRIOR", "OTHER", "MIN_ROLL", "SPARE", "FATIGUE" }, aRows);
}

// The better of two rolls of a die, as the hit dice draw it.
int BetterOfTwo(int nSides)
{
    // Both draws happen even when the first is already the maximum. A die that skipped its second
    // draw would shift the sequence for the dice after it.
    const int nFirst = rand() % nSides + 1;
    const int nSecond = rand() % nSides + 1;
    return nFirst > nSecond ? nFirst : nSecond;
}

} // namespace

class CRuleTablesHitPointsTest : public ::testing::Test {
protected:
    // Call this after the tables have been added. Multiplier 0 means that levels after the first
    // are rolled, so a test that wants fixed dice has to set a negative multiplier afterwards.
    COmnGame& Build()
    {
        COmnGame& game = m_set.Build();
        game.m_cOptions.m_nDifficultyMultiplier = 0;
        game.m_cOptions.m_nMPDifficultyMultiplier = 0;
        return game;
    }
    // The flag sits in a global object, so it is cleared here as well: this runs even when an
    // ASSERT ends the test body early. The pointer is tested because a test may end without an
    // application object.
    void TearDown() override
    {
        if (g_pTessel != nullptr) {
            g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        }
    }

    RuleSetBuilder m_set;
};

// ---- hit dice -----------------------------------------------------------------------------------

TEST_F(CRuleTablesHitPointsTest, NewFighterGetsTheFullDieAtAnyDifficulty)
{
    // Levels 0 to 1 read row "1", so the expected 10 is SIDES 10 x ROLLS 1.
    m_set.Table("HPWar", "0", HP_COLUMNS, HPRows(5, 10));
    COmnGame& game = Build();
    // One negative, one zero and one positive multiplier. At 0 a later level would be rolled, yet
    // the first level still gives the full 10 without any seeding.
    for (INT nMultiplier : { -50, 0, 100 }) {
        SCOPED_TRACE(nMultiplier);
        game.m_cOptions.m_nDifficultyMultiplier = nMultiplier;
        CDerivedStats oldStats = RuleTablesHitPointsLevels(0);
        CDerivedStats newStats = RuleTablesHitPointsLevels(1);
        EXPECT_EQ(
            game.m_ruleTables.GetHitPointsGained(RuleTablesHitPointsTypeOf(2), oldStats, newStats, 16), 10);
    }
}

TEST_F(CRuleTablesHitPointsTest, LevelUpDiceByDifficultyAndMinimumRoll)
{
    // Row "5" alone has two dice. The step from 4 to 5 therefore gives 6 x 2 = 12 at most, while
    // reading row "4" by mistake could not give more than 6.
    m_set.Table("HPWar", "0", HP_COLUMNS,
        { { "1", "10", "1", "0" }, { "2", "6", "1", "0" }, { "3", "6", "1", "0" }, { "4", "6", "1", "0" },
            { "5", "6", "2", "0" } });
    // MIN_ROLL 6 equals the SIDES of row "5", so with constitution 16 a rolled die can only end at
    // 6 and the rolled cases need no seed.
    WriteHPCONBon(m_set, 6);
    COmnGame& game = Build();
    CRuleTables& rules = game.m_ruleTables;
    CDerivedStats oldStats = RuleTablesHitPointsLevels(4);
    CDerivedStats newStats = RuleTablesHitPointsLevels(5);

    // A negative multiplier: every die at its maximum, SIDES x ROLLS of row "5".
    game.m_cOptions.m_nDifficultyMultiplier = -25;
    EXPECT_EQ(rules.GetHitPointsGained(RuleTablesHitPointsTypeOf(2), oldStats, newStats, 16), 12);

    // Multiplier 0: rolled; constitution 16 raises each die to 6.
    game.m_cOptions.m_nDifficultyMultiplier = 0;
    // The same 12 as above, reached another way: two rolled dice, each lifted to the minimum 6 of
    // row "16".
    EXPECT_EQ(rules.GetHitPointsGained(RuleTablesHitPointsTypeOf(2), oldStats, newStats, 16), 12);
    // The arguments are sides, dice, level, minimum roll and modifier: one six-sided die with
    // minimum 6.
    EXPECT_EQ(rules.RollHitDice(6, 1, 2, 6, 0), 6);

    // Without a minimum roll: the better of two rolls per die.
    srand(SEED);
    // Two dice take four draws. The compiler may evaluate either call first, but the calls do not
    // interleave and the sum is the same both ways.
    const int nExpected = BetterOfTwo(6) + BetterOfTwo(6);
    srand(SEED);
    // Constitution 17 reads a row whose MIN_ROLL is 0, so the dice keep what they rolled. The
    // second srand above must come directly before this call, or the query would continue the
    // sequence instead of repeating it.
    EXPECT_EQ(rules.GetHitPointsGained(RuleTablesHitPointsTypeOf(2), oldStats, newStats, 17), nExpected);
    srand(SEED);
    const int nOne = BetterOfTwo(6);
    srand(SEED);
    EXPECT_EQ(rules.RollHitDice(6, 1, 2, 0, 0), nOne);
}

TEST_F(CRuleTablesHitPointsTest, OpenSessionUsesTheMultiplayerMultiplier)
{
    // No tables are added, since RollHitDice gets sides, dice, level, minimum and modifier as
    // arguments.
    COmnGame& game = Build();
    CRuleTables& rules = game.m_ruleTables;
    // ASSERT rather than EXPECT, because the lines below dereference the pointer.
    ASSERT_NE(g_pTessel, nullptr);

    // The two multipliers are set to opposite behaviour, so the answer shows which one was read:
    // -50 gives 3 x 20 = 60, while 0 would roll.
    game.m_cOptions.m_nDifficultyMultiplier = 0;
    game.m_cOptions.m_nMPDifficultyMultiplier = -50;
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    EXPECT_EQ(rules.RollHitDice(20, 3, 5, 0, 0), 60); // maximum dice

    // The values are swapped with the session still open. The dice are now rolled, because the
    // multiplayer multiplier is 0 and the single-player -50 is ignored.
    game.m_cOptions.m_nDifficultyMultiplier = -50;
    game.m_cOptions.m_nMPDifficultyMultiplier = 0;
    srand(SEED);
    const int nExpected = BetterOfTwo(20) + BetterOfTwo(20) + BetterOfTwo(20);
    srand(SEED);
    EXPECT_EQ(rules.RollHitDice(20, 3, 5, 0, 0), nExpected);

    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    // With the session closed the single-player -50 applies again and the dice return to 60.
    // Nothing else changed since the rolled case.
    EXPECT_EQ(rules.RollHitDice(20, 3, 5, 0, 0), 60);
}

TEST_F(CRuleTablesHitPointsTest, HitDiceEdges)
{
    COmnGame& game = Build();
    CRuleTables& rules = game.m_ruleTables;
    // Maximum dice make every case exact without seeding.
    game.m_cOptions.m_nDifficultyMultiplier = -50;
    struct SCase {
        const char* szName;
        INT nSides, nRolls, nLevel, nMinRoll, nModifier, nExpected;
    };
    // The modifier replaces the dice and is not added to them: 6 x 2 with modifier 3 stays 12, and
    // 3 is the answer only when no die is thrown. The caps work on the inputs first, so 100000
    // dice of 2 sides become 255 x 2 = 510, and a product beyond INT_MAX stops at INT_MAX instead
    // of wrapping.
    const SCase aCases[] = {
        { "no dice: the modifier", 6, 0, 5, 0, 3, 3 },
        { "dice: no modifier", 6, 2, 5, 0, 3, 12 },
        { "sides 0 count as 8", 0, 2, 5, 0, 0, 16 },
        { "sides below 0 count as 8", -4, 1, 5, 0, 0, 8 },
        { "more than 255 dice count as 255", 2, 100000, 5, 0, 0, 510 },
        { "a negative count throws no dice", 6, -3, 5, 0, 4, 4 },
        { "huge sides and dice saturate", INT_MAX, 255, 5, 0, 0, INT_MAX },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(rules.RollHitDice(c.nSides, c.nRolls, c.nLevel, c.nMinRoll, c.nModifier), c.nExpected);
    }
}

TEST_F(CRuleTablesHitPointsTest, HitPointsForLevelsDividesAndKeepsAtLeastOne)
{
    // At maximum dice the four rows are worth 10, 3, 1 and 18. Row "2" throws no dice and so
    // yields its modifier, and row "3" yields 1, which makes the rounding of the division visible.
    m_set.Table("HPWar", "0", HP_COLUMNS,
        { { "1", "10", "1", "0" }, { "2", "6", "0", "3" }, { "3", "1", "1", "0" }, { "4", "9", "2", "0" } });
    COmnGame& game = Build();
    CRuleTables& rules = game.m_ruleTables;
    game.m_cOptions.m_nDifficultyMultiplier = -50;
    struct SCase {
        const char* szName;
        // Levels are bytes, and the last case runs up to 255, the highest value they can hold.
        BYTE nOld, nNew;
        INT nDivisor;
        // The flag decides whether nSides replaces the SIDES column; bModifier does the same for
        // the MODIFIER column. A 0 given together with FALSE is therefore not used as a value.
        BOOL bSides;
        INT nSides;
        BOOL bModifier;
        INT nModifier;
        INT nExpected;
    };
    // The division and the minimum of 1 apply to each level: 1 / 2 is 0 and counts as 1, and five
    // levels without rows give 5, not 1. With sides 12 and modifier 5, ROLLS still come from the
    // table: 12 x 1, then 5 for the row without dice, 12 x 1 and 12 x 2, together 53. A new level
    // below the old one gives 0, without the minimum.
    const SCase aCases[] = {
        { "ROLLS 0, MODIFIER 3", 1, 2, 1, FALSE, 0, FALSE, 0, 3 },
        { "3 / 2", 1, 2, 2, FALSE, 0, FALSE, 0, 1 },
        { "1 / 2 counts 1", 2, 3, 2, FALSE, 0, FALSE, 0, 1 },
        { "levels 1-4", 0, 4, 1, FALSE, 0, FALSE, 0, 10 + 3 + 1 + 18 },
        { "sides 12 and modifier 5 given", 0, 4, 1, TRUE, 12, TRUE, 5, 12 + 5 + 12 + 24 },
        { "nothing gained", 4, 2, 1, FALSE, 0, FALSE, 0, 0 },
        { "divisor 0 counts as 1", 0, 1, 0, FALSE, 0, FALSE, 0, 10 },
        { "divisor -3 counts as 1", 0, 1, -3, FALSE, 0, FALSE, 0, 10 },
        { "no rows: no dice, 1 each", 250, 255, 1, FALSE, 0, FALSE, 0, 5 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(rules.GetHitPointsForLevels(rules.m_tHPWar, c.nOld, c.nNew, 0, c.nDivisor, c.bSides,
                      c.nSides, c.bModifier, c.nModifier),
            c.nExpected);
    }
}

TEST_F(CRuleTablesHitPointsTest, MultiClassDividesTheTotalAtCreationAndEachPartLater)
{
    m_set.Table("HPWar", "0", HP_COLUMNS, HPRows(3, 10));
    // Row "3" is worth a single point, so half of it rounds to 0 and the minimum of 1 has to step
    // in.
    m_set.Table(
        "HPWiz", "0", HP_COLUMNS, { { "1", "4", "1", "0" }, { "2", "4", "1", "0" }, { "3", "1", "1", "0" } });
    COmnGame& game = Build();
    CRuleTables& rules = game.m_ruleTables;
    game.m_cOptions.m_nDifficultyMultiplier = -50;
    {
        CDerivedStats oldStats = RuleTablesHitPointsLevels(0, 0);
        CDerivedStats newStats = RuleTablesHitPointsLevels(1, 1);
        EXPECT_EQ(rules.GetHitPointsGained(RuleTablesHitPointsTypeOf(7), oldStats, newStats, 10),
            7); // (10 + 4) / 2
    }
    {
        CDerivedStats oldStats = RuleTablesHitPointsLevels(1, 1);
        CDerivedStats newStats = RuleTablesHitPointsLevels(2, 2);
        EXPECT_EQ(rules.GetHitPointsGained(RuleTablesHitPointsTypeOf(7), oldStats, newStats, 10), 7); // 5 + 2
    }
    {
        // Here the parts are divided one by one: 10 / 2 = 5, and 1 / 2 = 0 is raised to 1.
        // Dividing the sum instead would give 11 / 2 = 5.
        CDerivedStats oldStats = RuleTablesHitPointsLevels(2, 2);
        CDerivedStats newStats = RuleTablesHitPointsLevels(3, 3);
        EXPECT_EQ(rules.GetHitPointsGained(RuleTablesHitPointsTypeOf(7), oldStats, newStats, 10),
            6); // 5 + max(1 / 2, 1)
    }
}

TEST_F(CRuleTablesHitPointsTest, BarbarianRollsTwelveSidedDice)
{
    // SIDES 10 and 8 differ from 12, so each expected value names its source: 12 the kit rule, 10
    // HPWar and 8 HPWiz.
    m_set.Table("HPWar", "0", HP_COLUMNS, HPRows(3, 10));
    m_set.Table("HPWiz", "0", HP_COLUMNS, HPRows(3, 8));
    // Column 6 holds the kit value and column 7 a class id. The octal text of row "3" is 8 to the
    // power 10, which is 0x40000000, so it must give the same answer as the hexadecimal text of
    // row "1".
    m_set.Table("KitList", "0", { "0", "1", "2", "3", "4", "5", "6", "7" },
        { { "0", "X", "0", "0", "0", "*", "0", "0", "0" },
            { "1", "BARB", "0", "0", "0", "*", "51", "0x40000000", "2" },
            { "2", "OTHER", "0", "0", "0", "*", "4", "0x4", "2" },
            { "3", "OCTAL", "0", "0", "0", "*", "4", "010000000000", "2" } });
    COmnGame& game = Build();
    CRuleTables& rules = game.m_ruleTables;
    struct SCase {
        const char* szName;
        BYTE nClass;
        DWORD nKit;
        INT nExpected;
    };
    // Bit 0x4000 marks a word that names a KitList row by its other bits: 0x4001 is row 1. The
    // ranger case shows that the row's class cell, 2, does not limit this rule. 0xC0004000 itself
    // contains bit 0x40000000, but as it names a row, the cell decides and the default "0" leaves
    // 10 sides.
    const SCase aCases[] = {
        { "KitList kit whose value has bit 0x40000000", 2, 0x4001, 12 },
        { "KitList kit without it", 2, 0x4002, 10 },
        { "octal kit value", 2, 0x4003, 12 },
        { "a ranger with that kit", 12, 0x4001, 12 },
        { "the single-bit kit word", 2, 0x40000000, 12 },
        { "no kit", 2, 0x4000, 10 },
        { "a row past KitList reads the default", 2, 0x4000 | 0xFFFF, 10 },
        { "a row above 0x7FFFFFFF reads the default", 2, 0xC0004000, 10 }, // the word becomes its 0
        { "a mage does not use the rule", 1, 0x40000000, 8 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Going from level 0 to 1 gives the full die, so the sides can be read from the result
        // although the multiplier is 0.
        CDerivedStats oldStats = RuleTablesHitPointsLevels(0);
        CDerivedStats newStats = RuleTablesHitPointsLevels(1);
        // The kit is set in the new record alone, and the query takes it from there.
        newStats.m_nKit = c.nKit;
        EXPECT_EQ(rules.GetHitPointsGained(RuleTablesHitPointsTypeOf(c.nClass), oldStats, newStats, 10),
            c.nExpected);
    }
}

TEST_F(CRuleTablesHitPointsTest, DualClassedGainsOnlyAboveTheFormerLevel)
{
    m_set.Table("HPWiz", "0", HP_COLUMNS, HPRows(10, 4));
    COmnGame& game = Build();
    CRuleTables& rules = game.m_ruleTables;
    game.m_cOptions.m_nDifficultyMultiplier = -50;
    // Id 7 fixes the field order, fighter first and mage second, although the mage is the class
    // now advancing. FALSE means the fighter does not count again yet.
    const CAIObjectType type = DualType(7, CAIObjectType::C_MAGE, CAIObjectType::C_FIGHTER, FALSE);

    // Fighter 5 (first level), mage (second level) 3 -> 4: not yet past the fighter.
    CDerivedStats oldStats = RuleTablesHitPointsLevels(5, 3);
    CDerivedStats newStats = RuleTablesHitPointsLevels(5, 4);
    EXPECT_EQ(rules.GetHitPointsGained(type, oldStats, newStats, 10), 0);

    // Mage 4 -> 7: only levels 6 and 7 count; the old record is put back.
    oldStats = RuleTablesHitPointsLevels(5, 4);
    newStats = RuleTablesHitPointsLevels(5, 7);
    EXPECT_EQ(rules.GetHitPointsGained(type, oldStats, newStats, 10), 8);
    // The query takes the caller's own record and must leave it unchanged. If the old mage level
    // stayed raised to 5, later uses of oldStats would miss a level.
    EXPECT_EQ(oldStats.m_nLevel1, 5);
    EXPECT_EQ(oldStats.m_nLevel2, 4);

    // Mage 6 -> 8: already past, both levels count.
    oldStats = RuleTablesHitPointsLevels(5, 6);
    newStats = RuleTablesHitPointsLevels(5, 8);
    EXPECT_EQ(rules.GetHitPointsGained(type, oldStats, newStats, 10), 8);
}

// ---- constitution -------------------------------------------------------------------------------

TEST_F(CRuleTablesHitPointsTest, ConstitutionBonus)
{
    WriteHPCONBon(m_set);
    CRuleTables& rules = Build().m_ruleTables;
    struct SCase {
        const char* szName;
        CAIObjectType type;
        WORD nFirst, nSecond;
        INT nExpected;
    };
    // At constitution 16 a warrior gets 2 for at most 9 levels and others 1 for at most 10. A
    // multi-class adds its levels, caps the sum at the cap times the number of classes, then
    // multiplies and divides: 12 + 11 = 23 becomes 18, and 18 x 2 / 2 = 18. A dual class keeps its
    // former levels and adds what the new class has above them: 5 x 2 + (10 - 5) x 1 = 15 for mage
    // 14.
    const SCase aCases[] = {
        { "fighter 12: 9 x 2", RuleTablesHitPointsTypeOf(2), 12, 0, 18 },
        { "fighter/mage 12/11: min(23, 18) x 2 / 2", RuleTablesHitPointsTypeOf(7), 12, 11, 18 },
        { "fighter/mage 3/4: 7 x 2 / 2", RuleTablesHitPointsTypeOf(7), 3, 4, 7 },
        { "mage 12 with OTHER 1", RuleTablesHitPointsTypeOf(1), 12, 0, 10 },
        { "mage/thief 12/12: cap 10 each, OTHER", RuleTablesHitPointsTypeOf(13), 12, 12, 10 },
        { "class 0", RuleTablesHitPointsTypeOf(0), 12, 0, 0 },
        { "class 21", RuleTablesHitPointsTypeOf(21), 12, 0, 0 },
        { "dual fighter 5 -> mage 7, fighter counting: 5 x 2 + (7 - 5) x 1",
            DualType(7, CAIObjectType::C_MAGE, CAIObjectType::C_FIGHTER, TRUE), 5, 7, 12 },
        { "dual fighter 5 -> mage 4, fighter not counting",
            DualType(7, CAIObjectType::C_MAGE, CAIObjectType::C_FIGHTER, FALSE), 5, 4, 10 },
        { "dual former fighter 10: 9 x WARRIOR",
            DualType(7, CAIObjectType::C_MAGE, CAIObjectType::C_FIGHTER, TRUE), 10, 12, 18 },
        { "dual fighter 5 -> mage 14: mage capped at 10",
            DualType(7, CAIObjectType::C_MAGE, CAIObjectType::C_FIGHTER, TRUE), 5, 14, 15 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CDerivedStats stats = RuleTablesHitPointsLevels(c.nFirst, c.nSecond);
        EXPECT_EQ(rules.GetConHPBonus(c.type, stats, 16), c.nExpected);
    }

    // Starting at -1, a value found in no HPCONBon cell and not the default, shows that the query
    // really wrote its output.
    INT nBonus = -1;
    INT nMinRoll = -1;
    rules.GetConHPBonusEntry(18, 16, &nBonus, &nMinRoll); // a warrior multi-class
    EXPECT_EQ(nBonus, 2);
    // A null output pointer is accepted for a value the caller does not want. Class 14 has no
    // warrior part and reads OTHER.
    rules.GetConHPBonusEntry(14, 16, &nBonus, nullptr);
    EXPECT_EQ(nBonus, 1);
    rules.GetConHPBonusEntry(2, 30, &nBonus, &nMinRoll); // no row: the default
    EXPECT_EQ(nBonus, -9);
    EXPECT_EQ(nMinRoll, -9);

    EXPECT_EQ(rules.GetConFatigueBonus(16), 7); // row index 15, column 4
    EXPECT_EQ(rules.GetConFatigueBonus(3), 103);
    // 0 and 26 lie just outside rows "1" to "25". As row indices they are -1 and 25, and both give
    // the default.
    EXPECT_EQ(rules.GetConFatigueBonus(0), -9);
    EXPECT_EQ(rules.GetConFatigueBonus(26), -9);
}

// ---- dice and gold ------------------------------------------------------------------------------

TEST_F(CRuleTablesHitPointsTest, DiceAndStartingGold)
{
    // The fighter's die has one side, so its gold is fixed at 5 x 1 x 10 = 50. The mage's needs a
    // seed.
    m_set.Table("StrtGold", "0", { "SIDES", "ROLLS", "MODIFIER", "MULTIPLIER" },
        { { "FIGHTER", "1", "5", "0", "10" }, { "MAGE", "6", "3", "1", "2" } });
    CRuleTables& rules = Build().m_ruleTables;

    EXPECT_EQ(rules.RollDice(1, 5, 2, 3), 45); // 3 x 5 x (0 + 1 + 2)
    EXPECT_EQ(rules.RollDice(0, 5, 0, 1), 0);
    EXPECT_EQ(rules.RollDice(-2, 5, 0, 1), 0);
    // The number of dice stops at 255, as for hit dice. A negative number gives 0 in the next case
    // even though the modifier is 9.
    EXPECT_EQ(rules.RollDice(1, 1000, 0, 1), 255);
    EXPECT_EQ(rules.RollDice(1, -4, 9, 1), 0);
    // The total saturates in both directions instead of wrapping, and the sign of the multiplier
    // picks the end.
    EXPECT_EQ(rules.RollDice(1, 255, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(rules.RollDice(1, 255, INT_MAX, INT_MIN), INT_MIN);
    srand(SEED);
    int nExpected = 0;
    for (int i = 0; i < 4; i++) {
        // These dice take one draw each, not the better of two, and the modifier is added to every
        // die, not once to the total.
        nExpected += rand() % 8 + 1 - 1;
    }
    srand(SEED);
    EXPECT_EQ(rules.RollDice(8, 4, -1, -2), -2 * nExpected);

    CGameSprite fighter;
    fighter.GetAIType().m_class = 2;
    EXPECT_EQ(rules.GetStartingGold(&fighter), 50);
    CGameSprite mage;
    mage.GetAIType().m_class = 1;
    srand(SEED);
    nExpected = 0;
    for (int i = 0; i < 3; i++) {
        // Per die: the roll, 1 to 6, plus MODIFIER 1. MULTIPLIER 2 is applied once to the sum
        // below.
        nExpected += rand() % 6 + 1 + 1;
    }
    srand(SEED);
    EXPECT_EQ(rules.GetStartingGold(&mage), 2 * nExpected);
    EXPECT_EQ(rules.GetStartingGold(nullptr), 0);
}
