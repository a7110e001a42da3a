// The store screen's controls (see CScreenStoreControls.h): constructors, clicks, presses, the
// edits' end of input, the scroll bars, and their creators.
#include "CScreenStoreControls.h"

#include <cstdio>
#include <cstdlib>

#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenStore.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Id of the text control on the heal panel that takes the description of a clicked spell.
// OnLButtonClick of the spell rows looks it up there.
constexpr DWORD CONTROL_HEAL_TEXT = 23;

// Gives the address of the manager's lock that the row drawing also takes. The store pointer is
// followed without a test, so callers check StoreScreen's result first.
CCriticalSection* RenderLock(CScreenStore* pStore)
{
    return &pStore->m_cUIManager.m_csRender;
}

DWORD PanelOf(const CUIControlBase* pControl)
{
    // A control without a panel reports NO_PANEL, so it falls through to the default branches of
    // the switches on PanelId below.
    return pControl->m_pPanel != NULL ? pControl->m_pPanel->m_nID : CScreenStore::NO_PANEL;
}

// The entry index of a row: the list's top plus the id less the panel's first row id.
INT RowIndex(INT nTop, DWORD nId, DWORD nFirst)
{
    // With the top at 6, id 7 and first id 5 the row shows entry 8. Both ids are cast before the
    // subtraction: an id below the first then gives a small negative index (top 0, id 3, first 5
    // gives -2), which the click handlers refuse with n < 0, and not a huge unsigned one.
    return nTop + static_cast<INT>(nId) - static_cast<INT>(nFirst);
}

// A bag of the group list, not yet open, is sold only when it holds nothing. Opening and closing
// the bag empties the group list: it is built again.
BOOL IsUnsellableBag(CScreenStore& store, const CResRef& cResBag)
{
    // The test works by really opening the bag, so it cannot run while another bag is open. In
    // that case the bag counts as unsellable and the open one is left alone.
    if (store.GetBag() != NULL) {
        AssertionFailed(__LINE__, __FILE__, "pStore->GetBag() == NULL", nullptr);
        return TRUE;
    }
    // A bag that cannot be opened has unknown contents, so it is refused as well.
    if (!store.OpenBag(cResBag)) {
        return TRUE;
    }
    // The count is read before CloseBag, because the bag reached through GetBag belongs to the
    // open state that the next line ends.
    const BOOL bEmpty = store.GetBag()->GetNumItemEntries() == 0;
    store.CloseBag(FALSE);
    store.UpdateGroupItems();
    return !bEmpty;
}

} // namespace

// Finds the store screen through the global engine object. The assertion does not stop the caller:
// NULL still comes back, so the functions here test the result before using it.
CScreenStore* StoreScreen()
{
    CScreenStore* pStore = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL;
    if (pStore == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pStore != NULL", nullptr);
    }
    return pStore;
}

// ---- item rows ----

CUIControlButtonStoreItemRow::CUIControlButtonStoreItemRow(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON, 0)
{
}

CUIControlButtonStoreItemRow::~CUIControlButtonStoreItemRow() = default;

DWORD CUIControlButtonStoreItemRow::PanelId() const
{
    return PanelOf(this);
}

// Gives the row its own copy of an item, or clears it on NULL. A redraw is asked for only when
// something really changed, so refreshing a panel with the same items costs no drawing.
void CUIControlButtonStoreItemRow::SetItem(CItem* pItem)
{
    // The frames read the item while they draw the row.
    CUIManager* pManager = GetManager();
    // Without a manager the second argument is FALSE, so no lock is attempted on the null pointer.
    CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
    if (pItem == NULL) {
        // A row that is already empty is left alone, which avoids a needless redraw.
        if (!m_item.GetResRef().IsEmpty()) {
            m_item.SetResRef(CResRef(), FALSE);
            InvalidateRect();
        }
        return;
    }
    // The compared values are the resource, the three use counts, the wear and the flags. If the
    // first use count falls from 5 to 4, the test fails and the row is copied and redrawn.
    if (m_item.GetResRef() == pItem->GetResRef() && m_item.m_useCount1 == pItem->m_useCount1
        && m_item.m_useCount2 == pItem->m_useCount2 && m_item.m_useCount3 == pItem->m_useCount3
        && m_item.GetWear() == pItem->GetWear() && m_item.GetFlags() == pItem->GetFlags()) {
        return;
    }
    // The row keeps a copy and not the pointer, so it can still be drawn after a rebuild has freed
    // the list's item.
    m_item.Set(*pItem);
    InvalidateRect();
}

// Shared by the store and group rows: GetIndex and GetEntry of the derived class decide which list
// is read. The handler records the item for the description popup and then opens it.
void CUIControlButtonStoreItemRow::OnRButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return;
    }
    // Held from reading the entry until the popup is up. The entry is a copy, but its m_pItem
    // still points at the listed item, which a rebuild in between could free.
    CSingleLock lock(RenderLock(pStore), TRUE);
    const INT n = GetIndex();
    CScreenStoreItem entry;
    GetEntry(entry);
    // A row below the end of a short list has a valid index but gets a blank entry without an
    // item, so there is nothing to describe.
    if (n < 0 || entry.m_pItem == NULL) {
        return;
    }
    const DWORD nPanel = PanelId();
    pStore->m_pDescriptionItem = entry.m_pItem;
    // Cleared first, so that the value of an earlier description does not stay. It becomes TRUE
    // only for a group row of the buy and sell panel that shows a bag while no bag is open.
    pStore->m_bDescriptionIsBag = FALSE;
    if (nPanel == CScreenStore::PANEL_BUYSELL && dynamic_cast<CUIControlButtonStoreGroupItem*>(this) != NULL) {
        pStore->m_bDescriptionIsBag
            = pStore->GetBag() == NULL && entry.m_pItem->GetItemType() == CScreenStore::ITEM_TYPE_BAG;
    }
    pStore->SummonPopup(CScreenStore::PANEL_DESCRIPTION);
}

CUIControlButtonStoreStoreItem::~CUIControlButtonStoreStoreItem() = default;

// Maps the row to an entry of the store list. The first row has id 5 on the buy and sell panel and
// 4 on the steal panel: with the top at 10, id 6 means entry 11 on the first and 12 on the second.
// Another panel is asserted and gives -1.
INT CUIControlButtonStoreStoreItem::GetIndex() const
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return -1;
    }
    switch (PanelId()) {
    case CScreenStore::PANEL_BUYSELL:
        return RowIndex(pStore->m_nTopStoreItem, m_nID, 5);
    case CScreenStore::PANEL_STEAL:
        return RowIndex(pStore->m_nTopStoreItem, m_nID, 4);
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return -1;
    }
}

// Without a store screen the caller's entry stays as it was. With one, an index outside the list
// overwrites it with a blank entry.
void CUIControlButtonStoreStoreItem::GetEntry(CScreenStoreItem& entry) const
{
    if (CScreenStore* pStore = StoreScreen()) {
        pStore->GetStoreItem(GetIndex(), entry);
    }
}

void CUIControlButtonStoreStoreItem::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    const INT n = GetIndex();
    if (pStore == NULL || n < 0) {
        return;
    }
    if (PanelId() == CScreenStore::PANEL_STEAL) {
        // One item at a time is stolen.
        pStore->SelectAllStoreItems(FALSE);
    }
    pStore->SelectStoreItem(n, !GetSelected());
    // The total is added up from the selected entries, so it has to follow the selection change.
    // The panel is refreshed last, when the new total is in place.
    pStore->UpdateStoreCost();
    pStore->UpdateMainPanel();
}

void CUIControlButtonStoreStoreItem::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    const INT n = GetIndex();
    // The upper bound matters because rows past the end of a short list still have an index. Only
    // the buy and sell panel offers a quantity; the TRUE passed here names the store's list, where
    // the group rows pass FALSE.
    if (pStore != NULL && PanelId() == CScreenStore::PANEL_BUYSELL && n >= 0 && n < pStore->GetNumStoreItems()) {
        pStore->OpenQuantityPopup(n, TRUE);
    }
}

CUIControlButtonStoreGroupItem::~CUIControlButtonStoreGroupItem() = default;

// As for the store rows, with a third panel. The identify panel scrolls on its own top, so its
// rows must not use m_nTopGroupItem: with m_nTopIdentifyItem at 2, id 9 there means entry 3.
INT CUIControlButtonStoreGroupItem::GetIndex() const
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return -1;
    }
    switch (PanelId()) {
    case CScreenStore::PANEL_BUYSELL:
        return RowIndex(pStore->m_nTopGroupItem, m_nID, 13);
    case CScreenStore::PANEL_STEAL:
        return RowIndex(pStore->m_nTopGroupItem, m_nID, 11);
    case CScreenStore::PANEL_IDENTIFY:
        return RowIndex(pStore->m_nTopIdentifyItem, m_nID, 8);
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return -1;
    }
}

void CUIControlButtonStoreGroupItem::GetEntry(CScreenStoreItem& entry) const
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return;
    }
    // The list chosen here has to match the top that GetIndex used for the same panel, otherwise
    // the index would point into the wrong list.
    if (PanelId() == CScreenStore::PANEL_IDENTIFY) {
        pStore->GetIdentifyItem(GetIndex(), entry);
    } else {
        pStore->GetGroupItem(GetIndex(), entry);
    }
}

// Toggles the selection of an item to sell or to identify, then renews the matching total and the
// panel. On the buy and sell panel some items are refused before anything changes.
void CUIControlButtonStoreGroupItem::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    const INT n = GetIndex();
    // The store itself is tested too, since its header is read below to learn the store type.
    if (pStore == NULL || n < 0 || pStore->GetStore() == NULL) {
        return;
    }
    // The bag check rebuilds the group list: the rows see it whole.
    CSingleLock lock(RenderLock(pStore), TRUE);
    // This copy is taken before the bag check rebuilds the list. Its selection flag and item
    // pointer stay usable afterwards: bags are listed only from the backpack, whose items belong
    // to the character and not to the list.
    CScreenStoreItem entry;
    GetEntry(entry);
    switch (PanelId()) {
    case CScreenStore::PANEL_BUYSELL: {
        if (entry.m_pItem == NULL) {
            return;
        }
        const BOOL bBagStore
            = pStore->GetStore()->m_header.m_nStoreType == CScreenStore::CSTOREFILEHEADER_STORETYPE_BAG;
        // An item with the lowest bit of its file flags set cannot be selected for sale, except in
        // a bag store, which accepts it.
        if (!bBagStore && (entry.m_pItem->GetFlagsFile() & 1) != 0) {
            return;
        }
        // This runs last because it is the costly test: it opens and closes the bag. The cheap
        // refusals come first.
        if (entry.m_pItem->GetItemType() == CScreenStore::ITEM_TYPE_BAG
            && IsUnsellableBag(*pStore, entry.m_pItem->GetResRef())) {
            return;
        }
        // The toggle uses the flag from the copy above, that is, the state the row had when it was
        // clicked.
        pStore->SelectGroupItem(n, !entry.m_bSelected);
        pStore->UpdateGroupCost();
        break;
    }
    case CScreenStore::PANEL_IDENTIFY:
        pStore->SelectIdentifyItem(n, !entry.m_bSelected);
        pStore->UpdateIdentifyCost();
        break;
    default:
        // The steal panel shows the party's items for viewing only.
        return;
    }
    pStore->UpdateMainPanel();
}

// The meaning depends on the bag. With a bag open, the quantity popup opens for the entry; with
// none open, a double click on a bag opens that bag, and other items do nothing.
void CUIControlButtonStoreGroupItem::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    const INT n = GetIndex();
    if (pStore == NULL || PanelId() != CScreenStore::PANEL_BUYSELL || n < 0 || n >= pStore->GetNumGroupItems()) {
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

// ---- spell rows ----

CUIControlButtonStoreSpell::CUIControlButtonStoreSpell(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON, 0)
{
}

CUIControlButtonStoreSpell::~CUIControlButtonStoreSpell() = default;

// Gives the row its spell name and asks for a redraw only if the name differs. The lock is the one
// the drawing uses, when there is a manager.
void CUIControlButtonStoreSpell::SetSpell(const CResRef& cResSpell)
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
    if (m_cResSpell == cResSpell) {
        return;
    }
    m_cResSpell = cResSpell;
    InvalidateRect();
}

// Spell rows exist on the heal panel alone, with ids from 8: with the top at 3, id 10 means entry
// 5. Another panel is asserted and gives -1.
INT CUIControlButtonStoreSpell::GetIndex() const
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return -1;
    }
    if (PanelOf(this) != CScreenStore::PANEL_HEAL) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return -1;
    }
    return RowIndex(pStore->m_nTopSpellItem, m_nID, 8);
}

// Chooses one spell, renews the total and the panel, and then puts the spell's description into
// the panel's text control.
void CUIControlButtonStoreSpell::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    const INT n = GetIndex();
    if (pStore == NULL || n < 0) {
        return;
    }
    // Clearing the list first leaves one spell chosen at most. Unlike the item rows this is no
    // toggle: a click on the chosen spell keeps it chosen.
    pStore->SelectAllSpellItems(FALSE);
    pStore->SelectSpellItem(n, TRUE);
    pStore->UpdateSpellCost();
    pStore->UpdateMainPanel();
    // The cast gives NULL when the control is absent or of another type. The selection has already
    // been made by then; only the description is left out.
    CUIControlTextDisplay* pText
        = m_pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(m_pPanel->GetControl(CONTROL_HEAL_TEXT)) : NULL;
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", nullptr);
        return;
    }
    // g_pTavrelTessel needs no test here, because StoreScreen returned a store through it above.
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (pGame == NULL) {
        return;
    }
    // The name is copied under the lock because SetSpell can change it. The text is then looked up
    // without the lock, so the drawing does not have to wait, and the lock is taken again for
    // changing the text control.
    CResRef cResSpell;
    {
        CSingleLock lock(RenderLock(pStore), TRUE);
        cResSpell = m_cResSpell;
    }
    CString sText;
    pGame->GetRuleTables().GetSpellDescription(cResSpell.GetResRefStr(), &sText);
    CSingleLock lock(RenderLock(pStore), TRUE);
    // The old text goes first; otherwise the descriptions of successive clicks would pile up.
    pText->RemoveAll();
    pText->DisplayString(CString(""), sText, pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
}

// Opens the spell description popup. The spell's name is stored, not a pointer to its entry, so a
// rebuild of the spell list does not harm the open popup.
void CUIControlButtonStoreSpell::OnRButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    const INT n = GetIndex();
    if (pStore == NULL || n < 0) {
        return;
    }
    CSingleLock lock(RenderLock(pStore), TRUE);
    CScreenStoreItem entry;
    pStore->GetSpellItem(n, entry);
    // An index past the end of the list gives a blank entry, whose name is empty.
    if (entry.m_cResRef.IsEmpty()) {
        return;
    }
    pStore->m_cResSpellDescription = entry.m_cResRef;
    pStore->SummonPopup(CScreenStore::PANEL_SPELL_DESCRIPTION);
}

// ---- portraits, bottom buttons and rooms ----

CUIControlButtonStorePortrait::CUIControlButtonStorePortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPortraitSelect(pPanel, pControlInfo)
{
}

CUIControlButtonStorePortrait::~CUIControlButtonStorePortrait() = default;

CUIControlButtonStoreBottom::CUIControlButtonStoreBottom(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonStoreBottom::~CUIControlButtonStoreBottom() = default;

// Switches the screen to the panel assigned to this button.
void CUIControlButtonStoreBottom::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL || m_nID < 1 || m_nID > CScreenStore::CSCREENSTORE_NUM_BOTTOMBUTTONS) {
        return;
    }
    CSingleLock lock(RenderLock(pStore), TRUE);
    // The ids count from 1 and the button table from 0, so the button with id 3 asks for index 2.
    // The range test above keeps the index within the table.
    const DWORD nPanel = pStore->GetBottomButtonPanel(static_cast<INT>(m_nID) - 1);
    // A visible button without a panel is not expected, so it is asserted and the current panel
    // stays.
    if (nPanel == CScreenStore::NO_PANEL) {
        AssertionFailed(__LINE__, __FILE__, "dwPanelId != MAXDWORD", nullptr);
        return;
    }
    pStore->SelectMainPanel(nPanel);
}

namespace {

// The room kind 1-4 of a room control, 0 (asserted) for another id.
INT RoomKind(DWORD nId, DWORD nFirst)
{
    // For the first id 4, id 6 gives kind 3. The test for a smaller id comes first, so the
    // unsigned subtraction below cannot wrap around.
    if (nId < nFirst || nId > nFirst + 3) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return 0;
    }
    return static_cast<INT>(nId - nFirst) + 1;
}

void ChooseRoom(INT nKind)
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return;
    }
    {
        // The lock covers just the change of the field and is released at the end of this block,
        // before the panel is updated.
        CSingleLock lock(RenderLock(pStore), TRUE);
        pStore->m_nRoomType = nKind;
    }
    pStore->UpdateMainPanel();
}

} // namespace

CUIControlButtonStoreRoomPicture::CUIControlButtonStoreRoomPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The picture shows frame 1 when selected and frame 0 otherwise. The room type buttons below
    // use frames 3 and 2 in the same way.
    m_nSelectedFrame = 1;
    m_nUnselectedFrame = 0;
}

CUIControlButtonStoreRoomPicture::~CUIControlButtonStoreRoomPicture() = default;

void CUIControlButtonStoreRoomPicture::OnLButtonClick(int /*x*/, int /*y*/)
{
    ChooseRoom(RoomKind(m_nID, 0));
}

CUIControlButtonStoreRoomType::CUIControlButtonStoreRoomType(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    m_nSelectedFrame = 3;
    m_nUnselectedFrame = 2;
    // One caption for each of the ids 4 to 7: id 6 takes the entry at index 2, which is 14296. The
    // range test keeps another id from reading outside the array; such a button gets no caption.
    static constexpr STRREF TEXTS[] = { 14294, 14295, 14296, 14297 };
    if (m_nID >= 4 && m_nID <= 7) {
        SetText(CTavrelEngine::FetchString(TEXTS[m_nID - 4]));
    }
}

CUIControlButtonStoreRoomType::~CUIControlButtonStoreRoomType() = default;

void CUIControlButtonStoreRoomType::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Ids 4 to 7 give the same kinds 1 to 4 as the pictures with ids 0 to 3, so a picture and its
    // type button choose the same room.
    ChooseRoom(RoomKind(m_nID, 4));
}

// ---- buttons that call one operation ----

namespace {

// Opens the bag shown in the description popup and then ends the popup. The lock is held
// throughout, so the drawing does not see the state between the rebuild and the end of the popup.
void OpenDescribedBag(CScreenStore& store)
{
    CSingleLock lock(RenderLock(&store), TRUE);
    if (store.m_pDescriptionItem == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pItem != NULL", nullptr);
        return;
    }
    // The rebuild frees the list entry the description points at: the name is taken first.
    const CResRef cResBag = store.m_pDescriptionItem->GetResRef();
    store.OpenBagAndRebuild(cResBag);
    // The popup is ended after the bag has been opened, since the described item is what names the
    // bag.
    store.OnPopupDone();
}

void BuyDrinkOf(CScreenStore& store, DWORD nId)
{
    // The id is unsigned, so the upper bound alone covers the range 0 to 4.
    if (nId > 4) {
        AssertionFailed(__LINE__, __FILE__,
            "CRESUI_CONTROLBUTTONID_STORE_BUYDRINK_DRINK0 <= m_id && m_id <= CRESUI_CONTROLBUTTONID_STORE_BUYDRINK_DRINK4",
            nullptr);
        return;
    }
    CSingleLock lock(RenderLock(&store), TRUE);
    store.BuyDrink(static_cast<INT>(nId));
}

// Keeps the render lock for the whole donation. It is a function of its own so that the button
// macro below can name it as a single call.
void DonateLocked(CScreenStore& store)
{
    CSingleLock lock(RenderLock(&store), TRUE);
    store.Donate();
}

} // namespace

// Writes the constructor, destructor and click handler of a button that does one thing.
// STRREF_TEXT is the caption, where 0 means none. CALL runs only with a store screen, may use
// pStore and the button's own members, and may be several statements separated by semicolons. A
// comma in it must stand inside parentheses, or the preprocessor takes it for a further argument.
#define STORE_ACTION_BUTTON_IMPL(T, STRREF_TEXT, CALL)                                                       \
    T::T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                           \
        : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)                                           \
    {                                                                                                        \
        if ((STRREF_TEXT) != 0) {                                                                            \
            SetText(CTavrelEngine::FetchString(STRREF_TEXT));                                                \
        }                                                                                                    \
    }                                                                                                        \
    T::~T() = default;                                                                                       \
    void T::OnLButtonClick(int /*x*/, int /*y*/)                                                             \
    {                                                                                                        \
        if (CScreenStore* pStore = StoreScreen()) {                                                          \
            CALL;                                                                                            \
        }                                                                                                    \
    }

// The table of simple buttons: class, caption and operation. Several buttons share a caption, for
// example 13703 for items and spells. The drink buttons pass 0 and so set no caption; their id
// travels to BuyDrinkOf instead.
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreBuy, 13703, pStore->BuyItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreSell, 13704, pStore->SellItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreCloseBag, 37452, pStore->CloseBagAndRebuild(); InvalidateRect())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreDone, 11973, pStore->LeaveStore())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreIdentify, 14133, pStore->IdentifyItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreBuySpell, 13703, pStore->BuySpells())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreSteal, 14179, pStore->StealItems())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreRentRoom, 14293, pStore->RentRoom())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreBuyDrink, 0, BuyDrinkOf(*pStore, m_nID))
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreDonate, 15101, DonateLocked(*pStore))
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreError, 11973, pStore->OnErrorButtonClick(static_cast<INT>(m_nID)))
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreInfoDone, 11973, pStore->OnPopupDone())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreOpenBag, 44002, OpenDescribedBag(*pStore))
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreQuantityCancel, 13727, pStore->OnPopupCancel())
STORE_ACTION_BUTTON_IMPL(CUIControlButtonStoreQuantityDone, 11973, pStore->OnPopupDone())

#undef STORE_ACTION_BUTTON_IMPL

// ---- press buttons ----

CUIControlButtonStoreDonationStep::CUIControlButtonStoreDonationStep(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonStoreDonationStep::~CUIControlButtonStoreDonationStep() = default;

// Id 6 raises the donation by one and id 7 lowers it by one, within 0 and the party's gold. At a
// limit the handler returns early, so the panel is not refreshed for nothing.
void CUIControlButtonStoreDonationStep::OnLButtonPressed()
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return;
    }
    if (m_nID == 6) {
        // The negative case is tested before the cast: as a DWORD, -1 would be 4294967295. With
        // 100 gold, a donation of 99 may still rise to 100, and at 100 the press is ignored.
        if (pStore->m_nDonation < 0
            || static_cast<DWORD>(pStore->m_nDonation) >= pStore->GetPartyGold()) {
            return;
        }
        CSingleLock lock(RenderLock(pStore), TRUE);
        pStore->m_nDonation++;
    } else if (m_nID == 7) {
        if (pStore->m_nDonation <= 0) {
            return;
        }
        CSingleLock lock(RenderLock(pStore), TRUE);
        pStore->m_nDonation--;
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return;
    }
    pStore->UpdateMainPanel();
}

CUIControlButtonStoreQuantityStep::CUIControlButtonStoreQuantityStep(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonStoreQuantityStep::~CUIControlButtonStoreQuantityStep() = default;

// Id 3 raises the amount in the quantity popup and id 4 lowers it. Unlike the donation step, this
// handler tests no limit itself and leaves the whole change to the store screen.
void CUIControlButtonStoreQuantityStep::OnLButtonPressed()
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL) {
        return;
    }
    if (m_nID == 3) {
        pStore->IncrementQuantity();
    } else if (m_nID == 4) {
        pStore->DecrementQuantity();
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

// ---- edits ----

CUIControlEditStoreDonation::CUIControlEditStoreDonation(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
}

CUIControlEditStoreDonation::~CUIControlEditStoreDonation() = default;

// Losing the focus ends the input. The base class finishes its own handling first, then the typed
// text goes to the store screen as it stands, without a check here.
void CUIControlEditStoreDonation::KillFocus()
{
    CUIControlEdit::KillFocus();
    if (CScreenStore* pStore = StoreScreen()) {
        pStore->OnDonationEdited(m_sText);
    }
}

CUIControlEditStoreQuantity::CUIControlEditStoreQuantity(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
}

CUIControlEditStoreQuantity::~CUIControlEditStoreQuantity() = default;

// The same sequence as for the donation edit, but the text ends up as the amount of the quantity
// popup.
void CUIControlEditStoreQuantity::KillFocus()
{
    CUIControlEdit::KillFocus();
    if (CScreenStore* pStore = StoreScreen()) {
        pStore->OnQuantityEdited(m_sText);
    }
}

// ---- scroll bars ----

CUIControlScrollBarStoreList::CUIControlScrollBarStoreList(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarStoreList::~CUIControlScrollBarStoreList() = default;

// Moves the top by a signed number of lines and keeps it within the list. With 20 entries and 8
// visible rows the top may be 0 to 12: from 3, five lines down give 8; from 10 they give 12, not
// 15.
INT CUIControlScrollBarStoreList::TopAfterLines(INT nTop, INT nCount, INT nVisible, LONGLONG nLines)
{
    // The largest top is the one that still fills the last page. When everything fits, it is 0 and
    // the list cannot scroll.
    const LONGLONG nMax = nCount > nVisible ? static_cast<LONGLONG>(nCount) - nVisible : 0;
    // The sum is formed in 64 bits, so a large number of lines cannot overflow before the limits
    // are applied.
    LONGLONG nNew = static_cast<LONGLONG>(nTop) + nLines;
    if (nNew > nMax) {
        nNew = nMax;
    }
    if (nNew < 0) {
        nNew = 0;
    }
    return static_cast<INT>(nNew);
}

// Turns the knob's place on its track into a top entry. With 20 entries, 8 visible rows and the
// knob at 50 of 100, the result is 12 * 50 / 100 = 6.
INT CUIControlScrollBarStoreList::TopAfterKnob(INT nCount, INT nVisible, INT nPos, INT nRange)
{
    const LONGLONG nMax = nCount > nVisible ? static_cast<LONGLONG>(nCount) - nVisible : 0;
    // A track without length would mean a division by zero below, so it counts as the start of the
    // list.
    if (nRange <= 0 || nPos <= 0) {
        return 0;
    }
    // The product comes before the division, since dividing first would round nearly every
    // position down to 0. A position beyond the track counts as its end and gives the largest top.
    const LONGLONG nTop = nMax * (nPos < nRange ? nPos : nRange) / nRange;
    return static_cast<INT>(nTop);
}

// Sets the bar from the current top, number of entries and visible rows. The three come from the
// derived class, so this code serves every list.
void CUIControlScrollBarStoreList::UpdateScrollBar()
{
    CScreenStore* pStore = StoreScreen();
    if (pStore != NULL) {
        AdjustScrollBar(GetTop(*pStore), GetCount(*pStore), GetVisible());
    }
}

// Every scroll movement ends here. Without bAlways a move to the present top is dropped, so
// pressing a line button at the end of the list causes no update.
void CUIControlScrollBarStoreList::MoveTo(INT nTop, BOOL bAlways)
{
    CScreenStore* pStore = StoreScreen();
    if (pStore == NULL || (!bAlways && nTop == GetTop(*pStore))) {
        return;
    }
    CSingleLock lock(RenderLock(pStore), TRUE);
    // The new top has to be in place before the panel is updated, because the rows work out their
    // entries from it. The bar is adjusted last.
    SetTop(*pStore, nTop);
    pStore->UpdateMainPanel();
    UpdateScrollBar();
}

void CUIControlScrollBarStoreList::OnKnobMoved()
{
    CScreenStore* pStore = StoreScreen();
    if (pStore != NULL) {
        // TRUE is passed because the knob may have moved too little to change the top. The update
        // still runs then and adjusts the bar to the top that is really shown.
        MoveTo(TopAfterKnob(GetCount(*pStore), GetVisible(), m_nKnobPos, m_nKnobRange), TRUE);
    }
}

void CUIControlScrollBarStoreList::OnLineUp()
{
    if (CScreenStore* pStore = StoreScreen()) {
        MoveTo(TopAfterLines(GetTop(*pStore), GetCount(*pStore), GetVisible(), -1), FALSE);
    }
}

void CUIControlScrollBarStoreList::OnLineDown()
{
    if (CScreenStore* pStore = StoreScreen()) {
        MoveTo(TopAfterLines(GetTop(*pStore), GetCount(*pStore), GetVisible(), 1), FALSE);
    }
}

void CUIControlScrollBarStoreList::OnPageUp(DWORD nLines)
{
    if (CScreenStore* pStore = StoreScreen()) {
        // A page moves by one row less than is visible, so one row stays in sight for orientation:
        // with 8 rows the step is at most 7. The step is signed, since negating the unsigned
        // nLines would give a huge positive number.
        const LONGLONG nStep = std::min<LONGLONG>(nLines, GetVisible() - 1);
        MoveTo(TopAfterLines(GetTop(*pStore), GetCount(*pStore), GetVisible(), -nStep), FALSE);
    }
}

void CUIControlScrollBarStoreList::OnPageDown(DWORD nLines)
{
    if (CScreenStore* pStore = StoreScreen()) {
        // The same limit as for a page up, so one row of the old page stays visible here as well.
        const LONGLONG nStep = std::min<LONGLONG>(nLines, GetVisible() - 1);
        MoveTo(TopAfterLines(GetTop(*pStore), GetCount(*pStore), GetVisible(), nStep), FALSE);
    }
}

// Ties a bar to its list: TOP is a field of the store screen, COUNT a method giving the number of
// entries, and SET the method that stores a new top. Writing goes through SET because those
// setters check the range, while TOP is only read.
#define STORE_LIST_SCROLLBAR_IMPL(T, TOP, COUNT, SET)                                                        \
    T::~T() = default;                                                                                       \
    INT T::GetTop(CScreenStore& store) const { return store.TOP; }                                           \
    INT T::GetCount(CScreenStore& store) const { return store.COUNT(); }                                     \
    void T::SetTop(CScreenStore& store, INT nTop) const { store.SET(nTop); }

// The store and group tops are also read by the rows of the steal panel, so both panels scroll the
// same position.
STORE_LIST_SCROLLBAR_IMPL(CUIControlScrollBarStoreStore, m_nTopStoreItem, GetNumStoreItems, SetTopStoreItem)
STORE_LIST_SCROLLBAR_IMPL(CUIControlScrollBarStoreGroup, m_nTopGroupItem, GetNumGroupItems, SetTopGroupItem)
STORE_LIST_SCROLLBAR_IMPL(
    CUIControlScrollBarStoreIdentify, m_nTopIdentifyItem, GetNumIdentifyItems, SetTopIdentifyItem)
STORE_LIST_SCROLLBAR_IMPL(CUIControlScrollBarStoreSpell, m_nTopSpellItem, GetNumSpellItems, SetTopSpellItem)
STORE_LIST_SCROLLBAR_IMPL(CUIControlScrollBarStoreDrink, m_nTopDrinkItem, GetNumDrinkItems, SetTopDrinkItem)

#undef STORE_LIST_SCROLLBAR_IMPL

// ---- creators ----

namespace {

// Ties a class name to the function that builds this class from its control record. The template
// gives each class its own creator without a handwritten function.
template <class T> void RegisterStoreControl(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

} // namespace

// Registers the creators of the store screen's controls by name. The string is not derived from
// the template argument, so the two must be kept equal by hand; a mismatch still compiles, but
// registers the creator under the wrong name.
void RegisterStoreUIControls()
{
    RegisterStoreControl<CUIControlButtonStorePortrait>("CUIControlButtonStorePortrait");
    RegisterStoreControl<CUIControlButtonStoreBuy>("CUIControlButtonStoreBuy");
    RegisterStoreControl<CUIControlButtonStoreSell>("CUIControlButtonStoreSell");
    RegisterStoreControl<CUIControlButtonStoreStoreItem>("CUIControlButtonStoreStoreItem");
    RegisterStoreControl<CUIControlScrollBarStoreStore>("CUIControlScrollBarStoreStore");
    RegisterStoreControl<CUIControlScrollBarStoreGroup>("CUIControlScrollBarStoreGroup");
    RegisterStoreControl<CUIControlButtonStoreGroupItem>("CUIControlButtonStoreGroupItem");
    RegisterStoreControl<CUIControlButtonStoreCloseBag>("CUIControlButtonStoreCloseBag");
    RegisterStoreControl<CUIControlButtonStoreDone>("CUIControlButtonStoreDone");
    RegisterStoreControl<CUIControlButtonStoreBottom>("CUIControlButtonStoreBottom");
    RegisterStoreControl<CUIControlButtonStoreIdentify>("CUIControlButtonStoreIdentify");
    RegisterStoreControl<CUIControlScrollBarStoreIdentify>("CUIControlScrollBarStoreIdentify");
    RegisterStoreControl<CUIControlButtonStoreBuySpell>("CUIControlButtonStoreBuySpell");
    RegisterStoreControl<CUIControlScrollBarStoreSpell>("CUIControlScrollBarStoreSpell");
    RegisterStoreControl<CUIControlButtonStoreSpell>("CUIControlButtonStoreSpell");
    RegisterStoreControl<CUIControlButtonStoreSteal>("CUIControlButtonStoreSteal");
    RegisterStoreControl<CUIControlButtonStoreRoomPicture>("CUIControlButtonStoreRoomPicture");
    RegisterStoreControl<CUIControlButtonStoreRoomType>("CUIControlButtonStoreRoomType");
    RegisterStoreControl<CUIControlButtonStoreRentRoom>("CUIControlButtonStoreRentRoom");
    RegisterStoreControl<CUIControlButtonStoreBuyDrink>("CUIControlButtonStoreBuyDrink");
    RegisterStoreControl<CUIControlScrollBarStoreDrink>("CUIControlScrollBarStoreDrink");
    RegisterStoreControl<CUIControlButtonStoreDonate>("CUIControlButtonStoreDonate");
    RegisterStoreControl<CUIControlEditStoreDonation>("CUIControlEditStoreDonation");
    RegisterStoreControl<CUIControlButtonStoreDonationStep>("CUIControlButtonStoreDonationStep");
    RegisterStoreControl<CUIControlButtonStoreError>("CUIControlButtonStoreError");
    RegisterStoreControl<CUIControlButtonStoreInfoDone>("CUIControlButtonStoreInfoDone");
    RegisterStoreControl<CUIControlButtonStoreOpenBag>("CUIControlButtonStoreOpenBag");
    RegisterStoreControl<CUIControlButtonStoreQuantityIcon>("CUIControlButtonStoreQuantityIcon");
    RegisterStoreControl<CUIControlButtonStoreQuantityCancel>("CUIControlButtonStoreQuantityCancel");
    RegisterStoreControl<CUIControlButtonStoreQuantityDone>("CUIControlButtonStoreQuantityDone");
    RegisterStoreControl<CUIControlButtonStoreQuantityStep>("CUIControlButtonStoreQuantityStep");
    RegisterStoreControl<CUIControlEditStoreQuantity>("CUIControlEditStoreQuantity");
}
