// CScreenStore: the panel refreshers and the information popups' contents.
//
// TEMPORARY (the remaining-screen-controls issue: store panels and information popups): each
// refresher puts the visible rows of its lists into the row controls (icon, counts, selected and
// enabled states), writes the party gold and the totals into the labels the panel has, and
// enables the panel's action button by its test. The popups show their text.
#include "CIcon.h"
#include "CItem.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CStore.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Finds the control by id and sets its text. dynamic_cast gives NULL both for an absent control
// and for one of another type, so a panel without this label is passed over silently.
void SetLabel(CUIPanel* pPanel, DWORD nId, const CString& s)
{
    if (CUIControlLabel* pLabel = dynamic_cast<CUIControlLabel*>(pPanel->GetControl(nId))) {
        pLabel->SetText(s);
    }
}

// The number is taken as long long, so that unsigned totals above 2147483647 still print as
// positive numbers.
void SetNumber(CUIPanel* pPanel, DWORD nId, long long n)
{
    CString s;
    s.Format("%lld", n);
    SetLabel(pPanel, nId, s);
}

// Shares SetLabel's tolerance: an id that is absent, or that is no button, changes nothing.
void Enable(CUIPanel* pPanel, DWORD nId, BOOL bEnabled)
{
    if (CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nId))) {
        pButton->SetEnabled(bEnabled);
    }
}

// One item row: the entry's icon, its stack (items that stack) and its chosen count (2 or more).
void ShowItemRow(CUIPanel* pPanel, DWORD nId, const CScreenStoreItem& entry, BOOL bEnabled)
{
    CUIControlButtonStoreRow* pRow = dynamic_cast<CUIControlButtonStoreRow*>(pPanel->GetControl(nId));
    if (pRow == NULL) {
        return;
    }
    if (entry.m_pItem == NULL) {
        pRow->SetRow(CResRef(), 0, 0);
        pRow->SetSelected(FALSE);
        pRow->SetEnabled(FALSE);
        return;
    }
    // GetUsageCount(0) is taken as the stack size just for items that can stack to 2 or more; for
    // others it would be a number that is no stack, so 0 is passed.
    const WORD nStack = entry.m_pItem->GetMaxStackAmount() >= 2 ? entry.m_pItem->GetUsageCount(0) : 0;
    // The row takes a WORD, so the count is capped before the cast: 1 becomes 0, 12 stays 12, and
    // 70000 becomes 65535 instead of wrapping to 4464.
    const WORD nCount
        = entry.m_nCount >= 2 ? static_cast<WORD>(entry.m_nCount > 0xFFFF ? 0xFFFF : entry.m_nCount) : 0;
    pRow->SetRow(entry.m_pItem->GetInventoryIcon(), nStack, nCount);
    pRow->SetSelected(entry.m_bSelected);
    pRow->SetEnabled(bEnabled);
}

} // namespace

// Refreshes the store's rows on one side, the group's rows on the other, then both totals and both
// action buttons. It reads the store's flags, so it needs an open store as well as the panel.
void CScreenStore::UpdateBuySellPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_BUYSELL);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    // Held to the end of the method, so that the rows, totals and buttons change together as far
    // as drawing is concerned.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(11));
    const BOOL bOwned = IsSelectedCharacterOwned();
    // Bit 1 of the store flags lets the party buy and bit 2 lets it sell. Either also needs the
    // selected character to belong to this machine's player.
    const BOOL bMayBuy = bOwned && (m_pStore->m_header.m_nStoreFlags & 1) != 0;
    const BOOL bMaySell = bOwned && (m_pStore->m_header.m_nStoreFlags & 2) != 0;
    SetNumber(pPanel, 0x1000002A, GetPartyGold());
    for (INT i = 0; i < 4; i++) {
        // A fresh entry for each row keeps the data of the row above from carrying over. With the
        // top at 6 and i at 2, entry 8 of the list goes into control 7.
        CScreenStoreItem entry;
        GetStoreItem(m_nTopStoreItem + i, entry);
        ShowItemRow(pPanel, static_cast<DWORD>(5 + i), entry, bMayBuy && entry.m_bEnabled);
    }
    Enable(pPanel, 2, IsBuyEnabled() && bMayBuy);
    SetNumber(pPanel, 0x1000002B, m_nStoreCost);
    for (INT i = 0; i < 4; i++) {
        CScreenStoreItem entry;
        GetGroupItem(m_nTopGroupItem + i, entry);
        // Another player's goods are not shown: the entry is blanked, and ShowItemRow then clears
        // and disables the row.
        if (!bOwned) {
            entry = CScreenStoreItem();
        }
        // A bag's row stays usable at a store that does not buy, since it depends on ownership and
        // not on the sell flag. Other items need bMaySell.
        const BOOL bBag = entry.m_pItem != NULL && entry.m_pItem->GetItemType() == ITEM_TYPE_BAG;
        ShowItemRow(
            pPanel, static_cast<DWORD>(13 + i), entry, entry.m_bEnabled && (bBag ? bOwned : bMaySell));
    }
    Enable(pPanel, 3, IsSellEnabled() && bMaySell);
    SetNumber(pPanel, 0x1000002C, m_nGroupCost);
}

// Works like the group side of the buy and sell panel, but over the identify list. The rows of a
// character who is not owned are blanked and the action button is disabled.
void CScreenStore::UpdateIdentifyPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_IDENTIFY);
    if (pPanel == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(7));
    const BOOL bOwned = IsSelectedCharacterOwned();
    SetNumber(pPanel, 0x10000001, GetPartyGold());
    for (INT i = 0; i < 4; i++) {
        CScreenStoreItem entry;
        GetIdentifyItem(m_nTopIdentifyItem + i, entry);
        if (!bOwned) {
            entry = CScreenStoreItem();
        }
        ShowItemRow(pPanel, static_cast<DWORD>(8 + i), entry, entry.m_bEnabled);
    }
    SetNumber(pPanel, 0x10000003, m_nIdentifyCost);
    Enable(pPanel, 5, IsIdentifyEnabled() && bOwned);
}

// Here the rows are spells, not items, so ShowItemRow is not used: just the selected and enabled
// states are set.
void CScreenStore::UpdateHealPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_HEAL);
    if (pPanel == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(7));
    SetNumber(pPanel, 0x10000001, GetPartyGold());
    for (INT i = 0; i < 4; i++) {
        CScreenStoreItem entry;
        GetSpellItem(m_nTopSpellItem + i, entry);
        CUIControlButtonStoreRow* pRow = dynamic_cast<CUIControlButtonStoreRow*>(pPanel->GetControl(8 + i));
        if (pRow == NULL) {
            continue;
        }
        pRow->SetSelected(entry.m_bSelected);
        // The empty name is tested first, so IsSpellApplicable is not asked about a row past the
        // end of the spell list.
        const BOOL bUsable = !entry.m_cResRef.IsEmpty()
            && IsSpellApplicable(static_cast<SHORT>(m_nSelectedCharacter), entry.m_cResRef);
        pRow->SetEnabled(entry.m_bEnabled && bUsable);
    }
    SetNumber(pPanel, 0x10000003, m_nSpellCost);
    Enable(pPanel, 5, IsBuySpellEnabled());
}

// Shows the store's goods as rows to steal, beside the character's own goods. It shares the store
// and group lists, and their scroll positions, with the buy and sell panel.
void CScreenStore::UpdateStealPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_STEAL);
    if (pPanel == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(9));
    const BOOL bOwned = IsSelectedCharacterOwned();
    const BOOL bMaySteal = bOwned && IsThiefCharacter();
    SetNumber(pPanel, 0x10000023, GetPartyGold());
    for (INT i = 0; i < 4; i++) {
        CScreenStoreItem entry;
        GetStoreItem(m_nTopStoreItem + i, entry);
        ShowItemRow(pPanel, static_cast<DWORD>(4 + i), entry, bMaySteal && entry.m_bEnabled);
        CScreenStoreItem group;
        GetGroupItem(m_nTopGroupItem + i, group);
        if (!bOwned) {
            group = CScreenStoreItem();
        }
        // The group's rows are for looking at here: they are passed FALSE and cannot be clicked,
        // whatever the entry says.
        ShowItemRow(pPanel, static_cast<DWORD>(11 + i), group, FALSE);
    }
    Enable(pPanel, 1, IsStealEnabled() && bMaySteal);
}

// Shows the room types the store offers and marks the chosen one. Room types run from 1 to 4,
// while control ids and flag bits count from 0.
void CScreenStore::UpdateRoomPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_ROOMS);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(13));
    SetNumber(pPanel, 0x10000009, GetPartyGold());
    SetNumber(pPanel, 0x1000000D, GetRoomCost());
    const DWORD dwFlags = m_pStore->m_header.m_nRoomFlags;
    for (INT k = 1; k <= 4; k++) {
        // Each room type has two controls that must agree, so both get the same state. Type 3 uses
        // controls 2 and 6 and is enabled by mask 1 << 2, which is 4.
        for (DWORD nId : { static_cast<DWORD>(k - 1), static_cast<DWORD>(k + 3) }) {
            if (CUIControlButton3State* pButton
                = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(nId))) {
                pButton->SetSelected(k == m_nRoomType);
                pButton->SetEnabled((dwFlags & (1u << (k - 1))) != 0);
            }
        }
    }
    if (pPanel->GetControl(11) == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pRent != NULL", nullptr);
        return;
    }
    Enable(pPanel, 11, IsRentRoomEnabled());
}

// Enables the five drink buttons, ids 0 to 4, for the visible part of the drink list.
void CScreenStore::UpdateDrinkPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DRINKS);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(5));
    SetNumber(pPanel, 0x10000012, GetPartyGold());
    const BOOL bOwned = IsSelectedCharacterOwned();
    const BOOL bAvailable = IsCharacterAvailable(static_cast<SHORT>(m_nSelectedCharacter));
    for (INT i = 0; i < 5; i++) {
        DWORD strName = 0;
        DWORD nPrice = 0;
        DWORD nChance = 0;
        // GetDrink is used here just for its answer, whether there is a drink at that index; the
        // name, price and chance it fills in are not read. It is not called when the character is
        // unavailable.
        const BOOL bDrink = bAvailable && m_pStore->GetDrink(m_nTopDrinkItem + i, strName, nPrice, nChance);
        Enable(pPanel, static_cast<DWORD>(i), bDrink && bOwned);
    }
}

// Writes the gold and sets the donate button by IsDonateEnabled. A missing button is reported by
// assertion, where Enable alone would pass over it.
void CScreenStore::UpdateDonatePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DONATE);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(1));
    SetNumber(pPanel, 0x10000008, GetPartyGold());
    if (pPanel->GetControl(3) == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pDonate != NULL", nullptr);
        return;
    }
    Enable(pPanel, 3, IsDonateEnabled());
}

// Fills an error popup from m_strErrorText and the stored button texts, so those must be set
// before the popup is summoned, as ShowError does.
void CScreenStore::ResetErrorPanel(DWORD nPanel)
{
    if (nPanel == PANEL_ERROR1) {
        // The count drives the loop below, and OnErrorButtonClick checks its button index against
        // the number of error buttons. It is set before the panel is looked up.
        m_nNumErrorButtons = 1;
    } else if (nPanel == PANEL_ERROR2) {
        m_nNumErrorButtons = 2;
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        return;
    }
    if (CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(3))) {
        // DisplayString adds to what the display holds, so the text of the last error has to be
        // removed first.
        pText->RemoveAll();
        pText->DisplayString(CString(""), FetchString(m_strErrorText), pText->m_rgbNameColor,
            pText->m_rgbTextColor, -1, FALSE);
    }
    for (INT n = 0; n < m_nNumErrorButtons; n++) {
        if (CUIControlButton* pButton
            = dynamic_cast<CUIControlButton*>(pPanel->GetControl(static_cast<DWORD>(n)))) {
            pButton->SetText(FetchString(GetErrorButtonText(n)));
        }
    }
}

// Shows the description of m_pDescriptionItem, which the caller must have set. OnPopupDone and
// OnPopupCancel reset that pointer when the popup closes.
void CScreenStore::ResetDescriptionPanel(DWORD nPanel)
{
    if (m_pDescriptionItem == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pItem != NULL", nullptr);
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        return;
    }
    if (CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(5))) {
        pText->RemoveAll();
        pText->DisplayString(CString(""), FetchString(m_pDescriptionItem->GetDescriptionStrRef()),
            pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
    }
}

void CScreenStore::ResetSpellDescriptionPanel(DWORD /*nPanel*/) { }
