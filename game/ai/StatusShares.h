// Helpers of the status triggers: the three-way comparisons and a share of the object table that
// is released whatever path the answer takes.
#pragma once

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "PlTypes.h"

namespace StatusShares {

// Equal, greater or less, as the three members of a comparison family ask.
enum ECompare { EQUAL, GREATER, LESS };

template <typename T> BOOL Compare(T value, T n, ECompare compare)
{
    switch (compare) {
    case EQUAL:
        return value == n;
    case GREATER:
        return value > n;
    case LESS:
        return value < n;
    }
    return FALSE;
}

inline BOOL Signed(LONGLONG value, LONGLONG n, ECompare compare) { return Compare<LONGLONG>(value, n, compare); }
inline BOOL Unsigned(DWORD value, DWORD n, ECompare compare) { return Compare<DWORD>(value, n, compare); }

// The member of a family of three consecutive ids (equal, greater, less from nFirst).
inline ECompare FamilyOf(SHORT nId, SHORT nFirst)
{
    return nId == nFirst ? EQUAL : (nId == nFirst + 1 ? GREATER : LESS);
}

inline COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// An object held shared on the game-loop thread; released when the holder goes.
class CHeld {
public:
    CHeld() = default;
    explicit CHeld(CGameObject* pObject) : m_pObject(pObject) { }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;
    ~CHeld() { Release(); }

    // Takes the object of an id, asking again at once while the table answers SHARED or DENIED
    // when bRetry is set. The table's answer.
    BYTE Take(LONG id, BOOL bRetry)
    {
        Release();
        COmnGame* pGame = Game();
        if (pGame == nullptr) {
            return CGameObjectArray::BAD_INDEX;
        }
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (bRetry && (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED));
        if (rc == CGameObjectArray::SUCCESS) {
            m_pObject = pObject;
        }
        return rc;
    }
    // Holds an object already taken shared.
    void Hold(CGameObject* pObject)
    {
        Release();
        m_pObject = pObject;
    }
    void Release()
    {
        COmnGame* pGame = Game();
        if (m_pObject != nullptr && pGame != nullptr) {
            pGame->m_cObjectArray.ReleaseShare(m_pObject->GetId(), CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        m_pObject = nullptr;
    }
    CGameObject* Get() const { return m_pObject; }
    BOOL IsSprite() const { return m_pObject != nullptr && m_pObject->GetObjectType() == CGameObject::TYPE_SPRITE; }

private:
    CGameObject* m_pObject = nullptr;
};

} // namespace StatusShares
