// CMessageClearAllActions (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageClearAllActions.h"

#include "CGameAIBase.h"

void CMessageClearAllActions::Run(CGameObject* pTarget)
{
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    pObject->ClearTriggers();
}
