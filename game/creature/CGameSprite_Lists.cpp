// CGameSprite: taking part in the area (the enabled and active flags, with the registrations that
// follow them) and the moves between the area's front and back vertical lists, by which a dying or
// falling-asleep creature lies down behind the others and a revived or waking one gets up again.
// Game-loop thread, under the creature's deny (the per-tick update holds it; effects and messages
// reach the creature under it).
#include "CGameSprite.h"

#include "CGameArea.h"
#include "CObjectMarker.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The area's object marker (NULL when it has none).
CObjectMarker* ListsMarker(CGameArea* pArea)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pArea == nullptr || pGame == nullptr || pArea->m_iObjectMarker == CGameObjectArray::INVALID_INDEX) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetShare(pArea->m_iObjectMarker, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    pGame->m_cObjectArray.ReleaseShare(pArea->m_iObjectMarker, CGameObjectArray::THREAD_ASYNCH, -1);
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_OBJECT_MARKER) {
        return nullptr;
    }
    return static_cast<CObjectMarker*>(pObject);
}

} // namespace

void CGameSprite::SetActive(BOOL bActive)
{
    if ((bActive != 0) == (m_bActive != 0)) {
        return;
    }
    m_bActive = bActive;
    if (m_pArea == nullptr || !m_bScheduled || !m_bEnabled) {
        return;
    }
    if (!m_bActive) {
        ClearPath();
        DropSearchRequest();
        UnregisterFromArea(TRUE);
    } else {
        RegisterInArea(TRUE);
        if (m_listType == LIST_FRONT
            || (m_listType == LIST_BACK && (GetActiveStats()->m_generalState & STATE_SLEEPING) != 0)) {
            JumpToPoint(m_pos.x, m_pos.y, TRUE, FALSE, FALSE);
        }
    }
}

void CGameSprite::SetEnabled(BOOL bEnabled)
{
    // Stored and acted upon whatever the previous value: enabling an enabled creature registers it
    // again and jumps it to its own position.
    m_bEnabled = bEnabled;
    if (m_pArea == nullptr || !m_bScheduled || !m_bActive) {
        return;
    }
    if (!m_bEnabled) {
        ClearPath();
        DropSearchRequest();
        UnregisterFromArea(TRUE);
    } else {
        RegisterInArea(TRUE);
        if (m_listType == LIST_FRONT
            || (m_listType == LIST_BACK && (GetActiveStats()->m_generalState & STATE_SLEEPING) != 0)) {
            JumpToPoint(m_pos.x, m_pos.y, TRUE, FALSE, FALSE);
        }
    }
}

BOOL CGameSprite::MoveToBackList()
{
    // 1. Still waiting on the area's add list: the move is remembered (a pending front move
    // cancels it).
    if (m_posVertList == nullptr || m_pArea == nullptr) {
        if (m_nPendingFrontMoves >= 1) {
            m_nPendingFrontMoves--;
        } else {
            m_nPendingBackMoves++;
        }
        return FALSE;
    }
    const DWORD dwState = GetActiveStats()->m_generalState;
    const BOOL bDead = (dwState & STATE_DEAD) != 0;
    CObjectMarker* pMarker = ListsMarker(m_pArea);
    // 2. An animation that cannot lie down stays in its list.
    if (m_animation.m_animation == nullptr || !m_animation.m_animation->CanLieDown()) {
        if (bDead && pMarker != nullptr) {
            pMarker->RemoveMarkedId(m_id);
        }
        return TRUE;
    }
    // 3. A sleeping registration in the back list becomes a lying one.
    if (m_listType == LIST_BACK) {
        if ((dwState & STATE_SLEEPING) == 0) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        if (pMarker != nullptr) {
            pMarker->RemoveMarkedId(m_id);
        }
        RemoveFromSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary);
        m_pArea->MarkCreatureCell(m_pos);
        m_derivedStats.m_generalState &= ~STATE_SLEEPING;
        return FALSE;
    }
    // 4. Front or top list: over to the back list.
    m_pArea->RemoveFromVertList(m_posVertList, m_listType, m_id);
    m_posVertList = nullptr;
    if (bDead) {
        if (pMarker != nullptr) {
            pMarker->RemoveMarkedId(m_id);
        }
        RemoveFromSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary);
        m_pArea->MarkCreatureCell(m_pos);
    }
    m_listType = LIST_BACK;
    m_pArea->AddObject(m_id, LIST_BACK);
    return TRUE;
}

BOOL CGameSprite::MoveToFrontList()
{
    // 1. Still waiting on the area's add list.
    if (m_posVertList == nullptr || m_pArea == nullptr) {
        if (m_nPendingBackMoves >= 1) {
            m_nPendingBackMoves--;
        } else {
            m_nPendingFrontMoves++;
        }
        return FALSE;
    }
    const BOOL bSleeping = (GetActiveStats()->m_generalState & STATE_SLEEPING) != 0;
    CObjectMarker* pMarker = ListsMarker(m_pArea);
    // 2. An animation that cannot lie down never left its list.
    if (m_animation.m_animation == nullptr || !m_animation.m_animation->CanLieDown()) {
        if (!bSleeping && pMarker != nullptr) {
            pMarker->AddMarkedId(m_id);
        }
        return TRUE;
    }
    // 3.
    if (m_listType == LIST_FRONT) {
        return FALSE;
    }
    // 4. Back or top list: up to the front list.
    m_pArea->RemoveFromVertList(m_posVertList, m_listType, m_id);
    m_posVertList = nullptr;
    if (!bSleeping) {
        if (pMarker != nullptr) {
            pMarker->AddMarkedId(m_id);
        }
        AddToSearchMap(GetSearchCell(), m_typeAI.m_ea, GetFootprintSize(), m_bStationary, FALSE);
        m_pArea->UnmarkCreatureCell(m_pos);
    }
    m_listType = LIST_FRONT;
    m_pArea->AddObject(m_id, LIST_FRONT);
    return TRUE;
}
