// CScreenStore: the panel refreshers and the information popups' contents.
//
// Each refresher rewrites what its panel shows from the screen's state and lists: labels, the
// visible rows with their enabled and usable states, the action button, totals, the party gold
// and the trading member's encumbrance. Row texts come from the talk table with the tokens
// ITEMNAME and ITEMCOST set first. Every refresh runs under the UI manager's render lock, which
// the frames hold while they draw the rows; the trading member is read before the lock is taken
// (the game loop may hold the member while it waits for the lock).
#include <algorithm>

#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenInventoryControls.h"
#include "CScreenPopupStack.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CScreenWizSpellControls.h"
#include "CSpell.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlEncumbrance.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidFont.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

constexpr STRREF STRREF_ROW = 10162;
constexpr STRREF STRREF_ROW_FREE = 28337;
constexpr STRREF STRREF_TITLE = 13978;
constexpr STRREF STRREF_SUBTITLE = 13701;
constexpr STRREF STRREF_BAG_TITLE = 51881;
constexpr STRREF STRREF_BUY = 13703;
constexpr STRREF STRREF_SELL = 13704;
constexpr STRREF STRREF_BAG_BUY = 51882;
constexpr STRREF STRREF_BAG_SELL = 51883;
constexpr STRREF STRREF_BUY_TOTAL = 13705;
constexpr STRREF STRREF_SELL_TOTAL = 13706;
constexpr STRREF STRREF_UNIDENTIFIED = 17108;
constexpr STRREF STRREF_DRINKS = 14144;
// Indexed by room type minus 1, so the order carries meaning: type 2 shows 17517. The numbers are
// not ascending, and sorting them would give rooms the wrong text.
constexpr STRREF ROOM_TEXTS[] = { 17389, 17517, 17521, 17519 };
// Volume limit given to the encumbrance control for a bag whose header capacity is 0, so that 0
// reads as no practical limit and not as a bag that holds nothing.
constexpr DWORD BAG_NO_CAPACITY = 2147483647;
constexpr WORD INITIAL_SEQUENCE = 64;

// What panels 2 and 6 show of the trading member (or of the open bag).
struct STrader {
    // Stays FALSE when neither a bag nor a member could be read. ShowEncumbrance needs it to tell
    // such a result from a trader whose values really are 0.
    BOOL bRead = FALSE;
    CString sName;
    DWORD nWeight = 0;
    DWORD nWeightLimit = 0;
    DWORD nVolume = 0;
    DWORD nVolumeLimit = 0;
};

// The tokens live in the engine's talk table and are shared by every text, so a caller must set
// them right before it fetches the string that uses them. A later row overwrites the values of an
// earlier one. Without an engine object nothing is set.
void SetToken(const char* szName, const CString& sValue)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.SetToken(CString(szName), sValue);
    }
}

// Takes a 64-bit value so that a DWORD above 2147483647 still prints as a positive number:
// 4294967295 comes out as such and not as -1.
CString Number(long long n)
{
    CString s;
    s.Format("%lld", n);
    return s;
}

void SetLabel(CUIPanel* pPanel, DWORD nId, const CString& s)
{
    // The text goes through "%s" and is never the format itself, so a percent sign in a store,
    // item or character name is printed as it stands.
    CTavrelEngine::SetLabelText(pPanel, nId, "%s", static_cast<const char*>(s));
}

void SetLabelRef(CUIPanel* pPanel, DWORD nId, STRREF strref)
{
    SetLabel(pPanel, nId, CTavrelEngine::FetchString(strref));
}

// The control of a panel, of a class; a missing one is the assertion szWhat.
template <class T> T* Control(CUIPanel* pPanel, DWORD nId, const char* szWhat)
{
    // The cast gives NULL both for an absent control and for one of another class, so either case
    // raises the assertion. NULL is still returned afterwards, and callers must test the result
    // before using it. The panel itself must not be NULL.
    T* p = dynamic_cast<T*>(pPanel->GetControl(nId));
    if (p == NULL) {
        AssertionFailed(__LINE__, __FILE__, szWhat, nullptr);
    }
    return p;
}

void EnableButton(CUIPanel* pPanel, DWORD nId, BOOL bEnabled, const char* szWhat)
{
    if (CUIControlButton* pButton = Control<CUIControlButton>(pPanel, nId, szWhat)) {
        pButton->SetEnabled(bEnabled);
    }
}

void UpdateBar(CUIPanel* pPanel, DWORD nId, const char* szWhat)
{
    if (CUIControlScrollBarStoreList* pBar = Control<CUIControlScrollBarStoreList>(pPanel, nId, szWhat)) {
        pBar->UpdateScrollBar();
    }
}

void FocusWheel(CScreenStore& store, CUIPanel* pPanel, DWORD nId)
{
    // Points the mouse wheel at one scroll bar of the panel. Each call replaces the previous
    // target, so the panel refreshed last decides it. An absent control, or one that is no scroll
    // bar, clears the target without an assertion.
    store.m_pControlWheelFocus = pPanel != NULL ? dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(nId)) : NULL;
}

// The weight limit of a strength and exceptional strength: column 3 of "STRMOD" and "STRMODEX".
DWORD WeightLimit(const CRuleTables& rules, BYTE nStrength, BYTE nStrengthExtra)
{
    // The sum is formed in 64 bits so that the clamp sees its true value before it is narrowed.
    // Table values of 200 and 50 give 250, while a negative sum such as -10 becomes 0 instead of
    // wrapping to a huge limit.
    const LONGLONG n = static_cast<LONGLONG>(rules.m_tSTRMOD.GetIntAtPoint(CPoint(3, nStrength)))
        + rules.m_tSTRMODEX.GetIntAtPoint(CPoint(3, nStrengthExtra));
    return static_cast<DWORD>(std::clamp<LONGLONG>(n, 0, 0xFFFFFFFF));
}

// Fills the trader from one of two sources. An open bag supplies a name and item count only, its
// weights staying 0, and the member is then not accessed at all. Otherwise the selected member is
// looked up, and a failed lookup returns the defaults with bRead FALSE.
STrader ReadTrader(CScreenStore& store, BOOL bBag)
{
    STrader t;
    CStore* pBag = store.GetBag();
    if (bBag && pBag != NULL) {
        t.bRead = TRUE;
        t.sName = CTavrelEngine::FetchString(static_cast<STRREF>(pBag->m_header.m_strName));
        // A negative count is raised to 0 before the cast, since -1 as a DWORD would read as
        // 4294967295 items.
        t.nVolume = static_cast<DWORD>(std::max(pBag->GetNumItems(), 0));
        t.nVolumeLimit = pBag->m_header.m_nCapacity != 0 ? pBag->m_header.m_nCapacity : BAG_NO_CAPACITY;
        return t;
    }
    COmnGame* pGame = Game();
    CObjectAccess member(store.GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = member.Sprite();
    if (pSprite == NULL || pGame == NULL) {
        return t;
    }
    t.bRead = TRUE;
    // A name reference of -1 marks a sprite that carries its name as a plain string; any other
    // value is looked up in the talk table.
    t.sName = pSprite->m_baseStats.m_name == static_cast<STRREF>(-1)
        ? pSprite->m_sName
        : CTavrelEngine::FetchString(pSprite->m_baseStats.m_name);
    t.nWeight = pSprite->GetTotalItemWeight();
    // Without active stats the limit stays 0 while the weight read above is kept, and the trader
    // still counts as read.
    if (const CDerivedStats* pStats = pSprite->GetActiveStats()) {
        t.nWeightLimit = WeightLimit(pGame->GetRuleTables(), pStats->m_nSTR, pStats->m_nSTRExtra);
    }
    INT nCount = 0;
    INT nMax = 0;
    pSprite->GetNumInventoryItems(&nCount, &nMax);
    t.nVolume = static_cast<DWORD>(std::max(nCount, 0));
    t.nVolumeLimit = CScreenStore::PERSONAL_INVENTORY_SIZE;
    return t;
}

// The encumbrance of panels 2 and 6: the values when the member is owned and was read, nothing
// (cleared, no bar) otherwise.
void ShowEncumbrance(CUIPanel* pPanel, DWORD nId, const STrader& t, BOOL bOwned)
{
    // This control is optional here: unlike the lookups through Control, a missing one is skipped
    // without an assertion.
    CUIControlEncumbrance* pEncumbrance = dynamic_cast<CUIControlEncumbrance*>(pPanel->GetControl(nId));
    if (pEncumbrance == NULL) {
        return;
    }
    const BOOL bShow = bOwned && t.bRead;
    pEncumbrance->SetEncumbrance(bShow ? t.nWeight : 0, bShow ? t.nWeightLimit : 0);
    pEncumbrance->SetVolume(bShow ? t.nVolume : 0, bShow ? t.nVolumeLimit : 0);
}

BOOL IsBagStore(const CStore& store)
{
    return store.m_header.m_nStoreType == CScreenStore::CSTOREFILEHEADER_STORETYPE_BAG;
}

// A bag store counts as free only when both price percentages in its header are 0. The buy and
// sell panel then hides the gold and both totals. A bag store with either value set keeps showing
// them.
BOOL IsFreeBagStore(const CStore& store)
{
    return IsBagStore(store) && store.m_header.m_nSellMarkUp == 0 && store.m_header.m_nBuyMarkDown == 0;
}

CString ItemName(CItem& item)
{
    return CTavrelEngine::FetchString(item.GetNameStrRef());
}

// The text of an item row: empty without an item; strref 28337 for a value of 0 in a bag store,
// else strref 10162 with the price; the count appended unless it is the infinite stock.
CString ItemRowText(CItem* pItem, DWORD nValue, DWORD nStoreCount, BOOL bBagStore, BOOL bCount)
{
    if (pItem == NULL) {
        return CString("");
    }
    SetToken("ITEMNAME", ItemName(*pItem));
    CString sText;
    // Both conditions are needed: an item worth 0 in an ordinary store still gets the priced text
    // with a cost of 0. The free text is fetched with just ITEMNAME set for it.
    if (bBagStore && nValue == 0) {
        sText = CTavrelEngine::FetchString(STRREF_ROW_FREE);
    } else {
        SetToken("ITEMCOST", Number(nValue));
        sText = CTavrelEngine::FetchString(STRREF_ROW);
    }
    if (bCount && nStoreCount != CScreenStore::INFINITE_STOCK) {
        CString sCounted;
        // CString cannot be passed through the variable arguments as an object, hence the cast to
        // a plain pointer. With a stock of 3 the row text gets " (3)" at its end.
        sCounted.Format("%s (%d)", static_cast<const char*>(sText), static_cast<int>(nStoreCount));
        sText = sCounted;
    }
    return sText;
}

// An item row: the entry's item, selection, enabled state and usability for the trading member.
void ShowItemRow(CUIPanel* pPanel, DWORD nId, const CScreenStoreItem& entry, BOOL bEnabled, SHORT nPortrait)
{
    CUIControlButtonStoreItemRow* pRow = Control<CUIControlButtonStoreItemRow>(pPanel, nId, "pStoreItem != NULL");
    if (pRow == NULL) {
        return;
    }
    // The item is set even when it is NULL, because the row controls are reused between refreshes
    // and would otherwise keep the item shown before scrolling or a change of member.
    pRow->SetItem(entry.m_pItem);
    pRow->SetSelected(entry.m_pItem != NULL && entry.m_bSelected);
    pRow->SetEnabled(entry.m_pItem != NULL && bEnabled);
    // A row without an item counts as usable. For a real item the result only sets the row's
    // usable state. It does not disable the row, so an item the member cannot use can still be
    // bought or sold.
    BOOL bUsable = TRUE;
    COmnGame* pGame = Game();
    if (entry.m_pItem != NULL && pGame != NULL) {
        STRREF strError = 0;
        bUsable = pGame->CheckItemUsable(nPortrait, entry.m_pItem, &strError, TRUE);
    }
    pRow->SetUsable(bUsable);
}

// Clears a row by showing a default entry. The portrait 0 is a mere filler as long as a default
// entry has no item, since ShowItemRow checks usability just for entries that have one.
void EmptyItemRow(CUIPanel* pPanel, DWORD nId)
{
    ShowItemRow(pPanel, nId, CScreenStoreItem(), FALSE, 0);
}

// Drop-cap text: the first character as the initial when "Drop Capitals" is on.
void ShowDropCapText(CUIControlTextDisplay& text, const CString& sText)
{
    text.m_sNameSuffix = " ";
    // The height is a divisor below, so a control whose line height is 0 or less is treated as
    // having lines of height 1.
    const int nLineHeight = text.m_nLineHeight > 0 ? text.m_nLineHeight : 1;
    int nInitialHeight = 0;
    // Measures the drop cap from the first frame of the initial's sequence in the name font. If
    // the font has no resource, the sequence cannot be set or the frame size is not available, the
    // height stays 0 and no lines are indented.
    if (!text.m_vfName.GetResRef().IsEmpty()) {
        CVidCell initial;
        initial.SetResRef(text.m_vfName.GetResRef(), FALSE);
        if (initial.m_cResCell.GetRes() != NULL && initial.SetSequence(INITIAL_SEQUENCE)) {
            CSize size(0, 0);
            initial.SetFrame(0);
            if (initial.GetCurrentFrameSize(size, FALSE)) {
                nInitialHeight = size.cy;
            }
        }
    }
    // Rounds up, so that text beside the initial stays clear of its lower edge. An initial 40 high
    // over lines of 15 gives (40 + 14) / 15 = 3 indented lines, where plain division would give 2.
    text.m_nIndentLines = nInitialHeight > 0 ? (nInitialHeight + nLineHeight - 1) / nLineHeight : 0;
    text.RemoveAll();
    const BOOL bDropCapitals = g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDropCapitals;
    // The initial and the rest are passed as two parts with their own colours: "Welcome" becomes
    // "W" and "elcome". Empty text takes the other branch, as it has no first character to split
    // off.
    if (bDropCapitals && sText.GetLength() > 0) {
        text.DisplayString(sText.Left(1), sText.Mid(1), text.m_rgbNameColor, text.m_rgbTextColor, -1, FALSE);
    } else {
        text.DisplayString(CString(""), sText, text.m_rgbNameColor, text.m_rgbTextColor, -1, FALSE);
    }
}

} // namespace

void CScreenStore::UpdateBuySellPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_BUYSELL);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    // 1. and 2., before the lock.
    const BOOL bOwned = IsSelectedCharacterOwned();
    // With a bag open, the name and volume shown are the bag's, while ownership and item usability
    // still follow the selected member.
    const STrader trader = ReadTrader(*this, m_pBag != NULL);
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 11);
    // 3.
    ShowEncumbrance(pPanel, 44, trader, bOwned);
    // 4.
    const BOOL bBagStore = IsBagStore(*m_pStore);
    const BOOL bFree = IsFreeBagStore(*m_pStore);
    const CString sGold = Number(GetPartyGold());
    const CString sStoreName = FetchString(static_cast<STRREF>(m_pStore->m_header.m_strName));
    if (bBagStore) {
        SetLabelRef(pPanel, 0x0FFFFFFF, STRREF_BAG_TITLE);
        SetLabel(pPanel, 0x1000002D, sStoreName);
        SetLabel(pPanel, 0x1000002A, bFree ? CString("") : sGold);
    } else {
        SetLabelRef(pPanel, 0x0FFFFFFF, STRREF_TITLE);
        SetLabelRef(pPanel, 0x1000002D, STRREF_SUBTITLE);
        SetLabel(pPanel, 0x1000002A, sGold);
    }
    SetLabel(pPanel, 0x1000002E, trader.sName);
    SetLabel(pPanel, 0x10000003, sStoreName);
    // 5.
    const BOOL bMayBuy = bOwned && (m_pStore->m_header.m_nStoreFlags & 1) != 0;
    // Bit 0 of the store flags allows buying and bit 1 allows selling, both from the member's
    // point of view. Flags of 1 therefore leave the store rows open to an owned member and close
    // the sell side. A member the player does not own can do neither.
    const BOOL bMaySell = bOwned && (m_pStore->m_header.m_nStoreFlags & 2) != 0;
    // 6. and 7.
    for (INT i = 0; i < 4; i++) {
        // A fresh entry for each row keeps the item and selection of the previous row from leaking
        // into this one. The row controls are 5 to 8 and their labels 0x10000012 to 0x10000015,
        // both counted from the list's top position.
        CScreenStoreItem entry;
        GetStoreItem(m_nTopStoreItem + i, entry);
        ShowItemRow(pPanel, static_cast<DWORD>(5 + i), entry, bMayBuy && entry.m_bEnabled, nPortrait);
        SetLabel(pPanel, static_cast<DWORD>(0x10000012 + i),
            ItemRowText(entry.m_pItem, entry.m_nValue, entry.m_nStoreCount, bBagStore, TRUE));
    }
    UpdateBar(pPanel, 11, "pStoreBar != NULL");
    // 8.
    if (CUIControlButton* pBuy = Control<CUIControlButton>(pPanel, 2, "pButton != NULL")) {
        pBuy->SetEnabled(IsBuyEnabled() && bMayBuy);
        pBuy->SetText(FetchString(bBagStore ? STRREF_BAG_BUY : STRREF_BUY));
    }
    SetLabel(pPanel, 0x1000002F, bFree ? CString("") : FetchString(STRREF_BUY_TOTAL));
    SetLabel(pPanel, 0x1000002B, bFree ? CString("") : Number(m_nStoreCost));
    // 9. and 10.
    for (INT i = 0; i < 4; i++) {
        const DWORD nId = static_cast<DWORD>(13 + i);
        const DWORD nLabel = static_cast<DWORD>(0x1000001E + i);
        // The goods of a member the player does not own are not revealed: the rows and labels are
        // blanked, which also removes what the previously selected member had there.
        if (!bOwned) {
            EmptyItemRow(pPanel, nId);
            SetLabel(pPanel, nLabel, CString(""));
            continue;
        }
        CScreenStoreItem entry;
        GetGroupItem(m_nTopGroupItem + i, entry);
        // Bag items are exempt from the store's selling flag. In a store with flags 1 a sword's
        // row is disabled, but a bag's row stays enabled for an owned member if its entry is
        // enabled.
        const BOOL bBag = entry.m_pItem != NULL && entry.m_pItem->GetItemType() == ITEM_TYPE_BAG;
        ShowItemRow(pPanel, nId, entry, entry.m_bEnabled && (bBag ? bOwned : bMaySell), nPortrait);
        // Counts are added on this side only while a bag is open; the store side above asks for
        // them at all times.
        SetLabel(pPanel, nLabel,
            ItemRowText(entry.m_pItem, entry.m_nValue, entry.m_nStoreCount, bBagStore, m_pBag != NULL));
    }
    UpdateBar(pPanel, 12, "pGroupBar != NULL");
    // 11.
    if (CUIControlButton* pSell = Control<CUIControlButton>(pPanel, 3, "pButton != NULL")) {
        pSell->SetEnabled(IsSellEnabled() && bMaySell);
        pSell->SetText(FetchString(bBagStore ? STRREF_BAG_SELL : STRREF_SELL));
    }
    SetLabel(pPanel, 0x10000030, bFree ? CString("") : FetchString(STRREF_SELL_TOTAL));
    SetLabel(pPanel, 0x1000002C, bFree ? CString("") : Number(m_nGroupCost));
    // 12.
    if (CUIControlBase* pClose = pPanel->GetControl(50)) {
        // Control 50 works and is drawn only while a bag is open. Both states are set on every
        // refresh, so closing the bag hides the control again.
        pClose->SetActive(m_pBag != NULL);
        pClose->SetInactiveRender(m_pBag != NULL);
        if (m_pBag != NULL) {
            pClose->InvalidateRect();
        }
    }
}

void CScreenStore::UpdateIdentifyPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_IDENTIFY);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    const BOOL bOwned = IsSelectedCharacterOwned();
    // FALSE asks for the member even if a bag is open, because this panel shows the name of the
    // character and not of a container.
    const STrader trader = ReadTrader(*this, FALSE);
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 7);
    SetLabel(pPanel, 0x10000005, trader.sName);
    SetLabel(pPanel, 0x10000000, FetchString(static_cast<STRREF>(m_pStore->m_header.m_strName)));
    SetLabel(pPanel, 0x10000001, Number(GetPartyGold()));
    for (INT i = 0; i < 4; i++) {
        const DWORD nId = static_cast<DWORD>(8 + i);
        const DWORD nLabel = static_cast<DWORD>(0x1000000C + i);
        if (!bOwned) {
            EmptyItemRow(pPanel, nId);
            SetLabel(pPanel, nLabel, CString(""));
            continue;
        }
        CScreenStoreItem entry;
        GetIdentifyItem(m_nTopIdentifyItem + i, entry);
        ShowItemRow(pPanel, nId, entry, entry.m_bEnabled, nPortrait);
        // The price is shown also when it is 0.
        SetLabel(pPanel, nLabel, ItemRowText(entry.m_pItem, entry.m_nValue, 0, FALSE, FALSE));
    }
    UpdateBar(pPanel, 7, "pGroupBar != NULL");
    SetLabel(pPanel, 0x10000003, Number(m_nIdentifyCost));
    EnableButton(pPanel, 5, IsIdentifyEnabled() && bOwned, "pIdentify != NULL");
}

void CScreenStore::UpdateHealPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_HEAL);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    // The usability of each visible cure, before the lock (it reads the trading member).
    BOOL aUsable[4] = {};
    CScreenStoreItem aEntries[4];
    {
        // The entries are copied under the lock, and the inner block then ends it, so that
        // IsSpellApplicable runs without the lock. It is taken again below for the controls.
        // Merging the two locked parts would bring back the wait between this code and the game
        // loop.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        for (INT i = 0; i < 4; i++) {
            GetSpellItem(m_nTopSpellItem + i, aEntries[i]);
        }
    }
    for (INT i = 0; i < 4; i++) {
        // The empty name is tested first, so the spell check is never made for a row without a
        // cure.
        aUsable[i] = !aEntries[i].m_cResRef.IsEmpty()
            && IsSpellApplicable(static_cast<SHORT>(m_nSelectedCharacter), aEntries[i].m_cResRef);
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 7);
    SetLabel(pPanel, 0x10000000, FetchString(static_cast<STRREF>(m_pStore->m_header.m_strName)));
    SetLabel(pPanel, 0x10000001, Number(GetPartyGold()));
    for (INT i = 0; i < 4; i++) {
        const CScreenStoreItem& entry = aEntries[i];
        CUIControlButtonStoreSpell* pRow
            = Control<CUIControlButtonStoreSpell>(pPanel, static_cast<DWORD>(8 + i), "pSpellItem != NULL");
        if (pRow == NULL) {
            continue;
        }
        const DWORD nLabel = static_cast<DWORD>(0x1000000C + i);
        // The spell is set before the test for an empty row, so that an empty name replaces
        // whatever cure the control showed before.
        pRow->SetSpell(entry.m_cResRef);
        pRow->SetSelected(entry.m_bSelected);
        if (entry.m_cResRef.IsEmpty()) {
            SetLabel(pPanel, nLabel, CString(""));
            pRow->SetEnabled(FALSE);
            continue;
        }
        CSpell spell(entry.m_cResRef);
        STRREF strName = static_cast<STRREF>(-1);
        // The name is read between Demand and Release, and Release is called only after a
        // successful Demand. If loading fails, the reference stays -1 and the row is still filled
        // in.
        if (spell.Demand()) {
            strName = spell.GetNameStrRef();
            spell.Release();
        }
        pRow->SetUsable(aUsable[i]);
        SetToken("ITEMNAME", FetchString(strName));
        SetToken("ITEMCOST", Number(entry.m_nValue));
        SetLabel(pPanel, nLabel, FetchString(STRREF_ROW));
        // Unlike an item row, a cure that does not apply to the selected member is disabled as
        // well as marked unusable.
        pRow->SetEnabled(entry.m_bEnabled && aUsable[i]);
    }
    UpdateBar(pPanel, 7, "pSpellBar != NULL");
    SetLabel(pPanel, 0x10000003, Number(m_nSpellCost));
    EnableButton(pPanel, 5, IsBuySpellEnabled(), "pBuy != NULL");
}

void CScreenStore::UpdateStealPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_STEAL);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    // 1.
    const BOOL bOwned = IsSelectedCharacterOwned();
    const STrader trader = ReadTrader(*this, FALSE);
    // 3.
    const BOOL bMaySteal = bOwned && IsThiefCharacter();
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 9);
    ShowEncumbrance(pPanel, 37, trader, bOwned);
    // 2.
    SetLabel(pPanel, 0x10000027, trader.sName);
    SetLabel(pPanel, 0x10000002, FetchString(static_cast<STRREF>(m_pStore->m_header.m_strName)));
    SetLabel(pPanel, 0x10000023, Number(GetPartyGold()));
    // 4.
    for (INT i = 0; i < 4; i++) {
        CScreenStoreItem entry;
        GetStoreItem(m_nTopStoreItem + i, entry);
        // Stealing needs an owned member who passes IsThiefCharacter; otherwise the store's goods
        // stay visible but disabled. The rows show bare names, as no price applies, and so set no
        // tokens.
        ShowItemRow(pPanel, static_cast<DWORD>(4 + i), entry, bMaySteal && entry.m_bEnabled, nPortrait);
        SetLabel(pPanel, static_cast<DWORD>(0x1000000F + i),
            entry.m_pItem != NULL ? ItemName(*entry.m_pItem) : CString(""));
    }
    UpdateBar(pPanel, 9, "pStoreBar != NULL");
    // 5. The party's items are shown, never chosen.
    for (INT i = 0; i < 4; i++) {
        const DWORD nId = static_cast<DWORD>(11 + i);
        const DWORD nLabel = static_cast<DWORD>(0x10000019 + i);
        CScreenStoreItem entry;
        // For a member who is not owned the entry keeps its defaults, and the same two calls below
        // then blank the row and label.
        if (bOwned) {
            GetGroupItem(m_nTopGroupItem + i, entry);
        }
        ShowItemRow(pPanel, nId, entry, FALSE, nPortrait);
        SetLabel(pPanel, nLabel, entry.m_pItem != NULL ? ItemName(*entry.m_pItem) : CString(""));
    }
    UpdateBar(pPanel, 10, "pGroupBar != NULL");
    // 6.
    EnableButton(pPanel, 1, IsStealEnabled() && bMaySteal, "pSteal != NULL");
}

void CScreenStore::UpdateRoomPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_ROOMS);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 13);
    SetLabel(pPanel, 0x10000008, FetchString(static_cast<STRREF>(m_pStore->m_header.m_strName)));
    SetLabel(pPanel, 0x10000009, Number(GetPartyGold()));
    SetLabel(pPanel, 0x1000000D, Number(GetRoomCost()));
    const DWORD dwFlags = m_pStore->m_header.m_nRoomFlags;
    for (INT k = 1; k <= 4; k++) {
        // Each room type has two buttons, k - 1 and k + 3, which are kept in the same state. Room
        // 3 drives buttons 2 and 6 and is offered when bit 2 of the room flags (value 4) is set.
        for (DWORD nId : { static_cast<DWORD>(k - 1), static_cast<DWORD>(k + 3) }) {
            if (CUIControlButton3State* pButton
                = Control<CUIControlButton3State>(pPanel, nId, "pButton != NULL")) {
                pButton->SetSelected(k == m_nRoomType);
                pButton->SetEnabled((dwFlags & (1u << (k - 1))) != 0);
            }
        }
    }
    if (CUIControlTextDisplay* pText = Control<CUIControlTextDisplay>(pPanel, 12, "pText != NULL")) {
        // The range check guards the index into ROOM_TEXTS. Type 0 means no room is chosen and
        // leaves the text as it was; any other value outside 1 to 4 raises the assertion.
        if (m_nRoomType >= 1 && m_nRoomType <= 4) {
            pText->RemoveAll();
            pText->DisplayString(CString(""), FetchString(ROOM_TEXTS[m_nRoomType - 1]), pText->m_rgbNameColor,
                pText->m_rgbTextColor, -1, FALSE);
        } else if (m_nRoomType != 0) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
    }
    EnableButton(pPanel, 11, IsRentRoomEnabled(), "pRent != NULL");
}

void CScreenStore::UpdateDrinkPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DRINKS);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    // 1.
    const BOOL bOwned = IsSelectedCharacterOwned();
    const BOOL bAvailable = IsCharacterAvailable(static_cast<SHORT>(m_nSelectedCharacter));
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 5);
    SetLabel(pPanel, 0x10000011, FetchString(static_cast<STRREF>(m_pStore->m_header.m_strName)));
    SetLabel(pPanel, 0x10000012, Number(GetPartyGold()));
    // 2.
    if (CUIControlTextDisplay* pText = Control<CUIControlTextDisplay>(pPanel, 11, "pText != NULL")) {
        ShowDropCapText(*pText, FetchString(STRREF_DRINKS));
    }
    // 3.
    if (CUIControlButtonIcon* pIcon = Control<CUIControlButtonIcon>(pPanel, 12, "pIcon != NULL")) {
        CString sIcon;
        // Bits 9 and 10 of the store flags pick one of four pictures, 0 to 3. Flags of 0x400 give
        // (0x400 >> 9) & 3 = 2 and so the name TVRNQUL2.
        sIcon.Format("TVRNQUL%d", static_cast<int>((m_pStore->m_header.m_nStoreFlags >> 9) & 3));
        pIcon->SetIcon(CResRef(sIcon));
    }
    // 4.
    for (INT i = 0; i < 5; i++) {
        CUIControlButton* pButton = Control<CUIControlButton>(pPanel, static_cast<DWORD>(i), "pButton != NULL");
        if (pButton == NULL) {
            continue;
        }
        DWORD strName = 0;
        DWORD nPrice = 0;
        DWORD nChance = 0;
        // An unavailable member sees no drinks at all, since the list is then not even asked. An
        // available member who is not owned sees names and prices, but the buttons stay disabled.
        if (bAvailable && m_pStore->GetDrink(m_nTopDrinkItem + i, strName, nPrice, nChance)) {
            SetToken("ITEMNAME", FetchString(static_cast<STRREF>(strName)));
            SetToken("ITEMCOST", Number(nPrice));
            pButton->SetText(FetchString(STRREF_ROW));
            pButton->SetEnabled(bOwned);
        } else {
            pButton->SetText(CString(""));
            pButton->SetEnabled(FALSE);
        }
    }
    // 5.
    UpdateBar(pPanel, 5, "pDrinkBar != NULL");
}

void CScreenStore::UpdateDonatePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_DONATE);
    if (pPanel == NULL || m_pStore == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 1);
    SetLabel(pPanel, 0x10000007, FetchString(static_cast<STRREF>(m_pStore->m_header.m_strName)));
    SetLabel(pPanel, 0x10000008, Number(GetPartyGold()));
    if (CUIControlEdit* pEdit = Control<CUIControlEdit>(pPanel, 5, "pEdit != NULL")) {
        // The edit field is rewritten from m_nDonation on each refresh, so an amount typed by the
        // player must be stored there first or it is replaced.
        pEdit->SetText(Number(m_nDonation));
        pEdit->InvalidateRect();
    }
    EnableButton(pPanel, 3, IsDonateEnabled(), "pDonate != NULL");
}

// Maps the popup to its number of buttons and fills it from the stored error texts. The count is
// set before the panel is looked up, so it changes even when the panel is missing. Any other panel
// number asserts and leaves the count alone.
void CScreenStore::ResetErrorPanel(DWORD nPanel)
{
    if (nPanel == PANEL_ERROR1) {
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
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (Control<CUIControlTextDisplay>(pPanel, 3, "pText != NULL") == NULL) {
        return;
    }
    for (INT n = 0; n < m_nNumErrorButtons; n++) {
        // The result is ignored on purpose of the check: a missing button only raises the
        // assertion and the popup is still filled, whereas a missing text control above ends the
        // refresh.
        Control<CUIControlButton>(pPanel, static_cast<DWORD>(n), "pButton != NULL");
    }
    CScreenPopupStack::ResetMessagePanel(pPanel, m_strErrorText, m_strErrorButtonText, m_nNumErrorButtons, 3, 0);
}

void CScreenStore::ResetDescriptionPanel(DWORD nPanel)
{
    // The item must be set before the popup is refreshed, and it must stay alive during the call,
    // as it is used by reference and its address is handed to the icon.
    if (m_pDescriptionItem == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pItem != NULL", nullptr);
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 6);
    CItem& item = *m_pDescriptionItem;
    if (auto* pImage = Control<CUIControlButtonInventoryDescriptionPicture>(pPanel, 7, "pImage != NULL")) {
        pImage->SetPicture(item.GetDescriptionPicture());
    }
    if (CUIControlTextDisplay* pText = Control<CUIControlTextDisplay>(pPanel, 5, "pText != NULL")) {
        ShowDropCapText(*pText, FetchString(item.GetDescriptionStrRef()));
        // Scrolls back to the start of the first paragraph. This has to follow the text being
        // shown, because the position is taken from the new content.
        pText->SetTopString(pText->GetParagraphPos(0));
    }
    if (auto* pIcon = Control<CUIControlButtonInventoryDescriptionIcon>(pPanel, 2, "pIcon != NULL")) {
        pIcon->SetItem(&item);
    }
    SetLabel(pPanel, 0x10000000, ItemName(item));
    // The label is written in both cases, so the note left by an unidentified item disappears when
    // an identified one is shown next.
    SetLabel(pPanel, 0x10000007,
        (item.GetFlags() & CItem::FLAG_IDENTIFIED) != 0 ? CString("") : FetchString(STRREF_UNIDENTIFIED));
}

void CScreenStore::ResetSpellDescriptionPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        return;
    }
    CSpell spell(m_cResSpellDescription);
    STRREF strName = static_cast<STRREF>(-1);
    STRREF strDescription = static_cast<STRREF>(-1);
    // Both references are copied out so that the spell can be released before the lock is taken. A
    // spell that fails to load leaves both at -1, and the popup is still refreshed.
    if (spell.Demand()) {
        strName = spell.GetNameStrRef();
        strDescription = spell.GetDescriptionStrRef();
        spell.Release();
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    FocusWheel(*this, pPanel, 4);
    SetLabel(pPanel, 0x10000000, FetchString(strName));
    if (CUIControlTextDisplay* pText = Control<CUIControlTextDisplay>(pPanel, 3, "pText != NULL")) {
        pText->RemoveAll();
        pText->DisplayString(
            CString(""), FetchString(strDescription), pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
    }
    if (auto* pIcon = Control<CUIControlButtonWizSpellInfoIcon>(pPanel, 2, "pIcon != NULL")) {
        // The icon receives the resource name and not the loaded spell, so it does not depend on
        // the spell object released above.
        pIcon->SetSpell(m_cResSpellDescription);
    }
}
