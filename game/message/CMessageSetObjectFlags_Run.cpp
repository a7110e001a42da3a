// CMessageSetObjectFlags (TEMPORARY (message families I and II); see the header).
#include "CMessageSetObjectFlags.h"

#include "CGameDoor.h"

void CMessageSetObjectFlags::Run(CGameObject* pTarget)
{
    // TEMPORARY (the area-objects issue: doors and containers): the door's and the container's
    // status announcements (CMessageDoorStatus, CMessageContainerStatus) and the container's flags
    // come with their real objects; until then the door takes the word.
    if (pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
        static_cast<CGameDoor*>(pTarget)->m_dwFlags = m_dwFlags;
    }
}
