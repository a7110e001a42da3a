// CGameAIBase: the action queue, the current action and the dispatcher that maps action ids to
// their handlers, with the plain actions that the dispatcher carries out itself.
#include "CGameAIBase.h"

#include <cstdio>

#include "CGameObjectArray.h"
#include "CMessageAppendAction.h"
#include "CMessageHandler.h"
#include "CMessageSetAIValue.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The action that always fails, and the one that is passed over within the tick.
constexpr SHORT QUEUE_ACTION_FAIL = 1;
constexpr SHORT QUEUE_ACTION_SKIP = 178;
// The highest action id the dispatcher knows.
constexpr SHORT QUEUE_LAST_ACTION = 351;
// The game's input mode while a cut-scene plays.
constexpr DWORD QUEUE_CUTSCENE_INPUT_MODE = 0x1016E;

COmnGame* QueueGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void QueueAddMessage(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// Ids from 0 to 351 that have no row in the dispatch table (creatures handle those they know
// before they fall back here), as inclusive ranges.
const SHORT QUEUE_NO_ROW[][2] = { { 2, 6 }, { 8, 15 }, { 17, 25 }, { 27, 27 }, { 29, 29 }, { 31, 35 },
    { 37, 48 }, { 69, 81 }, { 84, 85 }, { 87, 105 }, { 107, 108 }, { 110, 112 }, { 119, 119 }, { 124, 124 },
    { 127, 130 }, { 134, 135 }, { 137, 139 }, { 142, 142 }, { 145, 150 }, { 152, 152 }, { 166, 166 },
    { 168, 168 }, { 174, 176 }, { 179, 180 }, { 182, 182 }, { 184, 184 }, { 191, 192 }, { 194, 194 },
    { 198, 198 }, { 200, 200 }, { 206, 208 }, { 215, 215 }, { 219, 219 }, { 221, 225 }, { 229, 229 },
    { 239, 239 }, { 242, 243 }, { 257, 258 }, { 260, 260 }, { 265, 267 }, { 270, 270 }, { 274, 274 },
    { 276, 277 }, { 279, 285 }, { 288, 290 }, { 293, 294 }, { 296, 297 }, { 318, 319 }, { 322, 322 },
    { 324, 324 }, { 334, 334 }, { 336, 336 }, { 339, 339 }, { 345, 345 }, { 350, 350 } };

BOOL QueueHasRow(SHORT nActionId)
{
    if (nActionId < 0 || nActionId > QUEUE_LAST_ACTION) {
        return FALSE;
    }
    for (const auto& range : QUEUE_NO_ROW) {
        if (nActionId >= range[0] && nActionId <= range[1]) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

// ---- the queue ----------------------------------------------------------------------------------

void CGameAIBase::AddAction(const CAIAction& action)
{
    m_queuedActions.AddTail(new CAIAction(action));
}

void CGameAIBase::InsertAction(const CAIAction& action)
{
    m_queuedActions.AddHead(new CAIAction(action));
}

void CGameAIBase::ClearActions(BOOL bKeepHandedOver)
{
    POSITION pos = m_queuedActions.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posAction = pos;
        CAIAction* pAction = static_cast<CAIAction*>(m_queuedActions.GetNext(pos));
        if (!bKeepHandedOver || (pAction->m_internalFlags & ACTION_FLAG_HANDED_OVER) == 0) {
            m_queuedActions.RemoveAt(posAction);
            delete pAction;
        }
    }
    m_curResponseNum = -1;
    m_curResponseSetNum = -1;
    m_curScriptNum = -1;
}

void CGameAIBase::ClearAllActions()
{
    ClearActions(FALSE);
    ClearTriggers();
    SetCurrAction(CAIAction::EMPTY);
}

const CAIAction* CGameAIBase::GetQueuedAction(INT n) const
{
    POSITION pos = m_queuedActions.FindIndex(n);
    return pos != nullptr ? static_cast<const CAIAction*>(m_queuedActions.GetAt(pos)) : nullptr;
}

BOOL CGameAIBase::IsInstantAction(SHORT nActionId)
{
    COmnGame* pGame = QueueGame();
    return pGame != nullptr && pGame->GetRuleTables().m_tInstant.Find(nActionId) != nullptr;
}

BOOL CGameAIBase::IsNoDecodeAction(SHORT nActionId)
{
    COmnGame* pGame = QueueGame();
    return pGame != nullptr && pGame->GetRuleTables().m_tNoDecode.Find(nActionId) != nullptr;
}

CAIAction& CGameAIBase::GetNextAction(CAIAction& out)
{
    while (!m_queuedActions.IsEmpty()) {
        CAIAction* pAction = static_cast<CAIAction*>(m_queuedActions.RemoveHead());
        if (pAction->m_actionID == CAIACTION_NO_ACTION) {
            delete pAction;
            continue;
        }
        out = *pAction;
        CAIObjectType actor(pAction->m_actor);
        if (actor.OfType(CAIObjectType::ANYONE, FALSE, FALSE, FALSE) && actor.m_name.IsEmpty()
            && actor.m_specialCase[0] == 0) {
            delete pAction;
            return out;
        }
        // Meant for another object: it goes there, at the tail of that object's queue.
        actor.Decode(this);
        CGameObject* pObject = actor.GetShareType(this, TYPE_AIBASE, FALSE);
        if (pObject != nullptr) {
            out.m_actor = CAIObjectType::ANYONE;
            out.m_internalFlags |= ACTION_FLAG_HANDED_OVER;
            const LONG target = pObject->GetId();
            QueueAddMessage(new CMessageAppendAction(out, m_id, target));
            COmnGame* pGame = QueueGame();
            if (pGame != nullptr && pGame->GetGameSave().m_mode == QUEUE_CUTSCENE_INPUT_MODE) {
                QueueAddMessage(new CMessageSetAIValue(1, m_id, target));
            }
            if (pGame != nullptr) {
                pGame->m_cObjectArray.ReleaseShare(target, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
        }
        delete pAction;
    }
    out = CAIAction::EMPTY;
    return out;
}

void CGameAIBase::SetCurrAction(const CAIAction& action)
{
    if (m_nLastActionResult != -1) {
        OnActionReplaced(m_curAction);
    }
    m_actionCount = 0;
    m_bInterruptPending = FALSE;
    m_curAction = action;
    m_nLastActionResult = -1;
    if (m_curAction.m_actionID != CAIACTION_NO_ACTION) {
        if (!IsNoDecodeAction(m_curAction.m_actionID)) {
            m_curAction.Decode(this);
        }
    } else {
        m_curResponseNum = -1;
        m_curResponseSetNum = -1;
        m_curScriptNum = -1;
    }
}

// ---- running the current action -----------------------------------------------------------------

void CGameAIBase::ProcessAction()
{
    const SHORT nResult = ExecuteAction();
    if (nResult == ACTION_DONE || nResult == ACTION_FAILED || nResult == ACTION_STOPPED) {
        CAIAction next;
        SetCurrAction(GetNextAction(next));
        if (m_curAction.m_actionID == CAIACTION_NO_ACTION) {
            m_curResponseNum = -1;
            m_curResponseSetNum = -1;
            m_curScriptNum = -1;
        }
    } else if (m_bInterruptPending && nResult == ACTION_INTERRUPTABLE && !m_bNoInterrupt) {
        m_actionCount++;
        CAIAction next;
        SetCurrAction(GetNextAction(next));
        m_bInterruptPending = FALSE;
    } else {
        m_actionCount++;
    }
}

SHORT CGameAIBase::ExecuteAction()
{
    if (m_curAction.m_actionID == QUEUE_ACTION_SKIP) {
        // Passed over within the tick: the next action (after any further 178s) runs in its place,
        // through the object's own dispatcher, so that a creature's action is not taken for one
        // without a handler here. The loop keeps a long run of them off the stack.
        while (m_curAction.m_actionID == QUEUE_ACTION_SKIP) {
            CAIAction next;
            SetCurrAction(GetNextAction(next));
        }
        return ExecuteAction();
    }
    m_bInExecuteAction = TRUE;
    SHORT nResult = ACTION_FAILED;
    const SHORT nActionId = m_curAction.m_actionID;
    if (!QueueHasRow(nActionId)) {
        char szMessage[64];
        std::snprintf(szMessage, sizeof(szMessage), "Error: Action number: %d not implemented",
            static_cast<int>(nActionId));
        WarningFailed(__LINE__, __FILE__, "FALSE", szMessage);
        nResult = ACTION_FAILED;
    } else {
        switch (nActionId) {
        case CAIACTION_NO_ACTION:
            nResult = ACTION_NO_ACTION;
            break;
        case QUEUE_ACTION_FAIL:
            nResult = ACTION_FAILED;
            break;
        case CAIACTION_CONTINUE:
            // Its meaning lies in the script pass, which joins responses across it.
            nResult = ACTION_DONE;
            break;
        case CAIACTION_SETINTERRUPTIBLE:
            m_bNoInterrupt = m_curAction.m_specificID == 0;
            nResult = ACTION_DONE;
            break;
        // Party gold, timer variables and the built-in game and world-state actions.
        case 115:
        case 268:
            nResult = SetTimerVariable();
            break;
        case 117:
            nResult = TakePartyGold();
            break;
        case 118:
        case 171:
            nResult = GivePartyGold();
            break;
        case 141:
            nResult = GivePartyGoldFromVariable();
            break;
        // Creation, casting without a spell book, directing other objects, spell application; the view.
        case 7:
        case 16:
        case 113:
        case 114:
        case 120:
        case 123:
        case 133:
        case 160:
        case 181:
        case 227:
        case 228:
        case 231:
        case 232:
        case 233:
        case 238:
        case 240:
        case 246:
        case 250:
        case 252:
        case 295:
        case 323:
        case 337:
            nResult = ExecuteSceneAction(nActionId);
            break;
        case 26:
        case 49:
        case 50:
        case 51:
        case 52:
        case 53:
        case 54:
        case 55:
        case 56:
        case 57:
        case 58:
        case 59:
            nResult = ExecuteViewAction(nActionId);
            break;
        default:
            if (!ExecuteVariableAction(nActionId, nResult) && !ExecuteBuiltInAction(nActionId, nResult)
                && !ExecuteItemTextAction(nActionId, nResult) && !ExecuteDoorAction(nActionId, nResult)
                && !ExecuteTransitionAction(nActionId, nResult)
                && !ExecuteStaticAction(nActionId, nResult) && !ExecutePresentationAction(nActionId, nResult)) {
                // A row that only creatures have (their own dispatcher runs it first): an object
                // of another kind cannot carry it out.
                nResult = ACTION_FAILED;
            }
            break;
        }
    }
    m_nLastActionResult = nResult;
    m_bInExecuteAction = FALSE;
    return nResult;
}
