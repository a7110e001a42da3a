// CMessageFacePoint (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageFacePoint.h"

#include "CGameSprite.h"

void CMessageFacePoint::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    auto* pSprite = static_cast<CGameSprite*>(pTarget);
    pSprite->SetDirection(pSprite->GetDirectionTo(m_point));
}
