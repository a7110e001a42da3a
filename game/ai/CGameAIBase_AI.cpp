// CGameAIBase: the per-tick AI: timers and script passes phased by object id, the choice of a
// response across the object's scripts, the triggers that reach the object and what they leave in
// its remembered-object slots, and the announcement of those slots in a session.
#include "CGameAIBase.h"

#include <cstdlib>

#include "CAIResponse.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTimer.h"
#include "CMessageHandler.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetLastObject.h"
#include "CMessageSetPeriodicFlag.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"

namespace {

// The trigger that an object timer sends when it runs out.
constexpr SHORT AI_TRIGGER_TIMEREXPIRED = 34;

// Yields null while the application object does not exist, so callers test the result before they
// reach into the game.
COmnGame* AIGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

BOOL AISessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

// Takes over the message: it goes to the handler's queue or, with no application to carry it, is
// freed here. Callers must not touch or delete it afterwards.
void AIAddMessage(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The two specifiers name the same object: the seven type bytes and the object id agree (the
// name and the object functions do not count).
BOOL AISameObject(const CAIObjectType& a, const CAIObjectType& b)
{
    return a.m_ea == b.m_ea && a.m_general == b.m_general && a.m_race == b.m_race && a.m_class == b.m_class
        && a.m_specific == b.m_specific && a.m_gender == b.m_gender && a.m_align == b.m_align
        && a.m_instanceId == b.m_instanceId;
}

// Whether the object id stands in the party (a portrait position).
BOOL AIIsPartyMember(COmnGame* pGame, LONG id)
{
    return pGame != nullptr && id != CGameObjectArray::INVALID_INDEX
        && pGame->GetCharacterPortraitNum(id) != -1;
}

} // namespace

// ---- ProcessAI ----------------------------------------------------------------------------------

void CGameAIBase::ProcessAI()
{
    COmnGame* pGame = AIGame();
    const SHORT nCur = m_curAction.m_actionID;
    // Set before the control check below, so the area is also marked for objects that another
    // machine controls. Actions 0 and 63 do not count as work in progress.
    if (m_pArea != nullptr && nCur != 0 && nCur != 63 && !m_queuedActions.IsEmpty()) {
        m_pArea->m_lActionFlag = 1;
    }
    // In a session, timers, scripts and actions run on the controlling machine alone; elsewhere
    // the object's tick ends here.
    if (!IsControlledHere()) {
        return;
    }
    // Runs ahead of the timers and scripts, so a slot that they change on this tick is announced
    // on a later call.
    SyncRememberedObjects();

    CAIAction next;
    // Takes up queued work before any script pass. Script suspension lasts until the queue has run
    // dry or hands out the empty action; only then may scripts choose again.
    if (m_curAction.m_actionID == 0) {
        if (!m_queuedActions.IsEmpty()) {
            SetCurrAction(GetNextAction(next));
            m_bInterruptPending = FALSE;
            if (m_curAction.m_actionID == 0) {
                m_bScriptsSuspended = FALSE;
            }
        } else {
            m_bScriptsSuspended = FALSE;
        }
    }

    m_nRandom = (std::rand() * 32767) >> 15;

    const BOOL bClockRuns = pGame != nullptr && pGame->GetWorldTimer().m_active.load() != 0;
    const BOOL bSession = AISessionOpen();
    // A forced pass gets through even while the clock stands still. The constructor sets the flag,
    // so a new object has its first look at its scripts in a paused world too.
    if (bClockRuns || m_bForceAIPass) {
        m_nAITicks++;
        m_nUpdateTicks++;
        // Spreads the work of many objects over the ticks. An object with id 37 has remainder 7,
        // so its timers lose one second on its ticks 7, 22, 37 and so on.
        if (m_nAITicks % 15 == static_cast<DWORD>(m_id) % 15) {
            UpdateTimers(1);
        }
        // The same phasing with a period of 16: id 37 has remainder 5 and gets its turn on ticks
        // 5, 21, 37. Either force flag grants a turn at once, and both are used up by it.
        if (m_nAITicks % 16 == static_cast<DWORD>(m_id) % 16 || m_bForceAIPass || m_bForceScriptPass) {
            m_bForceAIPass = FALSE;
            m_bForceScriptPass = FALSE;
            m_nScriptPasses++;
            // A busy object without news passes up its turn, but at most 15 times in a row. The
            // sixteenth turn evaluates the scripts anyway, so without forced turns a long action
            // is reconsidered about every 256 ticks.
            if (m_curAction.m_actionID != 0 && !m_bNewTrigger && m_nSkippedPasses < 15
                && m_nTriggerPasses <= 0) {
                m_nSkippedPasses++;
            } else {
                // Must be tested before ProcessScripts, which may empty the list. The count of 5
                // drops to 4 after this pass, so the next four turns also run the scripts even if
                // the object is busy.
                if (!m_pendingTriggers.IsEmpty()) {
                    m_nTriggerPasses = 5;
                }
                // Cleared before the scripts run, not after, so that a trigger arriving during the
                // pass still counts as new on the next turn.
                m_bNewTrigger = FALSE;
                ProcessScripts(FALSE);
                if (m_nTriggerPasses > 0) {
                    m_nTriggerPasses--;
                }
                m_nSkippedPasses = 0;
            }
        }
        // Lets a response that the pass has just queued start on this same tick.
        if (m_curAction.m_actionID == 0) {
            SetCurrAction(GetNextAction(next));
            m_bInterruptPending = FALSE;
        }
        if (m_posVertList != nullptr) {
            // The bound keeps an "Instant" list that holds the empty action, or handlers that keep
            // answering -1 on instant actions, from spinning the tick.
            for (INT nSteps = 0; nSteps < MAX_INSTANT_STEPS; nSteps++) {
                ProcessAction();
                // The test follows ProcessAction, so the current action gets its step whether
                // instant or not; further steps follow only while the action is instant and the
                // last result is neither 0 nor 1.
                if (!IsInstantAction(m_curAction.m_actionID)
                    || (bSession && m_curAction.m_actionID == CAIACTION_LEAVEAREALUA)
                    || m_nLastActionResult == 0 || m_nLastActionResult == 1) {
                    break;
                }
            }
        }
    } else {
        // With the clock stopped, the loop below tests before it acts: instant actions are still
        // carried out, while one that takes time waits for the clock.
        if (m_curAction.m_actionID == 0) {
            SetCurrAction(GetNextAction(next));
            m_bInterruptPending = FALSE;
        }
        for (INT nSteps = 0; nSteps < MAX_INSTANT_STEPS; nSteps++) {
            if (!IsInstantAction(m_curAction.m_actionID)
                || (bSession && m_curAction.m_actionID == CAIACTION_LEAVEAREALUA)) {
                break;
            }
            ProcessAction();
            if (m_nLastActionResult == 0 || m_nLastActionResult == 1) {
                break;
            }
        }
    }
}

// ---- script passes ------------------------------------------------------------------------------

void CGameAIBase::ProcessScripts(BOOL bFirstScriptOnly)
{
    COmnGame* pGame = AIGame();
    // Leaving here keeps the pending triggers on their list, so a later pass can still answer
    // them.
    if (m_bScriptsSuspended || (pGame != nullptr && pGame->GetGameSave().m_cutScene != 0) || m_bNoInterrupt
        || m_nLastActionResult == 0) {
        return;
    }
    // Comes before the first Find so that the conditions are judged with the remembered objects
    // already brought up to date by the triggers.
    ProcessPendingTriggers();
    CAIResponse* pResponse = m_scripts[0] != nullptr ? m_scripts[0]->Find(m_pendingTriggers, this) : nullptr;

    const SHORT nCur = m_curAction.m_actionID;
    // In these cases the first script alone may answer: a party member while party AI is off,
    // certain current actions, or a caller that asks for it. The other scripts are not consulted.
    if ((pGame != nullptr && !pGame->m_bPartyAI && AIIsPartyMember(pGame, m_id)) || nCur == 27 || nCur == 87
        || (nCur == 23 && m_curAction.m_specificID3 == 1) || bFirstScriptOnly) {
        // Triggers are used up only by a response that has actions. They go even if InsertResponse
        // finds the same response already running and inserts nothing.
        if (pResponse != nullptr && !pResponse->m_actionList.IsEmpty()) {
            // Set before the call because InsertResponse compares this number to recognise a
            // repeated response.
            pResponse->m_scriptNum = 0;
            InsertResponse(*pResponse, TRUE, TRUE);
            while (!m_pendingTriggers.IsEmpty()) {
                delete static_cast<CAITrigger*>(m_pendingTriggers.RemoveHead());
            }
        }
        delete pResponse;
        return;
    }

    // The cascade: a response that ends in action 36 (or no response) lets the next script add
    // its own after it.
    CAIResponse* pJoined = new CAIResponse();
    // Index of the script entry whose answer is being looked at; entry 0 was already searched
    // above.
    INT n = 0;
    for (;;) {
        if (pResponse != nullptr) {
            pJoined->Append(*pResponse);
        }
        const BOOL bGoOn = pResponse == nullptr || pResponse->m_actionList.IsEmpty()
            || pResponse->LastActionIs(CAIACTION_CONTINUE);
        if (!bGoOn || n >= SCRIPT_ENTRIES - 1) {
            break;
        }
        delete pResponse;
        pResponse = nullptr;
        n++;
        // An empty entry leaves the response null, which counts as a reason to go on to the next
        // one.
        if (m_scripts[n] != nullptr && !m_scripts[n]->m_caList.IsEmpty()) {
            pResponse = m_scripts[n]->Find(m_pendingTriggers, this);
        }
    }
    if (!pJoined->m_actionList.IsEmpty()) {
        // The joined response bears the number of the entry where the cascade stopped. If entry 0
        // ends in action 36, entry 1 has no answer and entry 2 ends otherwise, the list holds the
        // actions of 0 and then 2, under number 2.
        pJoined->m_scriptNum = static_cast<SHORT>(n);
        InsertResponse(*pJoined, TRUE, TRUE);
        while (!m_pendingTriggers.IsEmpty()) {
            delete static_cast<CAITrigger*>(m_pendingTriggers.RemoveHead());
        }
    }
    delete pResponse;
    delete pJoined;
}

void CGameAIBase::InsertResponse(const CAIResponse& response, BOOL bCheckSame, BOOL bClearFirst)
{
    // The response already in force is left to run; otherwise each pass that chose it again would
    // restart its actions from the beginning. The initial numbers of -1 match nothing, so a first
    // response is accepted.
    if (bCheckSame && m_curResponseSetNum >= 0 && m_curScriptNum >= 0
        && m_curResponseSetNum == response.m_responseSetNum && m_curScriptNum == response.m_scriptNum) {
        return;
    }
    if (bClearFirst) {
        ClearActions(FALSE);
    }
    m_curResponseNum = response.m_responseNum;
    m_curResponseSetNum = response.m_responseSetNum;
    m_curScriptNum = response.m_scriptNum;
    // Stays set until ProcessAI takes the next action.
    m_bInterruptPending = TRUE;
    const BOOL bCreature = m_objectType == TYPE_SPRITE;
    // For objects other than creatures the actions are bracketed by two guard actions, one with 0
    // in front and one with 1 behind. Both must be queued, or the state set by the first would
    // outlast the response.
    if (!bCreature) {
        CAIAction guard(CAIACTION_SETINTERRUPTIBLE, CAIObjectType::ANYONE, 0, 0, 0);
        guard.m_dest = CPoint(0, 0);
        AddAction(guard);
    }
    POSITION pos = response.m_actionList.GetHeadPosition();
    while (pos != nullptr) {
        AddAction(*static_cast<const CAIAction*>(response.m_actionList.GetNext(pos)));
    }
    if (!bCreature) {
        CAIAction guard(CAIACTION_SETINTERRUPTIBLE, CAIObjectType::ANYONE, 1, 0, 0);
        guard.m_dest = CPoint(0, 0);
        AddAction(guard);
    }
}

// ---- triggers -----------------------------------------------------------------------------------

void CGameAIBase::SetTrigger(const CAITrigger& trigger)
{
    // The list owns its own copy, so callers may pass a temporary, as UpdateTimers does.
    CAITrigger* pCopy = new CAITrigger(trigger);
    m_pendingTriggers.AddTail(pCopy);
    m_bNewTrigger = TRUE;
    // A trigger that arrives with the flag set has had its effects applied before; it is queued
    // for the scripts but not applied twice.
    if ((pCopy->m_flags & TRIGGER_FLAG_APPLIED) != 0) {
        return;
    }
    pCopy->m_flags |= TRIGGER_FLAG_APPLIED;
    ApplyTriggerEffects(*pCopy, TRUE);
}

// Catches up on triggers that are on the list without the applied flag. They stay listed for the
// scripts, and the flag keeps a second call from repeating their effects.
void CGameAIBase::ProcessPendingTriggers()
{
    COmnGame* pGame = AIGame();
    // True for four consecutive time values in every 3600: 3600 to 3603 all give 900 after the
    // division, and 900 % 900 is 0.
    if (pGame != nullptr && (pGame->GetWorldTimer().m_gameTime.load() / 4) % 900 == 0) {
        AIAddMessage(new CMessageSetPeriodicFlag(11, m_id, m_id));
    }
    // Creatures: the status conditions of their stored contingencies.
    if (GetObjectType() == TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(this);
        pSprite->GetActiveStats()->m_contingencies.ProcessStatusTriggers(pSprite);
    }
    POSITION pos = m_pendingTriggers.GetHeadPosition();
    while (pos != nullptr) {
        CAITrigger* pTrigger = static_cast<CAITrigger*>(m_pendingTriggers.GetNext(pos));
        if ((pTrigger->m_flags & TRIGGER_FLAG_APPLIED) == 0) {
            pTrigger->m_flags |= TRIGGER_FLAG_APPLIED;
            ApplyTriggerEffects(*pTrigger, FALSE);
        }
    }
}

// Applies outstanding effects before the triggers are deleted, so that clearing the list loses no
// remembered object.
void CGameAIBase::ClearTriggers()
{
    ProcessPendingTriggers();
    while (!m_pendingTriggers.IsEmpty()) {
        delete static_cast<CAITrigger*>(m_pendingTriggers.RemoveHead());
    }
}

// A cause that differs from the slot in name alone counts as the same object and leaves the slot
// as it was.
void CGameAIBase::Remember(INT nSlot, const CAIObjectType& cause)
{
    if (!AISameObject(m_rememberedObjects[nSlot], cause)) {
        m_rememberedObjects[nSlot] = cause;
    }
}

void CGameAIBase::ApplyTriggerEffects(const CAITrigger& trigger, BOOL bFromSetTrigger)
{
    COmnGame* pGame = AIGame();
    const CAIObjectType& cause = trigger.m_triggerCause;
    switch (trigger.m_triggerID) {
    case 2:
        m_nLastTriggerValue = trigger.m_specificID;
        AutoPause(2);
        // A party member does not remember another party member here, though the trigger value and
        // the auto-pause above still take effect.
        if (!(AIIsPartyMember(pGame, m_id) && AIIsPartyMember(pGame, cause.m_instanceId))) {
            Remember(0, cause);
        }
        break;
    case 3:
        Remember(6, cause);
        break;
    case 6:
        Remember(1, cause);
        break;
    case 7:
        Remember(9, cause);
        break;
    case 32:
        m_nLastTriggerValue = trigger.m_specificID;
        AutoPause(4);
        Remember(5, cause);
        break;
    case 47:
        Remember(10, cause);
        break;
    case 151:
        Remember(11, cause);
        break;
    case 76:
    case 82:
        // The region's and the lock's trap highlight: those objects are not scripted yet, so
        // nothing here can be one of them.
        (void)bFromSetTrigger;
        break;
    default:
        break;
    }
    // Comes in addition to the trigger's own slot: a listed trigger 3 fills both slot 6 and slot
    // 7.
    if (pGame != nullptr && pGame->m_svTriggerIds.Find(trigger.m_triggerID) != nullptr) {
        Remember(7, cause);
    }
    // Creatures then hand the trigger to their stored contingencies.
    if (GetObjectType() == TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(this);
        pSprite->GetActiveStats()->m_contingencies.ProcessTrigger(pSprite, trigger);
    }
}

void CGameAIBase::UpdateTimers(LONG nSeconds)
{
    POSITION pos = m_timers.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on to the following timer, so this one's place is kept for RemoveAt,
        // and the walk survives the removal.
        const POSITION posTimer = pos;
        CGameTimer* pTimer = static_cast<CGameTimer*>(m_timers.GetNext(pos));
        pTimer->m_time -= nSeconds;
        // CompressTime lowers timers without firing them, so the time may already be negative. A
        // timer at 10 after a jump of 225 ticks (15 seconds) stands at -5, then expires here at
        // -6.
        if (pTimer->m_time <= 0) {
            SetTrigger(CAITrigger(AI_TRIGGER_TIMEREXPIRED, pTimer->m_timerID));
            m_timers.RemoveAt(posTimer);
            delete pTimer;
        }
    }
}

// On TRUE the sprite is still held shared and the caller must release it; on FALSE the pointer is
// null and nothing stays held. The trigger's cause is decoded in place, so the caller's trigger
// changes.
BOOL CGameAIBase::GetTriggerSprite(CAITrigger& trigger, CGameSprite** ppSprite)
{
    *ppSprite = nullptr;
    trigger.m_triggerCause.Decode(this);
    CGameObject* pObject = trigger.m_triggerCause.GetShareType(this, TYPE_SPRITE, FALSE);
    if (pObject == nullptr) {
        return FALSE;
    }
    // The object was found and is held by now, so this refusal has to give the share back before
    // it returns.
    if (AISameObject(pObject->GetAIType(), CAIObjectType::INVALID)) {
        COmnGame* pGame = AIGame();
        if (pGame != nullptr) {
            pGame->m_cObjectArray.ReleaseShare(pObject->GetId(), CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        return FALSE;
    }
    *ppSprite = static_cast<CGameSprite*>(pObject);
    return TRUE;
}

// ---- announcements ------------------------------------------------------------------------------

void CGameAIBase::SyncRememberedObjects()
{
    if (!AISessionOpen()) {
        return;
    }
    if (g_pTessel->cNetwork.GetSessionHosting()) {
        const LONG nCall = m_nSyncCounter++;
        COmnGame* pGame = AIGame();
        const BOOL bClockRuns = pGame != nullptr && pGame->GetWorldTimer().m_active.load() != 0;
        // While the clock runs, the host compares the slots only on calls 0, 5, 10 and so on; with
        // the clock stopped it does so on every call. A client is not held back.
        if (nCall % 5 != 0 && bClockRuns) {
            return;
        }
    }
    // Pairs each announced slot with the trigger id sent along with it. Slot 0 has a message of
    // its own, so its id is not used.
    static const struct {
        INT nSlot;
        SHORT nTriggerId;
    } SLOTS[] = { { 0, 2 }, { 1, 6 }, { 5, 32 }, { 6, 3 }, { 7, 0 }, { 8, 0x401C }, { 9, 7 }, { 10, 47 },
        { 11, 151 } };
    for (const auto& slot : SLOTS) {
        CAIObjectType& current = m_rememberedObjects[slot.nSlot];
        // The mirror holds what was last announced. A change passed over by the host's waiting
        // calls still differs from it later and is sent then, though values overwritten in between
        // are not.
        CAIObjectType& mirror = m_rememberedObjects[slot.nSlot + SLOT_MIRROR_OFFSET];
        if (AISameObject(current, mirror)) {
            continue;
        }
        if (slot.nSlot == 0) {
            AIAddMessage(new CMessageSetLastAttacker(current, m_id, m_id));
        } else {
            AIAddMessage(new CMessageSetLastObject(current, slot.nTriggerId, m_id, m_id));
        }
        // Without this the same difference would be announced again on each following comparison.
        mirror = current;
    }
}
