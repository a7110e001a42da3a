// CMessageSetSpriteResRef (TEMPORARY stand-in, replaced by a later issue; see the header).
#include "CMessageSetSpriteResRef.h"

#include "CGameSprite.h"

void CMessageSetSpriteResRef::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->m_resRefArea = m_resRef;
    }
}
