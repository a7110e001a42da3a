// CMessageSetPeriodicFlag (TEMPORARY (message families I and II); see the header).
#include "CMessageSetPeriodicFlag.h"

#include "CGameAIBase.h"

void CMessageSetPeriodicFlag::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameAIBase*>(pTarget)->m_nReactionBase = m_nValue;
    }
}
