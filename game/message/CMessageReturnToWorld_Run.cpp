// CMessageReturnToWorld: its run on this machine.
#include "CMessageReturnToWorld.h"

#include "CScreenWorld.h"
#include "CTavrelTessel.h"

void CMessageReturnToWorld::Run(CGameObject* /*pTarget*/)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
    if (pWorld == nullptr) {
        return;
    }
    CEngine* pActive = g_pTavrelTessel->m_pActiveEngine;
    // The switch goes through the active engine and is skipped when the world screen is already
    // up; with no active engine only StopStore still runs.
    if (pActive != nullptr && pActive != pWorld) {
        pActive->SelectEngine(pWorld);
    }
    pWorld->StopStore();
}
