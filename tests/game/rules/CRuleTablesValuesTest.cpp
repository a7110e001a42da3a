// The single rule values of a creature: lore, experience cap, store prices, raising the dead,
// intoxication, quick-weapon slots, mage schools, dual-classing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"
#include "SplitClass.h"

namespace {

// Checks rule lookups against small tables written by the tests themselves. A test hands named
// tables to a builder, where the second argument is the value read when a row or column is missing
// and the first cell of a row is its name. Build() then yields the game object, whose m_ruleTables
// is queried and compared with values worked out by hand. The builder has to stay alive as long as
// that reference is used, and tables must be added before Build(). Creatures are described by a
// CAIObjectType and a CDerivedStats; dual-classed ones come from SplitClass.
typedef std::vector<std::vector<std::string>> Rows;

// An object type of the class (not dual-classed).
CAIObjectType TypeOf(BYTE nClass, LONG nInstance = -1)
{
    // Leaving nInstance at -1 ties the type to no creature in the object array, so the class
    // number alone describes it.
    return CAIObjectType(0, 0, 0, nClass, 0, 0, 0, nInstance);
}

// Column names "1" ... "n".
std::vector<std::string> NumberedColumns(int nCount)
{
    std::vector<std::string> aColumns;
    for (int i = 1; i <= nCount; i++) {
        aColumns.push_back(std::to_string(i));
    }
    return aColumns;
}

// A row named sName whose cells are all "0" except cell nIndex.
std::vector<std::string> RowWith(const std::string& sName, int nCells, int nIndex, const std::string& sValue)
{
    // The name takes the first cell, so nIndex counts the value cells after it: index 9 falls
    // under column "10" of NumberedColumns.
    std::vector<std::string> aRow { sName };
    for (int i = 0; i < nCells; i++) {
        aRow.push_back(i == nIndex ? sValue : "0");
    }
    return aRow;
}

} // namespace

// ---- lore ---------------------------------------------------------------------------------------

class CRuleTablesValuesLoreTest : public ::testing::Test {
protected:
    // Lore is level times the class's RATE. The thief's rate is the largest signed 32-bit value,
    // so multiplying it by a level of 2 or more leaves the 32-bit range.
    void SetUp() override
    {
        m_set.Table("Lore", "0", { "RATE" },
            { { "FIGHTER", "1" }, { "MAGE", "3" }, { "BARD", "3" }, { "THIEF", "2147483647" },
                { "CLERIC", "20" } });
    }

    // Kept as a fixture member so that the rules reference taken in a test body stays valid until
    // the test ends.
    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesValuesLoreTest, LoreFromClassLevels)
{
    CRuleTables& rules = m_set.Build().m_ruleTables;
    struct SCase {
        const char* szName;
        BYTE nClass;
        WORD nLevel1;
        WORD nLevel2;
        BYTE nExpected;
    };
    // A multi-class creature gets the better of its products, not their sum: 5 x 1 = 5 and 4 x 3 =
    // 12 give 12. Results above 250 are cut to 250, which still fits the BYTE: 15 x 20 = 300
    // becomes 250.
    const SCase aCases[] = {
        { "fighter/mage 5/4: max(5, 12)", 7, 5, 4, 12 },
        { "single mage 6", 1, 6, 0, 18 },
        { "cleric 15 computes 300", 3, 15, 0, 250 },
        { "thief at the largest rate: no overflow", 4, 200, 0, 250 },
        { "class 0 counts as a fighter", 0, 7, 0, 7 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CDerivedStats stats;
        stats.m_nLevel1 = c.nLevel1;
        stats.m_nLevel2 = c.nLevel2;
        EXPECT_EQ(rules.GetLore(TypeOf(c.nClass), stats), c.nExpected);
    }
}

TEST_F(CRuleTablesValuesLoreTest, DualClassedCountsItsFormerClassOnlyOnceItCountsAgain)
{
    // Replaces the table from SetUp. The fighter's high rate makes it obvious whether the former
    // class was counted.
    m_set.Table("Lore", "0", { "RATE" }, { { "FIGHTER", "5" }, { "MAGE", "1" } });
    CRuleTables& rules = m_set.Build().m_ruleTables;
    // Fighter 9, then mage: the fighter level is the first, the mage level the second field.
    for (BYTE nMageLevel : { 4, 10 }) {
        SCOPED_TRACE(nMageLevel);
        const CAIObjectType type = SplitClass::Type(7, 0, CAIObjectType::C_MAGE, CAIObjectType::C_FIGHTER, nMageLevel, 9);
        // An instance id of -1 would mean that no creature backs the type, and the levels could
        // not be told apart as former and current.
        ASSERT_NE(type.m_instanceId, -1);
        CDerivedStats stats;
        stats.m_nLevel1 = 9;
        stats.m_nLevel2 = nMageLevel;
        EXPECT_EQ(rules.GetLore(type, stats), nMageLevel == 4 ? 4 : 45);
    }
}

// The kit is not part of the object type, so GetLore has to fetch the sprite from the object array
// by its instance id. SHARED and DENIED mean busy and are retried; another failure gives up on the
// kit and keeps the unhalved value.
TEST_F(CRuleTablesValuesLoreTest, BladeBardHalvesAfterWaitingForTheCreature)
{
    COmnGame& game = m_set.Build();
    CRuleTables& rules = game.m_ruleTables;
    CGameSprite bard;
    bard.SetKit(0x200000);
    LONG nId = CGameObjectArray::INVALID_INDEX;
    ASSERT_EQ(game.m_cObjectArray.Add(&nId, &bard, INFINITE), CGameObjectArray::SUCCESS);
    CDerivedStats stats;
    stats.m_nLevel1 = 17; // 3 x 17 = 51

    // The injected answers are used up first, one per GetShare call, and then the array answers
    // for itself. Halving 51 truncates to 25.
    GameObjectArrayInjectAnswers(game.m_cObjectArray, { CGameObjectArray::SHARED, CGameObjectArray::SHARED });
    GameObjectArrayCountCalls(game.m_cObjectArray);
    EXPECT_EQ(rules.GetLore(TypeOf(5, nId), stats), 25);
    // Two busy answers and the kit's fetch (a bard is never split: its classes need no fetch).
    EXPECT_EQ(GameObjectArrayGetShareCalls(game.m_cObjectArray), 3);
    GameObjectArrayInjectAnswers(game.m_cObjectArray, { CGameObjectArray::DENIED });
    EXPECT_EQ(rules.GetLore(TypeOf(5, nId), stats), 25);

    // Another bard kit, and a stale id, leave the lore as computed.
    bard.SetKit(0x400000);
    EXPECT_EQ(rules.GetLore(TypeOf(5, nId), stats), 51);
    bard.SetKit(0x200000);
    // No object lives under this id, so the kit stays unknown although the bard itself has the
    // halving kit again.
    EXPECT_EQ(rules.GetLore(TypeOf(5, nId + 100), stats), 51);
    // The kit's fetch is refused after a busy answer.
    GameObjectArrayInjectAnswers(game.m_cObjectArray, { CGameObjectArray::SHARED, CGameObjectArray::BAD_INDEX });
    EXPECT_EQ(rules.GetLore(TypeOf(5, nId), stats), 51);
    GameObjectArrayResetTestHooks(game.m_cObjectArray);
    // The array holds a pointer to a sprite on the stack, so the entry must go before the sprite
    // does. The hooks are reset first to let the array work normally again.
    EXPECT_EQ(game.m_cObjectArray.Delete(nId, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE),
        CGameObjectArray::SUCCESS);
}

// ---- small values -------------------------------------------------------------------------------

TEST(CRuleTablesValuesTest, QuickWeaponSlots)
{
    RuleSetBuilder set;
    CRuleTables& rules = set.Build().m_ruleTables;
    struct SCase {
        BYTE nClass, nFirst, nSecond;
        BOOL bIgnoreDual;
        BYTE nExpected;
    };
    // The class number decides the count: 3 for classes 6, 12 and 20, 2 for 1 and 19, 4 for the
    // other single classes listed, including 0 and 21. For a dual-classed 7 with first class 2,
    // bIgnoreDual switches the first class off and the count drops from 4 to 2.
    const SCase aCases[] = {
        { 6, 6, 6, FALSE, 3 },
        { 7, 2, 1, FALSE, 4 }, // dual: the first class decides
        { 7, 2, 1, TRUE, 2 },
        { 0, 0, 0, FALSE, 4 },
        { 20, 20, 20, FALSE, 3 },
        { 12, 12, 12, FALSE, 3 },
        { 2, 2, 2, FALSE, 4 },
        { 21, 21, 21, FALSE, 4 },
        { 1, 1, 1, FALSE, 2 },
        { 19, 19, 19, FALSE, 2 },
    };
    for (const SCase& c : aCases) {
        // BYTE is an unsigned char and would be streamed as a character, hence the casts to int.
        SCOPED_TRACE(testing::Message() << int(c.nClass) << " " << int(c.nFirst) << " " << int(c.nSecond));
        EXPECT_EQ(rules.GetNumQuickWeaponSlots(c.nClass, c.nFirst, c.nSecond, c.bIgnoreDual), c.nExpected);
    }
}

TEST(CRuleTablesValuesTest, KitSchools)
{
    RuleSetBuilder set;
    CRuleTables& rules = set.Build().m_ruleTables;
    // The schools 1 to 9 are the single bits 0x40 to 0x4000, matched as whole values. A second bit
    // spoils the match: 0x4040 and 0x60 both contain 0x40 and still give 0.
    const std::pair<DWORD, BYTE> aCases[]
        = { { 0x40, 1 }, { 0x80, 2 }, { 0x100, 3 }, { 0x200, 4 }, { 0x400, 5 }, { 0x800, 6 }, { 0x1000, 7 },
              { 0x2000, 8 }, { 0x4000, 9 }, { 0, 0 }, { 0x80000000, 0 }, { 0x4040, 0 }, { 0x60, 0 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.first);
        // The parameter is a WORD, so 0x80000000 arrives as 0 and has no school.
        EXPECT_EQ(rules.GetKitSchool(static_cast<WORD>(c.first & 0xFFFF)), c.second);
    }
}

// The two percentages are added and the price becomes price x sum / 100. Reputation and charisma
// select columns counted from 1, so a value of 10 reads cell index 9.
TEST(CRuleTablesValuesTest, StorePriceFromReputationAndCharisma)
{
    RuleSetBuilder set;
    set.Table("REPMODST", "20", NumberedColumns(20), { RowWith("MOD", 20, 9, "30") });
    // The second row holds -60 in its first cell. Reading it by mistake would turn 30 percent into
    // -30, and none of the expected prices allow for that.
    set.Table(
        "CHRMODST", "0", NumberedColumns(25), { RowWith("MOD", 25, 11, "50"), RowWith("X", 25, 0, "-60") });
    CRuleTables& rules = set.Build().m_ruleTables;
    struct SCase {
        const char* szName;
        BYTE nCharisma;
        SHORT nReputation;
        DWORD nPrice;
        DWORD nExpected;
    };
    // Worked through: 250 x 80 / 100 = 200. With reputation 0 the sum is 20 + 50 = 70, giving 175;
    // with charisma 0 or 200 it is 30 + 0, giving 75. The largest DWORD times 80 no longer fits 32
    // bits, and 3 x 80 / 100 = 2.4 is cut to 2.
    const SCase aCases[] = {
        { "30 + 50 percent", 12, 10, 250, 200 },
        { "reputation 0 reads the default 20", 12, 0, 250, 175 },
        { "charisma 0 reads the default 0 (row 0, column -1)", 0, 10, 250, 75 },
        { "charisma past the columns reads the default", 200, 10, 250, 75 },
        { "a huge price is multiplied in 64 bits", 12, 10, 0xFFFFFFFF, 3435973836u },
        { "truncates", 12, 10, 3, 2 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        DWORD nPrice = c.nPrice;
        rules.AdjustStorePrice(c.nCharisma, c.nReputation, &nPrice);
        EXPECT_EQ(nPrice, c.nExpected);
    }
    rules.AdjustStorePrice(12, 10, nullptr); // no price: nothing happens
}

TEST(CRuleTablesValuesTest, StorePriceOfANegativeSumIsZeroAndOfTwoHundredPercentSaturates)
{
    // One data set at a time: each builder owns the application object while it lives.
    {
        RuleSetBuilder set;
        set.Table("REPMODST", "0", NumberedColumns(20), { RowWith("MOD", 20, 9, "-60") });
        set.Table("CHRMODST", "0", NumberedColumns(25), { RowWith("MOD", 25, 11, "50") });
        CRuleTables& rules = set.Build().m_ruleTables;
        DWORD nPrice = 250;
        rules.AdjustStorePrice(12, 10, &nPrice); // -60 + 50 = -10
        EXPECT_EQ(nPrice, 0u);
        nPrice = 0xFFFFFFFF;
        // Charisma 13 and reputation 1 both hit "0" cells. Zero percent makes even the largest
        // price 0, it does not mean "unchanged".
        rules.AdjustStorePrice(13, 1, &nPrice); // a sum of 0
        EXPECT_EQ(nPrice, 0u);
    }
    {
        RuleSetBuilder set;
        set.Table("REPMODST", "0", NumberedColumns(20), { RowWith("MOD", 20, 9, "100") });
        set.Table("CHRMODST", "0", NumberedColumns(25), { RowWith("MOD", 25, 11, "100") });
        CRuleTables& rules = set.Build().m_ruleTables;
        DWORD nPrice = 0xFFFFFFFF;
        rules.AdjustStorePrice(12, 10, &nPrice); // 200 percent
        EXPECT_EQ(nPrice, 0xFFFFFFFFu);
        // Doubling 0x80000000 gives 2^32, one more than a DWORD holds, so this is the smallest
        // price that saturates at 200 percent. The next case, 0x7FFFFFFF, doubles to 0xFFFFFFFE
        // and is still exact.
        nPrice = 0x80000000;
        rules.AdjustStorePrice(12, 10, &nPrice);
        EXPECT_EQ(nPrice, 0xFFFFFFFFu);
        nPrice = 0x7FFFFFFF;
        rules.AdjustStorePrice(12, 10, &nPrice);
        EXPECT_EQ(nPrice, 0xFFFFFFFEu);
    }
}

// The first argument names the row by class, or by kit when the third argument is a kit with a row
// name of its own. The second is the wanted class; 0 asks whether at least one of the first eight
// columns allows the change.
TEST(CRuleTablesValuesTest, DualClassAllowed)
{
    const std::vector<std::string> aColumns { "MAGE", "FIGHTER", "CLERIC", "THIEF", "DRUID", "RANGER",
        "SORCERER", "MONK", "BARD", "PALADIN" };
    {
        RuleSetBuilder set;
        // Only the columns outside the eight are set; RANGER is missing from the row's reach.
        set.Table("DualClas", "0", aColumns,
            { { "FIGHTER", "0", "0", "*", "0", "0" },
                { "THIEF", "0", "0", "0", "0", "0", "0", "0", "0", "1", "1" }, { "MAGE", "0", "256", "1" } });
        CRuleTables& rules = set.Build().m_ruleTables;
        // The "*" under CLERIC is not a number and does not count as permission.
        EXPECT_FALSE(rules.IsDualClassAllowed(2, 0, 0x4000));
        EXPECT_FALSE(rules.IsDualClassAllowed(4, 0, 0x4000)); // BARD and PALADIN are not among the eight
        EXPECT_FALSE(rules.IsDualClassAllowed(1, 2, 0x4000)); // 256 as a byte is 0
        EXPECT_TRUE(rules.IsDualClassAllowed(1, 3, 0x4000));
        // The 1 under CLERIC is enough for the question about all eight classes, although FIGHTER
        // is refused.
        EXPECT_TRUE(rules.IsDualClassAllowed(1, 0, 0x4000));
        EXPECT_FALSE(rules.IsDualClassAllowed(3, 0, 0x4000)); // no row: the default 0
    }
    {
        RuleSetBuilder set;
        set.Table("DualClas", "0", aColumns, { { "FIGHTER", "0", "0", "0", "0", "0", "0", "0", "1" } });
        CRuleTables& rules = set.Build().m_ruleTables;
        EXPECT_TRUE(rules.IsDualClassAllowed(2, 0, 0x4000)); // MONK = 1
        // Class 20 is MONK, the eighth and last column that the question with 0 takes in. Class 1
        // reads the 0 under MAGE.
        EXPECT_TRUE(rules.IsDualClassAllowed(2, 20, 0x4000));
        EXPECT_FALSE(rules.IsDualClassAllowed(2, 1, 0x4000));
    }
    {
        RuleSetBuilder set;
        // The default is 1 here, so a lookup that misses its row shows up as TRUE. Kit 0x1 finds
        // BERSERKER, whose eight zeros refuse everything.
        set.Table("DualClas", "1", aColumns, { { "BERSERKER", "0", "0", "0", "0", "0", "0", "0", "0" } });
        CRuleTables& rules = set.Build().m_ruleTables;
        EXPECT_FALSE(rules.IsDualClassAllowed(2, 0, 0x1)); // the kit's row
        EXPECT_TRUE(rules.IsDualClassAllowed(2, 0, 0x4000)); // no FIGHTER row: the default 1
    }
}

TEST(CRuleTablesValuesTest, StartingReputationIsTheLowByte)
{
    RuleSetBuilder set;
    set.Table("repstart", "7", { "VALUE" }, { { "L_G", "300" }, { "C_E", "2" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    // The alignment byte picks the row: 0x11 reads L_G and 0x33 reads C_E. 300 is 256 + 44, so its
    // low byte is 44. Alignment 0x22 has no row here and gets the default 7.
    EXPECT_EQ(rules.GetStartingReputation(0x11), 44);
    EXPECT_EQ(rules.GetStartingReputation(0x33), 2);
    EXPECT_EQ(rules.GetStartingReputation(0x22), 7);
}

TEST(CRuleTablesValuesTest, ExperienceCapByCurrentClass)
{
    RuleSetBuilder set;
    // The default -5 differs from the fixed -1, which separates a class with no row in the table
    // from a class number that is never looked up.
    set.Table(
        "xpcap", "-5", { "VALUE" }, { { "FIGHTER", "100" }, { "MAGE", "200" }, { "FIGHTER_MAGE", "300" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    EXPECT_EQ(rules.GetXPCap(TypeOf(0)), -1);
    EXPECT_EQ(rules.GetXPCap(TypeOf(21)), -1);
    EXPECT_EQ(rules.GetXPCap(TypeOf(7)), 300);
    const CAIObjectType dual = SplitClass::Type(7, 0, CAIObjectType::C_MAGE, CAIObjectType::C_FIGHTER, 3, 9);
    ASSERT_NE(dual.m_instanceId, -1);
    // The class number is 7 in both cases, but the dual-classed creature is capped by its current
    // class alone: the MAGE row's 200, not the 300 of FIGHTER_MAGE.
    EXPECT_EQ(rules.GetXPCap(dual), 200);
    EXPECT_EQ(rules.GetXPCap(TypeOf(2)), 100);
    EXPECT_EQ(rules.GetXPCap(TypeOf(3)), -5);
}

TEST(CRuleTablesValuesTest, RaiseDeadCostByHighestLevel)
{
    RuleSetBuilder set;
    Rows aRows;
    // Row i costs i x 100, so the result reveals which row was read.
    for (int i = 1; i <= 12; i++) {
        aRows.push_back({ "L" + std::to_string(i), std::to_string(i * 100) });
    }
    set.Table("RaisDead", "-3", { "VALUE" }, aRows);
    CRuleTables& rules = set.Build().m_ruleTables;
    CDerivedStats stats;
    stats.m_nLevel1 = 5;
    stats.m_nLevel2 = 9;
    // The higher of the two levels counts: max(5, 9) = 9. Rows are found by position, level minus
    // 1, not by their names.
    EXPECT_EQ(rules.GetRaiseDeadCost(TypeOf(7), stats), 900); // row index 8
    stats.m_nLevel1 = 3;
    stats.m_nLevel2 = 0;
    EXPECT_EQ(rules.GetRaiseDeadCost(TypeOf(0), stats), 300); // a fighter of level 3
    // Class 25 is handled like class 0: the first level is used as a fighter's.
    EXPECT_EQ(rules.GetRaiseDeadCost(TypeOf(25), stats), 300);
    stats.m_nLevel1 = 0;
    EXPECT_EQ(rules.GetRaiseDeadCost(TypeOf(2), stats), -3); // row -1: the default
    stats.m_nLevel1 = 40;
    EXPECT_EQ(rules.GetRaiseDeadCost(TypeOf(2), stats), -3); // past the rows
}

TEST(CRuleTablesValuesTest, IntoxicationLearningAndItemExclusion)
{
    // The items of the exclusion table exist as ITM files: an item holds a name only while its
    // ITM is there.
    RecordSetBuilder set;
    // DMMISC1 gets a file but no row in the exclusion table, to reach that table's default.
    for (const char* szName : { "DMSWORD1", "DMAXE1", "DMMISC1" }) {
        set.Record(szName, "ITM", ItemPresets::Bytes(std::string("DMSWORD")));
    }
    set.Table("IntoxCON", "4", { "A", "B", "C" }, { { "1", "10", "11", "12" }, { "2", "20", "21" } });
    set.Table("INTMOD", "-2", { "A", "CHANCE", "MAX" }, { { "0", "0", "0", "0" }, { "1", "1", "35", "6" } });
    set.Table("itemexcl", "9", { "VALUE" }, { { "DMSWORD1", "5" }, { "DMAXE1", "x" } });
    CRuleTables& rules = set.Build().m_ruleTables;

    // No table holds -1, so a result left unwritten would be noticed.
    INT a = -1, b = -1, c = -1;
    rules.GetIntoxicationModifiers(0, &a, &b, &c);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 4);
    rules.GetIntoxicationModifiers(1, &a, &b, &c);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 11);
    EXPECT_EQ(c, 12);
    rules.GetIntoxicationModifiers(2, &a, &b, &c); // a short row: "" reads 0
    EXPECT_EQ(a, 20);
    EXPECT_EQ(b, 21);
    EXPECT_EQ(c, 0);
    // Null is accepted for results the caller does not want. Level 0 and levels past the last row
    // both give the default 4.
    rules.GetIntoxicationModifiers(3, &a, nullptr, nullptr); // past the rows
    EXPECT_EQ(a, 4);

    CDerivedStats stats;
    stats.m_nINT = 1;
    // Intelligence is used as the row position, so 1 reads the second row: 35 under CHANCE and 6
    // under MAX. Position -1 misses the table and yields its default.
    EXPECT_EQ(rules.GetLearnSpellChance(stats), 35);
    EXPECT_EQ(rules.GetMaxKnownSpells(stats), 6);
    stats.m_nINT = -1;
    EXPECT_EQ(rules.GetLearnSpellChance(stats), -2);

    // Without an item the answer is 0, not the table's default 9.
    EXPECT_EQ(rules.GetItemExclusion(nullptr), 0);
    CItem sword(CResRef("dmsword1"), 1, 1, 1, 0, 0);
    CItem axe(CResRef("DMAXE1"), 1, 1, 1, 0, 0);
    CItem other(CResRef("DMMISC1"), 1, 1, 1, 0, 0);
    // The item was made with a lower-case name and still finds the upper-case row.
    EXPECT_EQ(rules.GetItemExclusion(&sword), 5);
    EXPECT_EQ(rules.GetItemExclusion(&axe), 0); // no number: the start value 0
    EXPECT_EQ(rules.GetItemExclusion(&other), 9);
}

TEST(CRuleTablesValuesTest, LoreBonusAddsBothAbilities)
{
    RuleSetBuilder set;
    set.Table("LoreBon", "0", { "VALUE" }, { { "10", "1" }, { "18", "5" }, { "25", "2147483647" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    // Each ability value is looked up by row name and the two bonuses are added: 1 + 5 = 6. A
    // value without a row, such as 3, adds the default 0.
    EXPECT_EQ(rules.GetLoreBonus(10, 18), 6);
    EXPECT_EQ(rules.GetLoreBonus(3, 18), 5);
    EXPECT_EQ(rules.GetLoreBonus(25, 25), 2147483647); // saturates
}
