// CScreenStore: buying, selling and stealing, and the quantity popup.
//
// Each commit holds the manager's render lock for its whole run, so that the row drawing never
// sees a half-moved list. Gold is reckoned in 64 bits: a total above the party's gold is refused
// with 11047 and the change handed to COmnGame::AddPartyGold never wraps.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "CAITrigger.h"
#include "CItem.h"
#include "CMessageSetTrigger.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CScreenWorld.h"
#include "CStore.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;

namespace {

// The count passed to SwapItemBackpack when buying, selling and stealing, so that a stack moves as
// one piece.
constexpr WORD WHOLE_STACK = 0xFFFF;
// The inventory slot of the first backpack row. Group entries count from 0, so entry 2 is
// inventory slot 20; the code converts in both directions with this number.
constexpr INT BACKPACK_FIRST = 18;

// The change of the party gold from its current value to nGold, bounded to a LONG.
LONG GoldChange(int64_t nGold, DWORD nCurrent)
{
    const int64_t nDelta = nGold - static_cast<int64_t>(nCurrent);
    return static_cast<LONG>(std::max<int64_t>(
        std::min<int64_t>(nDelta, std::numeric_limits<LONG>::max()), std::numeric_limits<LONG>::min()));
}

// A unit moved into or out of a store in a session: on the host the held server store takes the
// same change (the working copy the other machines' demands read); a client marks its saved copy
// out of date.
CStore* HeldStore(const CStore* pStore)
{
    COmnGame* pGame = Game();
    return pGame != NULL && SessionServices::IsHost() ? pGame->GetServerStore(pStore->m_cResRef) : NULL;
}

// Announces one unit added to a store or bag. It does not change pStore itself: the caller does
// that. Outside a session there is nobody to tell and it returns at once.
void TellAdd(const CStore* pStore, CItem& item)
{
    if (!SessionServices::InSession()) {
        return;
    }
    CCreatureFileItem record;
    item.GetCreatureFileItem(&record);
    SessionServices::SendGameMessage(new CMessageStoreAddItem(pStore->m_cResRef, record, -1, -1));
    if (!SessionServices::IsHost()) {
        CStore::FlagTempCopy(pStore->m_cResRef);
    } else if (CStore* pHeld = HeldStore(pStore)) {
        // The store's AddItem reads the item and leaves it as it was.
        pHeld->AddItem(item);
    }
}

// Takes the item's name instead of an index, because the entry's place in the other machines'
// copies need not match the one here. As with TellAdd, the local store is the caller's to change.
void TellRemove(const CStore* pStore, const CResRef& cResItem)
{
    if (!SessionServices::InSession()) {
        return;
    }
    SessionServices::SendGameMessage(new CMessageStoreRemoveItem(pStore->m_cResRef, cResItem, -1, -1));
    if (!SessionServices::IsHost()) {
        CStore::FlagTempCopy(pStore->m_cResRef);
    } else if (CStore* pHeld = HeldStore(pStore)) {
        // The first entry of that name, the identified flag not compared.
        const INT n = pHeld->FindItem(cResItem, FALSE, FALSE);
        // The held copy may have no entry of that name; then there is nothing to take.
        if (n >= 0) {
            pHeld->TakeItem(n);
        }
    }
}

// The new top of a four-row list that keeps the hinted row in view.
INT ScrollHint(INT nHint, INT nTop, INT nCount)
{
    if (nTop <= nHint && nHint < nTop + 4) {
        nHint = nTop;
    }
    return std::min(nHint, std::max(nCount - 4, 0));
}

} // namespace

// ---- buying ----

void CScreenStore::BuyItems()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_pStore == NULL || !IsBuyEnabled()) {
        return;
    }
    int64_t nGold = GetPartyGold();
    // The hints start as the current scroll positions, so if nothing is bought the ScrollHint
    // calls below ask for the same view again.
    INT nStoreHint = m_nTopStoreItem;
    INT nGroupHint = m_nTopGroupItem;
    BOOL bFirst = TRUE;
    std::vector<CItem*> aDispose;
    CResRef soundRes;
    // The whole selection is checked against the gold before anything moves, so a refusal leaves
    // the store and backpack untouched.
    if (nGold < static_cast<int64_t>(m_nStoreCost)) {
        ShowError(11047);
        return;
    }
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    INT k = 0;
    POSITION pos = m_lStoreItems.GetHeadPosition();
    // k advances in the loop header, so entries skipped with continue still count and k stays
    // equal to the entry's place in the list.
    for (; pos != NULL; k++) {
        CScreenStoreItem* pEntry = static_cast<CScreenStoreItem*>(m_lStoreItems.GetNext(pos));
        if (!pEntry->m_bSelected || static_cast<int64_t>(pEntry->m_nSingleValue) > nGold) {
            continue;
        }
        const DWORD nCount = pEntry->m_nCount;
        // Each unit finds its own slot and takes one item, so a purchase of 5 with room for 3
        // moves and charges 3.
        for (DWORD nUnit = 0; nUnit < nCount; nUnit++) {
            SHORT nSlot = -1;
            CItem* pItem = NULL;
            // Only the backpack needs a free slot. Without one the unit is skipped before anything
            // has been taken from the store.
            if (m_pBag == NULL) {
                nSlot = pGame->FindEmptyBackpackSlot(nPortrait);
                if (nSlot < 0) {
                    continue;
                }
            }
            pItem = new CItem();
            // GetItem fills a copy and TakeItem then removes the unit from the store. If either
            // fails the new item is put on the disposal list and no gold is taken.
            if (!m_pStore->GetItem(pEntry->m_nSlot, *pItem)) {
                aDispose.push_back(pItem);
                continue;
            }
            // The name is read while the entry is still sure to be there; after TakeItem the index
            // need not lead to the same entry.
            const CResRef cResItem = m_pStore->GetItemResRef(pEntry->m_nSlot);
            if (!m_pStore->TakeItem(pEntry->m_nSlot)) {
                aDispose.push_back(pItem);
                continue;
            }
            const CResRef itemRes = pItem->GetResRef();
            if (m_pBag != NULL) {
                // The bag takes its own record of the item, so the local object goes to the
                // disposal list afterwards. In a session both changes are told: one unit into the
                // bag, one out of the store.
                m_pBag->AddItem(*pItem);
                TellAdd(m_pBag, *pItem);
                TellRemove(m_pStore, cResItem);
                aDispose.push_back(pItem);
            } else {
                STRREF strError = 0;
                CItem* pSwap = pItem;
                // The item goes in through pSwap, which afterwards holds whatever the slot gave
                // back. On failure the unit is returned to the store, and since no removal was
                // told yet the other machines need no correction.
                if (!pGame->SwapItemBackpack(nPortrait, &pSwap, nSlot, &strError, WHOLE_STACK, FALSE, TRUE)) {
                    m_pStore->AddItem(*pItem);
                    aDispose.push_back(pItem);
                    continue;
                }
                // On success the backpack has pItem, so it must not be disposed of; just a
                // different item that came out of the slot is.
                if (pSwap != NULL && pSwap != pItem) {
                    aDispose.push_back(pSwap);
                }
                TellRemove(m_pStore, cResItem);
            }
            // Charged per unit after the move has succeeded, so nGold reflects the goods that
            // really changed hands.
            nGold -= pEntry->m_nSingleValue;
            pEntry->m_bSelected = FALSE;
            // The first unit bought decides the sound and where both lists scroll. With slot 20
            // the group hint is row 2; with a bag open the group list keeps its position.
            if (bFirst) {
                soundRes = itemRes;
                nStoreHint = k;
                if (m_pBag == NULL) {
                    nGroupHint = nSlot - BACKPACK_FIRST;
                }
                bFirst = FALSE;
            }
        }
    }
    // The change is measured against the party's gold at this moment and covers the whole purchase
    // in one call.
    pGame->AddPartyGold(GoldChange(nGold, GetPartyGold()));
    // The lists are rebuilt before the totals, since the costs are reckoned from the entries, and
    // before the scroll positions, which need the new number of entries.
    UpdateStoreItems();
    UpdateGroupItems();
    UpdateStoreCost();
    UpdateGroupCost();
    for (CItem* pItem : aDispose) {
        pGame->AddDisposableItem(pItem);
    }
    if (nStoreHint >= 0) {
        SetTopStoreItem(ScrollHint(nStoreHint, m_nTopStoreItem, GetNumStoreItems()));
    }
    if (nGroupHint >= 0) {
        SetTopGroupItem(ScrollHint(nGroupHint, m_nTopGroupItem, GetNumGroupItems()));
    }
    if (soundRes != CResRef() && g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineInventory != NULL) {
        // The first bought item's sound, by its type.
        CItem soundItem(soundRes, 0, 0, 0, 0, 0);
        g_pTavrelTessel->m_pEngineInventory->PlayItemSound(&soundItem, NULL);
    }
    UpdateMainPanel();
}

// ---- selling ----

BOOL CScreenStore::IsSellEnabled()
{
    if (m_pStore == NULL || (m_pStore->m_header.m_nStoreFlags & 2) == 0) {
        return FALSE;
    }
    if (m_pBag != NULL && (m_pBag->m_header.m_nStoreFlags & 1) == 0) {
        return FALSE;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    int64_t nSum = 0;
    POSITION pos = m_lGroupItems.GetHeadPosition();
    while (pos != NULL) {
        const CScreenStoreItem* pEntry = static_cast<const CScreenStoreItem*>(m_lGroupItems.GetNext(pos));
        if (!pEntry->m_bSelected || pEntry->m_pItem == NULL) {
            continue;
        }
        // Room is counted in single pieces: a sword chosen once adds 1, a stack of 20 arrows adds
        // 20.
        if (pEntry->m_pItem->GetMaxStackAmount() < 2) {
            nSum += pEntry->m_nCount;
        } else {
            nSum += static_cast<int64_t>(pEntry->m_pItem->GetUsageCount(0)) * pEntry->m_nCount;
        }
    }
    const WORD nCapacity = m_pStore->m_header.m_nCapacity;
    // A capacity of 0 means no limit. With capacity 50 and 35 items held, a stack of 20 would make
    // 55 and is refused, while 15 just fits. An empty selection gives a sum of 0 and is refused
    // too.
    return nSum > 0 && (nCapacity == 0 || nCapacity >= nSum + m_pStore->GetNumItems());
}

// The counterpart of BuyItems: takes the selected units out of the open bag or the backpack, puts
// them into the store and adds up the gold. IsSellEnabled has already checked flags and room for
// the whole selection, so the loops do not check capacity again.
void CScreenStore::SellItems()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (m_pStore == NULL || !IsSellEnabled()) {
        return;
    }
    int64_t nGold = GetPartyGold();
    INT nStoreHint = -1;
    INT nGroupHint = -1;
    BOOL bFirst = TRUE;
    // Ends both loops without leaving the method. Units moved before a refusal stay sold, and the
    // payment and rebuilding after the loops still take place for them.
    BOOL bStopped = FALSE;
    std::vector<CItem*> aDispose;
    if (nGold < -static_cast<int64_t>(m_nGroupCost)) {
        ShowError(11047);
        return;
    }
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    // Bit 0x1000 of the store flags lets the store take goods that carry the stolen flag, which
    // StealItems sets.
    const BOOL bBuysStolen = (m_pStore->m_header.m_nStoreFlags & 0x1000) != 0;
    POSITION pos = m_lGroupItems.GetHeadPosition();
    while (pos != NULL && !bStopped) {
        CScreenStoreItem* pEntry = static_cast<CScreenStoreItem*>(m_lGroupItems.GetNext(pos));
        if (!pEntry->m_bSelected) {
            continue;
        }
        const DWORD nCount = pEntry->m_nCount;
        for (DWORD nUnit = 0; nUnit < nCount && !bStopped; nUnit++) {
            if (m_pBag != NULL) {
                if (pEntry->m_nSlot < 0 || pEntry->m_nSlot >= m_pBag->GetNumItemEntries()) {
                    AssertionFailed(__LINE__, __FILE__,
                        "0 <= pGroupItem->m_nSlot && pGroupItem->m_nSlot < m_pBag->GetNumUniqueItems()",
                        nullptr);
                    break;
                }
                CItem item;
                if (!m_pBag->GetItem(pEntry->m_nSlot, item)) {
                    continue;
                }
                // Tested on the copy before TakeItem, so the refused item stays in the bag.
                if ((item.GetFlags() & ITEM_FLAG_STOLEN) != 0 && !bBuysStolen) {
                    ShowError(20644);
                    bStopped = TRUE;
                    break;
                }
                const CResRef cResItem = m_pBag->GetItemResRef(pEntry->m_nSlot);
                if (!m_pBag->TakeItem(pEntry->m_nSlot)) {
                    continue;
                }
                // AddItem gives the index at which the store now has the item, which later serves
                // as the scroll hint for the store's list.
                const INT nIndex = m_pStore->AddItem(item);
                TellAdd(m_pStore, item);
                TellRemove(m_pBag, cResItem);
                nGold += pEntry->m_nSingleValue;
                pEntry->m_bSelected = FALSE;
                if (bFirst) {
                    nStoreHint = nIndex;
                    nGroupHint = pEntry->m_nSlot;
                    bFirst = FALSE;
                }
            } else {
                // The entry's slot counts backpack rows from 0, so it is checked against the
                // backpack's size before the conversion to an inventory slot.
                if (pEntry->m_nSlot < 0 || pEntry->m_nSlot >= PERSONAL_INVENTORY_SIZE) {
                    AssertionFailed(__LINE__, __FILE__,
                        "0 <= pGroupItem->m_nSlot && pGroupItem->m_nSlot < "
                        "CScreenInventory::PERSONAL_INVENTORY_SIZE",
                        nullptr);
                    break;
                }
                const SHORT nSlot = static_cast<SHORT>(pEntry->m_nSlot + BACKPACK_FIRST);
                CItem* pHeld = NULL;
                STRREF strName = 0;
                CResRef icon;
                CResRef resRef;
                WORD nStack = 0;
                // Looks at the item in the slot without taking it, so that its flags can be tested
                // first. An empty slot gives NULL and the unit is skipped.
                pGame->GetInventoryItemInfo(nPortrait, nSlot, &pHeld, &strName, icon, resRef, &nStack,
                    CGameObjectArray::THREAD_ASYNCH);
                if (pHeld == NULL) {
                    continue;
                }
                // Putting stolen goods into a store of type BAG is allowed even without the flag,
                // as that is storing and not selling.
                if ((pHeld->GetFlags() & ITEM_FLAG_STOLEN) != 0 && !bBuysStolen
                    && m_pStore->m_header.m_nStoreType != CSTOREFILEHEADER_STORETYPE_BAG) {
                    ShowError(20644);
                    bStopped = TRUE;
                    break;
                }
                // Swapping in NULL empties the slot and hands back what was there. A successful
                // swap that returns no item is treated as nothing sold.
                CItem* pTaken = NULL;
                STRREF strError = 0;
                if (!pGame->SwapItemBackpack(nPortrait, &pTaken, nSlot, &strError, WHOLE_STACK, FALSE, TRUE)
                    || pTaken == NULL) {
                    continue;
                }
                TellAdd(m_pStore, *pTaken);
                const INT nIndex = m_pStore->AddItem(*pTaken);
                nGold += pEntry->m_nSingleValue;
                pEntry->m_bSelected = FALSE;
                // The store has read the item, so the object taken from the backpack is no longer
                // needed and waits for disposal.
                aDispose.push_back(pTaken);
                if (bFirst) {
                    nStoreHint = nIndex;
                    nGroupHint = pEntry->m_nSlot;
                    bFirst = FALSE;
                }
            }
        }
    }
    pGame->AddPartyGold(GoldChange(nGold, GetPartyGold()));
    UpdateStoreItems();
    UpdateGroupItems();
    UpdateStoreCost();
    UpdateGroupCost();
    // Handed over after the lists are rebuilt, when the old group entries that could refer to
    // these items are gone.
    for (CItem* pItem : aDispose) {
        pGame->AddDisposableItem(pItem);
    }
    if (nStoreHint >= 0) {
        SetTopStoreItem(ScrollHint(nStoreHint, m_nTopStoreItem, GetNumStoreItems()));
    }
    if (nGroupHint >= 0) {
        SetTopGroupItem(ScrollHint(nGroupHint, m_nTopGroupItem, GetNumGroupItems()));
    }
    // The hints start at -1 and are set by the first unit sold, so they also tell whether anything
    // was sold: no sale, no sound.
    if (nStoreHint >= 0 || nGroupHint >= 0) {
        PlayGUISound(CResRef("ACT_03D"));
    }
    UpdateMainPanel();
}

// ---- stealing ----

INT CScreenStore::GetStealChance(INT nSkill, INT nDifficulty)
{
    if (nSkill < nDifficulty || nDifficulty == 100) {
        return 0;
    }
    return nSkill - nDifficulty;
}

// Needs an available thief and at least one selected store entry. The search stops at the first
// one found.
BOOL CScreenStore::IsStealEnabled()
{
    if (!IsThiefCharacter() || !IsCharacterAvailable(static_cast<SHORT>(m_nSelectedCharacter))) {
        return FALSE;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    POSITION pos = m_lStoreItems.GetHeadPosition();
    while (pos != NULL) {
        if (static_cast<CScreenStoreItem*>(m_lStoreItems.GetNext(pos))->m_bSelected) {
            return TRUE;
        }
    }
    return FALSE;
}

// Rolls once for each selected entry, takes one unit of it on success and stops at the first
// failure. Items taken before that failure stay with the thief. The entry's chosen count plays no
// part, and no gold moves.
void CScreenStore::StealItems()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || m_pStore == NULL || !IsStealEnabled()) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    PlayGUISound(CResRef("GAM_36"));
    INT nSkill = 0;
    CAIObjectType thief;
    {
        // The inner block ends the access to the thief's object before any items move. The skill
        // and AI type are copied out because both are needed later, the type for the message to
        // the proprietor.
        CObjectAccess member(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameSprite* pSprite = member.Sprite();
        if (pSprite == NULL) {
            return;
        }
        nSkill = static_cast<BYTE>(pSprite->GetActiveStats()->m_nPickPocket);
        thief = pSprite->GetAIType();
    }
    const INT nChance = GetStealChance(nSkill, m_pStore->m_header.m_nStealFailure);
    const SHORT nPortrait = static_cast<SHORT>(m_nSelectedCharacter);
    std::vector<CItem*> aDispose;
    BOOL bCaught = FALSE;
    POSITION pos = m_lStoreItems.GetHeadPosition();
    while (pos != NULL) {
        CScreenStoreItem* pEntry = static_cast<CScreenStoreItem*>(m_lStoreItems.GetNext(pos));
        if (!pEntry->m_bSelected) {
            continue;
        }
        // The roll is 1 to 100 and succeeds when it is no higher than the chance. Chance 25
        // succeeds on 1 to 25; chance 0 fails on every roll.
        const INT nRoll = rand() % 100 + 1;
        if (nChance < nRoll) {
            bCaught = TRUE;
            break;
        }
        // The slot is looked for after the roll, so a full backpack does not spare the thief from
        // being caught.
        const SHORT nSlot = pGame->FindEmptyBackpackSlot(nPortrait);
        if (nSlot < 0) {
            continue;
        }
        CItem* pItem = new CItem();
        if (!m_pStore->GetItem(pEntry->m_nSlot, *pItem)) {
            aDispose.push_back(pItem);
            continue;
        }
        const CResRef cResItem = m_pStore->GetItemResRef(pEntry->m_nSlot);
        if (!m_pStore->TakeItem(pEntry->m_nSlot)) {
            aDispose.push_back(pItem);
            continue;
        }
        CItem* pSwap = pItem;
        STRREF strError = 0;
        if (pGame->SwapItemBackpack(nPortrait, &pSwap, nSlot, &strError, WHOLE_STACK, FALSE, TRUE)) {
            // Marked once the item is in the backpack, where pItem still points to it. SellItems
            // reads this flag and refuses the item with 20644 at stores that do not take stolen
            // goods.
            pItem->SetFlags(pItem->GetFlags() | ITEM_FLAG_STOLEN);
            if (pSwap != NULL && pSwap != pItem) {
                aDispose.push_back(pSwap);
            }
            TellRemove(m_pStore, cResItem);
            pEntry->m_bSelected = FALSE;
        } else {
            // The backpack would not have the item, so the unit goes back to the store and the
            // object is disposed of.
            m_pStore->AddItem(*pItem);
            aDispose.push_back(pItem);
        }
    }
    // Being caught ends the visit, so the lists are not rebuilt in this branch. The proprietor is
    // told first, with the thief's AI type, and then the world screen is selected and stops the
    // store.
    if (bCaught) {
        if (g_pTavrelTessel != NULL) {
            const LONG idProprietor = m_cAIProprietor.m_instanceId;
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageSetTrigger(CAITrigger(94, thief, 0), idProprietor, idProprietor), FALSE);
        }
        CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
        if (pWorld == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pWorld != NULL", nullptr);
        } else {
            SelectEngine(pWorld);
            pWorld->StopStore();
        }
    } else {
        UpdateStoreItems();
        UpdateGroupItems();
        SetTopStoreItem(0);
        SetTopGroupItem(0);
        UpdateMainPanel();
    }
    // Runs after both outcomes, so items left over from before the thief was caught are disposed
    // of as well.
    for (CItem* pItem : aDispose) {
        pGame->AddDisposableItem(pItem);
    }
}

// ---- the quantity popup ----

void CScreenStore::OpenQuantityPopup(INT nItem, BOOL bStoreItem)
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CScreenStoreItem entry;
    if (bStoreItem) {
        GetStoreItem(nItem, entry);
    } else {
        GetGroupItem(nItem, entry);
    }
    m_nQuantityItem = nItem;
    m_bQuantityStoreItem = bStoreItem;
    // The starting amount is the entry's current count, but no more than its maximum: a count of 3
    // with a maximum of 2 opens at 2.
    m_nQuantity = static_cast<INT>(std::min(entry.m_nCount, entry.m_nMaxCount));
    SummonPopup(PANEL_QUANTITY);
}

// Lowers the amount to the entry's maximum and writes it back to the edit field. The other
// quantity methods end here, so the field shows the amount that was accepted.
void CScreenStore::UpdateQuantityPopup()
{
    CScreenStoreItem entry;
    if (m_bQuantityStoreItem) {
        GetStoreItem(m_nQuantityItem, entry);
    } else {
        GetGroupItem(m_nQuantityItem, entry);
    }
    m_nQuantity = static_cast<INT>(std::min<int64_t>(m_nQuantity, entry.m_nMaxCount));
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_QUANTITY);
    if (pPanel == NULL) {
        return;
    }
    if (CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(6))) {
        CString sText;
        sText.Format("%d", m_nQuantity);
        pEdit->SetText(sText);
        pEdit->InvalidateRect();
    }
    if (entry.m_pItem != NULL) {
        if (CUIControlButtonStoreQuantityIcon* pIcon
            = dynamic_cast<CUIControlButtonStoreQuantityIcon*>(pPanel->GetControl(0))) {
            pIcon->SetIcon(entry.m_pItem->GetInventoryIcon());
        }
    }
}

void CScreenStore::IncrementQuantity()
{
    CScreenStoreItem entry;
    if (m_bQuantityStoreItem) {
        GetStoreItem(m_nQuantityItem, entry);
    } else {
        GetGroupItem(m_nQuantityItem, entry);
    }
    // Both sides are widened to 64 bits, so the signed amount and the entry's maximum compare by
    // value.
    if (static_cast<int64_t>(m_nQuantity) < static_cast<int64_t>(entry.m_nMaxCount)) {
        m_nQuantity++;
        UpdateQuantityPopup();
    }
}

void CScreenStore::DecrementQuantity()
{
    // Stops at 1, since choosing none is done by cancelling the popup, which deselects the row.
    if (m_nQuantity >= 2) {
        m_nQuantity--;
        UpdateQuantityPopup();
    }
}

// Accepts typed text when it gives a number from 1 to the entry's maximum; otherwise the amount
// stays as it was.
void CScreenStore::OnQuantityEdited(const CString& sText)
{
    CScreenStoreItem entry;
    if (m_bQuantityStoreItem) {
        GetStoreItem(m_nQuantityItem, entry);
    } else {
        GetGroupItem(m_nQuantityItem, entry);
    }
    // strtol reads the leading digits and gives 0 where there are none, so "12x" is read as 12
    // while an empty field is rejected.
    const long nValue = strtol(static_cast<const char*>(sText), NULL, 10);
    if (nValue > 0 && static_cast<int64_t>(nValue) <= static_cast<int64_t>(entry.m_nMaxCount)) {
        m_nQuantity = static_cast<INT>(nValue);
    }
    // Runs for rejected text too: with amount 3 and maximum 5, typing 9 puts 3 back into the
    // field.
    UpdateQuantityPopup();
}
