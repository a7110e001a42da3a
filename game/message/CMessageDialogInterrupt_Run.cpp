// CMessageDialogInterrupt (TEMPORARY (message families I and II); see the header).
#include "CMessageDialogInterrupt.h"

#include "CGameSprite.h"

void CMessageDialogInterrupt::Run(CGameObject* pTarget)
{
    if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pTarget)->OnDialogInterrupt(m_nValue);
    }
}
