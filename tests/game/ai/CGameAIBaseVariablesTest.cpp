// CGameAIBase: the variable, timer, signal, script-change and wait actions, run as the current
// action of a creature or a door-like scripted object.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTimer.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD VARIABLES_ANIMATION = 0x7F01;
// Taken from the type itself, so the extreme cases below stay at the edge of LONG whatever its
// width.
constexpr LONG VARIABLES_TEST_LONG_MAX = std::numeric_limits<LONG>::max();
constexpr LONG VARIABLES_TEST_LONG_MIN = std::numeric_limits<LONG>::min();

// A plain CGameAIBase with nothing but its object type set, so the base class's handlers run
// without anything CGameSprite adds.
class VariablesTestObject : public CGameAIBase {
public:
    explicit VariablesTestObject(BYTE nType) { m_objectType = nType; }
};

// Returns 0 both for a missing variable and for one that holds 0; pass pbFound where the
// difference matters.
LONG VariablesValue(CVariableHash& table, const char* szName, BOOL* pbFound = nullptr)
{
    CVariable* pVariable = table.FindKey(szName);
    if (pbFound != nullptr) {
        *pbFound = pVariable != nullptr;
    }
    return pVariable != nullptr ? pVariable->m_nValue : 0;
}

class CGameAIBaseVariablesTest : public ::testing::Test {
protected:
    // The door enters the object array before the area, and the queue is emptied last so that the
    // tests start with no messages from the setup. A failed ASSERT here keeps the test body from
    // running with null pointers.
    void SetUp() override
    {
        m_bed.Build();
        m_pCreature = m_bed.AddCreature(CreatureTestBed::Creature(VARIABLES_ANIMATION), CPoint(100, 100));
        ASSERT_NE(m_pCreature, nullptr);
        m_pDoor = new VariablesTestObject(CGameObject::TYPE_DOOR);
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pDoor, -1), CGameObjectArray::SUCCESS);
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(200, 100), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        Messages().clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // Makes the action current (count 0) and runs its handler once.
    SHORT Run(CGameAIBase* pObject, SHORT nId, LONG n, const char* sz1 = "", LONG n2 = 0)
    {
        CAIAction action(nId, CPoint(0, 0), n, n2);
        action.m_string1 = sz1;
        pObject->m_curAction = action;
        // The wait handlers run over several ticks, so a fresh action has to start at count 0 and
        // not at the count of the one before it.
        pObject->m_actionCount = 0;
        return Step(pObject);
    }

    // Calls the handler directly instead of going through ExecuteAction, and leaves m_actionCount
    // alone. Run resets the count and steps once; the wait test steps repeatedly and advances the
    // count itself. An id without a case reports a failure and returns -2, which also ends that
    // test's loop.
    SHORT Step(CGameAIBase* pObject)
    {
        switch (pObject->m_curAction.m_actionID) {
        case 30:
        case 307:
            return pObject->SetVariable();
        case 109:
            return pObject->IncrementVariable();
        case 61:
            return pObject->StartTimer();
        case 106:
        case 212:
            return pObject->SignalInRange();
        case 60:
            return pObject->ChangeScript();
        case 63:
        case 205:
            return pObject->WaitSeconds();
        case 83:
            return pObject->WaitTicks();
        default:
            ADD_FAILURE() << "no handler for " << pObject->m_curAction.m_actionID;
            return -2;
        }
    }

    // The variable messages sent since the last clear, as "scope name value add".
    std::vector<std::string> VariableMessages()
    {
        std::vector<std::string> aOut;
        for (const std::unique_ptr<CMessage>& pMessage : Messages()) {
            // The subtype is compared first because static_cast checks nothing at run time. The 9
            // stored by "globalFoo" becomes "GLOBAL FOO 9 0".
            if (pMessage->GetMsgSubType() == CMessageSetVariable::SUBTYPE) {
                const CMessageSetVariable& m = static_cast<const CMessageSetVariable&>(*pMessage);
                aOut.push_back(std::string(static_cast<const char*>(m.m_sScope)) + " "
                    + static_cast<const char*>(m.m_sName) + " " + std::to_string(m.m_nValue) + " "
                    + std::to_string(m.m_nMode));
            }
        }
        return aOut;
    }

    // The signals sent since the last clear, as the receivers' ids.
    std::vector<LONG> Signals(SHORT nTriggerId)
    {
        std::vector<LONG> aOut;
        for (const std::unique_ptr<CMessage>& pMessage : Messages()) {
            if (pMessage->GetMsgSubType() == CMessageSetTrigger::SUBTYPE) {
                const CMessageSetTrigger& m = static_cast<const CMessageSetTrigger&>(*pMessage);
                // A message with another trigger id fails the test here, yet its receiver is still
                // listed, so the caller's comparison shows who got it.
                EXPECT_EQ(m.m_trigger.m_triggerID, nTriggerId);
                aOut.push_back(m.m_targetId);
            }
        }
        return aOut;
    }

    COmnGame& Game() { return m_bed.Game(); }

    // The bed is a member, so GoogleTest's new fixture object per test brings a new bed too. The
    // two pointers below are plain references into it, and the fixture deletes neither.
    CreatureTestBed m_bed;
    CGameSprite* m_pCreature = nullptr;
    CGameAIBase* m_pDoor = nullptr;
};

TEST_F(CGameAIBaseVariablesTest, SettingAndAddingInEveryScope)
{
    const std::string sArea = CreatureTestBed::AREA;
    struct SVariableCase {
        const char* szWhat;
        BOOL bCreature; // else the door
        SHORT nId;
        const char* szString;
        LONG n;
        const char* szTable; // "GLOBAL", "LOCALS" (the creature's), "AREA"; "" nothing changes
        const char* szName;
        LONG nExpected;
        const char* szMessage; // "" none
    };
    // The row keeps only the c_str() pointer, so this string has to be a named variable that
    // outlives the table.
    const std::string sAreaMessage = sArea + " LAMPS 4 0";
    // The rows share their tables and depend on their order: COUNT is created with 3, raised to 6
    // by the second 109 and then set to -1 by 30. Moving one of these rows changes what the others
    // should expect.
    const SVariableCase aCases[] = {
        { "a scoped name is upper-cased", FALSE, 30, "globalFoo", 9, "GLOBAL", "FOO", 9, "GLOBAL FOO 9 0" },
        { "307 takes the whole string as a game variable", FALSE, 307, "MYAREAfoo", 2, "GLOBAL", "MYAREAFOO",
            2, "GLOBAL MYAREAFOO 2 0" },
        { "109 creates a missing variable with the amount", FALSE, 109, "GLOBALCOUNT", 3, "GLOBAL", "COUNT",
            3, "GLOBAL COUNT 3 0" },
        { "109 again: the message carries the sum", FALSE, 109, "GLOBALCOUNT", 3, "GLOBAL", "COUNT", 6,
            "GLOBAL COUNT 6 0" },
        { "30 sets over the sum", FALSE, 30, "GLOBALCOUNT", -1, "GLOBAL", "COUNT", -1, "GLOBAL COUNT -1 0" },
        { "LOCALS of a creature", TRUE, 30, "LOCALSmood", 4, "LOCALS", "MOOD", 4, "LOCALS MOOD 4 0" },
        { "LOCALS of a door: nothing", FALSE, 30, "LOCALSmood", 5, "", "", 0, "" },
        { "MYAREA goes out under the area's name", TRUE, 30, "MYAREAlamps", 4, "AREA", "LAMPS", 4,
            sAreaMessage.c_str() },
        { "an area not loaded: nothing", TRUE, 30, "ZZNONElamps", 1, "", "", 0, "" },
        { "an area not loaded, adding: nothing", FALSE, 109, "ZZNONElamps", 1, "", "", 0, "" },
    };
    for (const SVariableCase& c : aCases) {
        Messages().clear();
        CGameAIBase* pObject = c.bCreature ? static_cast<CGameAIBase*>(m_pCreature) : m_pDoor;
        // Also -1 for the rows that change nothing: an unknown area or LOCALS on a door ends the
        // action as done, not as failed.
        EXPECT_EQ(Run(pObject, c.nId, c.n, c.szString), -1) << c.szWhat;
        const std::string sTable = c.szTable;
        if (!sTable.empty()) {
            // Anything other than GLOBAL or LOCALS falls through to the area's table, so a
            // misspelt szTable would be looked up there.
            CVariableHash& table = sTable == "GLOBAL" ? Game().m_variables
                : sTable == "LOCALS"                  ? *m_pCreature->m_pLocalVariables
                                                      : m_bed.Area().m_variables;
            // Without the flag, an expected 0 would also pass for a variable that was never
            // created.
            BOOL bFound = FALSE;
            EXPECT_EQ(VariablesValue(table, c.szName, &bFound), c.nExpected) << c.szWhat;
            EXPECT_TRUE(bFound) << c.szWhat;
        }
        // The whole list is compared, so an extra message fails a row just as a missing one does.
        const std::vector<std::string> aExpected = std::string(c.szMessage).empty()
            ? std::vector<std::string> {}
            : std::vector<std::string> { c.szMessage };
        EXPECT_EQ(VariableMessages(), aExpected) << c.szWhat;
    }
    // The messages run on the next update and leave the values as they are.
    m_bed.Tick(1);
    EXPECT_EQ(VariablesValue(Game().m_variables, "COUNT"), -1);
    EXPECT_EQ(VariablesValue(m_bed.Area().m_variables, "LAMPS"), 4);
}

TEST_F(CGameAIBaseVariablesTest, TimersSignalsAndScripts)
{
    // 61: an id already running gets the new time; ids compare on their low byte.
    EXPECT_EQ(Run(m_pDoor, 61, 5, "", 10), -1);
    // 0x105 has the low byte 5, so this restarts timer 5 with 20 instead of adding a second one;
    // the 6 after it does add one.
    EXPECT_EQ(Run(m_pDoor, 61, 0x105, "", 20), -1);
    EXPECT_EQ(Run(m_pDoor, 61, 6, "", 30), -1);
    std::vector<std::pair<int, LONG>> aTimers;
    POSITION pos = m_pDoor->m_timers.GetHeadPosition();
    // GetNext returns the element at pos and moves pos on, to null after the last one. The
    // comparison below therefore checks the list's order as well as its contents.
    while (pos != nullptr) {
        const CGameTimer* pTimer = static_cast<const CGameTimer*>(m_pDoor->m_timers.GetNext(pos));
        aTimers.emplace_back(pTimer->m_timerID, pTimer->m_time);
    }
    EXPECT_EQ(aTimers, (std::vector<std::pair<int, LONG>> { { 5, 20 }, { 6, 30 } }));

    // 62: without a target it fails; with one the target gets trigger 36 with the number and
    // this object as its cause.
    m_pCreature->m_curAction = CAIAction(62, CPoint(0, 0), 77, 0);
    // SignalObject takes its target as an argument, so it is called directly and Step has no case
    // for 62.
    EXPECT_EQ(m_pCreature->SignalObject(nullptr), -2);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_pCreature->SignalObject(m_pDoor), -1);
    // An ASSERT, since front() on the next line needs a message to be there.
    ASSERT_EQ(Signals(36), std::vector<LONG> { m_pDoor->m_id });
    const CMessageSetTrigger& signal = static_cast<const CMessageSetTrigger&>(*Messages().front());
    EXPECT_EQ(signal.m_sourceId, m_pCreature->m_id);
    EXPECT_EQ(signal.m_trigger.m_specificID, 77);
    // The cause must describe the sender, not the door that receives the trigger.
    EXPECT_EQ(signal.m_trigger.m_triggerCause.m_instanceId, m_pCreature->GetAIType().m_instanceId);
    EXPECT_EQ(signal.m_trigger.m_triggerCause.m_ea, m_pCreature->GetAIType().m_ea);

    // 106 reaches the creatures within the long visual range, 212 the whole area.
    CGameSprite* pNear = m_bed.AddCreature(CreatureTestBed::Creature(VARIABLES_ANIMATION), CPoint(150, 130));
    CGameSprite* pFar = m_bed.AddCreature(CreatureTestBed::Creature(VARIABLES_ANIMATION), CPoint(600, 480));
    ASSERT_NE(pNear, nullptr);
    ASSERT_NE(pFar, nullptr);
    m_pCreature->m_nVisualRange = 2; // 96 pixels
    // Drops the signal of 62 and anything posted while the two creatures were added; Signals would
    // otherwise count a trigger 36 as a failure.
    Messages().clear();
    EXPECT_EQ(Run(m_pCreature, 106, 1), -1);
    std::vector<LONG> aNear = Signals(47);
    // Checks membership and not the exact list, so other receivers in the area don't matter.
    EXPECT_NE(std::find(aNear.begin(), aNear.end(), pNear->m_id), aNear.end());
    EXPECT_EQ(std::find(aNear.begin(), aNear.end(), pFar->m_id), aNear.end());
    Messages().clear();
    EXPECT_EQ(Run(m_pCreature, 212, 1), -1);
    std::vector<LONG> aAll = Signals(47);
    EXPECT_NE(std::find(aAll.begin(), aAll.end(), pNear->m_id), aAll.end());
    EXPECT_NE(std::find(aAll.begin(), aAll.end(), pFar->m_id), aAll.end());

    // 60 replaces the script of the level; a level without an entry keeps nothing.
    EXPECT_EQ(Run(m_pDoor, 60, 1, "ZZNEW"), -1);
    ASSERT_NE(m_pDoor->GetScript(1), nullptr);
    EXPECT_EQ(m_pDoor->GetScript(1)->GetResRef(), CResRef("ZZNEW"));
    // The second run meets a level that already has a script, which shows that the new one takes
    // its place.
    EXPECT_EQ(Run(m_pDoor, 60, 1, "ZZNEWER"), -1);
    EXPECT_EQ(m_pDoor->GetScript(1)->GetResRef(), CResRef("ZZNEWER"));
}

TEST_F(CGameAIBaseVariablesTest, WaitsEndOnTheirTickBySpeed)
{
    struct SWaitCase {
        const char* szWhat;
        BOOL bCreature;
        SHORT nId;
        LONG n;
        DWORD nState;
        DWORD nFirstUpdate; // the application's update counter on the first tick
        int nEndTick;
    };
    // Two seconds are 30 ticks, so 15 to the second. A slowed creature moves on only at every
    // other update: if the first one counts, the 30th falls on tick 1 + 29 * 2 = 59, otherwise on
    // 60. Hastened, the wait takes half, 15. Action 83 takes its number as ticks and needs at
    // least one, also for 0 or a negative count.
    const SWaitCase aCases[] = {
        { "63 with 2 on a door", FALSE, 63, 2, 0, 0, 30 },
        { "205 as 63", FALSE, 205, 2, 0, 0, 30 },
        { "63 with 2 on an ordinary creature", TRUE, 63, 2, 0, 0, 30 },
        { "slowed, first tick of its parity", TRUE, 63, 2, 0x8000, 0, 59 },
        { "slowed, first tick of the other parity", TRUE, 63, 2, 0x8000, 1, 60 },
        { "hastened", TRUE, 63, 2, 0x10000, 0, 15 },
        { "83 with 0 ends on its first tick", FALSE, 83, 0, 0, 0, 1 },
        { "83 with 3", TRUE, 83, 3, 0, 0, 3 },
        { "83 with -5", FALSE, 83, -5, 0, 0, 1 },
        { "83 at the smallest count", FALSE, 83, VARIABLES_TEST_LONG_MIN, 0, 0, 1 },
    };
    for (const SWaitCase& c : aCases) {
        CGameAIBase* pObject = c.bCreature ? static_cast<CGameAIBase*>(m_pCreature) : m_pDoor;
        // Set on the creature in the door rows too, where it is 0 and clears the state left by an
        // earlier row.
        m_pCreature->GetActiveStats()->m_generalState = c.nState;
        // The creature's id is even or odd; the first update's parity is chosen against it.
        g_pTessel->m_nFrameCount = (static_cast<DWORD>(m_pCreature->m_id) + c.nFirstUpdate) & 1;
        // Built anew for each row, because WaitSeconds writes its remaining ticks back into
        // m_specificID.
        CAIAction action(c.nId, CPoint(0, 0), c.n, 0);
        pObject->m_curAction = action;
        pObject->m_actionCount = 0;
        int nTick = 0;
        SHORT nResult = 1;
        // A result of 1 means still waiting. The handler sees count 0 on its first call; the
        // action count and the update counter then advance together, as the slowed rows need the
        // parity to alternate. The limit of 1000 stops a wait that never ends.
        while (nResult == 1 && nTick < 1000) {
            nTick++;
            nResult = Step(pObject);
            pObject->m_actionCount++;
            g_pTessel->m_nFrameCount++;
        }
        EXPECT_EQ(nResult, -1) << c.szWhat;
        EXPECT_EQ(nTick, c.nEndTick) << c.szWhat;
    }
    m_pCreature->GetActiveStats()->m_generalState = 0;

    // Seconds beyond what a LONG holds in ticks stay within a LONG.
    m_pDoor->m_curAction = CAIAction(63, CPoint(0, 0), VARIABLES_TEST_LONG_MAX / 10, 0);
    m_pDoor->m_actionCount = 0;
    // With a 32-bit LONG the argument is 214748364 seconds, and times 15 that is 3221225460,
    // beyond the maximum of 2147483647.
    EXPECT_EQ(m_pDoor->WaitSeconds(), 1);
    // The first call turns seconds into ticks, held at the maximum, and uses up one of them, which
    // leaves the maximum less 1.
    EXPECT_EQ(m_pDoor->m_curAction.m_specificID, VARIABLES_TEST_LONG_MAX - 1);
}

} // namespace
