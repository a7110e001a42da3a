// CMessagePlaySoundSet (TEMPORARY (message families I and II); see the header).
#include "CMessagePlaySoundSet.h"

#include "CGameSprite.h"

void CMessagePlaySoundSet::Run(CGameObject* pTarget)
{
    if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->PlaySoundSet(m_nSoundType, m_nFlag1, m_nFlag2, 0);
    }
}
