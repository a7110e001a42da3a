// CScreenInventory: the item moves between the cursor and the item places.
//
// TEMPORARY (the inventory-completion issue: inventory popups, descriptions, item moves, paper
// doll and controls): the least moves. SwapWithSlot exchanges the cursor item with a place
// through the game object (equipment, backpack or the ground pile), remembers where the cursor
// item came from, shows a refusal in red and refreshes the labels and the cursor; the quick
// buttons and the wielded weapon are not kept in step yet. Handing an item to a portrait and
// equipping on the paper doll answer FALSE (the item goes back). No item sounds.
#include "CScreenInventory.h"

#include "CGameContainer.h"
#include "CItem.h"
#include "CMessageSetContainerItem.h"
#include "COmnGame.h"
#include "CScreenInventoryControls.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace

SHORT CScreenInventory::GetSlotFromControl(DWORD nControlId)
{
    if (nControlId >= 1 && nControlId <= 4) {
        return static_cast<SHORT>(35 + nControlId - 1);
    }
    if (nControlId >= 5 && nControlId <= 7) {
        return static_cast<SHORT>(15 + nControlId - 5);
    }
    if (nControlId >= 15 && nControlId <= 17) {
        return static_cast<SHORT>(11 + nControlId - 15);
    }
    if (nControlId >= 30 && nControlId <= 45) {
        return static_cast<SHORT>(18 + nControlId - 30);
    }
    switch (nControlId) {
    case 11:
        return 1;
    case 12:
        return 5;
    case 13:
        return 6;
    case 14:
        return 0;
    case 21:
        return 2;
    case 22:
        return 7;
    case 23:
        return 8;
    case 24:
        return 4;
    case 25:
        return 3;
    case 26:
        return 9;
    default:
        TESSEL_WARNING(FALSE);
        return -1;
    }
}

BOOL CScreenInventory::IsSlotEnabled(DWORD nControlId)
{
    if (nControlId < 1 || nControlId > 4) {
        return TRUE;
    }
    COmnGame* pGame = Game();
    return pGame != NULL
        && static_cast<WORD>(nControlId - 1)
        < pGame->GetCharacterRuleValue(static_cast<SHORT>(m_nSelectedCharacter));
}

void CScreenInventory::GetSlotItemInfo(
    DWORD nControlId, CItem*& pItem, STRREF& strName, CResRef& icon, CResRef& resRef, WORD& nCount)
{
    pItem = NULL;
    strName = static_cast<STRREF>(-1);
    icon = CResRef();
    resRef = CResRef();
    nCount = 0;
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    if (nControlId >= CONTROL_GROUND_FIRST && nControlId <= CONTROL_GROUND_LAST) {
        const LONG idPile = GetGroundPileId(m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (idPile != CGameObjectArray::INVALID_INDEX) {
            pGame->GetContainerItemInfo(idPile,
                static_cast<SHORT>(
                    m_nGroundTop.load(std::memory_order_relaxed) + (nControlId - CONTROL_GROUND_FIRST)),
                &pItem, &strName, icon, resRef, &nCount);
        }
        return;
    }
    if ((nControlId >= 1 && nControlId <= 7) || (nControlId >= 11 && nControlId <= 17)
        || (nControlId >= 21 && nControlId <= 26) || (nControlId >= 30 && nControlId <= 45)) {
        pGame->GetInventoryItemInfo(static_cast<SHORT>(m_nSelectedCharacter), GetSlotFromControl(nControlId),
            &pItem, &strName, icon, resRef, &nCount);
    }
}

BOOL CScreenInventory::SwapWithSlot(DWORD nControlId, BOOL bShowMessage, WORD wCount, BOOL bMergeStacks)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || !IsSlotEnabled(nControlId)) {
        return FALSE;
    }
    if (!IsWithinReach(m_nSelectedCharacter)) {
        if (bShowMessage) {
            DisplayStatusText(18002, STATUS_RED);
        }
        return FALSE;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    STRREF strMessage = static_cast<STRREF>(-1);
    BOOL bResult = FALSE;
    BOOL bEquipment = FALSE;
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    if ((nControlId >= 1 && nControlId <= 7) || (nControlId >= 11 && nControlId <= 17)
        || (nControlId >= 21 && nControlId <= 26)) {
        bResult = pGame->SwapItemPersonalInventory(
            nPortrait, GetSlotFromControl(nControlId), &m_pTempItem, &strMessage, wCount, FALSE);
        bEquipment = bResult;
    } else if (nControlId >= 30 && nControlId <= 45) {
        bResult = pGame->SwapItemBackpack(
            nPortrait, &m_pTempItem, GetSlotFromControl(nControlId), &strMessage, wCount, FALSE, bMergeStacks);
    } else if (nControlId >= CONTROL_GROUND_FIRST && nControlId <= CONTROL_GROUND_LAST) {
        const LONG idPile = GetGroundPileId(m_nSelectedCharacter, CGameObjectArray::THREAD_ASYNCH, FALSE);
        if (idPile != CGameObjectArray::INVALID_INDEX) {
            const SHORT nIndex = static_cast<SHORT>(
                m_nGroundTop.load(std::memory_order_relaxed) + (nControlId - CONTROL_GROUND_FIRST));
            bResult = pGame->SwapItemContainer(idPile, nIndex, &m_pTempItem, &strMessage, wCount, FALSE);
            // The pile compacts where it is controlled.
            SessionServices::SendGameMessage(new CMessageSetContainerItem(
                CCreatureFileItem(), CGameContainer::SLOT_APPEND, 1, idPile, idPile));
            if (pMain != NULL) {
                for (DWORD nId = CONTROL_GROUND_FIRST; nId <= CONTROL_GROUND_LAST; nId++) {
                    if (CUIControlBase* pGround = pMain->GetControl(nId)) {
                        pGround->InvalidateRect();
                    }
                }
            }
        }
    } else {
        TESSEL_WARNING(FALSE);
        return FALSE;
    }
    // 6. Gold never stays on the cursor.
    if (m_pTempItem != NULL && m_pTempItem->GetResRef() == CResRef(CItem::GOLD_ITEM)) {
        pGame->AddPartyGold(m_pTempItem->GetUsageCount(0));
        pGame->AddDisposableItem(m_pTempItem);
        m_pTempItem = NULL;
    }
    // 7.
    UpdateMainPanel(FALSE);
    UpdateCursorShape();
    if (pMain != NULL) {
        for (DWORD nId : { nControlId, static_cast<DWORD>(CONTROL_PAPER_DOLL) }) {
            if (CUIControlBase* pControl = pMain->GetControl(nId)) {
                pControl->InvalidateRect();
            }
        }
    }
    // 8.
    if (bShowMessage) {
        if (!bResult) {
            DisplayStatusText(strMessage, STATUS_RED);
        } else {
            if (m_nPendingMessage != 0) {
                strMessage = m_nPendingMessage;
                m_nPendingMessage = 0;
            }
            DisplayStatusText(bEquipment ? strMessage : static_cast<STRREF>(-1), STATUS_WHITE);
        }
    }
    // 9.
    if (bResult) {
        if (m_pTempItem != NULL) {
            m_nCursorItemPortrait = m_nSelectedCharacter;
            m_nCursorItemControl = static_cast<INT>(nControlId);
        } else {
            m_nCursorItemPortrait = -1;
            m_nCursorItemControl = -1;
        }
    }
    return bResult;
}

BOOL CScreenInventory::GiveToPortrait(SHORT /*nPortrait*/, BOOL /*bShowMessage*/)
{
    return FALSE;
}

BOOL CScreenInventory::AutoEquip()
{
    return FALSE;
}

