// The action messages: CMessageAddAction, CMessageAppendAction, CMessageInsertResponse,
// CMessageClearActions and CMessageHalt. Each needs its target: a target gone when marshalling sends
// nothing, one unknown on receipt drops the message, one gone when running does nothing.
#include "CMessageAddAction.h"
#include "CMessageAppendAction.h"
#include "CMessageClearActions.h"
#include "CMessageHalt.h"
#include "CMessageInsertResponse.h"

#include <new>

#include "CGameAIBase.h"
#include "CGameObject.h"
#include "CGameSprite.h"
#include "CMessageWire.h"
#include "MessageFamilyWire.h"
#include "TsAssert.h"
#include "stream/ByteOrder.h"

using namespace MessageFamilyWire;

namespace {

// The body of the two single-action classes: target reference and the action, written in place
// into a buffer of the body's exact size.
void MarshalAction(LONG target, const CAIAction& action, BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    LONG nPlayer = 0;
    LONG nObject = 0;
    if (!GetRemoteIds(target, nPlayer, nObject)) {
        return;
    }
    const DWORD nSize = CMessageWire::REFERENCE_SIZE + CMessageWire::ActionSize(action);
    BYTE* p = new (std::nothrow) BYTE[nSize];
    if (p == NULL) {
        return;
    }
    WriteUint32LE(p, static_cast<DWORD>(nPlayer));
    WriteUint32LE(p + 4, static_cast<DWORD>(nObject));
    BYTE* pEnd = CMessageWire::PutAction(p + CMessageWire::REFERENCE_SIZE, action);
    TESSEL_ASSERT(pEnd == p + nSize);
    *pData = p;
    *dwSize = nSize;
}

BOOL UnmarshalAction(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target, CAIAction& action)
{
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, szClass, target)) {
        return FALSE;
    }
    return ReadAction(in, szClass, action) && Finish(in, szClass);
}

} // namespace

// ---- CMessageAddAction ----

void CMessageAddAction::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalAction(m_targetId, m_action, pData, dwSize);
}

BOOL CMessageAddAction::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalAction("CMessageAddAction", pData, dwSize, m_targetId, m_action);
}

BOOL CMessageAddAction::Run()
{
    return RunOnScripted(m_targetId, [&](CGameAIBase* pObject) {
        pObject->InsertAction(m_action);
        pObject->m_bInterruptPending = TRUE;
    });
}

// ---- CMessageAppendAction ----

void CMessageAppendAction::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalAction(m_targetId, m_action, pData, dwSize);
}

BOOL CMessageAppendAction::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    // The same words as CMessageAddAction in the report of a bogus instance.
    return UnmarshalAction("CMessageAddAction", pData, dwSize, m_targetId, m_action);
}

BOOL CMessageAppendAction::Run()
{
    return RunOnScripted(m_targetId, [&](CGameAIBase* pObject) {
        // A handed-over action first empties the queue of everything but other handed-over actions.
        if ((m_action.m_internalFlags & CGameAIBase::ACTION_FLAG_HANDED_OVER) != 0) {
            pObject->ClearActions(TRUE);
        }
        pObject->AddAction(m_action);
        pObject->m_bInterruptPending = TRUE;
    });
}

// ---- CMessageInsertResponse ----

CMessageInsertResponse::CMessageInsertResponse(
    const CAIResponse& response, BOOL bSkipIfRunning, BOOL bClearActions, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_bSkipIfRunning(bSkipIfRunning)
    , m_bClearActions(bClearActions)
{
    m_response.Set(response);
    m_response.m_responseNum = response.m_responseNum;
    m_response.m_responseSetNum = response.m_responseSetNum;
    m_response.m_scriptNum = response.m_scriptNum;
}

void CMessageInsertResponse::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    LONG nPlayer = 0;
    LONG nObject = 0;
    if (!GetRemoteIds(m_targetId, nPlayer, nObject)) {
        return;
    }
    const INT nActions = m_response.m_actionList.GetCount();
    if (nActions > 0x7FFF) {
        // The count is 16-bit signed; a response this long cannot travel.
        return;
    }
    CWriteStream out;
    out.WriteInt32LE(nPlayer);
    out.WriteInt32LE(nObject);
    out.WriteInt32LE(m_bSkipIfRunning);
    out.WriteInt32LE(m_bClearActions);
    out.WriteInt16LE(m_response.m_weight);
    out.WriteInt16LE(m_response.m_responseNum);
    out.WriteInt16LE(m_response.m_scriptNum);
    out.WriteInt16LE(m_response.m_responseSetNum);
    out.WriteInt16LE(static_cast<SHORT>(nActions));
    POSITION pos = m_response.m_actionList.GetHeadPosition();
    while (pos != NULL) {
        WriteAction(out, *m_response.m_actionList.GetNext(pos));
    }
    Emit(out, pData, dwSize);
}

BOOL CMessageInsertResponse::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageInsertResponse";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_bSkipIfRunning = in.ReadInt32LE();
    m_bClearActions = in.ReadInt32LE();
    m_response.m_weight = in.ReadInt16LE();
    m_response.m_responseNum = in.ReadInt16LE();
    m_response.m_scriptNum = in.ReadInt16LE();
    m_response.m_responseSetNum = in.ReadInt16LE();
    const SHORT nActions = in.ReadInt16LE();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    if (nActions < 0) {
        return Refuse(CLASS, "negative action count");
    }
    // Each action takes at least its fixed bytes: a count the body cannot hold is refused before
    // anything is built.
    if (static_cast<DWORD>(nActions) * ACTION_FIXED_SIZE > in.Remaining()) {
        return Refuse(CLASS, "read past the end");
    }
    m_response.RemoveAllActions();
    for (SHORT n = 0; n < nActions; n++) {
        CAIAction action;
        if (!ReadAction(in, CLASS, action)) {
            m_response.RemoveAllActions();
            return FALSE;
        }
        m_response.AddAction(action);
    }
    if (!Finish(in, CLASS)) {
        m_response.RemoveAllActions();
        return FALSE;
    }
    return TRUE;
}

BOOL CMessageInsertResponse::Run()
{
    return RunOnScripted(m_targetId, [&](CGameAIBase* pObject) {
        pObject->InsertResponse(m_response, m_bSkipIfRunning, m_bClearActions);
    });
}

// ---- CMessageClearActions ----

void CMessageClearActions::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageClearActions::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageClearActions", pData, dwSize, m_targetId);
}

BOOL CMessageClearActions::Run()
{
    return RunOnScripted(m_targetId, [](CGameAIBase* pObject) {
        pObject->ClearActions(FALSE);
        // The current action goes too: a conversation's start clears its speakers this way, and a
        // speaker left attacking or walking would carry on through the conversation.
        pObject->SetCurrAction(CAIAction::EMPTY);
    });
}

// ---- CMessageHalt ----

void CMessageHalt::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageHalt::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageHalt", pData, dwSize, m_targetId);
}

void CMessageHalt::HaltObject(CGameObject* pObject)
{
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        auto* pSprite = static_cast<CGameSprite*>(pObject);
        pSprite->ClearPath();
        pSprite->DropSearchRequest();
        pSprite->ClearActions(FALSE);
        pSprite->SetCurrAction(CAIAction::EMPTY);
        pSprite->SetSequence(CGameSprite::SEQ_READY);
        pSprite->m_ptTarget.SetPoint(CPoint(-1, -1));
    } else if ((pObject->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        auto* pScripted = static_cast<CGameAIBase*>(pObject);
        pScripted->ClearActions(FALSE);
        pScripted->SetCurrAction(CAIAction::EMPTY);
    }
}

BOOL CMessageHalt::Run()
{
    CGameObject* pObject = NULL;
    if (!GetDeny(m_targetId, &pObject)) {
        return FALSE;
    }
    HaltObject(pObject);
    ReleaseDeny(m_targetId);
    return TRUE;
}
