// CMessageSetSpriteResRef (TEMPORARY (a later issue: message families); see the header).
#include "CMessageSetSpriteResRef.h"

#include "CGameSprite.h"

void CMessageSetSpriteResRef::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->m_resRefArea = m_resRef;
    }
}
