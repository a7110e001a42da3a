// The store screen's stand-in controls (TEMPORARY; see CScreenStoreControls.h).
#include "CScreenStoreControls.h"

#include "CIcon.h"
#include "CItem.h"
#include "CScreenStore.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "afx/CSingleLock.h"

namespace {

void SetTextRef(CUIControlButton* pButton, STRREF strref)
{
    pButton->SetText(CTavrelEngine::FetchString(strref));
}

} // namespace

// ---- rows ----

CUIControlButtonStoreRow::CUIControlButtonStoreRow(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON, 0)
{
}

CUIControlButtonStoreRow::~CUIControlButtonStoreRow() = default;

CScreenStore* CUIControlButtonStoreRow::Store()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL;
}

DWORD CUIControlButtonStoreRow::PanelId() const
{
    return m_pPanel != NULL ? m_pPanel->m_nID : 0xFFFFFFFF;
}

void CUIControlButtonStoreRow::SetRow(const CResRef& cResIcon, WORD nStack, WORD nCount)
{
    if (m_cResIcon == cResIcon && m_nStack == nStack && m_nCount == nCount) {
        return;
    }
    m_cResIcon = cResIcon;
    m_nStack = nStack;
    m_nCount = nCount;
    InvalidateRect();
}

BOOL CUIControlButtonStoreRow::Render(BOOL bForce)
{
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    if (m_cResIcon.IsEmpty()) {
        return TRUE;
    }
    RECT rControl = GetScreenRect();
    if (m_bPressed) {
        OffsetRect(&rControl, m_ptPressedShift.x, m_ptPressedShift.y);
    }
    RECT rClip;
    if (!IntersectRect(&rClip, &rControl, &m_rClip)) {
        return TRUE;
    }
    CIcon::RenderIcon(CPoint(rControl.left, rControl.top), CSize(m_nWidth, m_nHeight), CRect(rClip),
        m_cResIcon, IsDoubleSize(), m_bEnabled ? 0 : 2, m_nStack, FALSE, m_nCount, FALSE);
    return TRUE;
}

INT CUIControlButtonStoreStoreItem::GetIndex() const
{
    CScreenStore* pStore = Store();
    if (pStore == NULL) {
        return -1;
    }
    const DWORD nFirst = PanelId() == CScreenStore::PANEL_STEAL ? 4 : 5;
    return pStore->m_nTopStoreItem + static_cast<INT>(m_nID) - static_cast<INT>(nFirst);
}

void CUIControlButtonStoreStoreItem::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = Store();
    if (pStore == NULL) {
        return;
    }
    CSingleLock lock(&pStore->m_cUIManager.m_csRender, TRUE);
    const INT n = GetIndex();
    CScreenStoreItem entry;
    pStore->GetStoreItem(n, entry);
    if (PanelId() == CScreenStore::PANEL_STEAL) {
        pStore->SelectAllStoreItems(FALSE);
    }
    pStore->SelectStoreItem(n, !entry.m_bSelected);
    pStore->UpdateStoreCost();
    pStore->UpdateMainPanel();
}

void CUIControlButtonStoreStoreItem::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = Store();
    if (pStore != NULL && PanelId() == CScreenStore::PANEL_BUYSELL
        && GetIndex() < pStore->GetNumStoreItems()) {
        pStore->OpenQuantityPopup(GetIndex(), TRUE);
    }
}

INT CUIControlButtonStoreGroupItem::GetIndex() const
{
    CScreenStore* pStore = Store();
    if (pStore == NULL) {
        return -1;
    }
    switch (PanelId()) {
    case CScreenStore::PANEL_BUYSELL:
        return pStore->m_nTopGroupItem + static_cast<INT>(m_nID) - 13;
    case CScreenStore::PANEL_STEAL:
        return pStore->m_nTopGroupItem + static_cast<INT>(m_nID) - 11;
    case CScreenStore::PANEL_IDENTIFY:
        return pStore->m_nTopIdentifyItem + static_cast<INT>(m_nID) - 8;
    default:
        return -1;
    }
}

void CUIControlButtonStoreGroupItem::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = Store();
    if (pStore == NULL || pStore->GetStore() == NULL) {
        return;
    }
    CSingleLock lock(&pStore->m_cUIManager.m_csRender, TRUE);
    const INT n = GetIndex();
    CScreenStoreItem entry;
    if (PanelId() == CScreenStore::PANEL_BUYSELL) {
        pStore->GetGroupItem(n, entry);
        if (entry.m_pItem == NULL) {
            return;
        }
        const BOOL bBagStore
            = pStore->GetStore()->m_header.m_nStoreType == CScreenStore::CSTOREFILEHEADER_STORETYPE_BAG;
        if (!bBagStore && (entry.m_pItem->GetFlagsFile() & 1) != 0) {
            return;
        }
        if (pStore->GetBag() == NULL && entry.m_pItem->GetItemType() == CScreenStore::ITEM_TYPE_BAG) {
            // A bag is sold only when it is empty.
            if (!pStore->OpenBag(entry.m_pItem->GetResRef())) {
                return;
            }
            const BOOL bEmpty = pStore->GetBag()->GetNumItemEntries() == 0;
            pStore->CloseBag(FALSE);
            pStore->UpdateGroupItems();
            if (!bEmpty) {
                return;
            }
        }
        pStore->SelectGroupItem(n, !entry.m_bSelected);
        pStore->UpdateGroupCost();
    } else if (PanelId() == CScreenStore::PANEL_IDENTIFY) {
        pStore->GetIdentifyItem(n, entry);
        pStore->SelectIdentifyItem(n, !entry.m_bSelected);
        pStore->UpdateIdentifyCost();
    } else {
        return;
    }
    pStore->UpdateMainPanel();
}

void CUIControlButtonStoreGroupItem::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = Store();
    if (pStore == NULL || PanelId() != CScreenStore::PANEL_BUYSELL) {
        return;
    }
    const INT n = GetIndex();
    if (n < 0 || n >= pStore->GetNumGroupItems()) {
        return;
    }
    if (pStore->GetBag() != NULL) {
        pStore->OpenQuantityPopup(n, FALSE);
        return;
    }
    CScreenStoreItem entry;
    pStore->GetGroupItem(n, entry);
    if (entry.m_pItem != NULL && entry.m_pItem->GetItemType() == CScreenStore::ITEM_TYPE_BAG) {
        pStore->OpenBagAndRebuild(entry.m_pItem->GetResRef());
    }
}

INT CUIControlButtonStoreSpell::GetIndex() const
{
    CScreenStore* pStore = Store();
    return pStore != NULL ? pStore->m_nTopSpellItem + static_cast<INT>(m_nID) - 8 : -1;
}

void CUIControlButtonStoreSpell::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = Store();
    if (pStore == NULL) {
        return;
    }
    CSingleLock lock(&pStore->m_cUIManager.m_csRender, TRUE);
    pStore->SelectAllSpellItems(FALSE);
    pStore->SelectSpellItem(GetIndex(), TRUE);
    pStore->UpdateSpellCost();
    pStore->UpdateMainPanel();
}

// ---- bottom buttons ----

CUIControlButtonStoreFunction::CUIControlButtonStoreFunction(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

void CUIControlButtonStoreFunction::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL;
    if (pStore == NULL || m_nID < 1 || m_nID > 4) {
        return;
    }
    const DWORD nPanel = pStore->GetBottomButtonPanel(static_cast<INT>(m_nID) - 1);
    if (nPanel != CScreenStore::NO_PANEL) {
        pStore->SelectMainPanel(nPanel);
    }
}

// ---- action buttons ----

#define STORE_ACTION_BUTTON_IMPL(T, STRREF_TEXT, CALL)                                                       \
    T::T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                           \
        : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)                                           \
    {                                                                                                        \
        if ((STRREF_TEXT) != 0) {                                                                            \
            SetTextRef(this, (STRREF_TEXT));                                                                 \
        }                                                                                                    \
    }                                                                                                        \
    void T::OnLButtonClick(int /*x*/, int /*y*/)                                                             \
    {                                                                                                        \
        CScreenStore* pStore = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL;             \
        if (pStore != NULL) {                                                                                \
            CALL;                                                                                            \
        }                                                                                                    \
    }

STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreBuySell2, 13703, pStore->BuyItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreBuySell3, 13704, pStore->SellItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStorePanel6Control1, 14179, pStore->StealItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreIdentify, 14133, pStore->IdentifyItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreTempleSpell, 13703, pStore->BuySpells())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreRentRoom, 14293, pStore->RentRoom())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreDonate, 15101, pStore->Donate())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreDone, 11973, pStore->LeaveStore())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreDrink, 0, pStore->BuyDrink(static_cast<INT>(m_nID)))
STORE_ACTION_BUTTON_IMPL(
    CUIControlButtonStorePopup, 11973, pStore->OnErrorButtonClick(static_cast<INT>(m_nID)))
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreItemDone, 11973, pStore->OnPopupDone())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreQuantityDone, 11973, pStore->OnPopupDone())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreQuantityCancel, 13727, pStore->OnPopupCancel())

#undef STORE_ACTION_BUTTON_IMPL

CUIControlButtonStoreQuantityStep::CUIControlButtonStoreQuantityStep(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

void CUIControlButtonStoreQuantityStep::OnLButtonPressed()
{
    CScreenStore* pStore = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL;
    if (pStore == NULL) {
        return;
    }
    if (m_nID == 3) {
        pStore->IncrementQuantity();
    } else if (m_nID == 4) {
        pStore->DecrementQuantity();
    }
}
