// CGameAIBase: the actions that direct other objects (stop them, hand them a trigger, play out a
// scripted scene whose blocks are orders for named objects) and the application of a spell's
// effects without casting; with the dispatch of these families and of creation and casting.
// Nothing here changes another object directly: every change travels as a game message that runs
// on the machine that controls the receiver. Game-loop thread, inside the acting object's pass.
#include "CAIConditionResponse.h"
#include "CAIResponse.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageClearActions.h"
#include "CMessageHandler.h"
#include "CMessageInsertResponse.h"
#include "CMessageSetAIValue.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "GroupEffects.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// The trigger that action 16 always sends.
constexpr SHORT DIRECT_SENT_TRIGGER = 6;
// Object types that action 123 stops: the base, creatures, the area's and the game's script
// objects.
constexpr BYTE DIRECT_STOPPED_TYPES[] = { 0x01, 0x31, 0x61, 0x71 };
// Effect flag values: aimed at the acting object itself; reaching a group.
constexpr DWORD DIRECT_FLAG_SELF = 2;
constexpr DWORD DIRECT_FLAG_GROUP = 4;

COmnGame* DirectGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes the message over: it goes to the handler's queue, or is deleted here when the global
// object is gone. Callers therefore pass a fresh `new` and neither keep nor free the pointer
// afterwards.
void DirectSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// Gives back the share that a target lookup took on the game-loop thread. Null is accepted, so
// callers can release on one common path even when the lookup found nobody.
void DirectRelease(CGameObject* pObject)
{
    COmnGame* pGame = DirectGame();
    if (pObject != nullptr && pGame != nullptr) {
        pGame->m_cObjectArray.ReleaseShare(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
}

// The action that ends whatever an object was doing when it heads its queue.
CAIAction NoOpAction()
{
    CAIAction action(CAIACTION_NO_ACTION);
    // One blank type fills all three object slots: zero in each class field and -1 as the
    // instance, so the action names nobody. Setting the fields one by one leaves none of them to
    // the constructors.
    CAIObjectType blank;
    blank.m_ea = 0;
    blank.m_general = 0;
    blank.m_race = 0;
    blank.m_class = 0;
    blank.m_specific = 0;
    blank.m_gender = 0;
    blank.m_align = 0;
    blank.m_instanceId = -1;
    action.m_actor = blank;
    action.m_target = blank;
    action.m_target2 = blank;
    action.m_specificID = 0;
    action.m_specificID2 = -1;
    action.m_dest = CPoint(-1, -1);
    action.m_internalFlags = 0;
    return action;
}

BOOL IsStoppedType(BYTE nType)
{
    for (BYTE n : DIRECT_STOPPED_TYPES) {
        if (n == nType) {
            return TRUE;
        }
    }
    return FALSE;
}

void DirectLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The target a row resolves: scripted objects (1), creatures (0x31), any (0: the action's own).
CGameAIBase* ScriptedShare(CGameObject* pObject)
{
    // Bit 0 of the type decides whether the cast to CGameAIBase is allowed: 0x01, 0x31, 0x61 and
    // 0x71 pass, while an even type or a null pointer gives nullptr.
    return pObject != nullptr && (pObject->GetObjectType() & 1) != 0 ? static_cast<CGameAIBase*>(pObject) : nullptr;
}

} // namespace

// Routes one action number to its method and returns that method's result. An unknown number gives
// ACTION_FAILED, so the caller cannot tell it from an action that was tried and failed.
SHORT CGameAIBase::ExecuteSceneAction(SHORT nActionId)
{
    switch (nActionId) {
    case 7:
    case 228:
    case 231:
    case 246:
    case 323:
        return CreateCreature();
    case 238:
        return CreateCreatureObject(nullptr);
    case 16:
    case 113:
    case 181:
    case 240:
    case 227:
    case 232:
    case 233:
    case 250:
    case 252:
    case 295:
    case 160: {
        // Action 160 asks for a creature; the other numbers in this group take any scripted
        // object, type 1.
        CGameObject* pObject = GetTargetShareOfType(nActionId == 160 ? TYPE_SPRITE : 1);
        // Two pointers on purpose: pTarget becomes null for an object that is not scripted, but
        // pObject still holds the share and must be the one released below.
        CGameAIBase* pTarget = ScriptedShare(pObject);
        SHORT nResult = ACTION_FAILED;
        switch (nActionId) {
        case 16:
            nResult = SendTrigger(pTarget);
            break;
        case 113:
        case 181:
        case 240:
            nResult = CastSpellAtObject(pTarget);
            break;
        case 160:
            nResult = ApplySpellEffects(pTarget);
            break;
        default:
            // Reached by 227, 232, 233, 250, 252 and 295, the creation actions that are given a
            // target object.
            nResult = CreateCreatureObject(pTarget);
            break;
        }
        DirectRelease(pObject);
        return nResult;
    }
    case 114:
    case 337:
        return CastSpellAtPoint();
    case 120:
        return HandOutScriptResponses();
    case 123:
        return ClearAreaActions();
    case 133: {
        CGameObject* pObject = GetActionTargetShare();
        SHORT nResult = ACTION_FAILED;
        if (pObject != nullptr) {
            nResult = ClearTargetActions(static_cast<CGameAIBase*>(pObject));
            if (nResult == ACTION_DONE) {
                // The no-op has to follow the clear. Sent the other way round, the clear would
                // sweep it off the receiver's queue along with everything else.
                DirectSend(new CMessageAddAction(NoOpAction(), m_id, pObject->m_id));
            }
        }
        DirectRelease(pObject);
        return nResult;
    }
    default:
        return ACTION_FAILED;
    }
}

SHORT CGameAIBase::SendTrigger(CGameAIBase* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    // The receiver gets the actor's own type as the cause and the action's number as the trigger's
    // parameter. ACTION_DONE below means sent, not yet handled.
    const CAITrigger trigger(DIRECT_SENT_TRIGGER, GetAIType(), m_curAction.m_specificID);
    DirectSend(new CMessageSetTrigger(trigger, m_id, pTarget->m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::ClearTargetActions(CGameAIBase* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    DirectSend(new CMessageClearActions(m_id, pTarget->m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::ClearAreaActions()
{
    CGameArea* pArea = GetArea();
    COmnGame* pGame = DirectGame();
    if (pArea == nullptr || pGame == nullptr) {
        // With no area there is nobody to stop, which counts as done rather than failed.
        return ACTION_DONE;
    }
    POSITION pos = pArea->m_lVertSort.GetHeadPosition();
    while (pos != nullptr) {
        // The list keeps object ids in its pointer slots, so the value is narrowed back to an id,
        // not dereferenced. GetNext has already moved pos on, which lets the `continue` lines
        // below skip an entry without looping forever.
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pArea->m_lVertSort.GetNext(pos)));
        // The actor is left out, otherwise it would wipe its own queue, including the action it is
        // running.
        if (id == m_id) {
            continue;
        }
        CGameObject* pObject = nullptr;
        if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        // The type test also guards the cast. Objects of other types are shared, left alone and
        // released like the rest.
        if (pObject != nullptr && IsStoppedType(pObject->GetObjectType())) {
            ClearTargetActions(static_cast<CGameAIBase*>(pObject));
            DirectSend(new CMessageAddAction(NoOpAction(), m_id, id));
        }
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return ACTION_DONE;
}

// Plays each block of the named script as orders. The block's conditions are not tested, and only
// the first response in its set is used. That response's first action merely names the performer:
// with actions A, B, C, the target of A receives B and C.
SHORT CGameAIBase::HandOutScriptResponses()
{
    if (m_curAction.m_string1.IsEmpty()) {
        return ACTION_FAILED;
    }
    auto* pScript = new CAIScript(CResRef(m_curAction.m_string1));
    POSITION pos = pScript->m_caList.GetHeadPosition();
    while (pos != nullptr) {
        CAIConditionResponse* pBlock = static_cast<CAIConditionResponse*>(pScript->m_caList.GetNext(pos));
        if (pBlock->m_responseSet.IsEmpty()) {
            continue;
        }
        CAIResponse* pResponse = static_cast<CAIResponse*>(pBlock->m_responseSet.GetHead());
        if (pResponse->m_actionList.IsEmpty()) {
            continue;
        }
        // RemoveHead takes the action out of the script, so it no longer goes with pScript and is
        // deleted here once its target has been read.
        CAIAction* pFirst = static_cast<CAIAction*>(pResponse->m_actionList.RemoveHead());
        // Names in the target are resolved from the acting object's point of view, before
        // GetShareType looks the object up.
        pFirst->Decode(this);
        CGameObject* pPerformer = pFirst->m_target.GetShareType(this, 1, FALSE);
        delete pFirst;
        // A performer that cannot be found costs only its own block; the later ones are still
        // handed out and the action still ends as done.
        if (pPerformer == nullptr) {
            continue;
        }
        CAIResponse orders;
        orders.Set(*pResponse);
        auto* pMessage = new CMessageInsertResponse(orders, FALSE, FALSE, m_id, pPerformer->m_id);
        DirectSend(pMessage);
        if ((pPerformer->GetObjectType() & 1) != 0) {
            DirectSend(new CMessageSetAIValue(1, m_id, pPerformer->m_id));
        }
        DirectRelease(pPerformer);
    }
    delete pScript;
    return ACTION_DONE;
}

SHORT CGameAIBase::ApplySpellEffects(CGameAIBase* pTarget)
{
    CString sName = m_curAction.m_string1;
    // A name given in the action wins; the number is translated to a name only when the string is
    // empty.
    if (sName.IsEmpty()) {
        GetSpellResRef(m_curAction.m_specificID, sName);
    }
    auto* pSpell = new CSpell();
    pSpell->SetResRef(CResRef(sName), TRUE);
    if (pSpell->GetRes() == nullptr || pTarget == nullptr) {
        // Nothing has been demanded yet, so deleting is enough. After Demand below, each way out
        // must call Release before the delete.
        delete pSpell;
        return ACTION_FAILED;
    }
    pSpell->Demand();
    if (!CanCastSpellAbility(pSpell, pTarget) || pSpell->GetAbilityCount() < 1) {
        pSpell->Release();
        delete pSpell;
        return ACTION_FAILED;
    }
    // Only the first ability is applied, whatever the caster's level.
    const INT nEffects = pSpell->GetAbility(0).GetEffectCount();
    CGameArea* pArea = GetArea();
    const CPoint ptSource = GetPos();
    const CPoint ptTarget = pTarget->GetPos();
    for (INT i = 0; i < nEffects; i++) {
        CGameEffect* pEffect = pSpell->GetAbilityEffect(0, i, this);
        if (pEffect == nullptr) {
            continue;
        }
        pEffect->m_sourceX = ptSource.x;
        pEffect->m_sourceY = ptSource.y;
        pEffect->m_targetX = ptTarget.x;
        pEffect->m_targetY = ptTarget.y;
        pEffect->m_sourceId = m_id;
        pEffect->m_sourceTarget = pTarget->m_id;
        const DWORD nType = pEffect->m_targetType;
        // Types 3 to 8 reach a group: type 5 gains flag 4 here, while 1, 2 and 9 go to a single
        // object and do not.
        if (nType >= 3 && nType <= 8) {
            pEffect->m_effectFlags |= DIRECT_FLAG_GROUP;
        }
        switch (nType) {
        case 1:
        case 9:
            pEffect->m_effectFlags |= DIRECT_FLAG_SELF;
            // Both ids are the actor's own: these types land on the caster even when the action
            // names another target.
            DirectSend(new CMessageAddEffect(m_id, m_id, pEffect, 0));
            break;
        case 2:
            // A single-target effect that lands on the actor is marked as self-aimed too, just
            // like types 1 and 9.
            if (pTarget == this) {
                pEffect->m_effectFlags |= DIRECT_FLAG_SELF;
            }
            DirectSend(new CMessageAddEffect(m_id, pTarget->m_id, pEffect, 0));
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            DeliverGroupEffect(*this, pEffect, nType, pArea, DirectGame(), pTarget);
            break;
        default: {
            // Spell data that names no receiver: the effect goes nowhere.
            CString sLine;
            sLine.Format("CGameAIBase::ApplySpellEffects: %s drops effect %lu of target type %lu",
                static_cast<LPCTSTR>(sName), static_cast<unsigned long>(pEffect->m_effectId),
                static_cast<unsigned long>(nType));
            DirectLogLine(sLine);
            // Type 0 and types above 9 end here. No message took the effect over, so it is deleted
            // on the spot.
            delete pEffect;
            break;
        }
        }
    }
    pSpell->Release();
    delete pSpell;
    return ACTION_DONE;
}
