// CMessageSetSequence (TEMPORARY stand-in, replaced by a later issue; see the header).
#include "CMessageSetSequence.h"

#include "CGameSprite.h"

void CMessageSetSequence::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->SetSequence(m_nSequence);
    }
}
