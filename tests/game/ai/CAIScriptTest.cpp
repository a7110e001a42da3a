// The script records and their evaluation: conditions with OR groups and negation, the weighted
// choice of a response, and the walk of a script whose blocks join through action 36.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CGameAIBase.h"
#include "RandSeed.h"
#include "win32/Random.h"

namespace {

// A scripted object whose status triggers answer from a table and that records what it was asked.
class CScriptTestCaller : public CGameAIBase {
public:
    // The id is recorded before the lookup, so triggers without an answer are listed too. A
    // missing answer counts as FALSE, which lets the test tables name mainly the triggers that
    // hold.
    BOOL EvaluateStatusTrigger(const CAITrigger& trigger) override
    {
        m_aAsked.push_back(trigger.m_triggerID);
        auto it = m_answers.find(trigger.m_triggerID);
        return it != m_answers.end() ? it->second : FALSE;
    }

    std::map<SHORT, BOOL> m_answers;
    std::vector<SHORT> m_aAsked;
};

// Conditions pass the SCRIPT_T ids to EvaluateStatusTrigger, whereas SCRIPT_EVENT is compared with
// the pending triggers. That is why the event rows expect an empty list of asked ids.
constexpr SHORT SCRIPT_T1 = 0x4101;
constexpr SHORT SCRIPT_T2 = 0x4102;
constexpr SHORT SCRIPT_T3 = 0x4103;
constexpr SHORT SCRIPT_EVENT = 2;

// What nFirst means depends on the id: for CAITRIGGER_OR it is the size of the group, for the
// event trigger the number a pending trigger must carry.
CAITrigger ScriptTrigger(SHORT id, LONG nFirst = 0, BOOL bNegated = FALSE)
{
    CAITrigger trigger(id, nFirst);
    trigger.m_flags = bNegated ? CAITRIGGER_FLAG_NEGATE : 0;
    return trigger;
}

// A response of the weight with actions of the ids.
void ScriptFillResponse(CAIResponse& response, SHORT nWeight, const std::vector<SHORT>& aActions)
{
    // The weight is replaced but the actions are appended, so a response that already has actions
    // keeps them in front.
    response.m_weight = nWeight;
    for (SHORT id : aActions) {
        response.AddAction(CAIAction(id));
    }
}

// Copying the ids in list order lets a test compare a whole sequence at once, including
// duplicates.
std::vector<SHORT> ScriptActionIds(const CAIResponse& response)
{
    std::vector<SHORT> a;
    POSITION pos = response.m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext returns the element at pos and moves pos on; after the tail pos is null and the
        // loop ends.
        a.push_back(response.m_actionList.GetNext(pos)->m_actionID);
    }
    return a;
}

// Owns the pending triggers that a condition or script is evaluated against. The typed pointer
// list holds bare pointers and does not delete what they point to, so the destructor frees each
// one. It must therefore outlive the evaluation.
class ScriptPending {
public:
    ~ScriptPending()
    {
        while (!m_list.IsEmpty()) {
            delete m_list.RemoveHead();
        }
    }
    // The list gets its own heap copy, so the caller's trigger may be a temporary or a const table
    // entry.
    void Add(const CAITrigger& trigger) { m_list.AddTail(new CAITrigger(trigger)); }
    CTypedPtrList<CPtrList, CAITrigger*> m_list;
};

} // namespace

TEST(CAIScriptTest, ConditionGroupsNegationAndPendingTriggers)
{
    struct SCase {
        const char* pszName;
        std::vector<CAITrigger> aTriggers;
        std::map<SHORT, BOOL> answers;
        // An event trigger needs at least one pending trigger to be true, even when negated: with
        // an empty list both forms are FALSE. With a pending trigger of id 7, the negated trigger
        // of id 2 finds no match and is TRUE.
        std::vector<CAITrigger> aPending;
        BOOL bExpected;
        std::vector<SHORT> aAsked; // the status triggers asked, in order
    };
    // The next two triggers form one group that holds if either does. With T1 false and T2 true
    // the group passes and T3 is asked; with both false the condition ends before T3.
    const CAITrigger orTwo = ScriptTrigger(CAITRIGGER_OR, 2);
    // The OR trigger itself goes through the caller and so appears among the asked ids. A
    // condition that ends before its group is full takes the result of the triggers it did have:
    // T1, OR(2), T2 follows T2. For causes, an m_ea of 250 passes a trigger object of 200, but 5
    // does not.
    const SCase CASES[] = {
        { "empty condition", {}, {}, {}, TRUE, {} },
        { "all plain triggers hold", { ScriptTrigger(SCRIPT_T1), ScriptTrigger(SCRIPT_T2) },
            { { SCRIPT_T1, TRUE }, { SCRIPT_T2, TRUE } }, {}, TRUE, { SCRIPT_T1, SCRIPT_T2 } },
        { "a false plain trigger ends it", { ScriptTrigger(SCRIPT_T1), ScriptTrigger(SCRIPT_T2) },
            { { SCRIPT_T2, TRUE } }, {}, FALSE, { SCRIPT_T1 } },
        { "OR(2) with the second true",
            { orTwo, ScriptTrigger(SCRIPT_T1), ScriptTrigger(SCRIPT_T2), ScriptTrigger(SCRIPT_T3) },
            { { SCRIPT_T2, TRUE }, { SCRIPT_T3, TRUE } }, {}, TRUE,
            { CAITRIGGER_OR, SCRIPT_T1, SCRIPT_T2, SCRIPT_T3 } },
        { "OR(2) with both false stops before T3",
            { orTwo, ScriptTrigger(SCRIPT_T1), ScriptTrigger(SCRIPT_T2), ScriptTrigger(SCRIPT_T3) },
            { { SCRIPT_T3, TRUE } }, {}, FALSE, { CAITRIGGER_OR, SCRIPT_T1, SCRIPT_T2 } },
        { "ends inside an OR group, false", { ScriptTrigger(SCRIPT_T1), orTwo, ScriptTrigger(SCRIPT_T2) },
            { { SCRIPT_T1, TRUE } }, {}, FALSE, { SCRIPT_T1, CAITRIGGER_OR, SCRIPT_T2 } },
        { "ends inside an OR group, true", { ScriptTrigger(SCRIPT_T1), orTwo, ScriptTrigger(SCRIPT_T2) },
            { { SCRIPT_T1, TRUE }, { SCRIPT_T2, TRUE } }, {}, TRUE, { SCRIPT_T1, CAITRIGGER_OR, SCRIPT_T2 } },
        { "OR(0) is false", { ScriptTrigger(CAITRIGGER_OR, 0), ScriptTrigger(SCRIPT_T1) },
            { { SCRIPT_T1, TRUE } }, {}, FALSE, { CAITRIGGER_OR } },
        { "negated OR(0) is true", { ScriptTrigger(CAITRIGGER_OR, 0, TRUE), ScriptTrigger(SCRIPT_T1) },
            { { SCRIPT_T1, TRUE } }, {}, TRUE, { CAITRIGGER_OR, SCRIPT_T1 } },
        { "negated status trigger", { ScriptTrigger(SCRIPT_T1, 0, TRUE) }, { { SCRIPT_T1, TRUE } }, {}, FALSE,
            { SCRIPT_T1 } },
        { "event trigger without pending triggers", { ScriptTrigger(SCRIPT_EVENT) }, {}, {}, FALSE, {} },
        { "negated event trigger without pending triggers", { ScriptTrigger(SCRIPT_EVENT, 0, TRUE) }, {}, {},
            FALSE, {} },
        { "negated event trigger with a non-matching pending one", { ScriptTrigger(SCRIPT_EVENT, 0, TRUE) },
            {}, { CAITrigger(7, 0) }, TRUE, {} },
        { "first number 0 matches any number", { ScriptTrigger(SCRIPT_EVENT, 0) }, {},
            { CAITrigger(SCRIPT_EVENT, 55) }, TRUE, {} },
        { "first number must match when set", { ScriptTrigger(SCRIPT_EVENT, 54) }, {},
            { CAITrigger(SCRIPT_EVENT, 55) }, FALSE, {} },
        { "the cause must pass the trigger's object",
            { CAITrigger(SCRIPT_EVENT, CAIObjectType(200, 0, 0, 0, 0, 0, 0), 0) }, {},
            { CAITrigger(SCRIPT_EVENT, CAIObjectType(5, 0, 0, 0, 0, 0, 0), 0) }, FALSE, {} },
        { "a cause of EA 250 passes EA 200",
            { CAITrigger(SCRIPT_EVENT, CAIObjectType(200, 0, 0, 0, 0, 0, 0), 0) }, {},
            { CAITrigger(SCRIPT_EVENT, CAIObjectType(250, 0, 0, 0, 0, 0, 0), 0) }, TRUE, {} },
    };
    for (const SCase& c : CASES) {
        CScriptTestCaller caller;
        caller.m_answers = c.answers;
        CAICondition condition;
        for (const CAITrigger& trigger : c.aTriggers) {
            condition.AddTrigger(trigger);
        }
        ScriptPending pending;
        for (const CAITrigger& trigger : c.aPending) {
            pending.Add(trigger);
        }
        EXPECT_EQ(condition.Evaluate(pending.m_list, &caller), c.bExpected) << c.pszName;
        // The order of the asked ids proves where the evaluation stopped, which the result alone
        // cannot tell.
        EXPECT_EQ(caller.m_aAsked, c.aAsked) << c.pszName;
    }
}

TEST(CAIScriptTest, WeightedChoiceByDrawnValue)
{
    struct SCase {
        const char* pszName;
        std::vector<SHORT> aWeights;
        int nRand; // the value rand() gives
        // Counted from 1 like m_responseNum, which leaves 0 free to mean that nothing is chosen.
        int nExpected; // 1-based response, 0 for none
    };
    // The draw is r = rand * total / 32768, rounded down: with total 100, 9831 gives 30 and 10159
    // gives 31. The first response whose running sum of weights reaches r wins. For 30/0/70 the
    // sums are 30, 30 and 100, so r 30 still takes the first and r 31 the third. With r 0 even a
    // leading weight of 0 is enough, while sums of -5 and -10 never get there. In the last row
    // 32767 * 100000 exceeds a signed 32-bit value.
    const SCase CASES[] = {
        { "30/0/70, r 0", { 30, 0, 70 }, 0, 1 },
        { "30/0/70, r 30", { 30, 0, 70 }, 9831, 1 },
        { "30/0/70, r 31", { 30, 0, 70 }, 10159, 3 },
        { "30/0/70, r 99", { 30, 0, 70 }, 32767, 3 },
        { "0/100, r 0 picks the first", { 0, 100 }, 327, 1 },
        { "0/100, r 1", { 0, 100 }, 328, 2 },
        { "empty set", {}, 100, 0 },
        { "negative weights never reach r", { -5, -5 }, 0, 0 },
        // A total far above 32768: the draw stays within 0 .. total - 1 (no 32-bit overflow).
        { "total 100000, r 0", { 30000, 30000, 30000, 10000 }, 0, 1 },
        { "total 100000, r 60000", { 30000, 30000, 30000, 10000 }, 19661, 2 },
        { "total 100000, r 99996", { 30000, 30000, 30000, 10000 }, 32767, 4 },
    };
    for (const SCase& c : CASES) {
        CAIResponseSet set;
        for (SHORT nWeight : c.aWeights) {
            CAIResponse response;
            ScriptFillResponse(response, nWeight, { 5 });
            set.Add(response);
        }
        // RandSeedFor supplies a seed that makes rand() give the row's value. Seeding has to come
        // directly before the choice, as any other draw in between would use that value up.
        srand(RandSeedFor(c.nRand));
        CAIResponse* pChosen = set.ChooseResponse();
        if (c.nExpected == 0) {
            EXPECT_EQ(pChosen, nullptr) << c.pszName;
            continue;
        }
        ASSERT_NE(pChosen, nullptr) << c.pszName;
        EXPECT_EQ(pChosen->m_responseNum, c.nExpected) << c.pszName;
        // FindIndex counts from 0, the response number from 1.
        POSITION pos = set.FindIndex(c.nExpected - 1);
        // Comparing addresses shows that the choice is the set's own element and not a copy, so it
        // is not deleted here.
        EXPECT_EQ(set.GetAt(pos), pChosen) << c.pszName;
    }
}

TEST(CAIScriptTest, WalkJoinsBlocksThatEndInContinue)
{
    struct SBlock {
        SHORT nStatus; // the status trigger of the block's condition
        std::vector<SHORT> aActions;
    };
    struct SCase {
        const char* pszName;
        std::vector<SBlock> aBlocks;
        std::vector<SHORT> aTrue; // status triggers that hold
        std::vector<SHORT> aExpected;
        // The 1-based number of the last block that was joined into the result, or -1 if no block
        // held.
        SHORT nResponseSetNum;
    };
    // The walk goes on as long as the joined actions end in action 36, which itself stays in the
    // result. In the row with an empty second block nothing is added there, so 36 is still last
    // and the third block joins: the result is 36, 7 with set number 3.
    const SCase CASES[] = {
        { "no blocks", {}, {}, {}, -1 },
        { "no block holds", { { SCRIPT_T1, { 5 } } }, {}, {}, -1 },
        { "the first true block ends the walk",
            { { SCRIPT_T1, { 5 } }, { SCRIPT_T2, { 6 } }, { SCRIPT_T3, { 7 } } }, { SCRIPT_T2, SCRIPT_T3 },
            { 6 }, 2 },
        { "two blocks joined by action 36",
            { { SCRIPT_T1, { 5, CAIACTION_CONTINUE } }, { SCRIPT_T2, { 6 } }, { SCRIPT_T3, { 7 } } },
            { SCRIPT_T1, SCRIPT_T2, SCRIPT_T3 }, { 5, CAIACTION_CONTINUE, 6 }, 2 },
        { "a block without actions after action 36 keeps the walk going",
            { { SCRIPT_T1, { CAIACTION_CONTINUE } }, { SCRIPT_T2, {} }, { SCRIPT_T3, { 7 } } },
            { SCRIPT_T1, SCRIPT_T2, SCRIPT_T3 }, { CAIACTION_CONTINUE, 7 }, 3 },
        { "every chosen response ends in action 36",
            { { SCRIPT_T1, { CAIACTION_CONTINUE } }, { SCRIPT_T2, { 8, CAIACTION_CONTINUE } } },
            { SCRIPT_T1, SCRIPT_T2 }, { CAIACTION_CONTINUE, 8, CAIACTION_CONTINUE }, 2 },
    };
    for (const SCase& c : CASES) {
        CScriptTestCaller caller;
        for (SHORT id : c.aTrue) {
            caller.m_answers[id] = TRUE;
        }
        CAIScript script;
        for (const SBlock& block : c.aBlocks) {
            CAICondition condition;
            condition.AddTrigger(ScriptTrigger(block.nStatus));
            CAIResponse response;
            // As the only response of its set it is chosen for any draw: the total is 100, so r is
            // at most 99 and the sum of 100 reaches it. The expected actions thus do not depend on
            // the seed.
            ScriptFillResponse(response, 100, block.aActions);
            CAIResponseSet set;
            set.Add(response);
            script.Add(condition, set);
        }
        ScriptPending pending;
        srand(1);
        // Find returns a response even when no block holds, in which case it has no actions. The
        // caller owns it and deletes it.
        CAIResponse* pResult = script.Find(pending.m_list, &caller);
        ASSERT_NE(pResult, nullptr);
        EXPECT_EQ(ScriptActionIds(*pResult), c.aExpected) << c.pszName;
        EXPECT_EQ(pResult->m_responseSetNum, c.nResponseSetNum) << c.pszName;
        // Find leaves the script number unset.
        EXPECT_EQ(pResult->m_scriptNum, -1) << c.pszName;
        if (c.nResponseSetNum == -1) {
            EXPECT_EQ(pResult->m_weight, -1) << c.pszName;
            EXPECT_EQ(pResult->m_responseNum, -1) << c.pszName;
        } else {
            // The weights of joined blocks are not added up: two blocks of 100 still give 100.
            EXPECT_EQ(pResult->m_weight, 100) << c.pszName;
            EXPECT_EQ(pResult->m_responseNum, 1) << c.pszName;
        }
        delete pResult;
    }
}

TEST(CAIScriptTest, ResponseCopiesAndEdits)
{
    CAIResponse source;
    // Action 3 appears twice, first and last, so that RemoveActions below has to take out more
    // than one match.
    ScriptFillResponse(source, 40, { 3, 4, 3 });
    source.m_responseNum = 2;
    source.m_responseSetNum = 5;
    source.m_scriptNum = 1;

    // Set copies the weight and the actions, never the other three numbers.
    CAIResponse copy;
    copy.m_responseNum = 9;
    // Gives the target a weight and an action of its own, which Set must replace. Had Set appended
    // instead, the ids would be 8, 3, 4, 3.
    ScriptFillResponse(copy, 1, { 8 });
    copy.Set(source);
    EXPECT_EQ(copy.m_weight, 40);
    EXPECT_EQ(copy.m_responseNum, 9);
    // The source has 5 and 1 in these two fields; the -1 shows that they did not come along.
    EXPECT_EQ(copy.m_responseSetNum, -1);
    EXPECT_EQ(copy.m_scriptNum, -1);
    EXPECT_EQ(ScriptActionIds(copy), (std::vector<SHORT> { 3, 4, 3 }));

    // Append fills only the numbers still unset.
    CAIResponse joined;
    // Set before the Append, so the source's 5 must not overwrite it. The weight, the response
    // number and the script number are still unset and take 40, 2 and 1 from the source.
    joined.m_responseSetNum = 7;
    joined.Append(source);
    EXPECT_EQ(joined.m_weight, 40);
    EXPECT_EQ(joined.m_responseNum, 2);
    EXPECT_EQ(joined.m_responseSetNum, 7);
    EXPECT_EQ(joined.m_scriptNum, 1);

    EXPECT_TRUE(copy.LastActionIs(3));
    EXPECT_TRUE(copy.HasAction(4));
    copy.RemoveActions(3);
    EXPECT_EQ(ScriptActionIds(copy), (std::vector<SHORT> { 4 }));
    EXPECT_FALSE(copy.LastActionIs(3));
    CAIResponse empty;
    // A response without actions has no last action, so the answer is FALSE even for id 0.
    EXPECT_FALSE(empty.LastActionIs(0));

    // The response set's copy keeps the total; a condition's cause comes from trigger 2 first.
    CAIResponseSet set;
    set.Add(source);
    // Removing actions did not change the weight of this response, so the total is 40 + 40 = 80.
    set.Add(copy);
    CAIResponseSet setCopy;
    setCopy.Set(set);
    EXPECT_EQ(setCopy.m_weightTotal, 80);
    EXPECT_EQ(setCopy.GetCount(), 2);

    CAICondition condition;
    // A condition without triggers answers with ANYONE.
    EXPECT_TRUE(condition.GetCauseObject().Equals(CAIObjectType::ANYONE));
    condition.AddTrigger(CAITrigger(7, CAIObjectType(5, 0, 0, 0, 0, 0, 0), 0));
    // Added second on purpose: its cause, with m_ea 6, is still preferred to that of trigger 7, so
    // the id decides and not the position.
    condition.AddTrigger(CAITrigger(2, CAIObjectType(6, 0, 0, 0, 0, 0, 0), 0));
    EXPECT_EQ(condition.GetCauseObject().m_ea, 6);

    // FindTriggers hands out the condition's own records.
    CAIScript script;
    CAIResponseSet oneSet;
    oneSet.Add(source);
    script.Add(condition, oneSet);
    // The list receives pointers that still belong to the script, so nothing is deleted through
    // it.
    CTypedPtrList<CPtrList, CAITrigger*> found;
    script.FindTriggers(found, CAITrigger(2, 0));
    ASSERT_EQ(found.GetCount(), 1);
    // Trigger 2 was added last and is therefore the tail of the block's condition. The equal
    // addresses mean that a change made through the found list changes the script.
    EXPECT_EQ(found.GetHead(), script.m_caList.GetHead()->m_condition.GetTail());
}
