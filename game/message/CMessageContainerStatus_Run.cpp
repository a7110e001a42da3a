// CMessageContainerStatus (TEMPORARY (message families I and II); see the header).
#include "CMessageContainerStatus.h"

#include "CGameContainer.h"

void CMessageContainerStatus::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_CONTAINER) {
        return;
    }
    CGameContainer* pContainer = static_cast<CGameContainer*>(pTarget);
    pContainer->SetFlags(m_dwFlags);
    pContainer->SetTrapDetected(m_nTrapDetected);
    pContainer->SetTrapped(m_nTrapped);
}
