// CMessageSetDialogStatus.
// TEMPORARY (VEF visual effects, the falling projectile, and the door, world-state, screen, dialog,
// sound, appearance and global-list messages); see the header.
#include "CMessageSetDialogStatus.h"

#include "CGameSprite.h"

void CMessageSetDialogStatus::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->m_dialogStartStatus = m_nStatus;
    }
}
