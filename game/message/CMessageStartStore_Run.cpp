// CMessageStartStore: its run on this machine.
#include "CMessageStartStore.h"

#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

void CMessageStartStore::Run(CGameObject* /*pTarget*/)
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
    // The machine that announced a shared store shows it already.
    CEngine* pStoreScreen = g_pTavrelTessel->m_pEngineStore;
    if (pWorld != nullptr && g_pTavrelTessel->m_pActiveEngine != pStoreScreen) {
        pWorld->StartStore(m_proprietor, m_customer, m_store, FALSE, TRUE, TRUE);
    }
}
