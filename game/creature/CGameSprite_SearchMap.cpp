// CGameSprite: the creature's marks on its area's search map (stand-in part, see the header).
#include "CGameArea.h"
#include "CGameSprite.h"

void CGameSprite::AddToSearchMap()
{
    if (m_bOnSearchMap || m_pArea == nullptr) {
        return;
    }
    // Cell, size and bumpable flag are stored as marked, so RemoveFromSearchMap passes the same
    // values even if the creature has since moved or changed.
    m_searchMapCell = CPoint(m_pos.x / CSearchBitmap::GRID_SQUARE_SIZEX, m_pos.y / CSearchBitmap::GRID_SQUARE_SIZEY);
    m_nSearchMapSize = m_nFootprintSize;
    m_bSearchMapBumpable = m_bBumpable;
    m_pArea->m_search.AddCreature(m_searchMapCell, m_typeAI.m_nEnemyAlly, m_nSearchMapSize, m_bSearchMapBumpable);
    m_bOnSearchMap = TRUE;
}

void CGameSprite::RemoveFromSearchMap()
{
    if (!m_bOnSearchMap) {
        return;
    }
    if (m_pArea != nullptr) {
        m_pArea->m_search.RemoveCreature(
            m_searchMapCell, m_typeAI.m_nEnemyAlly, m_nSearchMapSize, m_bSearchMapBumpable);
    }
    // Cleared even when the area is gone, otherwise AddToSearchMap would refuse to mark the
    // creature again.
    m_bOnSearchMap = FALSE;
}
