// CScreenWorld: the container panel's opening.
//
// TEMPORARY (the world-screen-completion issue: the container panel): the panel does not open;
// the container's debug dump goes to the log.
#include "CScreenWorld.h"

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

void CScreenWorld::StartContainer()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    const LONG id = pGame->m_iContainer;
    CStandInLog::Add("CScreenWorld::StartContainer %ld", static_cast<long>(id));
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
        != CGameObjectArray::SUCCESS) {
        return;
    }
    pObject->DebugDump(CString(), FALSE);
    pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}
