// CMessageSetTrapHighlightTime (TEMPORARY (message families I and II); see the header).
#include "CMessageSetTrapHighlightTime.h"

#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameTrigger.h"

// Passes a highlight time to a trigger, door or container, with s_bApplying held at 1 for the
// length of the setter call, so code reached from it can tell that a message is being applied. The
// null check returns before the flag is raised, so that path cannot leave it set.
BYTE CMessageSetTrapHighlightTime::s_bApplying = 0;

void CMessageSetTrapHighlightTime::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return;
    }
    s_bApplying = 1;
    switch (pTarget->GetObjectType()) {
    case CGameObject::TYPE_TRIGGER:
        static_cast<CGameTrigger*>(pTarget)->SetTrapHighlightTime(static_cast<SHORT>(m_nTicks));
        break;
    case CGameObject::TYPE_DOOR:
        static_cast<CGameDoor*>(pTarget)->SetTrapHighlightTime(m_nTicks);
        break;
    case CGameObject::TYPE_CONTAINER:
        static_cast<CGameContainer*>(pTarget)->SetTrapHighlightTime(m_nTicks);
        break;
    default:
        break;
    }
    s_bApplying = 0;
}
