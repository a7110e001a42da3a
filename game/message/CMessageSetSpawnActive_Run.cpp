// CMessageSetSpawnActive (TEMPORARY (message families); see the header).
#include "CMessageSetSpawnActive.h"

#include "CGameSpawning.h"

void CMessageSetSpawnActive::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_SPAWNING) {
        return;
    }
    static_cast<CGameSpawning*>(pTarget)->SetEnabled(m_bActive);
}
