// InventoryTestPanels: pieces of a hand-made inventory layout and its ground piles that the
// inventory tests share.
#pragma once

#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CUIControlLabel.h"
#include "CUIPanel.h"

namespace InventoryTestPanels {

// The main panel's labels in a column from y downwards (the name, class, gold, armour class and
// hit points, the status line last), with their own colours; returns the status line.
inline CUIControlLabel* AddMainLabels(CUIPanel* pMain, WORD y)
{
    CUIControlLabel* pLabel = nullptr;
    for (DWORD nId :
        { CScreenInventory::LABEL_NAME, CScreenInventory::LABEL_CLASS, CScreenInventory::LABEL_GOLD,
            CScreenInventory::LABEL_ARMOR_CLASS, CScreenInventory::LABEL_HIT_POINTS,
            CScreenInventory::LABEL_MAX_HIT_POINTS, CScreenInventory::LABEL_STATUS }) {
        CHU_CONTROL_LABEL label {};
        label.nId = nId;
        label.x = 0;
        label.y = y;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        static_cast<CHU_LABEL&>(label).nFlags = CUIControlLabel::FLAG_USE_COLORS;
        pLabel = new CUIControlLabel(pMain, &label);
        pMain->AddControl(pLabel);
        y = static_cast<WORD>(y + 10);
    }
    return pLabel;
}

// The ground pile at a point of an area, NULL when there is none.
inline CGameContainer* PileAt(COmnGame& game, CGameArea& area, const CPoint& pt)
{
    const LONG idPile = area.GetPileAtPoint(pt);
    CGameObject* pPile = nullptr;
    if (idPile == CGameObjectArray::INVALID_INDEX
        || game.m_cObjectArray.GetShare(idPile, CGameObjectArray::THREAD_ASYNCH, &pPile, INFINITE)
            != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    game.m_cObjectArray.ReleaseShare(idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return static_cast<CGameContainer*>(pPile);
}

// Takes the ground pile at a point out of its area and the object table and deletes it (the
// piles a screen made go before their area).
inline void DeletePileAt(COmnGame& game, CGameArea& area, const CPoint& pt)
{
    if (CGameContainer* pPile = PileAt(game, area, pt)) {
        const LONG idPile = pPile->m_id;
        pPile->CGameObject::RemoveFromArea();
        game.m_cObjectArray.Delete(idPile, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
        delete pPile;
    }
}

} // namespace InventoryTestPanels
