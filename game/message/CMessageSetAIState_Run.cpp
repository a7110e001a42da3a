// CMessageSetAIState (TEMPORARY (a later message-family issue); see the header).
#include "CMessageSetAIState.h"

#include "CGameObject.h"
#include "CGameTrigger.h"

void CMessageSetAIState::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_TRIGGER) {
        return;
    }
    CGameTrigger* pTrigger = static_cast<CGameTrigger*>(pTarget);
    pTrigger->m_dwFlags = m_dwFlags;
    // TEMPORARY (the area-objects issue, region triggers): the region's m_trapDetected and
    // m_trapped take m_nTrapDetected and m_nTrapped here once the region keeps them.
}
