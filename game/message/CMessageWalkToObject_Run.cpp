// CMessageWalkToObject: running the message on its target
// (TEMPORARY (the messages-and-network issue); see the header).
#include "CMessageWalkToObject.h"

#include <algorithm>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CPathSearch.h"

void CMessageWalkToObject::Run(CGameObject* pTarget)
{
    if (pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    auto* pSprite = static_cast<CGameSprite*>(pTarget);
    // Only in the area the path was found for, and only from the cell it starts on (outside a
    // session no one else moves the creature there).
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == NULL || !(pArea->m_resRef == m_areaName)) {
        return;
    }
    const CPoint cell = pSprite->GetSearchCell();
    const DWORD nCell = static_cast<DWORD>((CPathSearch::GRID_ACTUALY - 1 - cell.y) * CPathSearch::GRID_ACTUALX + cell.x);
    if (nCell != m_nStartCell) {
        // Pushed off the start cell between the search result and this run: the path no longer
        // fits. A creature left with neither a path nor a search would walk in place for good,
        // so it plans again, from where it stands, to the centre of the path's last cell.
        if (!m_aPath.empty() && pSprite->m_pPath == NULL && pSprite->m_currentSearchRequest == NULL
            && pSprite->m_nSequence == 10) {
            const DWORD nLast = m_aPath.back();
            const LONG x = static_cast<LONG>(nLast % CPathSearch::GRID_ACTUALX);
            const LONG y = CPathSearch::GRID_ACTUALY - 1 - static_cast<LONG>(nLast / CPathSearch::GRID_ACTUALX);
            pSprite->StartWalking(CPoint(x * CPathSearch::GRID_SQUARE_SIZEX + CPathSearch::GRID_SQUARE_SIZEX / 2,
                                      y * CPathSearch::GRID_SQUARE_SIZEY + CPathSearch::GRID_SQUARE_SIZEY / 2),
                FALSE);
        }
        return;
    }
    DWORD* pPath = NULL;
    if (!m_aPath.empty()) {
        pPath = new DWORD[m_aPath.size()];
        std::copy(m_aPath.begin(), m_aPath.end(), pPath);
    }
    pSprite->SetPath(pPath, static_cast<SHORT>(m_aPath.size()));
    pSprite->m_nPathIndex = m_nPathIndex;
    pSprite->UpdateTerrainSound();
}
