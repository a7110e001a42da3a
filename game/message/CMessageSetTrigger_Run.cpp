// CMessageSetTrigger (TEMPORARY (message families I and II); see the header).
#include "CMessageSetTrigger.h"

#include "CGameAIBase.h"

void CMessageSetTrigger::Run(CGameObject* pTarget)
{
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    pObject->SetTrigger(m_trigger);
}
