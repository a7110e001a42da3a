// CMessageSetSpriteLong: the target creature's talk count.
#include "CMessageSetSpriteLong.h"

#include "CGameSprite.h"

// Replaces the count instead of adding to it; objects that are not sprites stay unchanged.
void CMessageSetSpriteLong::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->m_nTimesTalkedTo = static_cast<DWORD>(m_nValue);
    }
}
