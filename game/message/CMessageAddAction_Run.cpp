// CMessageAddAction (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageAddAction.h"

#include "CGameAIBase.h"

void CMessageAddAction::Run(CGameObject* pTarget)
{
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    pObject->InsertAction(m_action);
    pObject->m_bInterruptPending = TRUE;
}
