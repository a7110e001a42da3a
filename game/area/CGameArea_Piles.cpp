// CGameArea: the ground-pile queries: the container under a point, and the pending pile records.
#include "CGameArea.h"

#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CPendingPile.h"
#include "TsAssert.h"
#include "stream/ByteOrder.h"

#include <vector>

// Finds the container under an area point, queues item records for an area, and copies one area's
// ground piles into another. Objects are reached by the ids kept in the back lists and held
// through the object table only while they are read or changed. A copy first turns the piles into
// plain records, then either parks these on the game's pending list, when the target area cannot
// be had, or merges them into a container or creates new ones. The point search also serves the
// copy, which uses it on the target area to decide between merging and creating.
LONG CGameArea::GetPileAtPoint(const CPoint& pt)
{
    COmnGame* pGame = GetGame();
    if (pGame == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    // The back list from its last entry, then the objects waiting to join it.
    const CPtrList* apLists[] = { &m_lVertSortBack, &m_lVertSortBackAdd };
    for (const CPtrList* pList : apLists) {
        // Walking from the tail makes the last entry win where containers overlap: with A before B
        // in the list and both over pt, B is returned. GetPrev moves pos on before the share is
        // tried, so a refused object is passed over and the walk still advances.
        for (POSITION pos = pList->GetTailPosition(); pos != nullptr;) {
            const LONG id = NodeId(pList->GetPrev(pos));
            CGameObject* pObject = nullptr;
            if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            const BOOL bHere = pObject->GetObjectType() == CGameObject::TYPE_CONTAINER && pObject->IsOver(pt);
            pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            // The share is given back before this return, so the caller gets an id that it has to
            // look up again.
            if (bHere) {
                return id;
            }
        }
    }
    // Only this area has a fallback: when no container lies under the point, the nearest one may
    // be taken instead.
    if (m_resRef == "AR6300") {
        static const BYTE s_aWalkTerrain[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 255, 5, 255, 5, 255, 255, 255, 5 };
        return GetNearestContainerFromPoint(pt, 150, s_aWalkTerrain, TRUE, 0);
    }
    return CGameObjectArray::INVALID_INDEX;
}

// pItems is a packed run of nItems records, AREA_FILE_ITEM_SIZE bytes each. Piles already pending
// stay, while the area name is replaced, so one name covers the whole list.
void CGameArea::AddToPile(
    COmnGame* pGame, const CString& sArea, const CPoint& pt, const BYTE* pItems, DWORD nItems)
{
    if (pGame == nullptr) {
        return;
    }
    CPendingPile* pPile = new CPendingPile(pt);
    for (DWORD n = 0; n < nItems; n++) {
        pPile->AddItemRecord(pItems + static_cast<size_t>(n) * AREA_FILE_ITEM_SIZE);
    }
    pGame->m_lstPendingPileItems.AddTail(pPile);
    pGame->m_sPendingPileArea = sArea;
}

// A pt of (0, 0) keeps each pile where it stands; any other point gathers all of them there.
void CGameArea::CopyGroundPiles(const CString& sArea, const CPoint& pt)
{
    COmnGame* pGame = GetGame();
    if (pGame == nullptr) {
        return;
    }
    CGameArea* pTarget = pGame->GetArea(sArea);
    if (pGame->m_gameSave.m_cutScene == 0) {
        WarningFailed(__LINE__, __FILE__, "m_pGame->GetGameSave()->m_cutScene", nullptr);
    }
    // Emptied before the new area name, point and piles are stored, so that piles of an earlier
    // copy do not mix with these.
    pGame->ClearPendingPile();
    if (pTarget == nullptr) {
        pGame->m_sPendingPileArea = sArea;
        // The pending records keep their old positions; the wanted point is stored beside them.
        pGame->m_ptPendingPile = pt;
    }
    // The piles that hold items, as records, in back-list order.
    struct SPile {
        CAreaFileContainer record;
        std::vector<CPoint16> vertices;
        std::vector<CCreatureFileItem> items;
    };
    std::vector<SPile> aPiles;
    // The records are collected in full before the target is touched. No share is then left when
    // the merge below asks for a deny, which it repeats for as long as the answer is SHARED.
    for (POSITION pos = m_lVertSortBack.GetHeadPosition(); pos != nullptr;) {
        const LONG id = NodeId(m_lVertSortBack.GetNext(pos));
        CGameObject* pObject = nullptr;
        if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
            CGameContainer* pPile = static_cast<CGameContainer*>(pObject);
            if (pPile->IsPile() && pPile->GetNumItems() > 0) {
                aPiles.emplace_back();
                pPile->Marshal(aPiles.back().record, aPiles.back().vertices, aPiles.back().items);
            }
        }
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }

    LONG found = CGameObjectArray::INVALID_INDEX;
    LONG newPile = CGameObjectArray::INVALID_INDEX;
    for (SPile& p : aPiles) {
        CAreaFileContainer& r = p.record;
        if (pTarget == nullptr) {
            CPendingPile* pPending = new CPendingPile(CPoint(r.m_posX, r.m_posY));
            r.Write(pPending->m_record);
            pPending->m_vertices = p.vertices;
            for (const CCreatureFileItem& item : p.items) {
                BYTE a[AREA_FILE_ITEM_SIZE];
                item.Write(a);
                pPending->AddItemRecord(a);
            }
            pGame->m_lstPendingPileItems.AddTail(pPending);
            continue;
        }
        if (pt != CPoint(0, 0)) {
            // Moved so that the pile stands at pt.
            const CPoint at((r.m_boundLeft + r.m_boundRight) / 2, (r.m_boundTop + r.m_boundBottom) / 2);
            // The offset is taken modulo 65536, so moves to the left or up work too: from 500 to
            // 300, dx is 65336, and a left bound of 480 becomes 65816, which is stored as 280.
            const WORD dx = static_cast<WORD>(pt.x - at.x);
            const WORD dy = static_cast<WORD>(pt.y - at.y);
            r.m_trapLaunchX = static_cast<WORD>(r.m_trapLaunchX + dx);
            r.m_trapLaunchY = static_cast<WORD>(r.m_trapLaunchY + dy);
            r.m_boundLeft = static_cast<WORD>(r.m_boundLeft + dx);
            r.m_boundRight = static_cast<WORD>(r.m_boundRight + dx);
            r.m_boundTop = static_cast<WORD>(r.m_boundTop + dy);
            r.m_boundBottom = static_cast<WORD>(r.m_boundBottom + dy);
            for (CPoint16& v : p.vertices) {
                v.x = static_cast<WORD>(v.x + dx);
                v.y = static_cast<WORD>(v.y + dy);
            }
            r.m_posX = static_cast<WORD>(pt.x);
            r.m_posY = static_cast<WORD>(pt.y);
        } else {
            // Without a common point each pile makes its own search, so the result of the previous
            // one must not carry over.
            found = CGameObjectArray::INVALID_INDEX;
            newPile = CGameObjectArray::INVALID_INDEX;
        }
        // When gathering, one hit serves all later piles: the first either finds a container or
        // creates one, and the others join it by id. The bounds have already been moved, so their
        // centre is pt.
        if (newPile == CGameObjectArray::INVALID_INDEX && found == CGameObjectArray::INVALID_INDEX) {
            found = pTarget->GetPileAtPoint(
                CPoint((r.m_boundLeft + r.m_boundRight) / 2, (r.m_boundTop + r.m_boundBottom) / 2));
        }
        const LONG into = found != CGameObjectArray::INVALID_INDEX ? found : newPile;
        if (into != CGameObjectArray::INVALID_INDEX) {
            CGameObject* pObject = nullptr;
            BYTE result;
            do {
                result = pGame->m_cObjectArray.GetDeny(
                    into, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
            } while (result == CGameObjectArray::SHARED);
            if (result == CGameObjectArray::SUCCESS) {
                if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
                    for (const CCreatureFileItem& item : p.items) {
                        static_cast<CGameContainer*>(pObject)->PlaceItemInBlankSlot(
                            new CItem(item), 1, CGameContainer::SLOT_APPEND, TRUE);
                    }
                }
                pGame->m_cObjectArray.ReleaseDeny(into, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
            continue;
        }
        // Create takes its arrays in file layout. A vertex fills four bytes, x and then y: vertex
        // 3 is written at offsets 12 and 14.
        std::vector<BYTE> aPoints(p.vertices.size() * AREA_FILE_VERTEX_SIZE);
        for (size_t i = 0; i < p.vertices.size(); i++) {
            WriteUint16LE(aPoints.data() + 4 * i, p.vertices[i].x);
            WriteUint16LE(aPoints.data() + 4 * i + 2, p.vertices[i].y);
        }
        std::vector<BYTE> aItems(p.items.size() * AREA_FILE_ITEM_SIZE);
        for (size_t i = 0; i < p.items.size(); i++) {
            p.items[i].Write(aItems.data() + AREA_FILE_ITEM_SIZE * i);
        }
        CGameContainer* pNew = CGameContainer::Create(pTarget, r, aPoints.data(),
            static_cast<DWORD>(p.vertices.size()), aItems.data(), static_cast<DWORD>(p.items.size()));
        // Remembered only when gathering, so that the next pile is merged into this container.
        if (pNew != nullptr && pt != CPoint(0, 0)) {
            newPile = pNew->GetId();
        }
    }
}
