// The container and store messages: CMessageSetContainerItem, CMessageContainerItems,
// CMessageContainerStatus, CMessageStartStore, CMessageStoreAddItem, CMessageStoreRemoveItem,
// CMessageDemandServerStore and CMessageReleaseServerStore. The container classes keep a container
// alike on every machine; the store classes keep the host's server stores (the stores and bags
// that several players use) and every store screen that shows them up to date.
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageDemandServerStore.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageSetContainerItem.h"
#include "CMessageStartStore.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "CGameContainer.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"

using namespace MessageFamilyWire;

namespace {

// The demands of server stores that the host took for other players: the player, the store.
// Game-loop thread only.
std::vector<std::pair<DWORD, CResRef>> s_lDemands;

// Takes over pMessage in both cases, so a caller can pass a new message and forget it: the handler
// receives it, or it is deleted when there is no application object.
void Send(CMessage* pMessage)
{
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// Takes over an item that has left its container. While a game exists the item is given to its
// list of disposable items instead of being deleted at once; without a game it is deleted here.
// NULL is accepted and ignored.
void Dispose(CItem* pItem)
{
    COmnGame* pGame = Game();
    if (pItem == NULL) {
        return;
    }
    if (pGame != NULL) {
        pGame->AddDisposableItem(pItem);
    } else {
        delete pItem;
    }
}

BOOL IsHost()
{
    // The order of the two tests matters: the application object is used only after IsSessionOpen
    // has said yes. Without a session the answer is FALSE, so a game played alone does not count
    // as a host here.
    return IsSessionOpen() && g_pTavrelTessel->m_cMessageHandler.Network().GetSessionHosting();
}

// The item in the container's slot as the list holds it (no expiry check), or NULL.
CItem* ItemAt(CGameContainer& container, INT nSlot)
{
    // FindIndex gives NULL for a slot past the end of the list. CMessageContainerItems::Run relies
    // on this when a message has more slots than the container.
    POSITION pos = container.m_lstItems.FindIndex(nSlot);
    return pos != NULL ? container.m_lstItems.GetAt(pos) : NULL;
}

// Runs fn on the target held exclusively when it is a container; FALSE when the target is gone.
template <class F> BOOL RunOnContainer(LONG id, F fn)
{
    CGameObject* pObject = NULL;
    if (!GetDeny(id, &pObject)) {
        return FALSE;
    }
    // A target of another type is left alone, yet the result is still TRUE. Both ways lead through
    // the one ReleaseDeny below, so a return inside fn ends only fn and the target is still
    // released.
    if (pObject->GetObjectType() == CGameObject::TYPE_CONTAINER) {
        fn(static_cast<CGameContainer*>(pObject));
    }
    ReleaseDeny(id);
    return TRUE;
}

// One log line for a store message that this machine drops.
void LogDropped(const char* szClass, const CResRef& store, const char* szReason)
{
    CString sLine;
    sLine.Format("%s: store %s %s, dropped", szClass, store.GetTerminated().c_str(), szReason);
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The server store of that name on the host; NULL elsewhere, or (with one log line) when the host
// holds none, which a peer's bytes alone can bring about.
CStore* HeldStore(const char* szClass, const CResRef& store)
{
    COmnGame* pGame = Game();
    CStore* pStore = pGame != NULL ? pGame->GetServerStore(store) : NULL;
    if (pStore == NULL) {
        LogDropped(szClass, store, "is not held by the host");
    }
    return pStore;
}

// The store screen's store or bag of that name: the screen's list of it is rebuilt by the caller.
CScreenStore* StoreScreen()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL;
}

BOOL Names(const CStore* pStore, const CResRef& store)
{
    // Accepts NULL, so that a store screen with no store or no bag open simply does not match.
    return pStore != NULL && pStore->m_cResRef == store;
}

// The raw 8-byte name of a store message; the body must then end.
BOOL ReadStoreName(CReadStream& in, CResRef& store)
{
    return CMessageWire::ReadResRefRaw(in, store);
}


// The body of the demand and the release of a server store: the store's name alone.
void WriteStoreBody(const CResRef& store, BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    CMessageWire::WriteResRefRaw(out, store);
    Emit(out, pData, dwSize);
}

BOOL ReadStoreBody(const char* szClass, BYTE* pData, DWORD dwSize, CResRef& store)
{
    CReadStream in;
    // The name is read only from a body that began properly. What follows the name is left to
    // Finish, so the demand and the release accept exactly the same form.
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !ReadStoreName(in, store)) {
        return Refuse(szClass, "read past the end");
    }
    return Finish(in, szClass);
}

} // namespace

// ---- CMessageSetContainerItem ----

CMessageSetContainerItem::CMessageSetContainerItem(
    const CCreatureFileItem& item, SHORT nSlot, BYTE bCompress, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_nSlot(nSlot)
    , m_bCompress(bCompress)
{
    // The name is set first and the record's counts, wear and flags after it, so the values that
    // remain are those of the record. The counts go from indexes 0 to 2 to the fields numbered 1
    // to 3.
    m_item.SetResRef(item.m_itemId, TRUE);
    m_item.m_useCount1 = item.m_usageCount[0];
    m_item.m_useCount2 = item.m_usageCount[1];
    m_item.m_useCount3 = item.m_usageCount[2];
    m_item.m_wear = item.m_wear;
    m_item.m_flags = item.m_dynamicFlags;
}

void CMessageSetContainerItem::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    // When the target cannot be written, the NULL and 0 set above stand as the result and nothing
    // is sent.
    if (WriteTarget(out, m_targetId)) {
        out.WriteInt16LE(m_nSlot);
        out.WriteUint8(m_bCompress);
        CMessageWire::WriteItem(out, m_item);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageSetContainerItem::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetContainerItem";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nSlot = in.ReadInt16LE();
    m_bCompress = in.ReadUint8();
    const char* szReason = NULL;
    // On failure ReadItemInto names the reason itself, and that text goes into the log line.
    if (!CMessageWire::ReadItemInto(in, m_item, &szReason)) {
        return Refuse(CLASS, szReason);
    }
    return Finish(in, CLASS);
}

BOOL CMessageSetContainerItem::Run()
{
    return RunOnContainer(m_targetId, [&](CGameContainer* pContainer) {
        // A slot below 0 or 0x7FFF is the next free one; a slot past it would leave a gap.
        SHORT nSlot = m_nSlot;
        if (nSlot < 0 || nSlot == CGameContainer::SLOT_APPEND) {
            nSlot = CGameContainer::SLOT_APPEND;
        } else if (nSlot > pContainer->GetSlotCount()) {
            // With three slots, 0 to 2, slot 3 is accepted as the next free one and slot 4 is the
            // first to be refused. The return leaves only the lambda, so the container is still
            // released.
            Refuse("CMessageSetContainerItem", "slot past the container's next free slot");
            return;
        }
        CItem* pItem = NULL;
        // An item without a name stands for no item: pItem stays NULL and SetItem is called with
        // that for the slot.
        if (!m_item.GetResRef().IsEmpty()) {
            pItem = new CItem();
            pItem->Set(m_item);
        }
        // The slot's former item is not lost when the slot was taken.
        CItem* pOld = nSlot != CGameContainer::SLOT_APPEND ? ItemAt(*pContainer, nSlot) : NULL;
        pContainer->SetItem(nSlot, pItem);
        // The old item is disposed of after SetItem has replaced it, so the container's list never
        // holds an item already given away.
        if (pOld != NULL && pOld != pItem) {
            Dispose(pOld);
        }
        if (m_bCompress == 1) {
            pContainer->CompressContents();
        } else {
            // Any value but 1 sends the whole contents instead of compressing them. The message is
            // built while the container is still held, because its constructor walks the slots and
            // takes pointers to the items. The container is both caller and target.
            Send(new CMessageContainerItems(pContainer, pContainer->GetId(), pContainer->GetId()));
        }
    });
}

// ---- CMessageContainerItems ----

CMessageContainerItems::CMessageContainerItems(CGameContainer* pContainer, LONG caller, LONG target)
    : CMessage(caller, target)
{
    if (pContainer == NULL) {
        return;
    }
    // The count travels in 16 bits, so it is cut at 65535 before the cast; without that, 65536
    // slots would become 0.
    m_nItems = static_cast<WORD>(std::min<INT>(pContainer->GetSlotCount(), 0xFFFF));
    m_pItems = new CItem*[m_nItems]();
    for (WORD n = 0; n < m_nItems; n++) {
        // The pointers are borrowed: the items still belong to the container, and the destructor
        // must not delete them. m_bOwnsItems tells this case from a message filled by
        // UnmarshalMessage.
        m_pItems[n] = ItemAt(*pContainer, n);
    }
}

CMessageContainerItems::~CMessageContainerItems()
{
    // Deletes the items that Run did not hand over, for instance when the message was refused or
    // its target was gone. The places Run emptied hold NULL, which delete ignores.
    if (m_bOwnsItems && m_pItems != NULL) {
        std::for_each(m_pItems, m_pItems + m_nItems, [](CItem* p) { delete p; });
    }
    delete[] m_pItems;
}

void CMessageContainerItems::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    const WORD nCount = m_pItems != NULL ? static_cast<WORD>(std::count_if(
                            m_pItems, m_pItems + m_nItems, [](const CItem* p) { return p != NULL; }))
                                         : 0;
    // Both counts go first, then one pair of slot and item for each occupied slot. Five slots with
    // items in 1 and 4 travel as 5, 2, then 1 and its item, then 4 and its item. Empty slots cost
    // nothing, and the first count still tells how long the container is.
    out.WriteUint16LE(m_nItems);
    out.WriteUint16LE(nCount);
    for (WORD n = 0; n < m_nItems && m_pItems != NULL; n++) {
        if (m_pItems[n] != NULL) {
            out.WriteUint16LE(n);
            CMessageWire::WriteItem(out, *m_pItems[n]);
        }
    }
    Emit(out, pData, dwSize);
}

BOOL CMessageContainerItems::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageContainerItems";
    CReadStream in;
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !CMessageWire::ReadTarget(in, m_targetId, FALSE)) {
        return Refuse(CLASS, "read past the end");
    }
    const WORD nItems = in.ReadUint16LE();
    const WORD nCount = in.ReadUint16LE();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    if (nCount > nItems) {
        return Refuse(CLASS, "more occupied slots than slots");
    }
    // Every entry takes at least its slot and the item's fixed bytes.
    if (static_cast<DWORD>(nCount) * (2 + CMessageWire::ITEM_FIXED_SIZE) > in.Remaining()) {
        return Refuse(CLASS, "read past the end");
    }
    delete[] m_pItems;
    m_nItems = nItems;
    // The array starts full of NULL and is marked as owned before the first item is read. If a
    // later entry is refused, the destructor can delete the items read so far and pass over the
    // rest.
    m_pItems = new CItem*[m_nItems]();
    m_bOwnsItems = TRUE;
    // A LONG, so that it can start below every WORD and let slot 0 pass the test for rising order.
    LONG nLast = -1;
    for (WORD n = 0; n < nCount; n++) {
        const WORD nSlot = in.ReadUint16LE();
        if (!in.Good()) {
            return Refuse(CLASS, "read past the end");
        }
        // Tested before the slot is used as an index. The count check above limits only how many
        // entries there are, not where they point.
        if (nSlot >= m_nItems) {
            return Refuse(CLASS, "slot at or above the number of slots");
        }
        // After slot 4, a second 4 or a 2 is refused. A repeated slot would also overwrite the
        // pointer to the item read first, and nothing could delete that item any more.
        if (static_cast<LONG>(nSlot) <= nLast) {
            // Rising order also rules out a slot given twice.
            return Refuse(CLASS, "slots given twice or out of rising order");
        }
        nLast = nSlot;
        const char* szReason = NULL;
        m_pItems[nSlot] = CMessageWire::ReadNewItem(in, &szReason);
        // NULL here is a failed read, never an empty slot, since empty slots are not listed in the
        // body.
        if (m_pItems[nSlot] == NULL) {
            return Refuse(CLASS, szReason);
        }
    }
    return Finish(in, CLASS);
}

BOOL CMessageContainerItems::Run()
{
    // A message made from this machine's container points at its own items: it never runs here.
    if (!m_bOwnsItems) {
        return FALSE;
    }
    return RunOnContainer(m_targetId, [&](CGameContainer* pContainer) {
        // The longer of the two lengths is used, so the container ends up matching the message.
        // With two slots in the message and four in the container, slots 2 and 3 are set to NULL.
        // The length is taken once, before SetItem can change the container.
        const INT nSlots = std::max<INT>(m_nItems, pContainer->GetSlotCount());
        for (INT n = 0; n < nSlots; n++) {
            CItem* pOld = ItemAt(*pContainer, n);
            CItem* pNew = NULL;
            if (n < m_nItems) {
                pNew = m_pItems[n];
                // The item passes from the message to the container. Without this line the
                // destructor would delete an item the container now holds.
                m_pItems[n] = NULL;
            }
            pContainer->SetItem(static_cast<SHORT>(n), pNew);
            // As in CMessageSetContainerItem, the former item is read before SetItem and given
            // away after it. A slot that was empty has nothing to dispose of.
            if (pOld != NULL && pOld != pNew) {
                Dispose(pOld);
            }
        }
    });
}

// ---- CMessageContainerStatus ----

void CMessageContainerStatus::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, m_targetId)) {
        out.WriteUint32LE(m_dwFlags);
        // Both trap values have the same width, so a different order in UnmarshalMessage would not
        // show as an error but would swap them silently.
        out.WriteUint16LE(m_nTrapped);
        out.WriteUint16LE(m_nTrapDetected);
        Emit(out, pData, dwSize);
    }
}

BOOL CMessageContainerStatus::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageContainerStatus";
    CReadStream in;
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !CMessageWire::ReadTarget(in, m_targetId, FALSE)) {
        return Refuse(CLASS, "read past the end");
    }
    m_dwFlags = in.ReadUint32LE();
    m_nTrapped = in.ReadUint16LE();
    m_nTrapDetected = in.ReadUint16LE();
    return Finish(in, CLASS);
}

BOOL CMessageContainerStatus::Run()
{
    return RunOnContainer(m_targetId, [&](CGameContainer* pContainer) {
        pContainer->SetFlags(m_dwFlags);
        pContainer->SetTrapped(m_nTrapped);
        pContainer->SetTrapDetected(m_nTrapDetected);
    });
}

// ---- CMessageStartStore ----

CMessageStartStore::CMessageStartStore(const CAIObjectType& proprietor, const CAIObjectType& customer,
    const CResRef& store, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_proprietor(proprietor)
    , m_customer(customer)
    , m_store(store)
{
}

void CMessageStartStore::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    // The body is emitted with no early exit for the target, unlike in the container classes: Run
    // opens the store by its name and does not use the target.
    CMessageWire::WriteTarget(out, m_targetId, FALSE);
    // This message writes the store name as text, where the other store messages write the raw 8
    // bytes. That is why a name that is too long is a separate case on reading.
    CMessageWire::WriteResRefText(out, m_store);
    CMessageWire::WriteObjectType(out, m_proprietor);
    CMessageWire::WriteObjectType(out, m_customer);
    Emit(out, pData, dwSize);
}

BOOL CMessageStartStore::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageStartStore";
    CReadStream in;
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !CMessageWire::ReadTarget(in, m_targetId, FALSE)) {
        return Refuse(CLASS, "read past the end");
    }
    if (!CMessageWire::ReadResRefText(in, m_store)) {
        // Good tells the two failures apart: if the stream is still good, the bytes were there but
        // the name was too long; otherwise the body ended early.
        return Refuse(CLASS, in.Good() ? "store name longer than 8" : "read past the end");
    }
    if (!CMessageWire::ReadObjectType(in, m_proprietor) || !CMessageWire::ReadObjectType(in, m_customer)) {
        // The same distinction for the two object types: a good stream means that the object was
        // rejected, not that bytes were missing.
        return Refuse(CLASS, in.Good() ? "Bogus Instance object" : "read past the end");
    }
    return Finish(in, CLASS);
}

BOOL CMessageStartStore::Run()
{
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWorld : NULL;
    // While this machine's own player is in the store screen a peer's store does not replace it
    // under the player (that player's shopping would be torn away mid-sale).
    if (pWorld != NULL && g_pTavrelTessel->m_pActiveEngine != g_pTavrelTessel->m_pEngineStore) {
        pWorld->StartStore(m_proprietor, m_customer, m_store, FALSE, TRUE, TRUE);
    }
    // A store that is passed over still counts as handled, so the result is TRUE either way.
    return TRUE;
}

// ---- CMessageStoreAddItem ----

void CMessageStoreAddItem::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    CMessageWire::WriteResRefRaw(out, m_store);
    BYTE aRecord[CCreatureFileItem::SIZE];
    // The item travels as its file record of fixed size, and each machine builds its own CItem
    // from it in Run.
    m_itemRecord.Write(aRecord);
    out.WriteBytes(aRecord, CCreatureFileItem::SIZE);
    Emit(out, pData, dwSize);
}

BOOL CMessageStoreAddItem::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageStoreAddItem";
    CReadStream in;
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !ReadStoreName(in, m_store)) {
        return Refuse(CLASS, "read past the end");
    }
    BYTE aRecord[CCreatureFileItem::SIZE];
    // A short body skips Read, so a partly filled aRecord never reaches m_itemRecord. The result
    // is then left to Finish.
    if (in.ReadBytes(aRecord, CCreatureFileItem::SIZE)) {
        m_itemRecord.Read(aRecord);
    }
    return Finish(in, CLASS);
}

BOOL CMessageStoreAddItem::Run()
{
    static const char CLASS[] = "CMessageStoreAddItem";
    // The host changes the server store itself, while another machine in a session only flags its
    // temporary copy of that name. Without a session neither is done. The store screen is brought
    // up to date afterwards in all three cases.
    if (IsHost()) {
        CStore* pHeld = HeldStore(CLASS, m_store);
        if (pHeld == NULL) {
            // A store the host does not hold ends the message here, before the screen is touched,
            // so the screen cannot show an item the server store never got.
            return FALSE;
        }
        CItem item(m_itemRecord);
        pHeld->AddItem(item);
    } else if (IsSessionOpen()) {
        CStore::FlagTempCopy(m_store);
    }
    CScreenStore* pScreen = StoreScreen();
    if (pScreen == NULL) {
        return TRUE;
    }
    // The open store is tried before the bag and just one of them is changed. A screen that shows
    // neither under this name needs no update, and the message still counts as done.
    if (Names(pScreen->GetStore(), m_store)) {
        CItem item(m_itemRecord);
        pScreen->GetStore()->AddItem(item);
        pScreen->UpdateStoreItems();
        pScreen->UpdateStoreCost();
    } else if (Names(pScreen->GetBag(), m_store)) {
        // The group list shows the open bag.
        CItem item(m_itemRecord);
        pScreen->GetBag()->AddItem(item);
        pScreen->UpdateGroupItems();
        pScreen->UpdateGroupCost();
    } else {
        return TRUE;
    }
    // While a popup is open the main panel is not updated here, although the lists and costs
    // behind it already are.
    if (pScreen->GetTopPopup() == NULL) {
        pScreen->UpdateMainPanel();
    }
    return TRUE;
}

// ---- CMessageStoreRemoveItem ----

void CMessageStoreRemoveItem::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    CMessageWire::WriteResRefRaw(out, m_store);
    CMessageWire::WriteResRefRaw(out, m_itemName);
    Emit(out, pData, dwSize);
}

BOOL CMessageStoreRemoveItem::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageStoreRemoveItem";
    CReadStream in;
    if (!CMessageWire::BeginBody(in, pData, dwSize) || !ReadStoreName(in, m_store)
        || !CMessageWire::ReadResRefRaw(in, m_itemName)) {
        return Refuse(CLASS, "read past the end");
    }
    return Finish(in, CLASS);
}

BOOL CMessageStoreRemoveItem::Run()
{
    static const char CLASS[] = "CMessageStoreRemoveItem";
    // The first entry of the name, the identified flag not compared; INT_MAX when none.
    const auto takeOne = [&](CStore& store) {
        // The bounds come before TakeItem in the chain, so INT_MAX, the answer for no such item,
        // fails the second test and nothing is taken. The result is true only when an entry really
        // went.
        const INT n = store.FindItem(m_itemName, FALSE, FALSE);
        return n >= 0 && n < store.GetNumItemEntries() && store.TakeItem(n);
    };
    if (IsHost()) {
        CStore* pHeld = HeldStore(CLASS, m_store);
        if (pHeld == NULL) {
            return FALSE;
        }
        // The result is not used: even if the server store no longer had the item, the screen's
        // copy is still looked at below.
        takeOne(*pHeld);
    } else if (IsSessionOpen()) {
        CStore::FlagTempCopy(m_store);
    }
    CScreenStore* pScreen = StoreScreen();
    if (pScreen == NULL) {
        return TRUE;
    }
    if (Names(pScreen->GetStore(), m_store)) {
        // Nothing taken means nothing changed on the screen, so the lists, the costs and the panel
        // are left as they are.
        if (!takeOne(*pScreen->GetStore())) {
            return TRUE;
        }
        pScreen->UpdateStoreItems();
        pScreen->UpdateStoreCost();
    } else if (Names(pScreen->GetBag(), m_store)) {
        if (!takeOne(*pScreen->GetBag())) {
            return TRUE;
        }
        pScreen->UpdateGroupItems();
        pScreen->UpdateGroupCost();
    } else {
        return TRUE;
    }
    if (pScreen->GetTopPopup() == NULL) {
        pScreen->UpdateMainPanel();
    }
    return TRUE;
}

// ---- CMessageDemandServerStore ----

void CMessageDemandServerStore::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    WriteStoreBody(m_store, pData, dwSize);
}

BOOL CMessageDemandServerStore::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return ReadStoreBody("CMessageDemandServerStore", pData, dwSize, m_store);
}

BOOL CMessageDemandServerStore::Run()
{
    COmnGame* pGame = Game();
    // Only the host keeps server stores, so on any other machine the message does nothing.
    if (pGame == NULL || !IsHost()) {
        return FALSE;
    }
    pGame->ServerStoreDemand(m_store, FALSE);
    // A player's demand is remembered so that it can be given back when the player leaves.
    const DWORD dwSender = DispatchSender();
    // Asked after ServerStoreDemand, so that a demand which left no store behind is not recorded
    // as something to give back. A sender of 0 is not recorded either.
    if (dwSender != 0 && pGame->GetServerStore(m_store) != NULL) {
        // One entry is added for each demand, even for the same player and store. Two demands need
        // two releases, and the list has to keep that number.
        s_lDemands.emplace_back(dwSender, m_store);
    }
    return TRUE;
}

void CMessageDemandServerStore::ReleaseDepartedPlayers(CMessageHandler::INetwork& cNetwork)
{
    // A machine that does not host an open session owes no releases, so the entries are dropped
    // without any being made.
    if (!cNetwork.GetSessionOpen() || !cNetwork.GetSessionHosting()) {
        s_lDemands.clear();
        return;
    }
    COmnGame* pGame = Game();
    // The index moves on only past an entry that is kept, because erase shifts the next one into
    // the same place. With entries of players A, B and A, and A gone, the first is erased, B is
    // kept at 0, and the third, now at 1, is erased.
    for (size_t n = 0; n < s_lDemands.size();) {
        if (cNetwork.FindPlayerLocationByID(s_lDemands[n].first, TRUE) != -1) {
            n++;
            continue;
        }
        // A copy and not a reference, since erase destroys or overwrites the entry while the name
        // is still needed for the release.
        const CResRef store = s_lDemands[n].second;
        s_lDemands.erase(s_lDemands.begin() + static_cast<std::ptrdiff_t>(n));
        // The store may already be gone from the host; the entry is then simply forgotten.
        if (pGame != NULL && pGame->GetServerStore(store) != NULL) {
            pGame->ServerStoreRelease(store);
        }
    }
}

INT CMessageDemandServerStore::CountHeldBy(DWORD dwPlayerId)
{
    // Counts demands, not different stores: a player who demanded one store twice counts as 2.
    return static_cast<INT>(std::count_if(s_lDemands.begin(), s_lDemands.end(),
        [&](const std::pair<DWORD, CResRef>& demand) { return demand.first == dwPlayerId; }));
}

// ---- CMessageReleaseServerStore ----

void CMessageReleaseServerStore::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    WriteStoreBody(m_store, pData, dwSize);
}

BOOL CMessageReleaseServerStore::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return ReadStoreBody("CMessageReleaseServerStore", pData, dwSize, m_store);
}

BOOL CMessageReleaseServerStore::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || !IsHost()) {
        return FALSE;
    }
    // Checked before the release, so a store the host does not hold is logged and nothing is
    // released.
    if (HeldStore("CMessageReleaseServerStore", m_store) == NULL) {
        return FALSE;
    }
    pGame->ServerStoreRelease(m_store);
    const DWORD dwSender = DispatchSender();
    const auto it = std::find(s_lDemands.begin(), s_lDemands.end(), std::make_pair(dwSender, m_store));
    // One matching entry goes for one release. If it stayed, ReleaseDepartedPlayers would release
    // the same demand again when the player leaves. Other demands by the same player for this
    // store keep their entries, and a sender without an entry changes nothing in the list.
    if (it != s_lDemands.end()) {
        s_lDemands.erase(it);
    }
    return TRUE;
}
