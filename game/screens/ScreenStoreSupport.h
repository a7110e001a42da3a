// ScreenStoreSupport: what the store screen's source files and the inventory screen share: the
// game object, object access through the object table and the party's portrait ids.
#pragma once

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace ScreenStoreSupport {

inline COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Shared or exclusive access to an object on a logical thread, retried while the table answers
// SHARED or DENIED (any other answer gives no object); released by the destructor.
class CObjectAccess {
public:
    CObjectAccess(LONG id, BYTE nThread, BOOL bDeny)
        : m_id(id)
        , m_nThread(nThread)
        , m_bDeny(bDeny)
    {
        COmnGame* pGame = Game();
        if (pGame == NULL || id == CGameObjectArray::INVALID_INDEX) {
            return;
        }
        for (;;) {
            CGameObject* pObject = NULL;
            const BYTE rc = bDeny ? pGame->GetObjectArray().GetDeny(id, nThread, &pObject, INFINITE)
                                  : pGame->GetObjectArray().GetShare(id, nThread, &pObject, INFINITE);
            if (rc == CGameObjectArray::SUCCESS) {
                m_pObject = pObject;
                return;
            }
            if (rc != CGameObjectArray::SHARED && rc != CGameObjectArray::DENIED) {
                return;
            }
        }
    }
    ~CObjectAccess() { Release(); }
    CObjectAccess(const CObjectAccess&) = delete;
    CObjectAccess& operator=(const CObjectAccess&) = delete;

    void Release()
    {
        COmnGame* pGame = Game();
        if (m_pObject == NULL || pGame == NULL) {
            return;
        }
        if (m_bDeny) {
            pGame->GetObjectArray().ReleaseDeny(m_id, m_nThread, INFINITE);
        } else {
            pGame->GetObjectArray().ReleaseShare(m_id, m_nThread, INFINITE);
        }
        m_pObject = NULL;
    }
    CGameSprite* Sprite() const
    {
        return m_pObject != NULL && m_pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(m_pObject)
            : NULL;
    }
    CGameObject* Object() const { return m_pObject; }

private:
    LONG m_id;
    BYTE m_nThread;
    BOOL m_bDeny;
    CGameObject* m_pObject = NULL;
};

// The object id of the party member at a portrait position, -1 beyond the party.
inline LONG PortraitId(LONG nPortrait)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || nPortrait < 0 || nPortrait >= pGame->m_nCharacters
        || nPortrait >= COMNGAME_MAXCHARACTERS) {
        return CGameObjectArray::INVALID_INDEX;
    }
    return pGame->m_characterPortraits[nPortrait];
}

} // namespace ScreenStoreSupport
