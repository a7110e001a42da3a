// CGameAIBase: the status triggers on variables, timers, the clock and the state of the game,
// asked of a creature, a door-like scripted object and an object in no area.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"

namespace {

// Checks the status triggers on variables, timers, the clock and game-wide values such as gold and
// difficulty. The fixture offers three askers: a creature, a door in the area and an object in no
// area, because the scope of a variable depends on who asks. Tests write game, area or creature
// state, then run rows of SStatusCase, where Asked turns the enum into an object and Ask builds
// the trigger and evaluates it. Ask also confirms that the evaluation left the trigger's id and
// first string unchanged.
constexpr WORD STATUS_ANIMATION = 0x7F01;

// A scripted object of a given type byte (a door, a container) without a class of its own.
class StatusTestObject : public CGameAIBase {
public:
    // Writes just the type byte; the rest stays as CGameAIBase sets it up.
    explicit StatusTestObject(BYTE nType) { m_objectType = nType; }
};

// Sets a variable, adding it when it does not exist yet. An existing entry is changed in place, so
// setting a name twice leaves one entry with the later value. The assertion at the end leaves this
// helper alone; the calling test goes on with the failure recorded.
void StatusSet(CVariableHash& table, const std::string& sName, LONG nValue)
{
    CVariable* pVariable = table.FindKey(CString(sName.c_str()));
    if (pVariable != nullptr) {
        pVariable->m_nValue = nValue;
        return;
    }
    CVariable variable;
    // Stops at NAME_LENGTH, so a longer name is stored cut and cannot write past the array.
    for (size_t n = 0; n < sName.size() && n < CVariableHash::NAME_LENGTH; n++) {
        variable.m_name[n] = sName[n];
    }
    variable.m_nValue = nValue;
    ASSERT_TRUE(table.AddKey(variable));
}

// Who is asked.
enum EStatusAsked { ASK_CREATURE, ASK_DOOR, ASK_NOWHERE };

// One row of a table. n and n2 are the trigger's two numbers, sz1 and sz2 its two strings. The
// strings are held as bare pointers, so whatever they point to must outlive the RunTable call.
struct SStatusCase {
    const char* szWhat;
    EStatusAsked eAsked;
    SHORT nId;
    LONG n;
    LONG n2;
    const char* sz1;
    const char* sz2;
    BOOL bExpected;
};

// googletest builds a new fixture for each test, so variables and counters set by one test do not
// reach the next.
class CGameAIBaseStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bed has to be built before creatures, areas or the object array are used.
        m_bed.Build();
        m_pCreature = m_bed.AddCreature(CreatureTestBed::Creature(STATUS_ANIMATION), CPoint(100, 100));
        ASSERT_NE(m_pCreature, nullptr);
        m_pDoor = Register(new StatusTestObject(CGameObject::TYPE_DOOR));
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(200, 100), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        // Registered like the door but not added to an area, so MYAREA has no table to look in.
        m_pNowhere = Register(new StatusTestObject(CGameObject::TYPE_CONTAINER));
    }

    // Enters an object into the game's object array and returns the same pointer, so creation and
    // registration fit in one expression. A failure is recorded and the pointer is still returned,
    // since a fatal assertion cannot be used in a function that returns a value.
    CGameAIBase* Register(CGameAIBase* pObject)
    {
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pObject, -1), CGameObjectArray::SUCCESS);
        return pObject;
    }

    // Maps the enum to the fixture's object. A value outside the enum gives nullptr, which Ask
    // would dereference, so rows must use one of the three names.
    CGameAIBase* Asked(EStatusAsked eAsked)
    {
        switch (eAsked) {
        case ASK_CREATURE:
            return m_pCreature;
        case ASK_DOOR:
            return m_pDoor;
        case ASK_NOWHERE:
            return m_pNowhere;
        }
        return nullptr;
    }

    // Builds a trigger, has the object evaluate it and returns exactly TRUE or FALSE.
    BOOL Ask(CGameAIBase* pObject, SHORT nId, LONG n, LONG n2 = 0, const char* sz1 = "", const char* sz2 = "")
    {
        CAITrigger trigger(nId, n);
        trigger.m_specificID2 = n2;
        trigger.m_string1 = sz1;
        trigger.m_string2 = sz2;
        // Any non-zero answer becomes TRUE, so RunTable can compare for equality; an answer of 4
        // would otherwise differ from TRUE.
        const BOOL bAnswer = pObject->EvaluateStatusTrigger(trigger) != FALSE;
        // The script's trigger is never changed by the answer.
        EXPECT_EQ(trigger.m_triggerID, nId);
        // Matters for names that are upper-cased for the look-up: after asking with "globalfoo"
        // the trigger must still hold the lower-case text.
        EXPECT_EQ(trigger.m_string1, CString(sz1));
        return bAnswer;
    }

    void RunTable(const std::vector<SStatusCase>& aCases)
    {
        for (const SStatusCase& c : aCases) {
            // A non-fatal check, so one failing row does not hide those after it; szWhat tells
            // which row it was.
            EXPECT_EQ(Ask(Asked(c.eAsked), c.nId, c.n, c.n2, c.sz1, c.sz2), c.bExpected) << c.szWhat;
        }
    }

    COmnGame& Game() { return m_bed.Game(); }

    CreatureTestBed m_bed;
    CGameSprite* m_pCreature = nullptr;
    CGameAIBase* m_pDoor = nullptr;
    CGameAIBase* m_pNowhere = nullptr;
};

TEST_F(CGameAIBaseStatusTest, VariablesInEveryScope)
{
    StatusSet(Game().m_variables, "FOO", 5);
    StatusSet(Game().m_variables, "BAR", 7);
    // Same value as FOO under another name, for the comparison of two globals.
    StatusSet(Game().m_variables, "SAME", 5);
    StatusSet(m_bed.Area().m_variables, "LAMPS", 3);
    // Locals hang on the creature itself, which is why the door rows for LOCALS find no table.
    StatusSet(*m_pCreature->m_pLocalVariables, "MOOD", 4);
    StatusSet(*m_pCreature->m_pLocalVariables, "TEMPER", 9);
    // Deaths are kept as globals named by this prefix and the script name: asking for BOB looks up
    // SPRITE_IS_DEADBOB.
    StatusSet(Game().m_variables, "SPRITE_IS_DEADBOB", 1);
    StatusSet(Game().m_variables, "SPRITE_IS_DEADGUARD", 3);
    // 14 + 18 characters: the look-up of a longer name is cut to these 32.
    StatusSet(Game().m_variables, "SPRITE_IS_DEADABCDEFGHIJKLMNOPQR", 2);
    const std::string sArea = std::string(CreatureTestBed::AREA);

    // A missing variable reads as 0 as long as its scope exists, so it equals 0, is less than 1
    // and greater than -1. A scope that does not exist, such as locals of a door or an area not
    // loaded, answers FALSE even for 0. The long script name gives 14 + 26 = 40 characters, cut to
    // 32 and so ending in R, which finds the entry stored above. The joined area name is a
    // temporary that lives until RunTable returns.
    RunTable({
        { "scope and name", ASK_CREATURE, 0x400F, 5, 0, "GLOBALFOO", "", TRUE },
        { "lower case is upper-cased first", ASK_CREATURE, 0x400F, 5, 0, "globalfoo", "", TRUE },
        { "another value", ASK_CREATURE, 0x400F, 4, 0, "GLOBALFOO", "", FALSE },
        { "greater", ASK_CREATURE, 0x4034, 4, 0, "GLOBALFOO", "", TRUE },
        { "not greater", ASK_CREATURE, 0x4034, 5, 0, "GLOBALFOO", "", FALSE },
        { "less", ASK_CREATURE, 0x4035, 6, 0, "GLOBALFOO", "", TRUE },
        { "missing equals 0", ASK_CREATURE, 0x400F, 0, 0, "GLOBALNOPE", "", TRUE },
        { "missing is less than 1", ASK_CREATURE, 0x4035, 1, 0, "GLOBALNOPE", "", TRUE },
        { "missing is greater than -1", ASK_CREATURE, 0x4034, -1, 0, "GLOBALNOPE", "", TRUE },
        { "six characters: an empty name", ASK_CREATURE, 0x400F, 0, 0, "GLOBAL", "", TRUE },
        { "three characters name no loaded area", ASK_CREATURE, 0x400F, 0, 0, "ABC", "", FALSE },
        { "LOCALS of a creature", ASK_CREATURE, 0x400F, 4, 0, "LOCALSMOOD", "", TRUE },
        { "LOCALS of a creature, missing", ASK_CREATURE, 0x400F, 0, 0, "LOCALSNONE", "", TRUE },
        { "LOCALS of a door, even for 0", ASK_DOOR, 0x400F, 0, 0, "LOCALSMOOD", "", FALSE },
        { "MYAREA of a creature", ASK_CREATURE, 0x400F, 3, 0, "MYAREALAMPS", "", TRUE },
        { "MYAREA of a door", ASK_DOOR, 0x400F, 3, 0, "MYAREALAMPS", "", TRUE },
        { "MYAREA in no area, even for 0", ASK_NOWHERE, 0x400F, 0, 0, "MYAREALAMPS", "", FALSE },
        { "the area by name", ASK_NOWHERE, 0x400F, 3, 0, (sArea + "LAMPS").c_str(), "", TRUE },
        { "an area not loaded, even for 0", ASK_CREATURE, 0x400F, 0, 0, "ZZNONELAMPS", "", FALSE },
        { "global equals", ASK_DOOR, 0x40C6, 5, 0, "foo", "", TRUE },
        { "global greater", ASK_DOOR, 0x40C7, 4, 0, "FOO", "", TRUE },
        { "global less", ASK_DOOR, 0x40C8, 5, 0, "FOO", "", FALSE },
        { "global missing less than 1", ASK_DOOR, 0x40C8, 1, 0, "NOPE", "", TRUE },
        { "two globals equal", ASK_DOOR, 0x4098, 0, 0, "FOO", "SAME", TRUE },
        { "first global greater", ASK_DOOR, 0x4099, 0, 0, "BAR", "FOO", TRUE },
        { "first global less", ASK_DOOR, 0x409A, 0, 0, "BAR", "FOO", FALSE },
        { "two missing globals are equal", ASK_DOOR, 0x4098, 0, 0, "NOPE", "NADA", TRUE },
        { "two locals of a creature", ASK_CREATURE, 0x409D, 0, 0, "MOOD", "TEMPER", TRUE },
        { "two locals of a door", ASK_DOOR, 0x4098 + 3, 0, 0, "NOPE", "NADA", FALSE },
        { "death recorded", ASK_DOOR, 0x4051, 0, 0, "BOB", "", TRUE },
        { "death not recorded", ASK_DOOR, 0x4051, 0, 0, "TOM", "", FALSE },
        { "a long name is cut to 32", ASK_DOOR, 0x4051, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", TRUE },
        { "death count", ASK_DOOR, 0x4071, 3, 0, "GUARD", "", TRUE },
        { "death count greater", ASK_DOOR, 0x4072, 2, 0, "GUARD", "", TRUE },
        { "death count less", ASK_DOOR, 0x4073, 3, 0, "GUARD", "", FALSE },
        { "death count missing equals 0", ASK_DOOR, 0x4071, 0, 0, "TOM", "", TRUE },
    });
}

TEST_F(CGameAIBaseStatusTest, TimersAgainstTheClockAndTheRealTimeCounter)
{
    // T_NOW, T_PAST and T_LATER lie at, one below and one above this time, so an off-by-one in any
    // comparison shows.
    Game().m_worldTime.m_gameTime = 5000;
    Game().m_nRealTime = 70;
    StatusSet(Game().m_variables, "T_NOW", 5000);
    StatusSet(Game().m_variables, "T_PAST", 4999);
    StatusSet(Game().m_variables, "T_LATER", 5001);
    // Read as signed, -1 would lie before 5000 and count as expired; read as unsigned it is still
    // running.
    StatusSet(Game().m_variables, "T_WRAP", -1); // 0xFFFFFFFF unsigned: far in the future
    // These two are compared with m_nRealTime, 70, and not with the game time; they sit in the
    // area's table to cover the MYAREA scope.
    StatusSet(m_bed.Area().m_variables, "R_NOW", 70);
    StatusSet(m_bed.Area().m_variables, "R_PAST", 69);

    // Here the first string is the timer and the second its scope, while the variable triggers
    // join scope and name in one string. A missing timer answers FALSE to all three questions:
    // taken as 0 it would lie below 5000 and look expired.
    RunTable({
        { "timer at the time", ASK_DOOR, 0x403F, 0, 0, "T_NOW", "global", TRUE },
        { "a timer at the time has not expired", ASK_DOOR, 0x4040, 0, 0, "T_NOW", "GLOBAL", FALSE },
        { "a timer at the time is not running", ASK_DOOR, 0x4041, 0, 0, "T_NOW", "GLOBAL", FALSE },
        { "expired", ASK_DOOR, 0x4040, 0, 0, "T_PAST", "GLOBAL", TRUE },
        { "running", ASK_DOOR, 0x4041, 0, 0, "T_LATER", "GLOBAL", TRUE },
        { "compared unsigned", ASK_DOOR, 0x4041, 0, 0, "T_WRAP", "GLOBAL", TRUE },
        { "a missing timer has not expired", ASK_DOOR, 0x4040, 0, 0, "T_NONE", "GLOBAL", FALSE },
        { "a missing timer is not running", ASK_DOOR, 0x4041, 0, 0, "T_NONE", "GLOBAL", FALSE },
        { "a missing timer is not at the time", ASK_DOOR, 0x403F, 0, 0, "T_NONE", "GLOBAL", FALSE },
        { "the scope is its first six characters", ASK_DOOR, 0x403F, 0, 0, "T_NOW", "GLOBALXYZ", TRUE },
        { "real time, MYAREA", ASK_CREATURE, 0x40B5, 0, 0, "R_NOW", "MYAREA", TRUE },
        { "real time expired", ASK_CREATURE, 0x40B6, 0, 0, "R_PAST", "MYAREA", TRUE },
        { "real time running", ASK_CREATURE, 0x40B7, 0, 0, "R_PAST", "MYAREA", FALSE },
        { "real time, MYAREA in no area", ASK_NOWHERE, 0x40B5, 0, 0, "R_NOW", "MYAREA", FALSE },
    });
}

TEST_F(CGameAIBaseStatusTest, TheClockHourDayAndPartOfTheDay)
{
    // These rows carry the game time and no label, so the failure message is put together from the
    // numbers.
    struct SClockCase {
        DWORD nTime;
        SHORT nId;
        LONG n;
        BOOL bExpected;
    };
    // A day has 108000 ticks and an hour 4500. The hour is rounded to the nearest: (105750 + 2250)
    // / 4500 = 24, which wraps to 0, while one tick less gives 23. The part of the day uses exact
    // limits without rounding: 27000 is 6 * 4500, and 26999 is still night. The day number is the
    // time divided by 108000, rounded down, plus 1.
    const SClockCase aCases[] = {
        { 27000, 0x401F, 3, TRUE }, // dawn begins
        { 26999, 0x401F, 2, TRUE }, // still night
        { 26999, 0x401F, 3, FALSE },
        { 31500, 0x401F, 0, TRUE }, // day
        { 31499, 0x401F, 3, TRUE },
        { 94500, 0x401F, 1, TRUE }, // dusk
        { 94499, 0x401F, 0, TRUE },
        { 99000, 0x401F, 2, TRUE }, // night
        { 98999, 0x401F, 1, TRUE },
        { 50000, 0x401F, 4, FALSE }, // no such part of the day
        { 108000 - 2250, 0x401E, 0, TRUE }, // 23:30 rounds to hour 0
        { 108000 - 2251, 0x401E, 23, TRUE },
        { 2249, 0x401E, 0, TRUE },
        { 2250, 0x401E, 1, TRUE },
        { 4500 * 10, 0x4068, 9, TRUE },
        { 4500 * 10, 0x4068, 10, FALSE },
        { 4500 * 10, 0x4069, 11, TRUE },
        { 0, 0x40A2, 1, TRUE }, // game time 0 is day 1
        { 107999, 0x40A2, 1, TRUE },
        { 108000, 0x40A2, 2, TRUE },
        { 108000, 0x40A3, 1, TRUE },
        { 108000, 0x40A4, 2, FALSE },
    };
    for (const SClockCase& c : aCases) {
        // The clock is set for each row before the question, so the rows do not depend on their
        // order.
        Game().m_worldTime.m_gameTime = c.nTime;
        // std::hex stays in force on a stream until changed, so std::dec is needed before n;
        // without it 10 would print as a.
        EXPECT_EQ(Ask(m_pDoor, c.nId, c.n), c.bExpected)
            << "time " << c.nTime << " id " << std::hex << c.nId << std::dec << " n " << c.n;
    }
}

TEST_F(CGameAIBaseStatusTest, GoldDifficultyPartySizeRandomPassesAndIdsWithoutATest)
{
    // The top bit alone: 2147483648 unsigned, but negative if read as signed, which would make the
    // row greater than 1 fail.
    Game().m_gameSave.m_nPartyGold = 0x80000000u;
    Game().m_cOptions.m_nDifficultyLevel = 3;
    CGameSprite* pMember
        = m_bed.AddPartyMember(CreatureTestBed::Creature(STATUS_ANIMATION), CPoint(300, 100));
    ASSERT_NE(pMember, nullptr);
    // The party size rows expect exactly this one member.
    ASSERT_EQ(Game().m_nCharacters, 1);
    // A fixed number in place of chance: over a range n the result is 10 mod n + 1, so it runs
    // from 1 to n, and n = 4 gives 3.
    m_pDoor->m_nRandom = 10;
    m_pDoor->m_nScriptPasses = 10;
    // With no skipped pass, 0x4027 holds just when the pass count is a multiple of n.
    m_pDoor->m_nSkippedPasses = 0;

    // A range or interval of 0 cannot be divided by and answers FALSE, even when asked for less
    // than 100. Ids without a test, inside the range or outside it, answer FALSE as well.
    RunTable({
        { "gold equals", ASK_DOOR, 0x404E, static_cast<LONG>(0x80000000u), 0, "", "", TRUE },
        { "gold is compared unsigned", ASK_DOOR, 0x404F, 1, 0, "", "", TRUE },
        { "gold less, unsigned", ASK_DOOR, 0x4050, -1, 0, "", "", TRUE },
        { "difficulty", ASK_DOOR, 0x40D0, 3, 0, "", "", TRUE },
        { "difficulty greater", ASK_DOOR, 0x40D1, 2, 0, "", "", TRUE },
        { "difficulty less", ASK_DOOR, 0x40D2, 3, 0, "", "", FALSE },
        { "party size", ASK_DOOR, 0x406A, 1, 0, "", "", TRUE },
        { "party size greater", ASK_DOOR, 0x406B, 0, 0, "", "", TRUE },
        { "party size less", ASK_DOOR, 0x406C, 1, 0, "", "", FALSE },
        { "random: 10 mod 4 + 1 = 3", ASK_DOOR, 0x4047, 4, 3, "", "", TRUE },
        { "random greater", ASK_DOOR, 0x4048, 4, 2, "", "", TRUE },
        { "random less", ASK_DOOR, 0x4049, 4, 3, "", "", FALSE },
        { "random over a range of 0", ASK_DOOR, 0x4047, 0, 0, "", "", FALSE },
        { "random less over a range of 0", ASK_DOOR, 0x4049, 0, 100, "", "", FALSE },
        { "every 5th pass: 10 mod 5 = 0", ASK_DOOR, 0x4027, 5, 0, "", "", TRUE },
        { "every 3rd pass: 10 mod 3 = 1", ASK_DOOR, 0x4027, 3, 0, "", "", FALSE },
        { "every pass of 0", ASK_DOOR, 0x4027, 0, 0, "", "", FALSE },
        { "always", ASK_DOOR, 0x4023, 0, 0, "", "", TRUE },
        { "never", ASK_DOOR, 0x4030, 0, 0, "", "", FALSE },
        { "an id of the range without a test", ASK_DOOR, 0x4020, 0, 0, "", "", FALSE },
        { "the OR trigger", ASK_DOOR, 0x4089, 0, 0, "", "", FALSE },
        { "an id above the range", ASK_DOOR, 0x40DC, 0, 0, "", "", FALSE },
        { "an event id", ASK_DOOR, 36, 0, 0, "", "", FALSE },
    });

    // One skipped pass lets the 3rd-pass test through.
    m_pDoor->m_nSkippedPasses = 1;
    // 10 mod 3 leaves 1, no more than the one skipped pass, so the question that answered FALSE in
    // the table is now TRUE.
    EXPECT_TRUE(Ask(m_pDoor, 0x4027, 3));
}

} // namespace
