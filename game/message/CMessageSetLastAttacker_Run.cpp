// CMessageSetLastAttacker (TEMPORARY (message families I and II); see the header).
#include "CMessageSetLastAttacker.h"

#include "CGameAIBase.h"

void CMessageSetLastAttacker::Run(CGameObject* pTarget)
{
    if (pTarget != nullptr && (pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        static_cast<CGameAIBase*>(pTarget)->GetRememberedObject(CGameAIBase::SLOT_LAST_ATTACKER) = m_type;
    }
}
