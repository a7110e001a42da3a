// CMessageSetAIValue (TEMPORARY (the messages-and-network issue); see the header).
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
