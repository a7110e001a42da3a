// CMessageSetActive (TEMPORARY (the message-families-II issue); see the header).
#include "CMessageSetActive.h"

#include "CGameSprite.h"

void CMessageSetActive::Run(CGameObject* pTarget)
{
    if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->SetActive(m_bActive);
    }
}
