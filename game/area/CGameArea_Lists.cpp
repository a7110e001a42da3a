// CGameArea: the add lists, removal queues and vertical lists.
//
// Objects join an area through an add list and leave it through a removal queue; only
// UpdateVertLists changes the three vertical lists, under m_critSectLists, so that the render pass
// (which walks them under the same lock on the main thread) never sees a half-made change. All of
// it runs on the game-loop thread, which also is the only thread that deletes objects: a pointer
// taken from the object table stays good for the length of one call.
#include "CGameArea.h"

#include <new>
#include <vector>

#include "CDerivedStats.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The add list and the removal queue of a list type; NULL for a type that is none of the three.
struct SListSet {
    CPtrList* pList;
    CPtrList* pAdd;
    CPtrList* pRemove;
};

SListSet ListsOf(CGameArea& area, BYTE listType)
{
    switch (listType) {
    case CGameObject::LIST_FRONT:
        return { &area.m_lVertSort, &area.m_lVertSortAdd, &area.m_lVertSortRemove };
    case CGameObject::LIST_BACK:
        return { &area.m_lVertSortBack, &area.m_lVertSortBackAdd, &area.m_lVertSortBackRemove };
    case CGameObject::LIST_TOP:
        return { &area.m_lVertSortTop, &area.m_lVertSortTopAdd, &area.m_lVertSortTopRemove };
    default:
        return { nullptr, nullptr, nullptr };
    }
}

BOOL SessionOpen() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen(); }

// The object of an id on the game-loop thread, waiting while another thread denies it; NULL with
// *pResult set when the table answers anything but SUCCESS.
CGameObject* ShareAsynch(CGameObjectArray& objects, LONG id, BYTE* pResult)
{
    CGameObject* pObject = nullptr;
    BYTE result;
    do {
        result = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (result == CGameObjectArray::DENIED);
    *pResult = result;
    return result == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

BOOL IsCreature(CGameObject* pObject) { return pObject->GetObjectType() == CGameObject::TYPE_SPRITE; }

BOOL IsDeadCreature(CGameObject* pObject)
{
    return IsCreature(pObject)
        && (static_cast<CGameSprite*>(pObject)->GetActiveStats()->m_generalState & CDerivedStats::STATE_DEAD) != 0;
}

// Drains an add list: every id that can still be shared, in list order. Ids of deleted objects
// are dropped; any other refusal is a broken invariant.
void DrainAddList(CGameObjectArray& objects, CPtrList& add, std::vector<CGameObject*>& aOut)
{
    while (!add.IsEmpty()) {
        const LONG id = CGameArea::NodeId(add.RemoveHead());
        BYTE result;
        CGameObject* pObject = ShareAsynch(objects, id, &result);
        if (pObject == nullptr) {
            TESSEL_ASSERT(result == CGameObjectArray::DELETED);
            continue;
        }
        aOut.push_back(pObject);
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

// Where a container or a dead creature goes on the back list: after the first node, walking from
// the one before the last towards the head, whose object qualifies; NULL when none does (the
// newcomer then goes to the head). The last node is never a candidate.
template <typename Qualifies>
POSITION FindBackPlace(CGameObjectArray& objects, CPtrList& back, Qualifies qualifies)
{
    POSITION pos = back.GetTailPosition();
    back.GetPrev(pos);
    while (pos != nullptr) {
        POSITION posThis = pos;
        const LONG id = CGameArea::NodeId(back.GetPrev(pos));
        BYTE result;
        CGameObject* pObject = ShareAsynch(objects, id, &result);
        if (pObject == nullptr) {
            continue;
        }
        const BOOL bFound = qualifies(pObject);
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        if (bFound) {
            return posThis;
        }
    }
    return nullptr;
}

} // namespace

COmnGame* CGameArea::GetGame() const
{
    if (m_pGame != nullptr) {
        return m_pGame;
    }
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void CGameArea::AddObject(LONG id, BYTE listType)
{
    SListSet lists = ListsOf(*this, listType);
    TESSEL_ASSERT_MSG(lists.pAdd != nullptr, "Invalid list type");
    if (lists.pAdd != nullptr) {
        lists.pAdd->AddTail(IdNode(id));
    }
}

BOOL CGameArea::RemoveFromAddList(LONG id, BYTE listType)
{
    SListSet lists = ListsOf(*this, listType);
    if (lists.pAdd == nullptr) {
        return FALSE;
    }
    POSITION pos = lists.pAdd->Find(IdNode(id));
    if (pos == nullptr) {
        return FALSE;
    }
    lists.pAdd->RemoveAt(pos);
    return TRUE;
}

void CGameArea::RemoveFromVertList(POSITION pos, BYTE listType, LONG id)
{
    SListSet lists = ListsOf(*this, listType);
    TESSEL_ASSERT_MSG(lists.pRemove != nullptr, "Invalid list type");
    if (lists.pRemove == nullptr) {
        return;
    }
    // In a session an object may leave before it joined: its id still waits on the add list.
    if (SessionOpen() && RemoveFromAddList(id, listType)) {
        return;
    }
    // An object without a node never reached the vertical list; queuing no node keeps the
    // removal queue free of nodes that do not exist.
    if (pos == nullptr) {
        RemoveFromAddList(id, listType);
        return;
    }
    lists.pRemove->AddTail(pos);
}

void CGameArea::UpdateVertLists()
{
    COmnGame* pGame = GetGame();
    if (pGame == nullptr || m_bObjectPasses) {
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    const INT nFront = m_lVertSort.GetCount() - m_lVertSortRemove.GetCount();
    INT nFrontAdd = m_lVertSortAdd.GetCount();
    const BOOL bSort = nFrontAdd > 0
        || (m_nStartDelay == 0 && pGame->m_worldTime.m_gameTime % 5 == 0 && pGame->GetVisibleArea() == this);

    // The newcomers of the front list, ordered by y (a newcomer goes before earlier newcomers of
    // equal y), then the old objects.
    std::vector<CGameObject*> aSorted;
    if (bSort && nFront + nFrontAdd > 0) {
        try {
            aSorted.reserve(static_cast<size_t>(nFront + nFrontAdd));
        } catch (const std::bad_alloc&) {
            return; // the lists stay as they are until the next call
        }
    }
    std::vector<CGameObject*> aNew;
    if (bSort) {
        std::vector<CGameObject*> aDrained;
        DrainAddList(objects, m_lVertSortAdd, aDrained);
        nFrontAdd = static_cast<INT>(aDrained.size());
        for (CGameObject* pObject : aDrained) {
            auto it = aNew.begin();
            while (it != aNew.end() && (*it)->m_pos.y < pObject->m_pos.y) {
                ++it;
            }
            aNew.insert(it, pObject);
        }
        TESSEL_ASSERT(static_cast<INT>(aNew.size()) == nFrontAdd);
    }

    CSingleLock lock(&m_critSectLists, TRUE);

    // Back list.
    while (!m_lVertSortBackRemove.IsEmpty()) {
        m_lVertSortBack.RemoveAt(static_cast<POSITION>(m_lVertSortBackRemove.RemoveHead()));
    }
    std::vector<CGameObject*> aBack;
    DrainAddList(objects, m_lVertSortBackAdd, aBack);
    for (CGameObject* pObject : aBack) {
        void* node = IdNode(pObject->m_id);
        POSITION posNew;
        if (m_lVertSortBack.IsEmpty()) {
            posNew = m_lVertSortBack.AddTail(node);
        } else if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
            POSITION posAfter = FindBackPlace(
                objects, m_lVertSortBack, [](CGameObject* p) { return !IsCreature(p) || IsDeadCreature(p); });
            posNew = posAfter != nullptr ? m_lVertSortBack.InsertAfter(posAfter, node) : m_lVertSortBack.AddHead(node);
        } else if (IsDeadCreature(pObject)) {
            POSITION posAfter = FindBackPlace(objects, m_lVertSortBack, [](CGameObject* p) {
                return (p->GetObjectType() != CGameObject::TYPE_CONTAINER && !IsCreature(p)) || IsDeadCreature(p);
            });
            posNew = posAfter != nullptr ? m_lVertSortBack.InsertAfter(posAfter, node) : m_lVertSortBack.AddHead(node);
        } else if (IsCreature(pObject)) {
            posNew = m_lVertSortBack.InsertBefore(m_lVertSortBack.GetTailPosition(), node);
        } else {
            posNew = m_lVertSortBack.AddHead(node);
        }
        pObject->SetVertListPos(posNew);
    }

    // Top list.
    while (!m_lVertSortTopRemove.IsEmpty()) {
        m_lVertSortTop.RemoveAt(static_cast<POSITION>(m_lVertSortTopRemove.RemoveHead()));
    }
    std::vector<CGameObject*> aTop;
    DrainAddList(objects, m_lVertSortTopAdd, aTop);
    for (CGameObject* pObject : aTop) {
        void* node = IdNode(pObject->m_id);
        POSITION posNew = m_lVertSortTop.IsEmpty() ? m_lVertSortTop.AddTail(node)
                                                   : m_lVertSortTop.InsertBefore(m_lVertSortTop.GetTailPosition(), node);
        pObject->SetVertListPos(posNew);
    }

    // Front removals. In a session a queued node may already have gone with a re-sort of its
    // object's list; it is then ignored.
    const BOOL bSession = SessionOpen();
    while (!m_lVertSortRemove.IsEmpty()) {
        POSITION posRemove = static_cast<POSITION>(m_lVertSortRemove.RemoveHead());
        if (bSession) {
            POSITION pos = m_lVertSort.GetHeadPosition();
            while (pos != nullptr && pos != posRemove) {
                m_lVertSort.GetNext(pos);
            }
            if (pos == nullptr) {
                continue;
            }
        }
        m_lVertSort.RemoveAt(posRemove);
    }

    if (!bSort) {
        return;
    }
    // The old objects, then an exchange sort on strictly smaller y (equal y keep their order),
    // which stops after a pass without swaps: the list is nearly sorted.
    std::vector<CGameObject*> aOld;
    aOld.reserve(static_cast<size_t>(m_lVertSort.GetCount()));
    POSITION pos = m_lVertSort.GetHeadPosition();
    while (pos != nullptr) {
        const LONG id = NodeId(m_lVertSort.GetNext(pos));
        BYTE result;
        CGameObject* pObject = ShareAsynch(objects, id, &result);
        if (pObject == nullptr) {
            TESSEL_ASSERT_MSG(bSession, "Object on the front list cannot be shared");
            continue;
        }
        aOld.push_back(pObject);
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    m_lVertSort.RemoveAll();
    TESSEL_ASSERT(bSession || static_cast<INT>(aOld.size() + aNew.size()) == nFront + nFrontAdd);
    BOOL bSwapped = TRUE;
    for (size_t nEnd = aOld.size(); bSwapped && nEnd > 1; nEnd--) {
        bSwapped = FALSE;
        for (size_t i = 1; i < nEnd; i++) {
            if (aOld[i]->m_pos.y < aOld[i - 1]->m_pos.y) {
                std::swap(aOld[i], aOld[i - 1]);
                bSwapped = TRUE;
            }
        }
    }
    // Merge: an old object goes first only when its y is strictly smaller.
    size_t iOld = 0;
    size_t iNew = 0;
    while (iOld < aOld.size() || iNew < aNew.size()) {
        CGameObject* pObject;
        if (iNew >= aNew.size() || (iOld < aOld.size() && aOld[iOld]->m_pos.y < aNew[iNew]->m_pos.y)) {
            pObject = aOld[iOld++];
        } else {
            pObject = aNew[iNew++];
        }
        pObject->SetVertListPos(m_lVertSort.AddTail(IdNode(pObject->m_id)));
    }
}

void CGameArea::ClearObjectLists()
{
    COmnGame* pGame = GetGame();
    CSingleLock lock(&m_critSectLists, TRUE);
    CPtrList* aLists[] = { &m_lVertSort, &m_lVertSortBack, &m_lVertSortTop, &m_lVertSortAdd, &m_lVertSortBackAdd,
        &m_lVertSortTopAdd };
    for (CPtrList* pList : aLists) {
        while (!pList->IsEmpty()) {
            const LONG id = NodeId(pList->RemoveHead());
            if (pGame == nullptr) {
                continue;
            }
            CGameObject* pObject = nullptr;
            BYTE result;
            do {
                result = pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
            } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
            if (result != CGameObjectArray::SUCCESS) {
                continue;
            }
            if (pObject->m_pArea == this) {
                pObject->RemoveFromArea();
            }
            pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // The removals that the objects just queued name nodes that are gone.
    m_lVertSortRemove.RemoveAll();
    m_lVertSortBackRemove.RemoveAll();
    m_lVertSortTopRemove.RemoveAll();
}
