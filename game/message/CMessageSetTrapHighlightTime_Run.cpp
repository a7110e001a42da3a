// CMessageSetTrapHighlightTime (TEMPORARY (message families I and II); see the header).
#include "CMessageSetTrapHighlightTime.h"

#include "CGameTrigger.h"

BYTE CMessageSetTrapHighlightTime::s_bApplying = 0;

void CMessageSetTrapHighlightTime::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_TRIGGER) {
        return;
    }
    s_bApplying = 1;
    static_cast<CGameTrigger*>(pTarget)->SetTrapHighlightTime(static_cast<SHORT>(m_nTicks));
    s_bApplying = 0;
}
