// CMessageAppendAction (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageAppendAction.h"

#include "CGameAIBase.h"

void CMessageAppendAction::Run(CGameObject* pTarget)
{
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    // The clearing must come before AddAction, so that it meets the older queue and not the action
    // this message brings. Without the flag the action simply joins the queue.
    if ((m_action.m_internalFlags & CGameAIBase::ACTION_FLAG_HANDED_OVER) != 0) {
        pObject->ClearActions(TRUE);
    }
    pObject->AddAction(m_action);
    pObject->m_bInterruptPending = TRUE;
}
