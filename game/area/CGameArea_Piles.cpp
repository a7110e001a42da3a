// CGameArea: the ground-pile queries: the container under a point, and the pending pile records.
#include "CGameArea.h"

#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CPendingPile.h"

LONG CGameArea::GetPileAtPoint(const CPoint& pt)
{
    COmnGame* pGame = GetGame();
    if (pGame == nullptr) {
        return CGameObjectArray::INVALID_INDEX;
    }
    // The back list from its last entry, then the objects waiting to join it.
    const CPtrList* apLists[] = { &m_lVertSortBack, &m_lVertSortBackAdd };
    for (const CPtrList* pList : apLists) {
        for (POSITION pos = pList->GetTailPosition(); pos != nullptr;) {
            const LONG id = NodeId(pList->GetPrev(pos));
            CGameObject* pObject = nullptr;
            if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            const BOOL bHere = pObject->GetObjectType() == CGameObject::TYPE_CONTAINER && pObject->IsOver(pt);
            pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            if (bHere) {
                return id;
            }
        }
    }
    if (m_resRef == "AR6300") {
        static const BYTE s_aWalkTerrain[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 255, 5, 255, 5, 255, 255, 255, 5 };
        return GetNearestContainerFromPoint(pt, 150, s_aWalkTerrain, TRUE, 0);
    }
    return CGameObjectArray::INVALID_INDEX;
}

void CGameArea::AddToPile(COmnGame* pGame, const CString& sArea, const CPoint& pt, const BYTE* pItems, DWORD nItems)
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
