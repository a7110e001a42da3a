// The script records (actions, triggers, conditions, responses, response sets, blocks, scripts):
// their construction and copying, and their evaluation: a condition against a scripted object and
// the triggers that reached it, the weighted choice of a response, and the walk of a script.
#include "CAIScript.h"

#include <cstdint>

#include "CGameAIBase.h"
#include "CGameObject.h"
#include "CKeyTable.h"
#include "CTessel.h"
#include "win32/Random.h"

// ---- CAIAction ----

const CAIAction CAIAction::EMPTY;

CAIAction::CAIAction()
    : CAIAction(CAIACTION_NO_ACTION)
{
}

// The other value constructors delegate here first, so the numbers, flags and destination that
// they do not take are zero.
CAIAction::CAIAction(SHORT actionID)
    : m_actionID(actionID)
    , m_specificID(0)
    , m_specificID2(0)
    , m_specificID3(0)
    , m_dest(0, 0)
    , m_internalFlags(0)
{
}

CAIAction::CAIAction(
    SHORT actionID, const CAIObjectType& target, LONG specificID, LONG specificID2, LONG specificID3)
    : CAIAction(actionID)
{
    m_target = target;
    m_specificID = specificID;
    m_specificID2 = specificID2;
    m_specificID3 = specificID3;
}

CAIAction::CAIAction(SHORT actionID, const CPoint& dest, LONG specificID, LONG specificID2)
    : CAIAction(actionID)
{
    m_dest = dest;
    m_specificID = specificID;
    m_specificID2 = specificID2;
}

CAIAction::CAIAction(const CAIAction& other)
{
    Set(other);
}

CAIAction& CAIAction::operator=(const CAIAction& other)
{
    if (this != &other) {
        Set(other);
    }
    return *this;
}

CAIAction::~CAIAction() { }

// Both the copy constructor and the assignment go through this method, so a field added to the
// class has to be copied here too, or copies lose it. Responses depend on it, because AddAction
// stores a copy of the action it is given.
void CAIAction::Set(const CAIAction& other)
{
    m_actionID = other.m_actionID;
    m_actor.Set(other.m_actor);
    m_target.Set(other.m_target);
    m_target2.Set(other.m_target2);
    m_specificID = other.m_specificID;
    m_specificID2 = other.m_specificID2;
    m_specificID3 = other.m_specificID3;
    m_string1 = other.m_string1;
    m_string2 = other.m_string2;
    m_dest = other.m_dest;
    m_internalFlags = other.m_internalFlags;
}

// The object types are the only fields handed to Decode with the caller; the IDs, strings and
// destination keep their values.
void CAIAction::Decode(CGameAIBase* pCaller)
{
    m_actor.Decode(pCaller);
    m_target.Decode(pCaller);
    m_target2.Decode(pCaller);
}

// ---- CAITrigger ----

CAITrigger::CAITrigger(SHORT triggerID, LONG specificID)
    : CAITrigger(triggerID, CAIObjectType::ANYONE, specificID)
{
}

// The flags start at zero, so a new trigger is not negated until CAITRIGGER_FLAG_NEGATE is put
// into m_flags.
CAITrigger::CAITrigger(SHORT triggerID, const CAIObjectType& cause, LONG specificID)
    : m_triggerID(triggerID)
    , m_specificID(specificID)
    , m_triggerCause(cause)
    , m_flags(0)
    , m_specificID2(0)
    , m_specificID3(0)
{
}

CAITrigger::CAITrigger(const CAITrigger& other)
    : m_triggerID(other.m_triggerID)
    , m_specificID(other.m_specificID)
    , m_triggerCause(other.m_triggerCause)
    , m_flags(other.m_flags)
    , m_specificID2(other.m_specificID2)
    , m_specificID3(other.m_specificID3)
    , m_string1(other.m_string1)
    , m_string2(other.m_string2)
{
}

// Covers the same fields as the copy constructor; a new field has to go into both lists.
CAITrigger& CAITrigger::operator=(const CAITrigger& other)
{
    if (this != &other) {
        m_triggerID = other.m_triggerID;
        m_specificID = other.m_specificID;
        m_triggerCause.Set(other.m_triggerCause);
        m_flags = other.m_flags;
        m_specificID2 = other.m_specificID2;
        m_specificID3 = other.m_specificID3;
        m_string1 = other.m_string1;
        m_string2 = other.m_string2;
    }
    return *this;
}

CAITrigger::~CAITrigger() { }

// The test is not symmetric: the argument is the pattern and this trigger is the event. A specific
// ID of 0 in the pattern accepts any event, so an event with 7 fits a pattern with 0 or 7 but not
// one with 3, while an event with 0 does not fit a pattern with 7. The cause is compared in the
// same direction.
BOOL CAITrigger::OfType(const CAITrigger& trigger) const
{
    return m_triggerID == trigger.m_triggerID
        && (trigger.m_specificID == 0 || trigger.m_specificID == m_specificID)
        && m_triggerCause.OfType(trigger.m_triggerCause, FALSE, FALSE, FALSE);
}

// ---- CAICondition ----

CAICondition::CAICondition()
    : CTypedPtrList<CPtrList, CAITrigger*>(10)
{
}

CAICondition::~CAICondition()
{
    RemoveAllTriggers();
}

// The list holds bare pointers and would drop them without freeing. The condition owns its
// triggers, since AddTrigger puts only fresh copies into it.
void CAICondition::RemoveAllTriggers()
{
    while (!IsEmpty()) {
        delete RemoveHead();
    }
}

void CAICondition::AddTrigger(const CAITrigger& trigger)
{
    AddTail(new CAITrigger(trigger));
}

void CAICondition::Append(const CAICondition& other)
{
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        AddTrigger(*other.GetNext(pos));
    }
}

// The argument serves as the pattern for OfType. The pointers added to the output still belong to
// this condition, so they must not be deleted by the receiver and become invalid once the triggers
// are removed. Entries already in the output stay.
void CAICondition::FindTriggers(CTypedPtrList<CPtrList, CAITrigger*>& out, CAITrigger trigger)
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        CAITrigger* pTrigger = GetNext(pos);
        if (pTrigger->OfType(trigger)) {
            out.AddTail(pTrigger);
        }
    }
}

// The first trigger with ID 2 supplies the cause, wherever it stands in the list; without one, the
// head trigger does. The result is a reference into a trigger owned by this condition, or to the
// static ANYONE when the list is empty, so it must not outlive the triggers.
const CAIObjectType& CAICondition::GetCauseObject() const
{
    if (IsEmpty()) {
        return CAIObjectType::ANYONE;
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CAITrigger* pTrigger = GetNext(pos);
        if (pTrigger->m_triggerID == 2) {
            return pTrigger->m_triggerCause;
        }
    }
    return GetHead()->m_triggerCause;
}

// Triggers are joined by AND, except that an OR trigger with specific ID n joins the next n
// triggers into one group that needs a single true member. For OR(2), A, B, C the count goes 2, 1,
// 0, so A or B must hold; C then starts a new group and must hold by itself. An empty condition is
// true.
BOOL CAICondition::Evaluate(CTypedPtrList<CPtrList, CAITrigger*>& pendingTriggers, CGameAIBase* pCaller)
{
    if (IsEmpty()) {
        return TRUE;
    }
    BOOL bGroup = FALSE;
    LONG nOrCount = 0;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        CAITrigger* pTrigger = GetNext(pos);
        // A count of zero or less means that the previous group is complete, so its result is
        // cleared before this trigger is judged. Plain triggers push the count below zero, which
        // reads the same way.
        if (nOrCount <= 0) {
            bGroup = FALSE;
        }
        if (pTrigger->m_triggerID == CAITRIGGER_OR) {
            nOrCount = pTrigger->m_specificID;
        } else {
            nOrCount--;
        }
        if (EvaluateTrigger(pTrigger, pendingTriggers, pCaller)) {
            bGroup = TRUE;
        }
        // A group can fail only once its last member has been seen; while the count is positive, a
        // later member may still make it true.
        if (!bGroup && nOrCount <= 0) {
            return FALSE;
        }
    }
    // Every completed group was true if the loop gets here. The value matters when the list ends
    // inside a group, as with OR(3) followed by two triggers: the group is then judged by the
    // members it has.
    return bGroup;
}

BOOL CAICondition::EvaluateTrigger(
    CAITrigger* pTrigger, CTypedPtrList<CPtrList, CAITrigger*>& pendingTriggers, CGameAIBase* pCaller)
{
    // There are two kinds of trigger. A status trigger is answered by the caller at this moment,
    // and without a caller it counts as false before negation, so a negated one is then true. The
    // others are matched against the pending triggers.
    const BOOL bNegated = (pTrigger->m_flags & CAITRIGGER_FLAG_NEGATE) != 0;
    if (pTrigger->IsStatus()) {
        BOOL bResult = pCaller != nullptr ? pCaller->EvaluateStatusTrigger(*pTrigger) : FALSE;
        return bNegated ? !bResult : bResult;
    }
    POSITION pos = pendingTriggers.GetHeadPosition();
    // Negation applies to each comparison, not to the outcome of the search: a negated trigger is
    // met by the first pending trigger that does not match it. With nothing pending the result is
    // FALSE, negated or not.
    while (pos != nullptr) {
        const CAITrigger* pPending = pendingTriggers.GetNext(pos);
        // The cause is decoded against the current caller before it is compared, because the same
        // stored trigger can be evaluated for different callers.
        pTrigger->m_triggerCause.Decode(pCaller);
        BOOL bResult = pPending->OfType(*pTrigger);
        if (bNegated) {
            bResult = !bResult;
        }
        if (bResult) {
            return TRUE;
        }
    }
    return FALSE;
}

// ---- CAIResponse ----

CAIResponse::CAIResponse()
    : m_weight(-1)
    , m_responseNum(-1)
    , m_responseSetNum(-1)
    , m_scriptNum(-1)
    , m_actionList(10)
{
}

CAIResponse::~CAIResponse()
{
    RemoveAllActions();
}

void CAIResponse::RemoveAllActions()
{
    while (!m_actionList.IsEmpty()) {
        delete m_actionList.RemoveHead();
    }
}

void CAIResponse::AddAction(const CAIAction& action)
{
    m_actionList.AddTail(new CAIAction(action));
}

// Takes over the weight and copies of the actions, while the response, set and script numbers keep
// their present values. The self test is needed because the old actions are deleted before the
// source is read.
void CAIResponse::Set(const CAIResponse& other)
{
    if (this == &other) {
        return;
    }
    RemoveAllActions();
    m_weight = other.m_weight;
    POSITION pos = other.m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        AddAction(*other.m_actionList.GetNext(pos));
    }
}

void CAIResponse::Append(const CAIResponse& other)
{
    // Counted first, so that appending a response to itself copies each action once.
    INT nCount = other.m_actionList.GetCount();
    POSITION pos = other.m_actionList.GetHeadPosition();
    while (pos != nullptr && nCount-- > 0) {
        AddAction(*other.m_actionList.GetNext(pos));
    }
    // A value of -1 means not yet set, so the first appended response that has a value wins and
    // later ones do not replace it. In CAIScript::Find the result therefore keeps the weight of
    // the first chosen response.
    if (m_weight == -1) {
        m_weight = other.m_weight;
    }
    if (m_responseNum == -1) {
        m_responseNum = other.m_responseNum;
    }
    if (m_responseSetNum == -1) {
        m_responseSetNum = other.m_responseSetNum;
    }
    if (m_scriptNum == -1) {
        m_scriptNum = other.m_scriptNum;
    }
}

BOOL CAIResponse::LastActionIs(SHORT actionID) const
{
    // GetTail needs a non-empty list, so the emptiness test has to come first.
    return !m_actionList.IsEmpty() && m_actionList.GetTail()->m_actionID == actionID;
}

BOOL CAIResponse::HasAction(SHORT actionID) const
{
    POSITION pos = m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        if (m_actionList.GetNext(pos)->m_actionID == actionID) {
            return TRUE;
        }
    }
    return FALSE;
}

void CAIResponse::RemoveActions(SHORT actionID)
{
    POSITION pos = m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext has already moved on to the following node, so removing the remembered one does
        // not disturb the walk.
        POSITION posThis = pos;
        CAIAction* pAction = m_actionList.GetNext(pos);
        if (pAction->m_actionID == actionID) {
            m_actionList.RemoveAt(posThis);
            delete pAction;
        }
    }
}

// ---- CAIResponseSet ----

CAIResponseSet::CAIResponseSet()
    : CTypedPtrList<CPtrList, CAIResponse*>(10)
    , m_weightTotal(0)
{
}

CAIResponseSet::~CAIResponseSet()
{
    RemoveAllResponses();
}

void CAIResponseSet::RemoveAllResponses()
{
    while (!IsEmpty()) {
        delete RemoveHead();
    }
    // The total must match the list, because ChooseResponse scales its draw by it.
    m_weightTotal = 0;
}

// Stores its own copy, so the caller keeps ownership of the argument and may delete it right
// afterwards, as the script compiler does.
void CAIResponseSet::Add(const CAIResponse& response)
{
    CAIResponse* pCopy = new CAIResponse();
    pCopy->Set(response);
    AddTail(pCopy);
    m_weightTotal += pCopy->m_weight;
}

// Expects an empty set: the total is taken over as it is and the copies go to the tail.
// CAIScript::Add calls it on a newly created block.
void CAIResponseSet::Set(const CAIResponseSet& other)
{
    if (this == &other) {
        return;
    }
    m_weightTotal = other.m_weightTotal;
    POSITION pos = other.GetHeadPosition();
    while (pos != nullptr) {
        CAIResponse* pCopy = new CAIResponse();
        pCopy->Set(*other.GetNext(pos));
        AddTail(pCopy);
    }
}

CAIResponse* CAIResponseSet::ChooseResponse()
{
    // The product is taken in 64 bits: a set read from data can total far more than 32768, and the
    // draw must still lie in 0 .. total - 1.
    const int64_t r = (static_cast<int64_t>(rand()) * static_cast<int64_t>(m_weightTotal)) >> 15;
    SHORT nCounter = 0;
    int64_t nSum = 0;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        CAIResponse* pResponse = GetNext(pos);
        nCounter++;
        // The running sum turns the weights into consecutive ranges. With weights 30 and 70, a
        // rand() value of 16384 gives 16384 * 100 >> 15 = 50; the sum 30 is too small, the sum 100
        // reaches it, and the second response is chosen.
        nSum += pResponse->m_weight;
        if (r <= nSum) {
            // The position, counted from 1, is recorded in the stored response itself, from where
            // Find copies it into its result. The returned pointer still belongs to the set.
            pResponse->m_responseNum = nCounter;
            return pResponse;
        }
    }
    return nullptr;
}

// ---- CAIConditionResponse ----

CAIConditionResponse::CAIConditionResponse() { }

CAIConditionResponse::~CAIConditionResponse() { }

// ---- CAIScript ----

std::atomic<LONG> CAIScript::s_nInstances { 0 };

CAIScript::CAIScript()
    : m_caList(10)
{
    s_nInstances++;
}

// Delegating to the default constructor counts the instance once, matching the single decrement in
// the destructor.
CAIScript::CAIScript(const CResRef& resRef)
    : CAIScript()
{
    m_cResRef = resRef;
    Read(resRef, FALSE);
}

CAIScript::~CAIScript()
{
    RemoveAllBlocks();
    s_nInstances--;
}

void CAIScript::RemoveAllBlocks()
{
    while (!m_caList.IsEmpty()) {
        delete m_caList.RemoveHead();
    }
}

// Only asks the key table whether the resource is listed. An empty name, or a call before
// g_pTessel exists, gives FALSE.
BOOL CAIScript::IsPresent() const
{
    if (m_cResRef == CResRef() || g_pTessel == NULL) {
        return FALSE;
    }
    return g_pTessel->cDimm.GetKeyTable()->FindKey(m_cResRef, RESOURCE_TYPE, FALSE) != NULL;
}

// The block gets deep copies of both parts, so the arguments stay with the caller. Blocks are
// tried in the order in which they were added.
void CAIScript::Add(const CAICondition& condition, const CAIResponseSet& responseSet)
{
    CAIConditionResponse* pBlock = new CAIConditionResponse();
    pBlock->m_condition.Append(condition);
    pBlock->m_responseSet.Set(responseSet);
    m_caList.AddTail(pBlock);
}

// Returns a new response that the caller must delete; it is never null. If no block is true, it
// has no actions and its numbers are still -1.
CAIResponse* CAIScript::Find(CTypedPtrList<CPtrList, CAITrigger*>& pendingTriggers, CGameAIBase* pCaller)
{
    CAIResponse* pResult = new CAIResponse();
    SHORT nBlock = 0;
    POSITION pos = m_caList.GetHeadPosition();
    while (pos != nullptr) {
        CAIConditionResponse* pBlock = m_caList.GetNext(pos);
        // False blocks are counted as well, so the number recorded below is the position in the
        // script, starting at 1.
        nBlock++;
        if (!pBlock->m_condition.Evaluate(pendingTriggers, pCaller)) {
            continue;
        }
        // A true block whose set gives no response (an empty set read from data, or weights that
        // never reach the draw) counts as a chosen response without actions.
        CAIResponse* pChosen = pBlock->m_responseSet.ChooseResponse();
        if (pChosen != nullptr) {
            pResult->Append(*pChosen);
            // Append fills in the response number only while it is -1, so it is set again here to
            // follow the latest choice.
            pResult->m_responseNum = pChosen->m_responseNum;
        }
        pResult->m_responseSetNum = nBlock;
        // The test looks at the whole collected list. If block 2 ends in CAIACTION_CONTINUE and
        // block 4 is the next true one, the result holds the actions of both, the CONTINUE
        // included, and the set number 4. A true block that adds no action leaves an earlier
        // CONTINUE last, so the walk goes on.
        if (!pResult->LastActionIs(CAIACTION_CONTINUE)) {
            return pResult;
        }
    }
    return pResult;
}

// Gathers matches from all blocks, whether or not their conditions are true. The pointers remain
// owned by the blocks.
void CAIScript::FindTriggers(CTypedPtrList<CPtrList, CAITrigger*>& out, const CAITrigger& trigger)
{
    POSITION pos = m_caList.GetHeadPosition();
    while (pos != nullptr) {
        m_caList.GetNext(pos)->m_condition.FindTriggers(out, trigger);
    }
}
