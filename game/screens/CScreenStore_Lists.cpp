// CScreenStore: the four item lists, their rebuilds, selections, tops and totals, and the buy and
// theft tests of the panels.
//
// Every operation here changes what the row drawing reads; each takes the manager's render lock
// (recursive) for its run.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "CItem.h"
#include "CScreenStore.h"
#include "CStore.h"
#include "CUIManager.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;
using ScreenStoreSupport::PortraitId;

namespace {

// Limit for the amount of one entry while a bag is open, on both sides of the trade.
constexpr DWORD MAX_BAG_COUNT = 999;
// Limit for one purchase into the backpack: 16 units, or 16 full stacks for stackable items in a
// bag store.
constexpr DWORD MAX_PURCHASE = 16;

// Finds the entry with this index, or NULL outside the list. The result is the list's own entry
// and not a copy, so it may be used only while the render lock is held and until the next rebuild.
CScreenStoreItem* EntryAt(CPtrList& list, INT n)
{
    if (n < 0 || n >= list.GetCount()) {
        return NULL;
    }
    POSITION pos = list.FindIndex(n);
    return pos != NULL ? static_cast<CScreenStoreItem*>(list.GetAt(pos)) : NULL;
}

// Frees an entry: its owned item is deleted at once or handed to the render path.
void FreeEntry(CScreenStoreItem* pEntry, BOOL bOwnsItem, BOOL bDelete)
{
    if (pEntry == NULL) {
        return;
    }
    if (bOwnsItem && pEntry->m_pItem != NULL) {
        COmnGame* pGame = Game();
        // Without a game there is nobody to hand the item to, so it is deleted here even if
        // bDelete is FALSE.
        if (bDelete || pGame == NULL) {
            delete pEntry->m_pItem;
        } else {
            pGame->AddDisposableItem(pEntry->m_pItem);
        }
    }
    delete pEntry;
}

// Moves the selected entries of the list aside and frees the others.
void TakeSelected(CPtrList& list, std::vector<CScreenStoreItem*>& aSelected, BOOL bOwnsItems)
{
    // The list is empty afterwards. The selected entries keep their order, on which the rule of
    // the last match in RestoreSelection rests.
    while (!list.IsEmpty()) {
        CScreenStoreItem* pEntry = static_cast<CScreenStoreItem*>(list.RemoveHead());
        if (pEntry->m_bSelected) {
            aSelected.push_back(pEntry);
        } else {
            // bDelete is FALSE, so an owned item is handed to the game and not destroyed in the
            // middle of a rebuild.
            FreeEntry(pEntry, bOwnsItems, FALSE);
        }
    }
}

// To be called after RestoreSelection, which still compares against the old entries and their
// items.
void FreeSelected(std::vector<CScreenStoreItem*>& aSelected, BOOL bOwnsItems)
{
    for (CScreenStoreItem* pEntry : aSelected) {
        FreeEntry(pEntry, bOwnsItems, FALSE);
    }
    aSelected.clear();
}

// Gives each new entry the selection of the last old selected entry of the same thing.
template <class Same>
void RestoreSelection(
    CPtrList& list, const std::vector<CScreenStoreItem*>& aSelected, BOOL bCounts, Same same)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        CScreenStoreItem* pEntry = static_cast<CScreenStoreItem*>(list.GetNext(pos));
        const CScreenStoreItem* pOld = NULL;
        for (const CScreenStoreItem* pCandidate : aSelected) {
            if (same(*pCandidate, *pEntry)) {
                pOld = pCandidate;
            }
        }
        if (pOld == NULL) {
            continue;
        }
        pEntry->m_bSelected = TRUE;
        if (bCounts) {
            // The chosen amount survives a rebuild but is cut to the new maximum. If 10 were
            // chosen and 7 are left, the entry gets 7, and its value is worked out again from the
            // new unit price.
            pEntry->m_nCount = std::min(pOld->m_nCount, pEntry->m_nMaxCount);
            pEntry->m_nValue = CScreenStore::MultiplyValue(pEntry->m_nCount, pEntry->m_nSingleValue);
        }
    }
}

// An entry without an item yields an empty name, so the comparisons need no null test.
CResRef ItemRes(const CScreenStoreItem& entry)
{
    return entry.m_pItem != NULL ? entry.m_pItem->GetResRef() : CResRef();
}

// Brings a 64-bit amount into the range of a DWORD without wrapping: -10 becomes 0 and 5000000000
// becomes 4294967295.
DWORD ClampToDword(int64_t n)
{
    if (n < 0) {
        return 0;
    }
    return n > static_cast<int64_t>(0xFFFFFFFFu) ? 0xFFFFFFFFu : static_cast<DWORD>(n);
}

// The game keeps the reputation times ten, and the price methods get the whole points: 105 gives
// 10. Without a game it is 0.
SHORT Reputation()
{
    COmnGame* pGame = Game();
    return pGame != NULL ? static_cast<SHORT>(pGame->m_nReputation / 10) : 0;
}

} // namespace

// Price of several units, capped at the largest DWORD: 100000 units at 50000 would be 5000000000
// and give 4294967295.
DWORD CScreenStore::MultiplyValue(DWORD nCount, DWORD nUnit)
{
    return ClampToDword(static_cast<int64_t>(nCount) * static_cast<int64_t>(nUnit));
}

INT CScreenStore::SumSelected(const CPtrList& list)
{
    int64_t nSum = 0;
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        const CScreenStoreItem* pEntry = static_cast<const CScreenStoreItem*>(list.GetNext(pos));
        if (pEntry->m_bSelected) {
            // The sum is capped after every step, so it always fits the INT result: 2147483000
            // plus 1000 gives 2147483647 and not a negative total.
            nSum = std::min<int64_t>(nSum + pEntry->m_nValue, INT_MAX);
        }
    }
    return static_cast<INT>(nSum);
}

// ---- reading and changing entries ----

void CScreenStore::GetGroupItem(INT n, CScreenStoreItem& entry)
{
    // The caller gets a copy, or a blank entry when n is outside the list. The copy's m_pItem
    // still points at the listed item, so a caller that goes on to use the item should hold the
    // lock around the whole use.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const CScreenStoreItem* p = EntryAt(m_lGroupItems, n);
    entry = p != NULL ? *p : CScreenStoreItem();
}

void CScreenStore::GetStoreItem(INT n, CScreenStoreItem& entry)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const CScreenStoreItem* p = EntryAt(m_lStoreItems, n);
    entry = p != NULL ? *p : CScreenStoreItem();
}

void CScreenStore::GetSpellItem(INT n, CScreenStoreItem& entry)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const CScreenStoreItem* p = EntryAt(m_lSpellItems, n);
    entry = p != NULL ? *p : CScreenStoreItem();
}

void CScreenStore::GetIdentifyItem(INT n, CScreenStoreItem& entry)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const CScreenStoreItem* p = EntryAt(m_lIdentifyItems, n);
    entry = p != NULL ? *p : CScreenStoreItem();
}

void CScreenStore::SetGroupItemCount(INT n, DWORD nCount)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CScreenStoreItem* p = EntryAt(m_lGroupItems, n)) {
        // The amount is cut to the entry's maximum, and the value follows from it: asking for 12
        // with a maximum of 7 and a unit price of 30 gives 7 and 210. The total of the list is not
        // touched; UpdateGroupCost does that.
        p->m_nCount = std::min(nCount, p->m_nMaxCount);
        p->m_nValue = MultiplyValue(p->m_nCount, p->m_nSingleValue);
    }
}

void CScreenStore::SetStoreItemCount(INT n, DWORD nCount)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CScreenStoreItem* p = EntryAt(m_lStoreItems, n)) {
        p->m_nCount = std::min(nCount, p->m_nMaxCount);
        p->m_nValue = MultiplyValue(p->m_nCount, p->m_nSingleValue);
    }
}

void CScreenStore::SelectGroupItem(INT n, BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CScreenStoreItem* p = EntryAt(m_lGroupItems, n)) {
        p->m_bSelected = bSelected;
        // Deselecting also forgets the chosen amount, so an item that is selected again starts
        // with one unit at its unit price.
        if (!bSelected) {
            p->m_nCount = 1;
            p->m_nValue = p->m_nSingleValue;
        }
    }
}

void CScreenStore::SelectStoreItem(INT n, BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CScreenStoreItem* p = EntryAt(m_lStoreItems, n)) {
        p->m_bSelected = bSelected;
        if (!bSelected) {
            p->m_nCount = 1;
            p->m_nValue = p->m_nSingleValue;
        }
    }
}

void CScreenStore::SelectSpellItem(INT n, BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CScreenStoreItem* p = EntryAt(m_lSpellItems, n)) {
        // Just the flag changes. UpdateSpellItems fills in m_nValue but no unit price, so
        // resetting the value as for the store items would lose the spell's price.
        p->m_bSelected = bSelected;
    }
}

void CScreenStore::SelectIdentifyItem(INT n, BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (CScreenStoreItem* p = EntryAt(m_lIdentifyItems, n)) {
        p->m_bSelected = bSelected;
    }
}

namespace {
// Sets the flag on the whole list and leaves amounts and values as they are, unlike the
// deselection of a single group or store entry. The callers hold the lock.
void SelectAll(CPtrList& list, BOOL bSelected)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CScreenStoreItem*>(list.GetNext(pos))->m_bSelected = bSelected;
    }
}
} // namespace

void CScreenStore::SelectAllGroupItems(BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    SelectAll(m_lGroupItems, bSelected);
}

void CScreenStore::SelectAllStoreItems(BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    SelectAll(m_lStoreItems, bSelected);
}

void CScreenStore::SelectAllSpellItems(BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    SelectAll(m_lSpellItems, bSelected);
}

void CScreenStore::SelectAllIdentifyItems(BOOL bSelected)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    SelectAll(m_lIdentifyItems, bSelected);
}

void CScreenStore::SetTopGroupItem(INT nTopGroupItem)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // A top equal to the number of entries is accepted, which allows 0 for an empty list. A value
    // outside the range is asserted, and the old top stays.
    if (nTopGroupItem < 0 || nTopGroupItem > GetNumGroupItems()) {
        AssertionFailed(
            __LINE__, __FILE__, "0 <= nTopGroupItem && nTopGroupItem <= GetNumGroupItems()", nullptr);
        return;
    }
    m_nTopGroupItem = nTopGroupItem;
}

void CScreenStore::SetTopStoreItem(INT nTopStoreItem)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (nTopStoreItem < 0 || nTopStoreItem > GetNumStoreItems()) {
        AssertionFailed(
            __LINE__, __FILE__, "0 <= nTopStoreItem && nTopStoreItem <= GetNumStoreItems()", nullptr);
        return;
    }
    m_nTopStoreItem = nTopStoreItem;
}

void CScreenStore::SetTopSpellItem(INT nTopSpellItem)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (nTopSpellItem < 0 || nTopSpellItem > GetNumSpellItems()) {
        AssertionFailed(
            __LINE__, __FILE__, "0 <= nTopSpellItem && nTopSpellItem <= GetNumSpellItems()", nullptr);
        return;
    }
    m_nTopSpellItem = nTopSpellItem;
}

void CScreenStore::SetTopIdentifyItem(INT nTopIdentifyItem)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (nTopIdentifyItem < 0 || nTopIdentifyItem > GetNumIdentifyItems()) {
        AssertionFailed(__LINE__, __FILE__,
            "0 <= nTopIdentifyItem && nTopIdentifyItem <= GetNumIdentifyItems()", nullptr);
        return;
    }
    m_nTopIdentifyItem = nTopIdentifyItem;
}

void CScreenStore::SetTopDrinkItem(INT nTopDrinkItem)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (nTopDrinkItem < 0 || nTopDrinkItem > GetNumDrinkItems()) {
        AssertionFailed(
            __LINE__, __FILE__, "0 <= nTopDrinkItem && nTopDrinkItem <= GetNumDrinkItems()", nullptr);
        return;
    }
    m_nTopDrinkItem = nTopDrinkItem;
}

// Drinks have no entry list of their own, so the number comes straight from the store, and is 0
// without one.
INT CScreenStore::GetNumDrinkItems() const
{
    return m_pStore != NULL ? static_cast<INT>(m_pStore->m_nDrinks) : 0;
}

// ---- rebuilds ----

void CScreenStore::UpdateGroupItems()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    if (m_pStore == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Counted anew in each rebuild. It stays 0 while a bag is open, since the backpack is not
    // walked then.
    m_nSkippedBags = 0;
    const BOOL bBagStore = m_pStore->m_header.m_nStoreType == CSTOREFILEHEADER_STORETYPE_BAG;
    std::vector<CScreenStoreItem*> aSelected;
    if (m_pBag == NULL) {
        CObjectAccess member(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameSprite* pSprite = member.Sprite();
        if (pSprite == NULL) {
            // A member beyond the party has no backpack: the list is emptied.
            if (GetSelectedCharacterId() != CGameObjectArray::INVALID_INDEX) {
                AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
                return;
            }
            TakeSelected(m_lGroupItems, aSelected, FALSE);
            FreeSelected(aSelected, FALSE);
            return;
        }
        // FALSE because these entries point at items that belong to the character; freeing them
        // would take the items out of the backpack's hands.
        TakeSelected(m_lGroupItems, aSelected, FALSE);
        for (INT nSlot = 0; nSlot < PERSONAL_INVENTORY_SIZE; nSlot++) {
            // The backpack begins at index 18 of the equipment array. Entries store the slot
            // counted from the start of the backpack, so slot 2 is index 20.
            CItem* pItem = pSprite->m_equipment.m_items[18 + nSlot];
            if (pItem == NULL) {
                continue;
            }
            const BOOL bIsBag = pItem->GetItemType() == ITEM_TYPE_BAG;
            // A bag store does not list bags, but they still take up backpack slots. IsBuyEnabled
            // adds this count when it works out the free room.
            if (bBagStore && bIsBag) {
                m_nSkippedBags++;
                continue;
            }
            CScreenStoreItem* pEntry = new CScreenStoreItem();
            pEntry->m_pItem = pItem;
            pEntry->m_nSlot = nSlot;
            pEntry->m_nSingleValue = pEntry->m_nValue = m_pStore->GetBuyPrice(*pItem);
            // A bag is always enabled, because it can be opened from its row even if the store
            // would not buy it. An item with the lowest file flag bit is disabled outside a bag
            // store. The rest depend on the store's buying rule and, outside a bag store, on a
            // price other than 0.
            if (bIsBag) {
                pEntry->m_bEnabled = TRUE;
            } else if ((pItem->GetFlagsFile() & 1) != 0 && !bBagStore) {
                pEntry->m_bEnabled = FALSE;
            } else {
                pEntry->m_bEnabled
                    = m_pStore->WillBuyItem(*pItem) && (bBagStore || pEntry->m_nSingleValue != 0);
            }
            m_lGroupItems.AddTail(pEntry);
        }
        // The same item object means the same thing here, as the entries share the character's
        // items. Two alike items in different slots therefore keep separate selections.
        RestoreSelection(m_lGroupItems, aSelected, TRUE,
            [](const CScreenStoreItem& a, const CScreenStoreItem& b) { return a.m_pItem == b.m_pItem; });
        FreeSelected(aSelected, FALSE);
        return;
    }
    // Empty entries go first, so that the indexes stored in m_nSlot below match the bag as it
    // stays.
    m_pBag->RemoveEmptyItems();
    // With a bag open the list owns its items, because the loop below makes a new copy for each
    // entry. The old copies are therefore freed with their entries.
    TakeSelected(m_lGroupItems, aSelected, TRUE);
    const SHORT nReputation = Reputation();
    for (INT i = 0; i < m_pBag->GetNumItemEntries(); i++) {
        CItem* pItem = new CItem();
        if (!m_pBag->GetItem(i, *pItem)) {
            delete pItem;
            continue;
        }
        if (pItem->GetItemType() == ITEM_TYPE_BAG) {
            // A bag inside a bag (bad store data): never listed.
            delete pItem;
            continue;
        }
        CScreenStoreItem* pEntry = new CScreenStoreItem();
        pEntry->m_pItem = pItem;
        pEntry->m_nSlot = i;
        const DWORD nCount = m_pBag->GetItemCount(i);
        // The amount that can be chosen is capped, while m_nStoreCount keeps the real one: 1500
        // units give a maximum of 999 and a store count of 1500.
        pEntry->m_nMaxCount = std::min(nCount, MAX_BAG_COUNT);
        pEntry->m_nStoreCount = nCount;
        const DWORD nBuy = m_pStore->GetBuyPrice(*pItem);
        pEntry->m_bEnabled = (pItem->GetFlagsFile() & 1) == 0 && m_pStore->WillBuyItem(*pItem) && nBuy != 0;
        const DWORD nSell = m_pBag->GetSellPrice(*pItem, m_nCharisma, nReputation);
        // The value is what the store pays less what the bag charges: 100 and 30 give 70, while 20
        // and 30 give 0 and not a negative price. The subtraction runs in 64 bits so that the sign
        // is kept for the clamp.
        pEntry->m_nValue = pEntry->m_nSingleValue = ClampToDword(static_cast<int64_t>(nBuy) - nSell);
        m_lGroupItems.AddTail(pEntry);
    }
    // The items are fresh copies after each rebuild, so pointers would never match and the
    // resource name is compared instead.
    RestoreSelection(m_lGroupItems, aSelected, TRUE,
        [](const CScreenStoreItem& a, const CScreenStoreItem& b) { return ItemRes(a) == ItemRes(b); });
    FreeSelected(aSelected, TRUE);
}

void CScreenStore::UpdateStoreItems()
{
    if (m_pStore == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // As with the bag, empty entries are removed before the loop stores indexes into the store.
    m_pStore->RemoveEmptyItems();
    std::vector<CScreenStoreItem*> aSelected;
    TakeSelected(m_lStoreItems, aSelected, TRUE);
    const BOOL bBagStore = m_pStore->m_header.m_nStoreType == CSTOREFILEHEADER_STORETYPE_BAG;
    const SHORT nReputation = Reputation();
    for (INT i = 0; i < m_pStore->GetNumItemEntries(); i++) {
        CItem* pItem = new CItem();
        // An entry whose item cannot be filled still gets a row (with an item of no resource);
        // it cannot be bought (no unit of it can be made).
        m_pStore->GetItem(i, *pItem);
        CScreenStoreItem* pEntry = new CScreenStoreItem();
        pEntry->m_pItem = pItem;
        pEntry->m_nSlot = i;
        // Signed and 64 bits wide, because the bag's price may be subtracted below and the result
        // can fall under 0 before it is clamped.
        int64_t nValue = m_pStore->GetSellPrice(*pItem, m_nCharisma, nReputation);
        const DWORD nStock = m_pStore->GetItemCount(i);
        pEntry->m_nStoreCount = nStock;
        const WORD nStack = pItem->GetMaxStackAmount();
        if (m_pBag == NULL) {
            // In a bag store the limit counts full stacks: with a stack size of 20 and 500 in
            // stock, min(500, 16 * 20) allows 320. Elsewhere, or for items that do not stack, at
            // most 16 units can be chosen.
            if (bBagStore && nStack > 1) {
                pEntry->m_nMaxCount = std::min<DWORD>(nStock, MAX_PURCHASE * nStack);
            } else {
                pEntry->m_nMaxCount = std::min(nStock, MAX_PURCHASE);
            }
            pEntry->m_bEnabled = TRUE;
        } else {
            pEntry->m_nMaxCount = std::min(nStock, MAX_BAG_COUNT);
            // With a bag open the price is the difference between what the store asks and what the
            // bag pays. Whether the row is enabled depends on the bag taking the item.
            nValue -= m_pBag->GetBuyPrice(*pItem);
            pEntry->m_bEnabled = m_pBag->WillBuyItem(*pItem);
        }
        pEntry->m_nValue = pEntry->m_nSingleValue = ClampToDword(nValue);
        m_lStoreItems.AddTail(pEntry);
    }
    RestoreSelection(m_lStoreItems, aSelected, TRUE,
        [](const CScreenStoreItem& a, const CScreenStoreItem& b) { return ItemRes(a) == ItemRes(b); });
    FreeSelected(aSelected, TRUE);
}

void CScreenStore::UpdateSpellItems()
{
    if (m_pStore == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    std::vector<CScreenStoreItem*> aSelected;
    TakeSelected(m_lSpellItems, aSelected, FALSE);
    COmnGame* pGame = Game();
    for (DWORD i = 0; i < m_pStore->m_nSpells; i++) {
        CScreenStoreItem* pEntry = new CScreenStoreItem();
        DWORD nPrice = 0;
        m_pStore->GetCure(static_cast<INT>(i), pEntry->m_cResRef, nPrice);
        pEntry->m_nValue = nPrice;
        pEntry->m_nSlot = static_cast<INT>(i);
        pEntry->m_bEnabled = TRUE;
        const BOOL bRaise = pEntry->m_cResRef == CResRef("SPPR504");
        const BOOL bResurrect = pEntry->m_cResRef == CResRef("SPPR712");
        // The price of these two spells depends on the selected character and not on the store.
        // Without a game or a sprite the store's own price stays.
        if ((bRaise || bResurrect) && pGame != NULL) {
            CObjectAccess member(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
            if (CGameSprite* pSprite = member.Sprite()) {
                const int64_t nCost = pGame->GetRuleTables().GetRaiseDeadCost(
                    pSprite->GetAIType(), *pSprite->GetActiveStats());
                // The second spell costs half as much again: 500 becomes 750. Multiplying before
                // dividing keeps the precision, so 333 gives 499.
                pEntry->m_nValue = ClampToDword(bRaise ? nCost : nCost * 150 / 100);
            }
        }
        m_lSpellItems.AddTail(pEntry);
    }
    // FALSE leaves the amounts alone: a spell entry has no unit price, so working out its value
    // from an amount would overwrite the price set above.
    RestoreSelection(m_lSpellItems, aSelected, FALSE,
        [](const CScreenStoreItem& a, const CScreenStoreItem& b) { return a.m_cResRef == b.m_cResRef; });
    FreeSelected(aSelected, FALSE);
}

// Lists the selected character's backpack for identification, bags included. As in
// UpdateGroupItems, a missing sprite empties the list only if the id is invalid.
void CScreenStore::UpdateIdentifyItems()
{
    if (m_pStore == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CObjectAccess member(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = member.Sprite();
    std::vector<CScreenStoreItem*> aSelected;
    if (pSprite == NULL) {
        if (GetSelectedCharacterId() != CGameObjectArray::INVALID_INDEX) {
            AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
            return;
        }
        TakeSelected(m_lIdentifyItems, aSelected, FALSE);
        FreeSelected(aSelected, FALSE);
        return;
    }
    TakeSelected(m_lIdentifyItems, aSelected, FALSE);
    for (INT nSlot = 0; nSlot < PERSONAL_INVENTORY_SIZE; nSlot++) {
        CItem* pItem = pSprite->m_equipment.m_items[18 + nSlot];
        if (pItem == NULL) {
            continue;
        }
        CScreenStoreItem* pEntry = new CScreenStoreItem();
        pEntry->m_pItem = pItem;
        pEntry->m_nSlot = nSlot;
        // Every row costs the same fixed price from the store's header. Whether the item can be
        // identified is shown by m_bEnabled alone.
        pEntry->m_nValue = m_pStore->m_header.m_nIdPrice;
        pEntry->m_bEnabled = m_pStore->WillIdentifyItem(*pItem);
        m_lIdentifyItems.AddTail(pEntry);
    }
    RestoreSelection(m_lIdentifyItems, aSelected, FALSE,
        [](const CScreenStoreItem& a, const CScreenStoreItem& b) { return a.m_pItem == b.m_pItem; });
    FreeSelected(aSelected, FALSE);
}

// ---- totals ----

void CScreenStore::UpdateGroupCost()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The total is not kept up to date by the methods that change selections or amounts, so this
    // has to be called after them.
    m_nGroupCost = SumSelected(m_lGroupItems);
}

void CScreenStore::UpdateStoreCost()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_nStoreCost = SumSelected(m_lStoreItems);
}

void CScreenStore::UpdateSpellCost()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_nSpellCost = SumSelected(m_lSpellItems);
}

void CScreenStore::UpdateIdentifyCost()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_nIdentifyCost = SumSelected(m_lIdentifyItems);
}

// ---- emptying ----

void CScreenStore::DestroyGroupItems(BOOL bDelete)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Ownership is judged by whether a bag is open now, so the list must be emptied before m_pBag
    // changes. Done afterwards, it would free the character's items or leak the copies made from
    // the bag.
    const BOOL bOwned = m_pBag != NULL;
    while (!m_lGroupItems.IsEmpty()) {
        FreeEntry(static_cast<CScreenStoreItem*>(m_lGroupItems.RemoveHead()), bOwned, bDelete);
    }
    // An old top could lie beyond the end of the next, shorter list.
    m_nTopGroupItem = 0;
}

void CScreenStore::DestroyStoreItems(BOOL bDelete)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    while (!m_lStoreItems.IsEmpty()) {
        // The store list makes its own item copies with or without a bag, so it always owns them.
        FreeEntry(static_cast<CScreenStoreItem*>(m_lStoreItems.RemoveHead()), TRUE, bDelete);
    }
    m_nTopStoreItem = 0;
}

void CScreenStore::DestroySpellItems()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    while (!m_lSpellItems.IsEmpty()) {
        // Spell entries are filled without an item, so deleting the entry is enough.
        delete static_cast<CScreenStoreItem*>(m_lSpellItems.RemoveHead());
    }
    m_nTopSpellItem = 0;
}

void CScreenStore::DestroyIdentifyItems()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    while (!m_lIdentifyItems.IsEmpty()) {
        // The items belong to the character; only the entries are freed.
        delete static_cast<CScreenStoreItem*>(m_lIdentifyItems.RemoveHead());
    }
    m_nTopIdentifyItem = 0;
}

// ---- the panels' tests ----

BOOL CScreenStore::IsBuyEnabled()
{
    // Buying needs the lowest flag bit of the store and, with a bag open, the second lowest flag
    // bit of the bag.
    if (m_pStore == NULL || (m_pStore->m_header.m_nStoreFlags & 1) == 0) {
        return FALSE;
    }
    if (m_pBag != NULL && (m_pBag->m_header.m_nStoreFlags & 2) == 0) {
        return FALSE;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The room the selected entries need: slots in the backpack, or single items in an open bag.
    int64_t nRoom = 0;
    POSITION pos = m_lStoreItems.GetHeadPosition();
    while (pos != NULL) {
        const CScreenStoreItem* pEntry = static_cast<const CScreenStoreItem*>(m_lStoreItems.GetNext(pos));
        if (!pEntry->m_bSelected || pEntry->m_pItem == NULL) {
            continue;
        }
        const int64_t nStack = pEntry->m_pItem->GetMaxStackAmount();
        if (m_pBag == NULL) {
            // Stackable items need one slot per started stack: 45 units with a stack size of 20
            // take (45 + 19) / 20 = 3 slots. Other items take one slot each.
            nRoom += nStack >= 2 ? (pEntry->m_nCount + nStack - 1) / nStack : pEntry->m_nCount;
        } else {
            // A bag counts single items, so a stackable entry counts its amount times the item's
            // first usage count: 3 units of 10 need room for 30.
            nRoom += nStack < 2 ? static_cast<int64_t>(pEntry->m_nCount)
                                : static_cast<int64_t>(pEntry->m_nCount) * pEntry->m_pItem->GetUsageCount(0);
        }
    }
    // Nothing selected means nothing to buy.
    if (nRoom == 0) {
        return FALSE;
    }
    if (m_pBag != NULL) {
        const WORD nCapacity = m_pBag->m_header.m_nCapacity;
        // A capacity of 0 stands for no limit. Otherwise the new and present items must fit
        // together: with a capacity of 100 and 95 inside, 5 more are accepted and 6 are not.
        return nCapacity == 0 || nRoom + m_pBag->GetNumItems() <= nCapacity;
    }
    // Listed entries and skipped bags together are the occupied backpack slots. Without
    // m_nSkippedBags the slots of hidden bags would look free.
    return nRoom + GetNumGroupItems() + m_nSkippedBags <= PERSONAL_INVENTORY_SIZE;
}

// Tells by the class number whether the selected character counts as a thief on this screen. No
// sprite means FALSE, as does any class outside the list.
BOOL CScreenStore::IsThiefCharacter()
{
    CObjectAccess member(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = member.Sprite();
    if (pSprite == NULL) {
        return FALSE;
    }
    switch (pSprite->GetAIType().m_class) {
    case 4:
    case 5:
    case 9:
    case 10:
    case 13:
    case 15:
        return TRUE;
    default:
        return FALSE;
    }
}

// Turns the selected portrait into an object id. The rebuilds above compare it with INVALID_INDEX
// to recognise a portrait without a member.
LONG CScreenStore::GetSelectedCharacterId()
{
    return PortraitId(m_nSelectedCharacter);
}

// Without a game the party has no gold, which also keeps the donation step from rising above 0.
DWORD CScreenStore::GetPartyGold()
{
    COmnGame* pGame = Game();
    return pGame != NULL ? pGame->GetGameSave().m_nPartyGold : 0;
}
