// CMessagePlaySoundSetLine (TEMPORARY (message families I and II); see the header).
#include "CMessagePlaySoundSetLine.h"

#include "CGameSprite.h"

void CMessagePlaySoundSetLine::Run(CGameObject* pTarget)
{
    if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->PlaySoundSetLine(m_nLine, m_bFlag);
    }
}
