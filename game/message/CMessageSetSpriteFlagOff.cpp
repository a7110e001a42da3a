// CMessageSetSpriteFlagOff (TEMPORARY (the periphery-II issue: the creature field and party
// messages); see the header).
#include "CMessageSetSpriteFlagOff.h"

#include "CGameSprite.h"

void CMessageSetSpriteFlagOff::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->m_bEscapingArea = 0;
    }
}
