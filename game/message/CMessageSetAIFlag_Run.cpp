// CMessageSetAIFlag (TEMPORARY (message families I and II); see the header).
#include "CMessageSetAIFlag.h"

#include "CGameAIBase.h"

void CMessageSetAIFlag::Run(CGameObject* pTarget)
{
    if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) == 0) {
        return;
    }
    CGameAIBase* pObject = static_cast<CGameAIBase*>(pTarget);
    pObject->m_bForceScriptPass = m_nValue;
}
