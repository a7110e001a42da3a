// CMessageClearActions (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageClearActions.h"

#include "CGameAIBase.h"

void CMessageClearActions::Run(CGameObject* pTarget)
{
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    pObject->ClearActions(FALSE);
    pObject->SetCurrAction(CAIAction::EMPTY);
}
