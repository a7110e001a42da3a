// CMessageSetSpriteResRefA (TEMPORARY (periphery II); see the header).
#include "CMessageSetSpriteResRefA.h"

#include "CGameSprite.h"

void CMessageSetSpriteResRefA::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        m_resRef.CopyToBytes(static_cast<CGameSprite*>(pTarget)->m_baseStats.m_portraitSmall);
    }
}
