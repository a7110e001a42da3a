// The action bar's access to the selection's leader through the object table (shared by the
// bar's source files). The leader is the first member of the game's selection group; it is taken
// for THREAD_ASYNCH (the bar runs on the game loop) and always given back before the caller
// returns.
#pragma once

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace ButtonArrayLeader {

inline COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// The leader's id; INVALID_INDEX with no game or no selection.
inline LONG LeaderId()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->m_group.GetGroupLeader() : CGameObjectArray::INVALID_INDEX;
}

// Takes the leader (shared or exclusive). bRetryDenied: repeat while the table answers SHARED or
// DENIED, else only while it answers SHARED; nAttempts 1: one attempt only. The table's answer in
// *pResult; the creature or NULL (an object of another kind is given back at once).
inline CGameSprite* Take(LONG id, BOOL bDeny, BOOL bRetryDenied, BYTE* pResult, BOOL bOnce = FALSE)
{
    COmnGame* pGame = Game();
    *pResult = CGameObjectArray::BAD_INDEX;
    if (pGame == nullptr || id == CGameObjectArray::INVALID_INDEX) {
        return nullptr;
    }
    for (;;) {
        CGameObject* pObject = nullptr;
        const BYTE nResult = bDeny
            ? pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            : pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        *pResult = nResult;
        if (nResult == CGameObjectArray::SUCCESS) {
            if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
                bDeny ? pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE)
                      : pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                *pResult = CGameObjectArray::BAD_INDEX;
                return nullptr;
            }
            return static_cast<CGameSprite*>(pObject);
        }
        const BOOL bAgain = nResult == CGameObjectArray::SHARED || (bRetryDenied && nResult == CGameObjectArray::DENIED);
        if (bOnce || !bAgain) {
            return nullptr;
        }
    }
}

inline BYTE Release(LONG id, BOOL bDeny)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return CGameObjectArray::BAD_INDEX;
    }
    return bDeny ? pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE)
                 : pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

} // namespace ButtonArrayLeader
