// The small services every projectile file uses: the game, shared access to an object retried
// while another holder has it, and an integer square root for distances.
#pragma once

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace ProjectileAccess {

inline COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Shared access to the object with id, retried while it is shared or denied; the array's answer.
inline BYTE ShareRetry(LONG id, CGameObject** ppObject)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || id == CGameObjectArray::INVALID_INDEX) {
        return CGameObjectArray::BAD_INDEX;
    }
    BYTE r;
    do {
        r = pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, ppObject, static_cast<INT>(INFINITE));
    } while (r == CGameObjectArray::SHARED || r == CGameObjectArray::DENIED);
    return r;
}

inline void Unshare(LONG id)
{
    Game()->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}

// Exclusive access to the object with id, retried while it is shared or denied; the array's answer.
inline BYTE DenyRetry(LONG id, CGameObject** ppObject)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || id == CGameObjectArray::INVALID_INDEX) {
        return CGameObjectArray::BAD_INDEX;
    }
    BYTE r;
    do {
        r = pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, static_cast<INT>(INFINITE));
    } while (r == CGameObjectArray::SHARED || r == CGameObjectArray::DENIED);
    return r;
}

inline void Undeny(LONG id)
{
    Game()->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
}

// Registers the object in the object table and places it in the area; FALSE when there is no
// game or area or the table is full, and the object is then deleted.
inline BOOL RegisterAndPlace(CGameObject& object, CGameArea* pArea, const CPoint& pt, LONG nHeight)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || pArea == nullptr
        || pGame->m_cObjectArray.Add(&object.m_id, &object, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete &object;
        return FALSE;
    }
    object.AddToArea(pArea, pt, nHeight, object.m_listType);
    return TRUE;
}

// Integer square root (floor) of a non-negative value; 0 for the others.
inline LONG ISqrt(LONGLONG v)
{
    if (v <= 0) {
        return 0;
    }
    LONGLONG r = 0;
    LONGLONG bit = 1LL << 62;
    while (bit > v) {
        bit >>= 2;
    }
    while (bit != 0) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return static_cast<LONG>(r);
}

} // namespace ProjectileAccess
