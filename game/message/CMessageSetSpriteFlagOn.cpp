// CMessageSetSpriteFlagOn (TEMPORARY (a later issue: periphery II); see the header).
#include "CMessageSetSpriteFlagOn.h"

#include "CGameSprite.h"

void CMessageSetSpriteFlagOn::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->m_bEscapingArea = 1;
    }
}
