// CMessageOpenDoor (TEMPORARY (message families I and II); see the header).
#include "CMessageOpenDoor.h"

#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

void CMessageOpenDoor::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_DOOR) {
        return;
    }
    CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
    if ((pDoor->IsOpen() != FALSE) == (m_bOpen != FALSE)) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    // The caller's specifier (the door itself for a knock), read under a share; the door is worked
    // after the release.
    CAIObjectType user = pDoor->GetAIType();
    if (m_callerId != pDoor->GetId()) {
        CGameObject* pCaller = nullptr;
        if (pGame->m_cObjectArray.GetShare(
                m_callerId, CGameObjectArray::THREAD_ASYNCH, &pCaller, static_cast<INT>(INFINITE))
            != CGameObjectArray::SUCCESS) {
            return;
        }
        user = pCaller->GetAIType();
        pGame->m_cObjectArray.ReleaseShare(
            m_callerId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    pDoor->SetOpenState(user, FALSE);
}
