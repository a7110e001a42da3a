// CMessageSetAIValue (TEMPORARY (message families I and II); see the header).
#include "CMessageSetAIValue.h"

#include "CGameAIBase.h"

void CMessageSetAIValue::Run(CGameObject* pTarget)
{
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    pObject->m_bScriptsSuspended = m_nValue;
}
