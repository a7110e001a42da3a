// CMessageSetSequence (TEMPORARY (a later issue: message families); see the header).
#include "CMessageSetSequence.h"

#include "CGameSprite.h"

void CMessageSetSequence::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->SetSequence(m_nSequence);
    }
}
