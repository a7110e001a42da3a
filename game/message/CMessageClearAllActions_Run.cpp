// CMessageClearAllActions (TEMPORARY (message families I and II); see the header).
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
