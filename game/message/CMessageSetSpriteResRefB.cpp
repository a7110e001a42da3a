// CMessageSetSpriteResRefB (TEMPORARY (periphery II); see the header).
#include "CMessageSetSpriteResRefB.h"

#include "CGameSprite.h"

void CMessageSetSpriteResRefB::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        m_resRef.CopyToBytes(static_cast<CGameSprite*>(pTarget)->m_baseStats.m_portraitLarge);
    }
}
