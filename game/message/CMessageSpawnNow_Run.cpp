// CMessageSpawnNow (TEMPORARY (message families); see the header).
#include "CMessageSpawnNow.h"

#include "CGameSpawning.h"

void CMessageSpawnNow::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_SPAWNING) {
        return;
    }
    static_cast<CGameSpawning*>(pTarget)->SpawnCreatures(m_pt, 0);
}
