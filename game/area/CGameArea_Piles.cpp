// CGameArea: the ground-pile queries the game session needs (stand-in until the pile code).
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
    const CPtrList* apLists[] = { &m_lVertSortBack, &m_lVertSortBackAdd };
    for (const CPtrList* pList : apLists) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            const LONG id = NodeId(pList->GetNext(pos));
            CGameObject* pObject = nullptr;
            if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                continue;
            }
            BOOL bHere = FALSE;
            if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
                CGameContainer* pContainer = static_cast<CGameContainer*>(pObject);
                const CRect r = pContainer->GetBounds();
                bHere = pContainer->IsPile() && pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom;
            }
            pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            if (bHere) {
                return id;
            }
        }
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
