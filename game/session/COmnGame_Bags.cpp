// COmnGame: stores and bags in play. A bag item carries its contents in a store (STO) of store
// type 5; every store changed in play lives as a file in the temporary folder. The bag operations
// open the bag's store through CBagAccess (which also says how each game kind reaches it), change
// it and close it again; in a session the host keeps one held copy of each store anybody works
// with (the server stores, counted by demands) and the clients send their changes to it as store
// messages.
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <string>

#include "CBagAccess.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CStore.h"
#include "SessionServices.h"
#include "TsLog.h"

using namespace SessionServices;

namespace {

// With every bit set, this value marks success in AddItemToBag; any other value left in *pError is
// the string reference of the refusal.
constexpr STRREF NO_ERROR_STRREF = static_cast<STRREF>(-1);
constexpr INT SERVER_STORES = 12;

// The text is formatted into a local string first and then passed on as an argument, so a percent
// sign in it is not read as a format again.
void LogBagLine(const char* szFormat, ...)
{
    if (!g_bLoggingOn) {
        return;
    }
    va_list args;
    va_start(args, szFormat);
    CString sText;
    sText.FormatV(szFormat, args);
    va_end(args);
    g_logLine.Format("COmnGame: %s\n", static_cast<const char*>(sText));
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

// The returned pointer refers to one buffer per thread and is good only until the next Name call
// there, so use it at most once in a log line.
const char* Name(const CResRef& res)
{
    static thread_local std::string s;
    s = res.GetTerminated();
    return s.c_str();
}

// The index of the first entry of that item at or after n; -1 for none.
INT NextMatch(const CStore& store, const CResRef& item, INT n)
{
    for (; n < store.GetNumItemEntries(); n++) {
        if (store.GetItemResRef(n) == item) {
            return n;
        }
    }
    return -1;
}

} // namespace

// The checks run in order: store type, whether the store takes the item, then room. *pError is set
// on every path, and a full bag has its own code, 54692.
BOOL COmnGame::AddItemToBag(const CResRef& bag, CItem* pItem, STRREF* pError)
{
    *pError = NO_ERROR_STRREF;
    if (pItem == nullptr) {
        *pError = 54696;
        return FALSE;
    }
    CBagAccess access(*this, bag);
    if (!access.Open()) {
        *pError = 54696;
        return FALSE;
    }
    CStore& store = access.Store();
    if (store.m_header.m_nStoreType != CStore::STORE_TYPE_CONTAINER) {
        LogBagLine("%s store file is not type BAG", Name(bag));
        *pError = 54696;
    } else if (!store.WillBuyItem(*pItem)) {
        *pError = 54696;
    } else {
        // A stackable item counts by its units, any other as one. With capacity 20 and 15 items
        // inside, a stack of 5 fits (20 > 20 is false) and a stack of 6 is refused. A capacity of
        // 0 or less sets no limit, and the 64-bit sum cannot overflow.
        const int64_t nUnits = pItem->GetMaxStackAmount() > 1 ? pItem->GetUsageCount(0) : 1;
        if (store.m_header.m_nCapacity > 0
            && static_cast<int64_t>(store.GetNumItems()) + nUnits > static_cast<int64_t>(store.m_header.m_nCapacity)) {
            *pError = 54692;
        } else {
            const DWORD nPrice = store.GetBuyPrice(*pItem);
            // The price is unsigned; without the cap, one above INT_MAX would turn negative in the
            // cast and take gold from the party.
            AddPartyGold(static_cast<LONG>(std::min<DWORD>(nPrice, static_cast<DWORD>(INT_MAX))));
            access.Add(*pItem);
        }
    }
    access.Close(*pError == NO_ERROR_STRREF);
    return *pError == NO_ERROR_STRREF;
}

// Returns a quantity, not a position: the counts of all matching entries are added up, and 0 also
// stands for a bag that cannot be opened.
LONG COmnGame::FindItemInBag(const CResRef& bag, const CResRef& item, BOOL bIdentifiedOnly)
{
    CBagAccess access(*this, bag);
    if (!access.Open()) {
        return 0;
    }
    CStore& store = access.Store();
    int64_t nSum = 0;
    for (INT n = NextMatch(store, item, 0); n >= 0; n = NextMatch(store, item, n + 1)) {
        if (bIdentifiedOnly) {
            const CStoreFileItem* pEntry = store.GetItemEntry(n);
            if (pEntry == nullptr || (pEntry->m_dynamicFlags & CItem::FLAG_IDENTIFIED) == 0) {
                continue;
            }
        }
        nSum += store.GetItemCount(n);
    }
    access.Close(FALSE);
    return static_cast<LONG>(std::min<int64_t>(nSum, INT_MAX));
}

// Takes up to nCount units across all matching entries and returns how many were really taken,
// which may be fewer. For nCount 5 and entries of 3 and 4, it takes 3 from the first and 2 from
// the second.
WORD COmnGame::TakeItemFromBag(const CResRef& bag, const CResRef& item, WORD nCount)
{
    CBagAccess access(*this, bag);
    if (!access.Open()) {
        return 0;
    }
    CStore& store = access.Store();
    WORD nTaken = 0;
    for (INT n = NextMatch(store, item, 0); n >= 0 && nTaken < nCount; n = NextMatch(store, item, n + 1)) {
        // The count is read once before the loop because each Take below works on this same entry.
        const DWORD nAvailable = store.GetItemCount(n);
        for (DWORD k = 0; k < nAvailable && nTaken < nCount; k++) {
            access.Take(n);
            nTaken++;
        }
    }
    access.Close(TRUE);
    return nTaken;
}

// Takes one unit from the first matching entry. The caller owns the returned item and must delete
// it; null means nothing was taken.
CItem* COmnGame::RemoveItemFromBag(const CResRef& bag, const CResRef& item)
{
    CBagAccess access(*this, bag);
    if (!access.Open()) {
        return nullptr;
    }
    CStore& store = access.Store();
    const INT n = NextMatch(store, item, 0);
    CItem* pItem = nullptr;
    if (n >= 0) {
        pItem = new CItem();
        // The item is copied out before Take, while the entry still holds it.
        if (store.GetItem(n, *pItem) && store.GetItemCount(n) > 0) {
            access.Take(n);
        } else {
            delete pItem;
            pItem = nullptr;
        }
    }
    access.Close(n >= 0);
    return pItem;
}

BOOL COmnGame::PeekItemInBag(const CResRef& bag, const CResRef& item, CItem& out)
{
    CBagAccess access(*this, bag);
    if (!access.Open()) {
        return FALSE;
    }
    CStore& store = access.Store();
    const INT n = NextMatch(store, item, 0);
    // The count is tested before GetItem, so out stays untouched when no entry matches or the
    // entry is empty.
    const BOOL bFound = n >= 0 && store.GetItemCount(n) > 0 && store.GetItem(n, out);
    access.Close(FALSE);
    return bFound;
}

// Only one unit of the first matching entry is changed: it is taken out, given its new count and
// added back as an item of its own.
BOOL COmnGame::RemoveBagItemCharges(const CResRef& bag, const CResRef& item, SHORT nCharges, INT nAbility)
{
    CBagAccess access(*this, bag);
    if (!access.Open()) {
        return FALSE;
    }
    CStore& store = access.Store();
    const INT n = NextMatch(store, item, 0);
    BOOL bDone = FALSE;
    if (n >= 0) {
        CItem used;
        if (store.GetItem(n, used) && store.GetItemCount(n) > 0) {
            access.Take(n);
            const int32_t nLeft = static_cast<int32_t>(used.GetUsageCount(nAbility)) - nCharges;
            // The count never falls below 1: 3 left minus 5 gives -2, stored as 1. The signed
            // 32-bit difference keeps it from wrapping to a huge WORD.
            used.SetUsageCount(nAbility, static_cast<WORD>(std::clamp<int32_t>(nLeft, 1, 0xFFFF)));
            access.Add(used);
            bDone = TRUE;
        }
    }
    access.Close(n >= 0);
    return bDone;
}

// ---- the host's server stores ----

void COmnGame::ServerStoreDemand(const CResRef& store, BOOL bMarshal)
{
    if (!IsHost()) {
        LogBagLine("ServerStoreDemand %s outside the host's session ignored", Name(store));
        return;
    }
    // Held stores are searched completely before a free place is used, so one store never gets two
    // copies whose changes could drift apart.
    for (INT n = 0; n < SERVER_STORES; n++) {
        if (m_nServerStoreDemands[n] > 0 && m_aServerStore[n] != nullptr && m_aServerStore[n]->m_cResRef == store) {
            // Brings the file in the temporary folder up to date with the held copy; a store
            // loaded further down has no changes to write yet.
            if (bMarshal) {
                m_aServerStore[n]->Marshal(m_sTempDir);
            }
            // The counter stops at 255; wrapping to 0 would hide the store from every lookup while
            // its pointer still blocked the place.
            if (m_nServerStoreDemands[n] < 0xFF) {
                m_nServerStoreDemands[n]++;
            }
            return;
        }
    }
    for (INT n = 0; n < SERVER_STORES; n++) {
        if (m_nServerStoreDemands[n] == 0 && m_aServerStore[n] == nullptr) {
            CStore* pStore = new CStore(store);
            // A store that failed to load is deleted before the place is touched, so a place has
            // either both a pointer and a count or neither.
            if (pStore->m_cResRef.IsEmpty() || pStore->m_nFileType == 0) {
                LogBagLine("%s store file doesn't exist.", Name(store));
                delete pStore;
                return;
            }
            pStore->RemoveEmptyItems();
            m_aServerStore[n] = pStore;
            m_nServerStoreDemands[n] = 1;
            return;
        }
    }
    LogBagLine("ServerStoreDemand %s refused: all %d server stores are held", Name(store), SERVER_STORES);
}

void COmnGame::ServerStoreRelease(const CResRef& store)
{
    if (!IsHost()) {
        LogBagLine("ServerStoreRelease %s outside the host's session ignored", Name(store));
        return;
    }
    for (INT n = 0; n < SERVER_STORES; n++) {
        if (m_nServerStoreDemands[n] > 0 && m_aServerStore[n] != nullptr && m_aServerStore[n]->m_cResRef == store) {
            // Only the last release writes and frees the copy: after two demands the first release
            // just lowers the count to 1. Marshal must come before delete, or the changes made in
            // play are lost.
            if (--m_nServerStoreDemands[n] == 0) {
                m_aServerStore[n]->Marshal(m_sTempDir);
                delete m_aServerStore[n];
                m_aServerStore[n] = nullptr;
            }
            return;
        }
    }
    LogBagLine("ServerStoreRelease %s: the store is not held", Name(store));
}

// Lends the held copy without counting a demand, so the pointer is valid only until the last
// ServerStoreRelease of that store. Null on a machine that is not the host or for a store not
// held.
CStore* COmnGame::GetServerStore(const CResRef& store)
{
    if (!IsHost()) {
        return nullptr;
    }
    for (INT n = 0; n < SERVER_STORES; n++) {
        if (m_nServerStoreDemands[n] > 0 && m_aServerStore[n] != nullptr && m_aServerStore[n]->m_cResRef == store) {
            return m_aServerStore[n];
        }
    }
    return nullptr;
}
