// CMessageStopMoving (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageStopMoving.h"

#include "CGameSprite.h"

void CMessageStopMoving::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    auto* pSprite = static_cast<CGameSprite*>(pTarget);
    pSprite->ClearPath();
    pSprite->DropSearchRequest();
    pSprite->SetSequence(6);
}
