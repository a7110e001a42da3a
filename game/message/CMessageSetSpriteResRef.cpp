// CMessageSetSpriteResRef (TEMPORARY (the periphery-II issue: the creature field and party
// messages); see the header).
#include "CMessageSetSpriteResRef.h"

#include "CGameSprite.h"

void CMessageSetSpriteResRef::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->m_resRefArea = m_resRef;
    }
}
