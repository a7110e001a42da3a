// CMessageWalkToObject: running the message on its target (TEMPORARY stand-in, see the header).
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
