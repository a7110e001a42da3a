// CMessageStopDialogAction.
// TEMPORARY (VEF visual effects, the falling projectile, and the door, world-state, screen, dialog,
// sound, appearance and global-list messages); see the header.
#include "CMessageStopDialogAction.h"

#include "CGameSprite.h"

void CMessageStopDialogAction::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->StopDialogAction();
    }
}
