// CMessageDoorStatus (TEMPORARY (message families I and II); see the header).
#include "CMessageDoorStatus.h"

#include "CGameDoor.h"

// Copies a door's open state, flags and trap fields when the message is built, and Run later hands
// that snapshot to ApplyStatus if the target is a door.
CMessageDoorStatus::CMessageDoorStatus(const CGameDoor& door, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_bOpen(door.IsOpen())
    , m_dwFlags(door.m_dwFlags)
    , m_trapped(door.m_trapped)
    , m_trapDetected(door.m_trapDetected)
{
}

void CMessageDoorStatus::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
        static_cast<CGameDoor*>(pTarget)->ApplyStatus(m_bOpen, m_dwFlags, m_trapped, m_trapDetected);
    }
}
