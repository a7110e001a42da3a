// The scripted-object base: construction and script levels, the per-tick AI (phases, busy skipping,
// trigger bursts, remembered objects, timers, the stopped clock), the script cascade, and the
// action queue with its dispatcher.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAICondition.h"
#include "CAIResponse.h"
#include "CAIResponseSet.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameTimer.h"
#include "CMessageAddAction.h"
#include "CMessageAppendAction.h"
#include "CMessageClearActions.h"
#include "CMessageClearTriggers.h"
#include "CMessageHandler.h"
#include "CMessageInsertResponse.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetAIValue.h"
#include "CMessageSetScript.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "RandSeed.h"
#include "RuleSetBuilder.h"
#include "TsAssert.h"

namespace {

// Action ids of the test object's own handlers (above the dispatcher's range): each answers the
// result the test sets for it and records that it ran.
constexpr SHORT AIBASE_TEST_ACTION = 1000;
constexpr SHORT AIBASE_TEST_INSTANT = 1001;
constexpr SHORT AIBASE_TEST_INSTANT2 = 1002;

class CAIBaseTestObject : public CGameAIBase {
public:
    SHORT ExecuteAction() override
    {
        const SHORT nId = m_curAction.m_actionID;
        if (nId < AIBASE_TEST_ACTION) {
            return CGameAIBase::ExecuteAction();
        }
        m_aRan.push_back(nId);
        auto it = m_results.find(nId);
        m_nLastActionResult = it != m_results.end() ? it->second : ACTION_DONE;
        return m_nLastActionResult;
    }
    void OnActionReplaced(const CAIAction& old) override { m_aReplaced.push_back(old.m_actionID); }

    std::map<SHORT, SHORT> m_results;
    std::vector<SHORT> m_aRan;
    std::vector<SHORT> m_aReplaced;
};

std::vector<std::string> g_aAIBaseWarnings;
void AIBaseRecordWarning(int, const char*, const char*, const char* szMessage)
{
    g_aAIBaseWarnings.push_back(szMessage != nullptr ? szMessage : "");
}

// A game over a rule set whose "Instant", "NoDecode" and "SVTRIOBJ" lists the test names, with one
// loaded area; objects made here are registered and placed on the area's front list.
class AIBaseFixture {
public:
    explicit AIBaseFixture(const char* szInstant = "IDS V1.0\n1001 TestInstant\n1002 TestInstantTwo\n")
    {
        m_set.Ids("Instant", szInstant);
        m_set.Ids("NoDecode", "IDS V1.0\n1003 TestNoDecode\n");
        m_set.Ids("SVTRIOBJ", "IDS V1.0\n40 TestRemembered\n");
        m_pGame = &m_set.Build();
        m_pArea = new CGameArea(0);
        m_pArea->m_pGame = m_pGame;
        m_pArea->m_bAreaLoaded = 1;
        g_aAIBaseWarnings.clear();
        SetWarningRecorder(AIBaseRecordWarning);
    }
    ~AIBaseFixture()
    {
        SetWarningRecorder(nullptr);
        for (CAIBaseTestObject* pObject : m_aObjects) {
            pObject->CGameObject::RemoveFromArea();
            if (pObject->m_id != CGameObjectArray::INVALID_INDEX) {
                m_pGame->m_cObjectArray.Delete(
                    pObject->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
            }
            delete pObject;
        }
        m_pArea->m_bAreaLoaded = 0;
        delete m_pArea;
    }

    // A registered object; bPlace puts it on the area's front list.
    CAIBaseTestObject* Object(BOOL bPlace = TRUE)
    {
        CAIBaseTestObject* pObject = new CAIBaseTestObject();
        m_pGame->m_cObjectArray.Add(&pObject->m_id, pObject, INFINITE);
        m_aObjects.push_back(pObject);
        if (bPlace) {
            pObject->AddToArea(m_pArea, CPoint(100, 100), 0, CGameObject::LIST_FRONT);
            m_pArea->UpdateVertLists();
        }
        return pObject;
    }
    void SetClock(BOOL bRunning) { m_pGame->m_worldTime.m_active = bRunning ? 1 : 0; }
    std::vector<CMessage*> Messages(BYTE nSubType)
    {
        std::vector<CMessage*> out;
        for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (pMessage->GetMsgSubType() == nSubType) {
                out.push_back(pMessage.get());
            }
        }
        return out;
    }

    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    CGameArea* m_pArea = nullptr;
    std::vector<CAIBaseTestObject*> m_aObjects;
};

CAIAction AIBaseAction(SHORT nId, LONG n1 = 0)
{
    CAIAction action(nId, CAIObjectType::ANYONE, n1, 0, 0);
    action.m_dest = CPoint(0, 0);
    return action;
}

std::vector<SHORT> QueuedIds(const CGameAIBase& object)
{
    std::vector<SHORT> out;
    for (INT n = 0; n < object.GetQueuedActionCount(); n++) {
        out.push_back(object.GetQueuedAction(n)->m_actionID);
    }
    return out;
}

// A script of blocks, each with one event trigger as its condition (0: always true) and one
// response of the given actions.
CAIScript* AIBaseScript(const std::vector<std::pair<SHORT, std::vector<SHORT>>>& aBlocks)
{
    CAIScript* pScript = new CAIScript();
    for (const auto& block : aBlocks) {
        CAICondition condition;
        if (block.first != 0) {
            condition.AddTrigger(CAITrigger(block.first, 0));
        }
        CAIResponse response;
        response.m_weight = 1;
        for (SHORT nAction : block.second) {
            response.AddAction(AIBaseAction(nAction));
        }
        CAIResponseSet set;
        set.Add(response);
        pScript->Add(condition, set);
    }
    return pScript;
}

} // namespace

// A new object: every slot but 12 is no one, trigger 54 waits, the first tick is forced, the base
// values; each level keeps its script in its entry, and a level without one frees the script.
TEST(CGameAIBaseTest, ConstructionAndScriptLevels)
{
    AIBaseFixture fix;
    srand(RandSeedFor(32767));
    CAIBaseTestObject* p = fix.Object(FALSE);
    EXPECT_EQ(p->m_objectType, CGameObject::TYPE_AIBASE);
    for (INT n = 0; n < CGameAIBase::REMEMBERED_SLOT_COUNT; n++) {
        const CAIObjectType& slot = p->GetRememberedObject(n);
        EXPECT_EQ(slot.m_ea == 255 && slot.m_instanceId == -1, n != 12) << "slot " << n;
        // Whole: the seven type bytes of no one (slot 12 a fresh type's zeros), no name, no
        // instance, no functions.
        const CAIObjectType expected = n != 12 ? CAIObjectType::NOONE : CAIObjectType();
        EXPECT_TRUE(slot.EqualBytes(expected)) << "slot " << n;
        EXPECT_TRUE(slot.m_name.IsEmpty()) << "slot " << n;
        EXPECT_EQ(slot.m_instanceId, -1) << "slot " << n;
        EXPECT_EQ(memcmp(slot.m_specialCase, expected.m_specialCase, sizeof(slot.m_specialCase)), 0) << "slot " << n;
    }
    // The current action is the empty one.
    const CAIAction& empty = CAIAction::EMPTY;
    EXPECT_EQ(p->m_curAction.m_actionID, empty.m_actionID);
    EXPECT_TRUE(p->m_curAction.m_actor.EqualBytes(empty.m_actor) && p->m_curAction.m_target.EqualBytes(empty.m_target)
        && p->m_curAction.m_target2.EqualBytes(empty.m_target2));
    EXPECT_EQ(p->m_curAction.m_target.m_instanceId, empty.m_target.m_instanceId);
    EXPECT_TRUE(p->m_curAction.m_string1.IsEmpty() && p->m_curAction.m_string2.IsEmpty());
    EXPECT_EQ(p->m_curAction.m_specificID | p->m_curAction.m_specificID2 | p->m_curAction.m_specificID3
            | p->m_curAction.m_internalFlags | p->m_curAction.m_dest.x | p->m_curAction.m_dest.y,
        0);
    ASSERT_EQ(p->m_pendingTriggers.GetCount(), 1);
    EXPECT_EQ(static_cast<CAITrigger*>(p->m_pendingTriggers.GetHead())->m_triggerID, 54);
    EXPECT_TRUE(p->m_bNewTrigger);
    EXPECT_TRUE(p->m_bForceAIPass);
    EXPECT_EQ(p->m_nSkippedPasses, 14) << "rand() 32767 gives the last phase";
    EXPECT_EQ(p->m_nReactionBase, 10);
    EXPECT_EQ(p->GetVisualRange(), 14 * 32);
    EXPECT_EQ(p->m_nLastActionResult, -1);
    EXPECT_EQ(p->m_curAction.m_actionID, 0);
    EXPECT_EQ(p->m_lFloatingTextId, CGameObjectArray::INVALID_INDEX);

    struct SCase {
        SHORT level;
        INT entry; // -1: nothing kept
    };
    const SCase CASES[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, -1 }, { 4, 3 }, { 5, 4 }, { 6, 5 }, { 7, 6 },
        { -1, -1 }, { 8, -1 } };
    for (const SCase& c : CASES) {
        CAIScript* aBefore[CGameAIBase::SCRIPT_ENTRIES];
        std::copy(p->m_scripts, p->m_scripts + CGameAIBase::SCRIPT_ENTRIES, aBefore);
        const size_t nMessages = fix.Messages(CMessageSetScript::SUBTYPE).size();
        CAIScript* pScript = new CAIScript();
        p->SetScript(c.level, pScript);
        for (INT e = 0; e < CGameAIBase::SCRIPT_ENTRIES; e++) {
            EXPECT_EQ(p->m_scripts[e], e == c.entry ? pScript : aBefore[e])
                << "level " << c.level << " entry " << e;
        }
        EXPECT_EQ(p->GetScript(c.level), c.entry >= 0 ? pScript : nullptr);
        // The announcement goes out whether or not the level kept the script.
        EXPECT_EQ(fix.Messages(CMessageSetScript::SUBTYPE).size(), nMessages + 1) << "level " << c.level;
    }
}

// An object whose id is 5 mod 16 runs its first pass at once (forced), then on AI ticks 5, 21 and
// 37; its timers count on the ticks whose count mod 15 is 5. A stopped clock counts no ticks.
TEST(CGameAIBaseTest, PassesAndTimersArePhasedById)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object(FALSE);
    const LONG nRegisteredId = p->m_id;
    p->m_id = 5; // only the phase matters here: the object is not looked up
    p->m_timers.AddTail(new CGameTimer(1000, 7));
    fix.SetClock(FALSE);
    p->ProcessAI();
    EXPECT_EQ(p->m_nAITicks, 1u) << "the first tick is forced while the clock stands";
    EXPECT_EQ(p->m_nScriptPasses, 1u);
    p->ProcessAI();
    EXPECT_EQ(p->m_nAITicks, 1u);

    fix.SetClock(TRUE);
    std::vector<DWORD> aPassTicks;
    std::vector<DWORD> aTimerTicks;
    CGameTimer* pTimer = static_cast<CGameTimer*>(p->m_timers.GetHead());
    for (INT n = 0; n < 40; n++) {
        const DWORD nPasses = p->m_nScriptPasses;
        const LONG nTime = pTimer->m_time;
        p->ProcessAI();
        if (p->m_nScriptPasses != nPasses) {
            aPassTicks.push_back(p->m_nAITicks);
        }
        if (pTimer->m_time != nTime) {
            aTimerTicks.push_back(p->m_nAITicks);
        }
    }
    EXPECT_EQ(aPassTicks, (std::vector<DWORD> { 5, 21, 37 }));
    EXPECT_EQ(aTimerTicks, (std::vector<DWORD> { 5, 20, 35 }));
    EXPECT_EQ(p->m_nUpdateTicks, p->m_nAITicks);
    p->m_id = nRegisteredId;
}

// A busy object skips due passes until it has skipped 15 in a row; a trigger makes the next due
// pass run and the four after it too.
TEST(CGameAIBaseTest, BusySkippingAndTriggerBursts)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object(FALSE);
    fix.SetClock(TRUE);
    p->ClearTriggers();
    p->m_bNewTrigger = FALSE;
    p->m_bForceAIPass = FALSE;
    p->m_results[AIBASE_TEST_ACTION] = CGameAIBase::ACTION_INTERRUPTABLE;
    p->SetCurrAction(AIBaseAction(AIBASE_TEST_ACTION));
    p->m_nSkippedPasses = 0;
    // One due pass: 16 ticks; answers the skipped count after it.
    auto duePass = [p]() {
        for (INT n = 0; n < 16; n++) {
            p->ProcessAI();
        }
        return p->m_nSkippedPasses;
    };
    std::vector<SHORT> aSkipped;
    for (INT n = 0; n < 17; n++) {
        aSkipped.push_back(duePass());
    }
    EXPECT_EQ(aSkipped, (std::vector<SHORT> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1 }));

    p->SetTrigger(CAITrigger(20, 0));
    EXPECT_EQ(duePass(), 0) << "the trigger's pass";
    EXPECT_EQ(p->m_nTriggerPasses, 4);
    p->ClearTriggers(); // as when a block had answered it
    aSkipped.clear();
    for (INT n = 0; n < 6; n++) {
        aSkipped.push_back(duePass());
    }
    EXPECT_EQ(aSkipped, (std::vector<SHORT> { 0, 0, 0, 0, 1, 2 })) << "four more passes, then busy again";
}

// The triggers that fill remembered-object slots, once each: trigger 2 leaves slot 0 alone when
// both this object and the cause are party members.
TEST(CGameAIBaseTest, TriggersFillRememberedSlots)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object(FALSE);
    CAIBaseTestObject* pOther = fix.Object(FALSE);
    struct SCase {
        SHORT triggerId;
        BOOL bSelfInParty;
        BOOL bCauseInParty;
        INT slot; // the slot that takes the cause, -1 none
    };
    const SCase CASES[] = { { 2, FALSE, FALSE, 0 }, { 2, TRUE, FALSE, 0 }, { 2, FALSE, TRUE, 0 },
        { 2, TRUE, TRUE, -1 }, { 3, FALSE, FALSE, 6 }, { 6, FALSE, FALSE, 1 }, { 7, FALSE, FALSE, 9 },
        { 32, FALSE, FALSE, 5 }, { 47, FALSE, FALSE, 10 }, { 151, FALSE, FALSE, 11 }, { 40, FALSE, FALSE, 7 },
        { 20, FALSE, FALSE, -1 } };
    LONG nValue = 100;
    for (const SCase& c : CASES) {
        for (INT n = 0; n < CGameAIBase::REMEMBERED_SLOT_COUNT; n++) {
            p->GetRememberedObject(n) = CAIObjectType::NOONE;
        }
        fix.m_pGame->m_characterPortraits[0] = c.bSelfInParty ? p->m_id : -1;
        fix.m_pGame->m_characterPortraits[1] = c.bCauseInParty ? pOther->m_id : -1;
        const CAIObjectType cause(2, 4, 1, 1, 0, 1, 0x11, pOther->m_id);
        p->SetTrigger(CAITrigger(c.triggerId, cause, ++nValue));
        for (INT n = 0; n < CGameAIBase::REMEMBERED_SLOT_COUNT; n++) {
            EXPECT_EQ(p->GetRememberedObject(n).m_instanceId, n == c.slot ? pOther->m_id : -1)
                << "trigger " << c.triggerId << " slot " << n;
        }
        if (c.triggerId == 2 || c.triggerId == 32) {
            EXPECT_EQ(p->m_nLastTriggerValue, nValue);
        }
        // Applied once: a later pass over the pending triggers leaves the slots as they are now.
        if (c.slot >= 0) {
            p->GetRememberedObject(c.slot) = CAIObjectType::NOONE;
            p->ProcessPendingTriggers();
            EXPECT_EQ(p->GetRememberedObject(c.slot).m_instanceId, -1) << "trigger " << c.triggerId;
        }
    }
    fix.m_pGame->m_characterPortraits[0] = -1;
    fix.m_pGame->m_characterPortraits[1] = -1;
}

// Skipped time counts the timers down by whole seconds (899 ticks: 59 s); a timer that runs out on
// its tick sends trigger 34 with its id and goes.
TEST(CGameAIBaseTest, TimersCountDownAndExpire)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object(FALSE);
    p->m_timers.AddTail(new CGameTimer(100, 3));
    p->m_timers.AddTail(new CGameTimer(60, 4));
    EXPECT_TRUE(p->CompressTime(899));
    EXPECT_EQ(static_cast<CGameTimer*>(p->m_timers.GetHead())->m_time, 41);
    EXPECT_EQ(static_cast<CGameTimer*>(p->m_timers.GetTail())->m_time, 1);
    p->ClearTriggers();
    p->UpdateTimers(1);
    ASSERT_EQ(p->m_timers.GetCount(), 1);
    EXPECT_EQ(static_cast<CGameTimer*>(p->m_timers.GetHead())->m_timerID, 3);
    ASSERT_EQ(p->m_pendingTriggers.GetCount(), 1);
    const CAITrigger* pExpired = static_cast<CAITrigger*>(p->m_pendingTriggers.GetHead());
    EXPECT_EQ(pExpired->m_triggerID, 34);
    EXPECT_EQ(pExpired->m_specificID, 4);
}

// With the clock stopped only instant actions run, in a chain within one tick; a list that holds
// the empty action, or an endless chain, ends the tick after a bounded number of steps.
TEST(CGameAIBaseTest, StoppedClockRunsInstantActionsOnly)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object();
    p->ProcessAI(); // the forced first tick
    fix.SetClock(FALSE);
    p->AddAction(AIBaseAction(AIBASE_TEST_ACTION));
    p->ProcessAI();
    EXPECT_TRUE(p->m_aRan.empty()) << "not instant: it waits for the clock";
    EXPECT_EQ(p->m_curAction.m_actionID, AIBASE_TEST_ACTION);

    p->ClearAllActions();
    p->AddAction(AIBaseAction(AIBASE_TEST_INSTANT));
    p->AddAction(AIBaseAction(AIBASE_TEST_INSTANT2));
    p->AddAction(AIBaseAction(AIBASE_TEST_ACTION));
    p->ProcessAI();
    EXPECT_EQ(p->m_aRan, (std::vector<SHORT> { AIBASE_TEST_INSTANT, AIBASE_TEST_INSTANT2 }));
    EXPECT_EQ(p->m_curAction.m_actionID, AIBASE_TEST_ACTION);

    // An instant action that keeps answering "go on" stays current.
    p->ClearAllActions();
    p->m_aRan.clear();
    p->m_results[AIBASE_TEST_INSTANT] = CGameAIBase::ACTION_NORMAL;
    p->AddAction(AIBaseAction(AIBASE_TEST_INSTANT));
    p->ProcessAI();
    p->ProcessAI();
    EXPECT_EQ(p->m_aRan, (std::vector<SHORT> { AIBASE_TEST_INSTANT, AIBASE_TEST_INSTANT }));

    // A chain longer than the bound runs over several ticks.
    p->ClearAllActions();
    p->m_aRan.clear();
    p->m_results[AIBASE_TEST_INSTANT] = CGameAIBase::ACTION_DONE;
    for (INT n = 0; n < 100; n++) {
        p->AddAction(AIBaseAction(AIBASE_TEST_INSTANT));
    }
    p->ProcessAI();
    EXPECT_EQ(p->m_aRan.size(), static_cast<size_t>(CGameAIBase::MAX_INSTANT_STEPS));
    fix.SetClock(TRUE);
    p->ProcessAI();
    EXPECT_EQ(p->m_aRan.size(), 100u);
}

// An "Instant" list that holds the empty action must not hang the tick.
TEST(CGameAIBaseTest, InstantListHoldingTheEmptyActionEndsTheTick)
{
    AIBaseFixture fix("IDS V1.0\n0 NoAction\n1001 TestInstant\n");
    CAIBaseTestObject* p = fix.Object();
    fix.SetClock(TRUE);
    for (INT n = 0; n < 3; n++) {
        p->ProcessAI();
    }
    EXPECT_EQ(p->m_curAction.m_actionID, 0);
    EXPECT_EQ(p->m_nLastActionResult, CGameAIBase::ACTION_NO_ACTION);
}

// The queue's cases: empty actions are dropped; actions for another object go there at the tail
// of its queue, handed over; actions for no object vanish; 178 is passed over within the call;
// "NoDecode" keeps specifiers unresolved; unknown ids fail with the warning.
TEST(CGameAIBaseTest, QueueAndDispatch)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object();
    CAIBaseTestObject* pOther = fix.Object();
    p->ClearTriggers();

    // Only empty actions: the empty action, and an empty queue.
    p->AddAction(AIBaseAction(0));
    p->AddAction(AIBaseAction(0));
    CAIAction next;
    EXPECT_EQ(p->GetNextAction(next).m_actionID, 0);
    EXPECT_EQ(p->GetQueuedActionCount(), 0);

    // An actor elsewhere (party slot 0) and an actor nowhere (party slot 1, empty).
    fix.m_pGame->m_characters[0] = pOther->m_id;
    fix.m_pGame->m_characters[1] = CGameObjectArray::INVALID_INDEX;
    const BYTE PARTY_SLOT_0[5] = { 2, 0, 0, 0, 0 };
    const BYTE PARTY_SLOT_1[5] = { 22, 0, 0, 0, 0 };
    CAIAction forOther = AIBaseAction(AIBASE_TEST_ACTION, 7);
    forOther.m_actor = CAIObjectType(0, 0, 0, 0, 0, 0, 0, -1, PARTY_SLOT_0, CString());
    CAIAction forNoOne = AIBaseAction(AIBASE_TEST_ACTION, 8);
    forNoOne.m_actor = CAIObjectType(0, 0, 0, 0, 0, 0, 0, -1, PARTY_SLOT_1, CString());
    p->AddAction(forOther);
    p->AddAction(forNoOne);
    p->AddAction(AIBaseAction(AIBASE_TEST_INSTANT));
    EXPECT_EQ(p->GetNextAction(next).m_actionID, AIBASE_TEST_INSTANT);
    EXPECT_EQ(p->GetQueuedActionCount(), 0);
    const std::vector<CMessage*> aHanded = fix.Messages(CMessageAppendAction::SUBTYPE);
    ASSERT_EQ(aHanded.size(), 1u);
    const CMessageAppendAction* pHanded = static_cast<CMessageAppendAction*>(aHanded[0]);
    EXPECT_EQ(pHanded->m_targetId, pOther->m_id);
    EXPECT_EQ(pHanded->m_sourceId, p->m_id);
    EXPECT_EQ(pHanded->m_action.m_specificID, 7);
    EXPECT_EQ(pHanded->m_action.m_internalFlags & CGameAIBase::ACTION_FLAG_HANDED_OVER, 1);
    EXPECT_EQ(pHanded->m_action.m_actor.m_instanceId, -1);
    fix.m_pGame->m_characters[0] = CGameObjectArray::INVALID_INDEX;
    // Its run: the receiver drops its own queued actions, keeps handed-over ones, appends.
    CAIAction handedBefore = AIBaseAction(AIBASE_TEST_INSTANT2);
    handedBefore.m_internalFlags = CGameAIBase::ACTION_FLAG_HANDED_OVER;
    pOther->AddAction(AIBaseAction(AIBASE_TEST_INSTANT));
    pOther->AddAction(handedBefore);
    g_pTavrelTessel->m_cMessageHandler.RunQueuedMessages();
    EXPECT_EQ(QueuedIds(*pOther), (std::vector<SHORT> { AIBASE_TEST_INSTANT2, AIBASE_TEST_ACTION }));
    EXPECT_TRUE(pOther->m_bInterruptPending);

    // 178 gives its turn to the next action in the same call; alone it leaves nothing to run.
    p->ClearAllActions();
    p->AddAction(AIBaseAction(178));
    p->AddAction(AIBaseAction(AIBASE_TEST_ACTION));
    p->SetCurrAction(p->GetNextAction(next));
    EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(p->m_aRan, (std::vector<SHORT> { AIBASE_TEST_ACTION }));
    p->SetCurrAction(AIBaseAction(178));
    EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_NO_ACTION);

    // Specifiers resolve when the action becomes current, unless its id is listed in "NoDecode".
    const BYTE MYSELF[5] = { 1, 0, 0, 0, 0 };
    const CAIObjectType myself(0, 0, 0, 0, 0, 0, 0, -1, MYSELF, CString());
    for (SHORT nId : { AIBASE_TEST_ACTION, SHORT(1003) }) {
        CAIAction action = AIBaseAction(nId);
        action.m_target = myself;
        p->SetCurrAction(action);
        EXPECT_EQ(p->m_curAction.m_target.m_instanceId, nId == 1003 ? -1 : p->m_id) << nId;
    }

    // The plain actions and ids without a handler.
    struct SCase {
        SHORT id;
        LONG n1;
        SHORT result;
        BOOL bWarning;
    };
    const SCase CASES[]
        = { { 0, 0, CGameAIBase::ACTION_NO_ACTION, FALSE }, { 1, 0, CGameAIBase::ACTION_FAILED, FALSE },
              { 36, 0, CGameAIBase::ACTION_DONE, FALSE }, { 86, 0, CGameAIBase::ACTION_DONE, FALSE },
              { 86, 1, CGameAIBase::ACTION_DONE, FALSE }, { 2, 0, CGameAIBase::ACTION_FAILED, TRUE },
              { 350, 0, CGameAIBase::ACTION_FAILED, TRUE }, { 352, 0, CGameAIBase::ACTION_FAILED, TRUE },
              { -5, 0, CGameAIBase::ACTION_FAILED, TRUE }, { 64, 0, CGameAIBase::ACTION_DONE, FALSE } };
    for (const SCase& c : CASES) {
        g_aAIBaseWarnings.clear();
        p->SetCurrAction(AIBaseAction(c.id, c.n1));
        EXPECT_EQ(p->ExecuteAction(), c.result) << c.id;
        EXPECT_EQ(p->m_nLastActionResult, c.result) << c.id;
        EXPECT_FALSE(p->m_bInExecuteAction);
        if (c.bWarning) {
            EXPECT_EQ(g_aAIBaseWarnings,
                (std::vector<std::string> {
                    "Error: Action number: " + std::to_string(c.id) + " not implemented" }));
        } else {
            EXPECT_TRUE(g_aAIBaseWarnings.empty()) << c.id;
        }
        if (c.id == 86) {
            EXPECT_EQ(p->m_bNoInterrupt, c.n1 == 0);
        }
    }
}

// Results drive the queue: done takes the next action; "go on, may give way" gives way to newly
// queued actions unless action 86 forbids it; "go on" keeps the action current.
TEST(CGameAIBaseTest, ResultsDriveTheQueue)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object();
    struct SCase {
        SHORT result;
        BOOL bInterruptPending;
        BOOL bNoInterrupt;
        SHORT currentAfter;
        SHORT actionCountAfter;
    };
    const SCase CASES[] = { { CGameAIBase::ACTION_DONE, FALSE, FALSE, AIBASE_TEST_INSTANT, 0 },
        { CGameAIBase::ACTION_FAILED, FALSE, FALSE, AIBASE_TEST_INSTANT, 0 },
        { CGameAIBase::ACTION_STOPPED, FALSE, FALSE, AIBASE_TEST_INSTANT, 0 },
        { CGameAIBase::ACTION_INTERRUPTABLE, TRUE, FALSE, AIBASE_TEST_INSTANT, 0 },
        { CGameAIBase::ACTION_INTERRUPTABLE, TRUE, TRUE, AIBASE_TEST_ACTION, 1 },
        { CGameAIBase::ACTION_INTERRUPTABLE, FALSE, FALSE, AIBASE_TEST_ACTION, 1 },
        { CGameAIBase::ACTION_NORMAL, TRUE, FALSE, AIBASE_TEST_ACTION, 1 } };
    for (const SCase& c : CASES) {
        p->ClearAllActions();
        p->m_aReplaced.clear();
        p->m_results[AIBASE_TEST_ACTION] = c.result;
        p->SetCurrAction(AIBaseAction(AIBASE_TEST_ACTION));
        p->AddAction(AIBaseAction(AIBASE_TEST_INSTANT));
        p->m_bInterruptPending = c.bInterruptPending;
        p->m_bNoInterrupt = c.bNoInterrupt;
        p->ProcessAction();
        EXPECT_EQ(p->m_curAction.m_actionID, c.currentAfter) << c.result;
        EXPECT_EQ(p->m_actionCount, c.actionCountAfter) << c.result;
        // A replaced action is told so when it was left running: not after it answered "done".
        const BOOL bReplacedRunning = c.currentAfter == AIBASE_TEST_INSTANT && c.result != CGameAIBase::ACTION_DONE;
        EXPECT_EQ(p->m_aReplaced.size(), bReplacedRunning ? 1u : 0u) << c.result;
    }
    p->m_bNoInterrupt = FALSE;
}

// A script pass: a response that ends in action 36 is joined with the next script's; the joined
// response carries the last script's number and is queued between the two action-86 guards of an
// object that is not a creature; the running block is not queued again.
TEST(CGameAIBaseTest, ScriptCascadeQueuesTheJoinedResponse)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object();
    p->SetScript(0, AIBaseScript({ { 0, { AIBASE_TEST_ACTION, 36 } } }));
    p->SetScript(2, AIBaseScript({ { 20, { AIBASE_TEST_INSTANT } }, { 0, { AIBASE_TEST_INSTANT2 } } }));
    p->ClearTriggers();
    p->m_nLastActionResult = -1;
    p->ProcessScripts(FALSE);
    EXPECT_EQ(QueuedIds(*p), (std::vector<SHORT> { 86, AIBASE_TEST_ACTION, 36, AIBASE_TEST_INSTANT2, 86 }));
    EXPECT_EQ(p->m_curScriptNum, 2);
    EXPECT_EQ(p->m_curResponseSetNum, 1) << "the first response's block number stays";
    EXPECT_EQ(p->GetQueuedAction(0)->m_specificID, 0);
    EXPECT_EQ(p->GetQueuedAction(4)->m_specificID, 1);

    // The same block again: nothing new is queued.
    p->ClearActions(FALSE);
    p->m_curScriptNum = 2;
    p->m_curResponseSetNum = 1;
    p->ProcessScripts(FALSE);
    EXPECT_EQ(p->GetQueuedActionCount(), 0);

    // A trigger that the second script answers: its first block now fires, the trigger is used up.
    p->m_curScriptNum = -1;
    p->m_curResponseSetNum = -1;
    p->SetTrigger(CAITrigger(20, 0));
    p->ProcessScripts(FALSE);
    EXPECT_EQ(QueuedIds(*p), (std::vector<SHORT> { 86, AIBASE_TEST_ACTION, 36, AIBASE_TEST_INSTANT, 86 }));
    EXPECT_EQ(p->m_pendingTriggers.GetCount(), 0);

    // A running action that must not be interrupted holds the pass off.
    p->ClearActions(FALSE);
    p->m_curScriptNum = -1;
    p->m_nLastActionResult = CGameAIBase::ACTION_NORMAL;
    p->ProcessScripts(FALSE);
    EXPECT_EQ(p->GetQueuedActionCount(), 0);
}

// The messages that scripted objects send each other run on the local queue against their target.
TEST(CGameAIBaseTest, QueueMessagesRunOnTheirTarget)
{
    AIBaseFixture fix;
    CAIBaseTestObject* p = fix.Object();
    const LONG id = p->m_id;
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    CAIResponse response;
    response.AddAction(AIBaseAction(AIBASE_TEST_INSTANT2));
    response.m_responseSetNum = 3;
    response.m_scriptNum = 1;
    struct SCase {
        const char* szName;
        std::function<CMessage*()> fnMake;
        std::function<void(CAIBaseTestObject&)> fnCheck;
    };
    const SCase CASES[] = {
        { "add action", [&] { return new CMessageAddAction(AIBaseAction(AIBASE_TEST_INSTANT), id, id); },
            [](CAIBaseTestObject& o) {
                EXPECT_EQ(QueuedIds(o), (std::vector<SHORT> { AIBASE_TEST_INSTANT, AIBASE_TEST_ACTION }));
                EXPECT_TRUE(o.m_bInterruptPending);
            } },
        { "clear actions", [&] { return new CMessageClearActions(id, id); },
            [](CAIBaseTestObject& o) {
                EXPECT_EQ(o.GetQueuedActionCount(), 0);
                EXPECT_EQ(o.m_curAction.m_actionID, 0);
            } },
        { "clear triggers", [&] { return new CMessageClearAllActions(id, id); },
            [](CAIBaseTestObject& o) {
                EXPECT_EQ(o.m_pendingTriggers.GetCount(), 0);
                EXPECT_EQ(o.GetQueuedActionCount(), 1) << "the queue stays";
            } },
        { "suspend scripts", [&] { return new CMessageSetAIValue(1, id, id); },
            [](CAIBaseTestObject& o) { EXPECT_TRUE(o.m_bScriptsSuspended); } },
        { "force a pass", [&] { return new CMessageSetAIFlag(1, id, id); },
            [](CAIBaseTestObject& o) { EXPECT_TRUE(o.m_bForceScriptPass); } },
        { "trigger",
            [&] {
                return new CMessageSetTrigger(
                    CAITrigger(6, CAIObjectType(2, 0, 0, 0, 0, 0, 0, 77), 0), id, id);
            },
            [](CAIBaseTestObject& o) {
                EXPECT_EQ(static_cast<CAITrigger*>(o.m_pendingTriggers.GetTail())->m_triggerID, 6);
                EXPECT_EQ(o.GetRememberedObject(1).m_instanceId, 77);
            } },
        { "response", [&] { return new CMessageInsertResponse(response, TRUE, TRUE, id, id); },
            [](CAIBaseTestObject& o) {
                EXPECT_EQ(QueuedIds(o), (std::vector<SHORT> { 86, AIBASE_TEST_INSTANT2, 86 }));
                EXPECT_EQ(o.m_curResponseSetNum, 3);
                EXPECT_EQ(o.m_curScriptNum, 1);
            } },
    };
    for (const SCase& c : CASES) {
        SCOPED_TRACE(c.szName);
        p->ClearAllActions();
        p->m_bInterruptPending = FALSE;
        p->m_bScriptsSuspended = FALSE;
        p->m_bForceScriptPass = FALSE;
        p->SetCurrAction(AIBaseAction(AIBASE_TEST_ACTION));
        p->AddAction(AIBaseAction(AIBASE_TEST_ACTION));
        p->SetTrigger(CAITrigger(20, 0));
        handler.AddMessage(c.fnMake(), FALSE);
        handler.RunQueuedMessages();
        c.fnCheck(*p);
    }
}
