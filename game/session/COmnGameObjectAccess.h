// COmnGameObjectAccess: shared or exclusive access to an object of the game object's handle table
// on one logical thread, held for the life of the access object and released by its destructor.
//
// With bRetry the access is asked again while the table answers SHARED or DENIED; any other
// answer (and a single attempt without bRetry) gives no object. Used by the party's item, bag
// and helper operations, which each take one object at a time.
#pragma once

#include "CGameContainer.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"

class COmnGameObjectAccess {
public:
    COmnGameObjectAccess(COmnGame& game, LONG id, BYTE nThread, BOOL bDeny, BOOL bRetry)
        : m_game(game)
        , m_id(id)
        , m_nThread(nThread)
        , m_bDeny(bDeny)
    {
        if (id == CGameObjectArray::INVALID_INDEX) {
            return;
        }
        for (;;) {
            CGameObject* pObject = nullptr;
            const BYTE nResult = bDeny ? game.m_cObjectArray.GetDeny(id, nThread, &pObject, INFINITE)
                                       : game.m_cObjectArray.GetShare(id, nThread, &pObject, INFINITE);
            if (nResult == CGameObjectArray::SUCCESS) {
                m_pObject = pObject;
                return;
            }
            if (!bRetry || (nResult != CGameObjectArray::SHARED && nResult != CGameObjectArray::DENIED)) {
                return;
            }
        }
    }
    ~COmnGameObjectAccess() { Release(); }
    COmnGameObjectAccess(const COmnGameObjectAccess&) = delete;
    COmnGameObjectAccess& operator=(const COmnGameObjectAccess&) = delete;

    void Release()
    {
        if (m_pObject == nullptr) {
            return;
        }
        if (m_bDeny) {
            m_game.m_cObjectArray.ReleaseDeny(m_id, m_nThread, INFINITE);
        } else {
            m_game.m_cObjectArray.ReleaseShare(m_id, m_nThread, INFINITE);
        }
        m_pObject = nullptr;
    }

    CGameObject* Object() const { return m_pObject; }
    CGameSprite* Sprite() const
    {
        return m_pObject != nullptr && m_pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(m_pObject)
            : nullptr;
    }
    CGameContainer* Container() const
    {
        return m_pObject != nullptr && m_pObject->GetObjectType() == CGameObject::TYPE_CONTAINER
            ? static_cast<CGameContainer*>(m_pObject)
            : nullptr;
    }

private:
    COmnGame& m_game;
    LONG m_id;
    BYTE m_nThread;
    BOOL m_bDeny;
    CGameObject* m_pObject = nullptr;
};

// The same retry idiom for code that holds a creature across several steps: the creature under
// exclusive (bDeny) or shared access on the game loop's logical thread, asked again while the
// table answers SHARED or DENIED; null, with nothing held, when it cannot be reached or is not a
// creature. ReleaseSprite gives back what TakeSprite took.
inline CGameSprite* TakeSprite(CGameObjectArray& objects, LONG id, BOOL bDeny)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = bDeny ? objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                   : objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        if (bDeny) {
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        } else {
            objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        return nullptr;
    }
    return static_cast<CGameSprite*>(pObject);
}

inline void ReleaseSprite(CGameObjectArray& objects, LONG id, BOOL bDeny)
{
    if (bDeny) {
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    } else {
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}
