// CRuleTables: spell slots of priests and mages (with the wisdom bonus, the inquisitor read from
// the creature, the specialist's extra spell) and spell counts and resource names.
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CDeathLogFolder.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "RuleSetBuilder.h"
#include "ForkDeathTests.h"
#include "SplitClass.h"
#include "win32/TestHooks.h"

namespace {

std::string RuleTablesSpellsName(const CResRef& r)
{
    return std::string(static_cast<const char*>(r.GetResRefStr()));
}

// With nCurrent left at 0 the type is a plain class with no creature behind it. Otherwise
// SplitClass makes a dual-classed type whose class questions are answered through a creature in
// the object table.
CAIObjectType RuleTablesSpellsType(
    BYTE nClass, BYTE nCurrent = 0, BYTE nFormer = 0, BYTE nCurrentLevel = 0, BYTE nFormerLevel = 0)
{
    if (nCurrent != 0) {
        return SplitClass::Type(nClass, 1, nCurrent, nFormer, nCurrentLevel, nFormerLevel);
    }
    return CAIObjectType(0, 0, 1, nClass, 0, 0, 0);
}

// The default wisdom of 10 has no row in MxSplWIS, so a case that does not name a wisdom gets no
// bonus. nLevel2 is the level of the second class in a combined class.
CDerivedStats RuleTablesSpellsStats(WORD nLevel1, WORD nLevel2 = 0, SHORT nWisdom = 10)
{
    CDerivedStats stats;
    stats.m_nLevel1 = nLevel1;
    stats.m_nLevel2 = nLevel2;
    stats.m_nWIS = nWisdom;
    return stats;
}

// Spell levels "1" ... "3" as columns.
const std::vector<std::string> SPELL_LEVELS { "1", "2", "3" };

class CRuleTablesSpellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows may be shorter than the heading; the cells left out read as the default 0. A cleric
        // of level 1 thus has one spell of level 1 and none of level 2.
        m_set.Table("MxSplPrs", "0", SPELL_LEVELS, { { "1", "1" }, { "2", "2", "1" }, { "8", "4", "3" } });
        m_set.Table("MxSplDru", "0", SPELL_LEVELS, { { "1", "5" } });
        m_set.Table("MxSplWIS", "0", SPELL_LEVELS, { { "17", "1", "1" }, { "18", "2", "2" } });
        m_set.Table("MxSplPal", "0", SPELL_LEVELS, { { "9", "1" }, { "1", "0" } });
        m_set.Table("MxSplRan", "0", SPELL_LEVELS, { { "8", "3" }, { "1", "1" } });
        // The 0 cells are needed by the specialist cases, which check that an extra spell is not
        // granted where the class has none.
        m_set.Table("MxSplWiz", "0", SPELL_LEVELS, { { "5", "3", "0" }, { "6", "4", "2" } });
        m_set.Table("MxSplSRC", "0", SPELL_LEVELS, { { "5", "2", "0" } });
        m_set.Table("MxSplBrd", "0", SPELL_LEVELS, { { "5", "1", "1", "1" } });
        // Each cell names its own place: 10 + level for priests and 20 + level for mages. A
        // swapped row or a column off by one changes the result.
        m_set.Table("SPELLS", "-1", { "1", "2", "3", "4", "5", "6", "7", "8", "9" },
            { { "PRIEST", "11", "12", "13", "14", "15", "16", "17", "18", "19" },
                { "MAGE", "21", "22", "23", "24", "25", "26", "27", "28", "29" } });
        // The tables have to be registered before this call, since the tests then read the
        // finished rules.
        m_set.Build();
    }

    CRuleTables& Rules() { return m_set.Rules(); }
    CGameObjectArray& Objects() { return m_set.Game().m_cObjectArray; }

    RuleSetBuilder m_set;
};

// A dual-classed creature's type asks the creature for its classes; a reader on another thread
// waits while the game loop holds the creature, a bounded number of times: a hold that is never
// given back answers "not that class" instead of stalling the reader for ever.
TEST_F(CRuleTablesSpellsTest, AClassQueryWaitsABoundedTimeForAHeldCreature)
{
    // A fighter/mage whose current class is mage at level 6 and whose former class is fighter at
    // level 5. Both classes count, which makes a FALSE further down the result of the hold alone.
    const CAIObjectType type = RuleTablesSpellsType(7, 1, 2, 6, 5);
    ASSERT_NE(type.m_instanceId, -1);
    EXPECT_TRUE(type.IsClass(CAIObjectType::C_MAGE, FALSE));
    EXPECT_TRUE(type.IsClass(CAIObjectType::C_FIGHTER, FALSE)); // 5 below 6: counts again
    CGameObject* pHeld = nullptr;
    // Takes the exclusive hold that the query will run into. It has to be given back below, or the
    // last query would fail too.
    ASSERT_EQ(Objects().GetDeny(type.m_instanceId, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE),
        CGameObjectArray::SUCCESS);
    // Fewer tries keep the expected counts small. The member belongs to the game's object table,
    // so the normal value is put back before the test ends.
    Objects().m_nBusyTries = 5;
    // Hooked pauses are recorded, which lets the test count them; the list is cleared first so
    // that earlier pauses are not included.
    PlHookSleep(TRUE);
    PlClearHookedSleeps();
    GameObjectArrayCountCalls(Objects());
    // The fighter class does count, as shown above, but with the creature held the query gives up
    // and answers FALSE.
    EXPECT_FALSE(type.IsClass(CAIObjectType::C_FIGHTER, FALSE));
    // The game loop's own look-up of the split (which its deny does not hold off), then the five
    // tries of the other thread.
    EXPECT_EQ(GameObjectArrayGetShareCalls(Objects()), 1 + 5);
    // Five tries have four pauses between them: there is no pause after the last try.
    EXPECT_EQ(PlGetHookedSleeps().size(), 4u);
    GameObjectArrayResetTestHooks(Objects());
    PlHookSleep(FALSE);
    Objects().m_nBusyTries = CGameObjectArray::BUSY_TRIES;
    Objects().ReleaseDeny(type.m_instanceId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    // The FALSE was not kept anywhere: once the hold is gone, the same type finds its former class
    // again.
    EXPECT_TRUE(type.IsClass(CAIObjectType::C_FIGHTER, FALSE));
}

TEST_F(CRuleTablesSpellsTest, PriestSlotsAndWisdomBonus)
{
    // The bonus is reported beside the slots and not added to them: wisdom 17 gives a cleric 1 and
    // 1, not 2. It is also tied to the slots: at spell level 2 the wisdom row 18 offers 2, but a
    // cleric of level 1 has 0 slots there, so the bonus is 0.
    const struct {
        const char* szCase;
        CAIObjectType type;
        CDerivedStats stats;
        INT nLevel;
        INT nSlots;
        INT nBonus;
    } cases[] = {
        { "cleric 1, wisdom 17", RuleTablesSpellsType(3), RuleTablesSpellsStats(1, 0, 17), 1, 1, 1 },
        { "cleric 1, wisdom 16 (no row)", RuleTablesSpellsType(3), RuleTablesSpellsStats(1, 0, 16), 1, 1, 0 },
        { "cleric 1, spell level 2 (0 spells): no bonus", RuleTablesSpellsType(3),
            RuleTablesSpellsStats(1, 0, 18), 2, 0, 0 },
        { "druid 1 reads MxSplDru", RuleTablesSpellsType(11), RuleTablesSpellsStats(1, 0, 17), 1, 5, 1 },
        // Cleric/ranger 1/8: the ranger's 3 beats the cleric's 1 + 1, and the bonus goes.
        { "cleric/ranger 1/8", RuleTablesSpellsType(18), RuleTablesSpellsStats(1, 8, 17), 1, 3, 0 },
        // Cleric/ranger 2/1: the ranger's 1 does not beat 2 + 2.
        { "cleric/ranger 2/1", RuleTablesSpellsType(18), RuleTablesSpellsStats(2, 1, 18), 1, 2, 2 },
        { "cleric/ranger 8/8, level 2", RuleTablesSpellsType(18), RuleTablesSpellsStats(8, 8, 17), 2, 3, 1 },
        { "ranger 8", RuleTablesSpellsType(12), RuleTablesSpellsStats(8), 1, 3, 0 },
        { "fighter/druid 1/1", RuleTablesSpellsType(16), RuleTablesSpellsStats(1, 1, 17), 1, 5, 1 },
        { "mage", RuleTablesSpellsType(1), RuleTablesSpellsStats(8, 0, 18), 1, 0, 0 },
    };
    for (auto& c : cases) {
        // The case table is const, so each call works on its own copy of the statistics.
        CDerivedStats stats = c.stats;
        // -99 shows that the bonus is written in each case, also for the mage, who has no priest
        // spells.
        INT nBonus = -99;
        EXPECT_EQ(Rules().GetMaxPriestSpells(c.type, stats, c.nLevel, &nBonus), c.nSlots) << c.szCase;
        EXPECT_EQ(nBonus, c.nBonus) << c.szCase;
    }
}

TEST_F(CRuleTablesSpellsTest, InquisitorsHaveNoPaladinSpells)
{
    CGameSprite sprite;
    LONG id = CGameObjectArray::INVALID_INDEX;
    // The table holds the address of a local sprite, so the entry has to be deleted before the
    // test returns, as happens at the end.
    ASSERT_EQ(Objects().Add(&id, &sprite, INFINITE), CGameObjectArray::SUCCESS);
    CAIObjectType type = RuleTablesSpellsType(6);
    // The type itself says only paladin; the kit is reached through this id.
    type.m_instanceId = id;
    CDerivedStats stats = RuleTablesSpellsStats(9);
    INT nBonus = -1;

    sprite.SetKit(0x10); // inquisitor
    EXPECT_EQ(Rules().GetMaxPriestSpells(type, stats, 1, &nBonus), 0);
    // Same type and statistics, only the sprite's kit differs. The answer moves from 0 to the 1 of
    // row 9, so the kit is read anew at each call and not remembered.
    sprite.SetKit(0x8); // cavalier
    EXPECT_EQ(Rules().GetMaxPriestSpells(type, stats, 1, &nBonus), 1);
    EXPECT_EQ(nBonus, 0);

    // The object table answers "shared" and "denied" first: the query asks again.
    sprite.SetKit(0x10);
    // These three answers are given before the real one. Taking any of them as final would lose
    // the kit, and the paladin would get 1 spell instead of 0.
    GameObjectArrayInjectAnswers(
        Objects(), { CGameObjectArray::SHARED, CGameObjectArray::DENIED, CGameObjectArray::SHARED });
    GameObjectArrayCountCalls(Objects());
    EXPECT_EQ(Rules().GetMaxPriestSpells(type, stats, 1, &nBonus), 0);
    // Three busy answers and the kit's fetch (the class tests of a class that is never split fetch
    // nothing).
    EXPECT_EQ(GameObjectArrayGetShareCalls(Objects()), 4);
    // Ends the counting and the injected answers, so that the deletion and the last query meet the
    // plain table.
    GameObjectArrayResetTestHooks(Objects());

    // A creature the object table does not know (a stale id) is no inquisitor.
    EXPECT_EQ(Objects().Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE), CGameObjectArray::SUCCESS);
    // The sprite still has the inquisitor kit, but the id leads nowhere now, so the table's value
    // of 1 stands.
    EXPECT_EQ(Rules().GetMaxPriestSpells(type, stats, 1, &nBonus), 1);
}

TEST_F(CRuleTablesSpellsTest, PriestSlotsWarnAtLevelZeroAndAnswer)
{
    CAIObjectType type = RuleTablesSpellsType(3);
    CDerivedStats stats = RuleTablesSpellsStats(1);
    INT nBonus = -1;
    // Level 0 is answered with 0 slots and a bonus of 0, and the process goes on. GetMaxMageSpells
    // aborts at the same level, so the two must not be treated alike.
    EXPECT_EQ(Rules().GetMaxPriestSpells(type, stats, 0, &nBonus), 0);
    EXPECT_EQ(nBonus, 0);
    // A null bonus pointer is accepted here, together with a negative level.
    EXPECT_EQ(Rules().GetMaxPriestSpells(type, stats, -5, nullptr), 0);
}

TEST_F(CRuleTablesSpellsTest, MageSlotsAndTheSpecialistSpell)
{
    // The class decides which level picks the row: fighter/mage 5/6 reads MxSplWiz row 6, where
    // spell level 2 holds 2, and an abjurer gets 2 + 1 = 3. The extra spell needs a cell above 0.
    // For dual classes the type's creature decides whether the mage side counts, while the
    // statistics supply the level: mage 5 under fighter 6 gives 3 + 1 = 4, under fighter 4 it
    // gives 0.
    const struct {
        const char* szCase;
        CAIObjectType type;
        CDerivedStats stats;
        DWORD nKit;
        INT nLevel;
        INT nSlots;
    } cases[] = {
        { "abjurer 5", RuleTablesSpellsType(1), RuleTablesSpellsStats(5), 0x40, 1, 4 },
        { "generalist 5", RuleTablesSpellsType(1), RuleTablesSpellsStats(5), 0x4000, 1, 3 },
        { "wild mage 5", RuleTablesSpellsType(1), RuleTablesSpellsStats(5), 0x80000000, 1, 4 },
        { "abjurer 5, a 0 cell", RuleTablesSpellsType(1), RuleTablesSpellsStats(5), 0x40, 2, 0 },
        { "sorcerer 5, kit 0", RuleTablesSpellsType(19), RuleTablesSpellsStats(5), 0, 1, 3 },
        { "sorcerer 5, kit 0x4000", RuleTablesSpellsType(19), RuleTablesSpellsStats(5), 0x4000, 1, 2 },
        { "sorcerer 5, a 0 cell", RuleTablesSpellsType(19), RuleTablesSpellsStats(5), 0, 2, 0 },
        { "bard 5", RuleTablesSpellsType(5), RuleTablesSpellsStats(5), 0x200000, 3, 1 },
        { "fighter/mage 5/6", RuleTablesSpellsType(7), RuleTablesSpellsStats(5, 6), 0x4000, 2, 2 },
        { "fighter/mage 5/6, abjurer", RuleTablesSpellsType(7), RuleTablesSpellsStats(5, 6), 0x40, 2, 3 },
        // Dual fighter -> mage: no extra spell; dual mage -> fighter, mage counting again: it stays.
        { "dual fighter -> mage 5", RuleTablesSpellsType(7, 1, 2, 6, 5), RuleTablesSpellsStats(6, 5), 0x40, 1,
            3 },
        { "dual mage 5 -> fighter 6", RuleTablesSpellsType(7, 2, 1, 6, 5), RuleTablesSpellsStats(6, 5), 0x40,
            1, 4 },
        { "dual mage 5 -> fighter 4 (mage not counting)", RuleTablesSpellsType(7, 2, 1, 4, 5),
            RuleTablesSpellsStats(4, 5), 0x40, 1, 0 },
        { "fighter", RuleTablesSpellsType(2), RuleTablesSpellsStats(5), 0x40, 1, 0 },
    };
    for (auto& c : cases) {
        CDerivedStats stats = c.stats;
        EXPECT_EQ(Rules().GetMaxMageSpells(c.type, stats, c.nKit, c.nLevel), c.nSlots) << c.szCase;
    }
}

TEST_F(CRuleTablesSpellsTest, SpellCountsAndNames)
{
    // Priests stop at spell level 7 although the SPELLS table has nine columns; level 8 is one of
    // the aborting cases in the last test.
    for (INT n = 1; n <= 7; n++) {
        EXPECT_EQ(Rules().GetNumPriestSpells(n), 10 + n);
    }
    for (INT n = 1; n <= 9; n++) {
        EXPECT_EQ(Rules().GetNumMageSpells(n), 20 + n);
    }

    // The index counts from 0 but the name from 1, in two digits after the spell level: level 3
    // and index 9 give SPPR310. Indexes 0 to 49 are valid. The lowest INT is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const struct {
        bool bPriest;
        INT nLevel;
        INT nIndex;
        const char* szName;
    } cases[] = {
        { true, 1, 0, "SPPR101" },
        { true, 7, 49, "SPPR750" },
        { true, 3, 9, "SPPR310" },
        { true, 7, 50, "" },
        { true, 7, -1, "" },
        { false, 9, 0, "SPWI901" },
        { false, 1, 49, "SPWI150" },
        { false, 2, 50, "" },
        { false, 2, -2147483647 - 1, "" },
    };
    for (const auto& c : cases) {
        // Starting from a filled name proves that an index out of range clears the output rather
        // than leaving the old name in it.
        CResRef name("PREVIOUS");
        if (c.bPriest) {
            Rules().GetPriestSpellResRef(&name, c.nLevel, c.nIndex);
        } else {
            Rules().GetMageSpellResRef(&name, c.nLevel, c.nIndex);
        }
        EXPECT_EQ(RuleTablesSpellsName(name), c.szName) << c.bPriest << " " << c.nLevel << " " << c.nIndex;
    }
}

TEST(CRuleTablesSpellsDeathTest, SpellLevelsOutOfRangeAreBrokenInvariants)
{
    const CForkDeathTests forkDeathTests;
    // The text of the assertion as it appears in the log. A change to the wording of the condition
    // in CRuleTables has to be repeated here.
    const char* const PRIEST = "nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_PRIEST";
    const char* const MAGE = "nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_MAGE";
    const struct {
        const char* szCase;
        // The calls are stored and not made while the table is built, because each one aborts its
        // process and must run in the child only.
        std::function<void(CRuleTables&)> call;
        const char* szExpression;
    } cases[] = {
        { "GetNumPriestSpells(8)", [](CRuleTables& r) { r.GetNumPriestSpells(8); }, PRIEST },
        { "GetNumPriestSpells(0)", [](CRuleTables& r) { r.GetNumPriestSpells(0); }, PRIEST },
        { "GetNumMageSpells(10)", [](CRuleTables& r) { r.GetNumMageSpells(10); }, MAGE },
        { "GetPriestSpellResRef(8)",
            [](CRuleTables& r) {
                CResRef name;
                r.GetPriestSpellResRef(&name, 8, 0);
            },
            PRIEST },
        { "GetMageSpellResRef(0)",
            [](CRuleTables& r) {
                CResRef name;
                r.GetMageSpellResRef(&name, 0, 0);
            },
            MAGE },
        { "GetMaxMageSpells at level 0",
            [](CRuleTables& r) {
                CAIObjectType type(0, 0, 1, 1, 0, 0, 0);
                CDerivedStats stats;
                // The condition checked here has no upper bound, unlike the other mage calls,
                // which also test against the highest spell level.
                r.GetMaxMageSpells(type, stats, 0x4000, 0);
            },
            "nSpellLevel > 0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        // A new folder object for each case, made before the fork because the child writes to it
        // and the parent reads it.
        CDeathLogFolder logs("TAVREL_RULE_SPELLS_DEATH_DIR");
        // The rules object has no tables loaded, so the level check has to come before any reading
        // of cells. A call that returns reaches _exit(0), which is not the expected signal.
        EXPECT_EXIT(
            {
                logs.OpenLogs();
                CRuleTables rules;
                c.call(rules);
                fprintf(stderr, "no assertion\n");
                _exit(0);
            },
            ::testing::KilledBySignal(SIGABRT), "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("File: CRuleTables\n"), std::string::npos) << logs.ErrorLog();
            // The line break after the expression matters: "nSpellLevel > 0" is also the beginning
            // of the two longer conditions, and without the break it would match those as well.
            EXPECT_NE(
                logs.ErrorLog().find(std::string("\n\nExp: ") + c.szExpression + "\n"), std::string::npos)
                << logs.ErrorLog();
        }
    }
}

} // namespace
