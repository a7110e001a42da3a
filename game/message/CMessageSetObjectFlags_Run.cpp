// CMessageSetObjectFlags (TEMPORARY (message families I and II); see the header).
#include "CMessageSetObjectFlags.h"

#include "CGameContainer.h"
#include "CGameDoor.h"

// Replaces the whole flag word of a door or container, so bits absent from the message are
// cleared. AnnounceStatus comes after the store because it must see the new flags; null and other
// types are ignored.
void CMessageSetObjectFlags::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return;
    }
    switch (pTarget->GetObjectType()) {
    case CGameObject::TYPE_DOOR: {
        CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
        pDoor->m_dwFlags = m_dwFlags;
        pDoor->AnnounceStatus();
        break;
    }
    case CGameObject::TYPE_CONTAINER: {
        CGameContainer* pContainer = static_cast<CGameContainer*>(pTarget);
        pContainer->SetFlags(m_dwFlags);
        pContainer->AnnounceStatus();
        break;
    }
    default:
        break;
    }
}
