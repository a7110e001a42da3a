// CMessageSetAIState (TEMPORARY (a later message-family issue); see the header).
#include "CMessageSetAIState.h"

#include "CGameObject.h"
#include "CGameTrigger.h"

// Copies the message's flags and two trap fields straight onto a trigger, replacing all three
// together; a null target or any other object type is left untouched.
void CMessageSetAIState::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_TRIGGER) {
        return;
    }
    CGameTrigger* pTrigger = static_cast<CGameTrigger*>(pTarget);
    pTrigger->m_dwFlags = m_dwFlags;
    pTrigger->m_trapDetected = m_nTrapDetected;
    pTrigger->m_trapped = m_nTrapped;
}
