// CMessageLeaveParty: the creature it names leaves the party where the message runs.
#include "CMessageLeaveParty.h"

#include "CGameSprite.h"

void CMessageLeaveParty::Run(CGameObject* pTarget)
{
    if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->LeaveParty();
    }
}
