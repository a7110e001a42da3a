// CRuleTables: saving throws (class tables, multi- and dual-class choice, constitution bonus),
// THAC0, the backstab multiplier and lay on hands.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"
#include "SplitClass.h"

namespace {

using RuleTablesCombatRows = std::vector<std::vector<std::string>>;

// Level columns "1" ... "nLevels".
std::vector<std::string> RuleTablesCombatLevels(int nLevels)
{
    std::vector<std::string> a;
    for (int l = 1; l <= nLevels; l++) {
        a.push_back(std::to_string(l));
    }
    return a;
}

// A row named sName whose cell at level l is f(l), for levels 1 ... nLevels.
template <class F> std::vector<std::string> LevelRow(const std::string& sName, int nLevels, F f)
{
    // The row name takes element 0, so the cell for level l ends up at index l.
    std::vector<std::string> a { sName };
    for (int l = 1; l <= nLevels; l++) {
        a.push_back(std::to_string(f(l)));
    }
    return a;
}

// A creature's object type: class, race, and (when nCurrent is given) dual-classed from nFormer
// to nCurrent at the given levels.
CAIObjectType Type(BYTE nClass, BYTE nRace = 1, BYTE nCurrent = 0, BYTE nFormer = 0, BYTE nCurrentLevel = 0,
    BYTE nFormerLevel = 0)
{
    // Creatures with one class, or with a multi-class id and no former class, take the plain
    // constructor below. Its race argument comes before the class, the other way round from this
    // helper.
    if (nCurrent != 0) {
        return SplitClass::Type(nClass, nRace, nCurrent, nFormer, nCurrentLevel, nFormerLevel);
    }
    return CAIObjectType(0, 0, nRace, nClass, 0, 0, 0);
}

// A statistics record with the three level fields.
CDerivedStats Stats(WORD nLevel1, WORD nLevel2 = 0, WORD nLevel3 = 0)
{
    // The level fields follow the order of the class parts: for a fighter/mage the first is the
    // fighter level and the second the mage level, and a fighter/mage/thief keeps the thief level
    // in the third.
    CDerivedStats stats;
    stats.m_nLevel1 = nLevel1;
    stats.m_nLevel2 = nLevel2;
    stats.m_nLevel3 = nLevel3;
    return stats;
}

TEST(CRuleTablesCombatTest, SaveTableFollowsTheBaseClass)
{
    RuleSetBuilder set;
    const std::vector<std::string> columns { "1", "2" };
    // Each cell names its own source: the last digit tells the table and the hundreds tell the
    // row. A result of 204 can only be the SPELL row of SaveRog.
    set.Table("SaveWiz", "0", columns, { { "DEATH", "101" }, { "SPELL", "201" } });
    // The second level column holds the smallest 32-bit integer, which is there for the paladin
    // check further down.
    set.Table("SaveWar", "0", columns, { { "DEATH", "102", "-2147483648" }, { "SPELL", "202" } });
    set.Table("SavePrs", "0", columns, { { "DEATH", "103" }, { "SPELL", "203" } });
    set.Table("SaveRog", "0", columns, { { "DEATH", "104" }, { "SPELL", "204" } });
    set.Table("SaveMONK", "0", columns, { { "DEATH", "105" }, { "SPELL", "205" } });
    set.Build();
    const CRuleTables& rules = set.Rules();
    // Class 6 expects 100 because a paladin reads the warrior table and then takes off 2: 102 - 2.
    // Ids that are no class (0, 21, 255) use the warrior table without that deduction.
    const struct {
        BYTE nBase;
        INT nDeath;
    } cases[] = { { 1, 101 }, { 19, 101 }, { 2, 102 }, { 12, 102 }, { 6, 100 }, { 3, 103 }, { 11, 103 },
        { 4, 104 }, { 5, 104 }, { 20, 105 }, { 0, 102 }, { 21, 102 }, { 255, 102 } };
    CDerivedStats stats = Stats(1);
    for (const auto& c : cases) {
        EXPECT_EQ(rules.GetClassSavingThrow(c.nBase, c.nBase, stats, CRuleTables::DEATH), c.nDeath)
            << int(c.nBase);
        // The SPELL cells are 100 above the DEATH cells in every table, and the paladin's 2 comes
        // off both rows: 202 - 2 = 200 = 100 + 100.
        EXPECT_EQ(rules.GetClassSavingThrow(c.nBase, c.nBase, stats, CRuleTables::SPELL), c.nDeath + 100)
            << int(c.nBase);
    }
    // The paladin's 2 less never wraps a cell at the bottom of the range.
    CDerivedStats level2 = Stats(2);
    // At level 2 the warrior cell is already the lowest integer. Subtracting 2 has to stop there,
    // since an overflow would turn the best possible throw into a huge one.
    EXPECT_EQ(rules.GetClassSavingThrow(6, 6, level2, CRuleTables::DEATH), INT32_MIN);
    // A level the table lacks reads the default value.
    CDerivedStats level9 = Stats(9);
    // The tables end at level 2, so level 9 gets the default "0" and not the last column.
    EXPECT_EQ(rules.GetClassSavingThrow(2, 2, level9, CRuleTables::DEATH), 0);
}

// SaveWar DEATH = 18 - 2 x level, SaveWiz DEATH = 14 - level, SPELL 25 everywhere; THAC0 FIGHTER
// = 21 - level, MAGE = 20 - level / 4, with a level-30 column; Backstab THIEF = 1 + level / 3.
class CRuleTablesCombatSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Thirty level columns cover the highest level used by the cases, so no result comes from
        // a default by accident.
        const std::vector<std::string> levels = RuleTablesCombatLevels(30);
        m_set.Table("SaveWar", "0", levels,
            { LevelRow("DEATH", 30, [](int l) { return 18 - 2 * l; }),
                LevelRow("SPELL", 30, [](int) { return 25; }) });
        m_set.Table("SaveWiz", "0", levels,
            { LevelRow("DEATH", 30, [](int l) { return 14 - l; }),
                LevelRow("SPELL", 30, [](int) { return 25; }) });
        // Dwarves and halflings read this table and gnomes the next one. The values differ at the
        // same constitution (5 against 3 at 18), so a mix-up of the tables shows in the result.
        // Other constitutions have no column and add the default 0.
        m_set.Table("SaveCnDH", "0", { "17", "18" }, { { "DEATH", "4", "5" } });
        m_set.Table("SaveCnG", "0", { "17", "18" }, { { "DEATH", "2", "3" } });
        m_set.Table("THAC0", "0", levels,
            { LevelRow("FIGHTER", 30, [](int l) { return 21 - l; }),
                LevelRow("MAGE", 30, [](int l) { return 20 - l / 4; }) });
        m_set.Table("Backstab", "0", levels, { LevelRow("THIEF", 30, [](int l) { return 1 + l / 3; }) });
        m_set.Build();
    }

    const CRuleTables& Rules() { return m_set.Rules(); }
    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesCombatSetTest, SavingThrowsOfClassesRacesAndDuals)
{
    const CString& DEATH = CRuleTables::DEATH;
    // A throw is built in steps: read the cell of each class part that counts, keep the lowest,
    // subtract the race's constitution bonus, then hold the result within 0 to 20. A dwarf fighter
    // 3 with constitution 18 gets 18 - 6 = 12, then 12 - 5 = 7. At level 8 it is 2 - 5 = -3, which
    // becomes 0.
    const struct {
        const char* szCase;
        CAIObjectType type;
        CDerivedStats stats;
        BYTE nConstitution;
        const CString* pLabel;
        INT nExpected;
    } cases[] = {
        { "fighter/mage 3/3: the better of 12 and 11", Type(7), Stats(3, 3), 10, &DEATH, 11 },
        { "paladin 1: 16 - 2", Type(6), Stats(1), 10, &DEATH, 14 },
        { "fighter 3", Type(2), Stats(3), 18, &DEATH, 12 },
        { "dwarf fighter 3, constitution 18", Type(2, 4), Stats(3), 18, &DEATH, 7 },
        { "halfling fighter 3, constitution 18", Type(2, 5), Stats(3), 18, &DEATH, 7 },
        { "dwarf fighter 3, constitution 17", Type(2, 4), Stats(3), 17, &DEATH, 8 },
        { "dwarf fighter 3, constitution 3 (no column)", Type(2, 4), Stats(3), 3, &DEATH, 12 },
        { "gnome fighter 3, SaveCnG", Type(2, 6), Stats(3), 18, &DEATH, 9 },
        { "human fighter 3 adds nothing", Type(2, 1), Stats(3), 18, &DEATH, 12 },
        { "elf fighter 3 adds nothing", Type(2, 2), Stats(3), 18, &DEATH, 12 },
        { "dwarf fighter 8: 2 - 5 reads 0", Type(2, 4), Stats(8), 18, &DEATH, 0 },
        { "human with 25 in the table reads 20", Type(2, 1), Stats(3), 18, &CRuleTables::SPELL, 20 },
        { "class 0 is a fighter", Type(0), Stats(3), 10, &DEATH, 12 },
        { "class 21 is a fighter", Type(21), Stats(4), 10, &DEATH, 10 },
        // Dual fighter 8 -> mage: until the mage level passes 8 the mage table alone counts.
        { "dual fighter 8 -> mage 5", Type(7, 1, 1, 2, 5, 8), Stats(8, 5), 10, &DEATH, 9 },
        { "dual fighter 8 -> mage 9", Type(7, 1, 1, 2, 9, 8), Stats(8, 9), 10, &DEATH, 2 },
    };
    // The last two cases turn on the dual-class rule. At mage 5 the answer is 14 - 5 = 9, although
    // the dormant fighter level would give 2. At mage 9 both count, and the fighter's 18 - 16 = 2
    // beats the mage's 5.
    for (auto& c : cases) {
        CDerivedStats stats = c.stats;
        EXPECT_EQ(Rules().GetSavingThrow(c.type, stats, c.nConstitution, *c.pLabel), c.nExpected) << c.szCase;
    }
}

TEST_F(CRuleTablesCombatSetTest, THAC0OfClassesAndDuals)
{
    // The lowest value among the counting parts wins, as with saving throws, but nothing limits
    // the result: a fighter 30 gets 21 - 30 = -9. The mage formula divides whole numbers, so mage
    // 9 gets 20 - 2 = 18 and mage 3 still has 20. The sorcerer has no row here and reads the
    // default 0, although it shares the mage's saving throw table.
    const struct {
        const char* szCase;
        CAIObjectType type;
        CDerivedStats stats;
        INT nExpected;
    } cases[] = {
        { "fighter 8", Type(2), Stats(8), 13 },
        { "fighter 30: no clamp", Type(2), Stats(30), -9 },
        { "mage 9", Type(1), Stats(9), 18 },
        { "sorcerer: no THAC0 row", Type(19), Stats(9), 0 },
        { "fighter/mage 3/3: the lowest part", Type(7), Stats(3, 3), 18 },
        { "fighter/mage 1/30: the lowest part", Type(7), Stats(1, 30), 13 },
        { "class 0 reads row FIGHTER", Type(0), Stats(4), 17 },
        { "dual fighter 8 -> mage 5: mage alone", Type(7, 1, 1, 2, 5, 8), Stats(8, 5), 19 },
        { "dual fighter 8 -> mage 9: the lower of both", Type(7, 1, 1, 2, 9, 8), Stats(8, 9), 13 },
    };
    // For the dual-classed pair, mage 5 gives 20 - 1 = 19 while the fighter's 13 is ignored. At
    // mage 9 the mage's 18 loses to that same 13.
    for (auto& c : cases) {
        CDerivedStats stats = c.stats;
        EXPECT_EQ(Rules().GetTHAC0(c.type, stats), c.nExpected) << c.szCase;
    }
    CDerivedStats stats = Stats(8, 5);
    // GetClassTHAC0 answers for one part of a combined class, and the part decides which level
    // field is read: 1 takes the second field, 20 - 5 / 4 = 19, and 2 takes the first, 21 - 8 =
    // 13. No choice between the parts is made here.
    EXPECT_EQ(Rules().GetClassTHAC0(7, 1, stats), 19);
    EXPECT_EQ(Rules().GetClassTHAC0(7, 2, stats), 13);
}

TEST_F(CRuleTablesCombatSetTest, BackstabAndLayOnHands)
{
    // The multiplier is read at the thief level: for 5/5/9 that is 1 + 9 / 3 = 4, where a level of
    // 5 would give 2. Kit 0x100000 takes the backstab away although the class is a thief. Lay on
    // hands is twice the paladin's level, so 7 gives 14 and other classes get 0; it takes no kit
    // argument, so a paladin kit cannot change it.
    const struct {
        const char* szCase;
        CAIObjectType type;
        CDerivedStats stats;
        DWORD nKit;
        INT nBackstab;
        INT nLayOnHands;
    } cases[] = {
        { "thief 6", Type(4), Stats(6), 0x4000, 3, 0 },
        { "assassin 6", Type(4), Stats(6), 0x40000, 3, 0 },
        { "swashbuckler 6", Type(4), Stats(6), 0x100000, 0, 0 },
        { "fighter/thief 2/6: the thief level", Type(9), Stats(2, 6), 0x4000, 3, 0 },
        { "fighter/mage/thief 5/5/9", Type(10), Stats(5, 5, 9), 0x4000, 4, 0 },
        { "fighter 6", Type(2), Stats(6), 0x4000, 0, 0 },
        { "bard 6", Type(5), Stats(6), 0x4000, 0, 0 },
        { "paladin 7", Type(6), Stats(7), 0x4000, 0, 14 },
        { "paladin 1", Type(6), Stats(1), 0x8, 0, 2 },
        { "ranger 7", Type(12), Stats(7), 0x4000, 0, 0 },
    };
    // Both functions run on every case, so the zeros also show that neither ability leaks into a
    // class that lacks it.
    for (auto& c : cases) {
        CDerivedStats stats = c.stats;
        EXPECT_EQ(Rules().GetBackstabMultiplier(c.type, stats, c.nKit), c.nBackstab) << c.szCase;
        EXPECT_EQ(Rules().GetLayOnHandsAmount(c.type, stats), c.nLayOnHands) << c.szCase;
    }
}

} // namespace
