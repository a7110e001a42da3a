// The container and store messages: body sizes, the round trip of each class from a sending object
// to a receiving one, a container's contents and status on the receiving machine, the host's server
// stores and the demands a departed player leaves behind, and the bodies from a peer that are
// refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../../game/message/MessageFamilyWire.h"
#include "../creature/ItemHandlersBed.h"
#include "CAIObjectType.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageDemandServerStore.h"
#include "CMessageHandler.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageSetContainerItem.h"
#include "CMessageStartStore.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "COmnGame.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"
#include "Tessel/CNetwork.h"

namespace {

// Fixture that plays both ends of a session on one machine. A message is built about the sending
// pile, and after the trip through MessageFamilyBed::Packet and Receive it names the receiving
// pile, because SetUp maps the one to the other. The tests then call Run themselves and read the
// result from the receiving pile, the global handler's queue or the captured log.
class CMessageContainersTest : public ::testing::Test {
protected:
    CMessageContainersTest()
        : m_bed([](CreatureTestBed& bed) { ItemHandlersBed::RecordItems(bed); })
    {
    }

    void SetUp() override
    {
        m_pSender = Pile(100);
        m_pReceiver = Pile(200);
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        // From here a reference to the sending pile resolves to the receiving pile, which is why
        // the round trips expect m_targetId to be the receiver's id although the messages are
        // built with the sender's.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->GetId());
        Handler().m_lMessages.clear();
    }

    void TearDown() override
    {
        // Session also writes to the global network object, so the closed state has to be put back
        // here for whatever runs next.
        Session(FALSE, FALSE);
        Handler().m_lMessages.clear();
    }

    // An empty ground pile at x.
    CGameContainer* Pile(int x)
    {
        return CGameContainer::CreatePile(&m_bed.Bed().Area(), CRect(x, 100, x + 17, 113));
    }

    // Both views of the session: the handler's and the application's.
    void Session(BOOL bOpen, BOOL bHost)
    {
        m_bed.OpenSession(bOpen);
        m_bed.SetHosting(bHost);
        CNetwork& net = g_pTessel->cNetwork;
        net.m_bSessionOpen = bOpen;
        // Hosting without an open session is cut to FALSE here, while the bed gets bHost as it
        // stands.
        net.m_bSessionHosting = bOpen && bHost;
    }

    static CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }

    // Collects the queued messages that are a T, in queue order, whether or not they have run. The
    // queue keeps ownership, so the pointers are dead once m_lMessages is cleared.
    template <class T> static std::vector<T*> Handed()
    {
        std::vector<T*> found;
        for (auto& p : Handler().m_lMessages) {
            if (auto* pT = dynamic_cast<T*>(p.get())) {
                found.push_back(pT);
            }
        }
        return found;
    }

    // Replaces the whole contents, one slot for each name in order, and deletes the former items.
    // A nullptr name gives an empty slot, so ZZSWORD, nullptr, ZZRING makes three slots with items
    // in 0 and 2.
    static void Fill(CGameContainer& c, const std::vector<const char*>& names)
    {
        while (!c.m_lstItems.IsEmpty()) {
            delete c.m_lstItems.RemoveHead();
        }
        for (const char* sz : names) {
            c.m_lstItems.AddTail(sz == nullptr ? nullptr : new CItem(CResRef(sz), 1, 0, 0, 0, 0));
        }
    }

    static std::vector<std::string> Names(CGameContainer& c)
    {
        std::vector<std::string> names;
        for (POSITION pos = c.m_lstItems.GetHeadPosition(); pos != nullptr;) {
            const CItem* p = c.m_lstItems.GetNext(pos);
            names.push_back(p != nullptr ? p->GetResRef().GetTerminated().c_str() : "-");
        }
        return names;
    }

    static CCreatureFileItem Record(const char* szName)
    {
        CCreatureFileItem record;
        record.m_itemId = CResRef(szName);
        record.m_usageCount[0] = 1;
        return record;
    }

    // Counts occurrences of the mark, which equals the number of lines as long as the mark stands
    // once in a line.
    static size_t LogLines(const std::string& sLog, const char* szMark)
    {
        size_t nLines = 0;
        for (size_t n = sLog.find(szMark); n != std::string::npos; n = sLog.find(szMark, n + 1)) {
            nLines++;
        }
        return nLines;
    }

    MessageFamilyBed m_bed;
    CGameContainer* m_pSender = nullptr;
    CGameContainer* m_pReceiver = nullptr;
};

TEST_F(CMessageContainersTest, BodySizes)
{
    const LONG id = m_pSender->GetId();
    CAIObjectType proprietor(1, 2, 3, 4, 5, 6, 7);
    proprietor.SetName("Vendor");
    CAIObjectType customer;
    Fill(*m_pSender, { "ZZSWORD", nullptr, "ZZRING", nullptr, nullptr });
    // In the set, contents and start messages a name travels at its own length, so the sizes
    // follow the names. The contents row is 12 bytes of header plus, for each occupied slot, 15
    // and the name: 15 + 7 for ZZSWORD and 15 + 6 for ZZRING, 55 in all, with nothing for the
    // three empty slots. The start message is 53 + 5 + 6 = 64, also with caller and target 9999. A
    // status whose container is gone writes an empty body.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "set item, empty name",
            [&] { return new CMessageSetContainerItem(CCreatureFileItem(), 0, 1, id, id); }, 24 },
        { "set item, 6 characters",
            [&] { return new CMessageSetContainerItem(Record("ZZRING"), 0, 1, id, id); }, 30 },
        { "contents, none", [&] { return new CMessageContainerItems(nullptr, id, id); }, 12 },
        { "contents, 5 slots 2 occupied", [&] { return new CMessageContainerItems(m_pSender, id, id); },
            12 + 22 + 21 },
        { "status", [&] { return new CMessageContainerStatus(0x20, 1, 2, id, id); }, 16 },
        { "start store",
            [&] { return new CMessageStartStore(proprietor, customer, CResRef("ZZBAG"), id, id); },
            53 + 5 + 6 },
        { "start store, customer gone",
            [&] { return new CMessageStartStore(proprietor, customer, CResRef("ZZBAG"), 9999, 9999); },
            53 + 5 + 6 },
        { "store add", [&] { return new CMessageStoreAddItem(CResRef("ZZBAG"), Record("ZZRING"), -1, -1); },
            28 },
        { "store remove",
            [&] { return new CMessageStoreRemoveItem(CResRef("ZZBAG"), CResRef("ZZRING"), -1, -1); }, 16 },
        { "demand", [&] { return new CMessageDemandServerStore(CResRef("ZZBAG"), -1, -1); }, 8 },
        { "release", [&] { return new CMessageReleaseServerStore(CResRef("ZZBAG"), -1, -1); }, 8 },
        { "status, container gone", [&] { return new CMessageContainerStatus(0, 0, 0, id, 9999); }, 0 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // A store name of 8 characters travels without a terminator, a shorter one zero-padded.
    CMessageDemandServerStore eight(CResRef("ZZSTORE8"), -1, -1);
    // Both store names make an 8-byte body, so the size alone could not show how they are filled;
    // the bytes are compared instead.
    EXPECT_EQ(MessageFamilyBed::Body(eight), std::vector<BYTE>({ 'Z', 'Z', 'S', 'T', 'O', 'R', 'E', '8' }));
    CMessageDemandServerStore five(CResRef("ZZBAG"), -1, -1);
    EXPECT_EQ(MessageFamilyBed::Body(five), std::vector<BYTE>({ 'Z', 'Z', 'B', 'A', 'G', 0, 0, 0 }));
}

TEST_F(CMessageContainersTest, RoundTrips)
{
    const LONG id = m_pSender->GetId();
    {
        // Set on the controlling machine: appended, then announced (not compressed).
        CMessageSetContainerItem set(Record("ZZRING"), 0x7FFF, 0, id, id);
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(set));
        ASSERT_NE(p, nullptr);
        auto* pSet = static_cast<CMessageSetContainerItem*>(p.get());
        EXPECT_EQ(pSet->m_targetId, m_pReceiver->GetId());
        EXPECT_EQ(pSet->m_item.GetResRef(), CResRef("ZZRING"));
        // The slot number arrives unchanged, 32767; it is Run that turns it into an append, which
        // on the empty pile means slot 0.
        EXPECT_EQ(pSet->m_nSlot, 0x7FFF);
        p->Run();
        EXPECT_EQ(Names(*m_pReceiver), std::vector<std::string> { "ZZRING" });
        // The announcement waits in the handler's queue instead of running at once, and it counts
        // the one slot just added.
        ASSERT_EQ(Handed<CMessageContainerItems>().size(), 1u);
        EXPECT_EQ(Handed<CMessageContainerItems>()[0]->m_nItems, 1);
    }
    {
        // Five slots, two occupied, into a copy of seven: slots 5 and 6 emptied.
        Fill(*m_pSender, { "ZZSWORD", nullptr, "ZZRING", nullptr, nullptr });
        // The message covers slots 0 to 4: 0 and 2 take the received items, and 1, 3 and 4 lose
        // theirs. Slots 5 and 6 lie beyond its count; they are emptied but not removed, so the
        // pile still shows seven.
        Fill(*m_pReceiver, { "ZZSTAY", "ZZSTAY", "ZZSTAY", "ZZSTAY", "ZZSTAY", "ZZMOVE", "ZZMOVE" });
        CMessageContainerItems contents(m_pSender, id, id);
        auto p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(contents));
        ASSERT_NE(p, nullptr);
        auto* pItems = static_cast<CMessageContainerItems*>(p.get());
        EXPECT_EQ(pItems->m_nItems, 5);
        // A null entry would also differ from the sender's item and let the next check pass, so it
        // is ruled out first.
        ASSERT_NE(pItems->m_pItems[2], nullptr);
        // The receiving side must have built an item of its own, or one item would end up in two
        // piles.
        EXPECT_NE(pItems->m_pItems[2], m_pSender->GetItem(2));
        p->Run();
        EXPECT_EQ(
            Names(*m_pReceiver), (std::vector<std::string> { "ZZSWORD", "-", "ZZRING", "-", "-", "-", "-" }));
    }
    {
        CMessageContainerStatus status(0x24, 3, 1, id, id);
        auto p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(status));
        ASSERT_NE(p, nullptr);
        p->Run();
        EXPECT_EQ(m_pReceiver->m_dwFlags, 0x24u);
        EXPECT_EQ(m_pReceiver->m_trapDetected, 3);
        EXPECT_EQ(m_pReceiver->m_trapped, 1);
    }
    {
        CAIObjectType proprietor(1, 2, 3, 4, 5, 6, 7);
        proprietor.SetName("Vendor");
        // With the instance set to the sending pile's id, the reference inside the proprietor has
        // to be translated just like the target.
        proprietor.SetInstance(id);
        CAIObjectType customer(8, 9, 10, 11, 12, 13, 14);
        CMessageStartStore start(proprietor, customer, CResRef("ZZBAG"), id, id);
        EXPECT_EQ(start.GetCommType(), CMessage::COMM_OTHERS);
        auto p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(start));
        ASSERT_NE(p, nullptr);
        auto* pStart = static_cast<CMessageStartStore*>(p.get());
        EXPECT_EQ(pStart->m_store, CResRef("ZZBAG"));
        EXPECT_EQ(pStart->m_proprietor.GetInstance(), m_pReceiver->GetId());
        EXPECT_EQ(pStart->m_proprietor.GetName(), CString("Vendor"));
        EXPECT_EQ(pStart->m_customer.GetEA(), 8);
        EXPECT_EQ(pStart->m_targetId, m_pReceiver->GetId());
    }
    {
        // Wear and flags get values of their own so that losing them on the way would be noticed.
        // The store messages find their store by name, hence caller and target -1.
        CCreatureFileItem record = Record("ZZRING");
        record.m_wear = 7;
        record.m_dynamicFlags = 0x11;
        CMessageStoreAddItem add(CResRef("ZZBAG"), record, -1, -1);
        auto p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(add));
        ASSERT_NE(p, nullptr);
        auto* pAdd = static_cast<CMessageStoreAddItem*>(p.get());
        EXPECT_EQ(pAdd->m_store, CResRef("ZZBAG"));
        EXPECT_EQ(pAdd->m_itemRecord.m_itemId, CResRef("ZZRING"));
        EXPECT_EQ(pAdd->m_itemRecord.m_wear, 7);
        EXPECT_EQ(pAdd->m_itemRecord.m_dynamicFlags, 0x11u);
        CMessageStoreRemoveItem remove(CResRef("ZZBAG"), CResRef("ZZRING"), -1, -1);
        auto q = MessageFamilyBed::Receive(MessageFamilyBed::Packet(remove));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(static_cast<CMessageStoreRemoveItem*>(q.get())->m_itemName, CResRef("ZZRING"));
        CMessageReleaseServerStore release(CResRef("ZZBAG"), -1, -1);
        auto r = MessageFamilyBed::Receive(MessageFamilyBed::Packet(release));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(static_cast<CMessageReleaseServerStore*>(r.get())->m_store, CResRef("ZZBAG"));
    }
}

// The edge cases of the container messages.
TEST_F(CMessageContainersTest, ContainerEdgeCases)
{
    const LONG idRecv = m_pReceiver->GetId();
    // An empty name empties the slot; compressing announces the contents only in a session.
    Fill(*m_pReceiver, { "ZZSTAY", "ZZRING" });
    CMessageSetContainerItem empty(CCreatureFileItem(), 0, 0, idRecv, idRecv);
    empty.Run();
    EXPECT_EQ(Names(*m_pReceiver), (std::vector<std::string> { "-", "ZZRING" }));
    EXPECT_EQ(Handed<CMessageContainerItems>().size(), 1u);
    Handler().m_lMessages.clear();
    // Slot 0 is already empty; emptying slot 1 with compression leaves nothing occupied, so both
    // slots are dropped and the pile ends with none.
    CMessageSetContainerItem compress(CCreatureFileItem(), 1, 1, idRecv, idRecv);
    compress.Run();
    EXPECT_TRUE(Names(*m_pReceiver).empty());
    EXPECT_TRUE(Handed<CMessageContainerItems>().empty());

    // A received item equal (the same object) to the container's is not disposed of.
    Fill(*m_pReceiver, { "ZZSTAY" });
    Fill(*m_pSender, { "ZZRING" });
    CMessageContainerItems contents(m_pSender, m_pSender->GetId(), m_pSender->GetId());
    auto p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(contents));
    ASSERT_NE(p, nullptr);
    auto* pItems = static_cast<CMessageContainerItems*>(p.get());
    // Receive built this item for the message. It is freed before its entry is overwritten with
    // the pile's own item, as it would leak otherwise.
    delete pItems->m_pItems[0];
    CItem* pKept = m_pReceiver->GetItem(0);
    pItems->m_pItems[0] = pKept;
    const LONG nDisposed = m_bed.Game().m_nDisposableItems.load();
    p->Run();
    EXPECT_EQ(m_pReceiver->GetItem(0), pKept);
    EXPECT_EQ(m_bed.Game().m_nDisposableItems.load(), nDisposed);

    // A slot one past the last is the next free slot; further ones are refused with one line.
    Fill(*m_pReceiver, { "ZZSTAY" });
    // The pile has one slot, so slot 1 equals the count and is appended.
    CMessageSetContainerItem next(Record("ZZRING"), 1, 0, idRecv, idRecv);
    next.Run();
    EXPECT_EQ(Names(*m_pReceiver), (std::vector<std::string> { "ZZSTAY", "ZZRING" }));
    ErrLogCapture log;
    // With two slots in the pile the next free one is 2; accepting 5 would leave a gap, so the
    // pile must stay as it is.
    CMessageSetContainerItem far(Record("ZZRING"), 5, 0, idRecv, idRecv);
    far.Run();
    EXPECT_EQ(Names(*m_pReceiver), (std::vector<std::string> { "ZZSTAY", "ZZRING" }));
    EXPECT_EQ(LogLines(log.LogText(), "CMessageSetContainerItem"), 1u);
    // A taken slot's former item is handed on, not lost (the sanitizer build finds a leak).
    CMessageSetContainerItem over(Record("ZZMOVE"), 0, 0, idRecv, idRecv);
    over.Run();
    EXPECT_EQ(Names(*m_pReceiver), (std::vector<std::string> { "ZZMOVE", "ZZRING" }));

    // Contents for a container unknown here: nothing changes and the built items go.
    m_pSender->m_remoteObjectId = 4242;
    // The reference now names object 4242, which resolves to nothing on the receiving side. The
    // message is still built, with target -1, and it is Run that gives up.
    CMessageContainerItems unknown(m_pSender, m_pSender->GetId(), m_pSender->GetId());
    auto u = MessageFamilyBed::Receive(MessageFamilyBed::Packet(unknown));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->m_targetId, -1);
    EXPECT_FALSE(u->Run());
    // The sending machine's own message points at its container's items and never runs there.
    EXPECT_FALSE(unknown.Run());
    EXPECT_EQ(Names(*m_pSender), std::vector<std::string> { "ZZRING" });
}

// The host's server stores: the demand taken once by its own run, a client's runs doing nothing,
// store changes for a store the host does not hold dropped with one log line (no assertion), the
// other machines' saved copies marked, and a departed player's demands given back.
TEST_F(CMessageContainersTest, ServerStores)
{
    COmnGame& game = m_bed.Game();
    const CResRef bag("ZZBAG");

    // The running game's copy of the bag's store, which a client marks out of date.
    ASSERT_TRUE(CStore(bag).Marshal(game.m_sTempDir));
    // Each of these checks constructs a new CStore by name, so m_bTempCopy tells whether the saved
    // copy counts at that moment.
    ASSERT_TRUE(CStore(bag).m_bTempCopy);
    Session(TRUE, FALSE);
    CMessageDemandServerStore clientDemand(bag, -1, -1);
    EXPECT_FALSE(clientDemand.Run());
    EXPECT_EQ(game.GetServerStore(bag), nullptr);
    CMessageStoreRemoveItem clientRemove(bag, CResRef("ZZMOVE"), -1, -1);
    clientRemove.Run();
    // The client holds no store to change, so what the run does is make its saved copy stop
    // counting.
    EXPECT_FALSE(CStore(bag).m_bTempCopy);

    Session(TRUE, TRUE);
    {
        ErrLogCapture log;
        CMessageStoreAddItem add(bag, Record("ZZRING"), -1, -1);
        EXPECT_FALSE(add.Run());
        CMessageStoreRemoveItem remove(bag, CResRef("ZZMOVE"), -1, -1);
        EXPECT_FALSE(remove.Run());
        CMessageReleaseServerStore release(bag, -1, -1);
        EXPECT_FALSE(release.Run());
        EXPECT_EQ(LogLines(log.LogText(), "is not held by the host"), 3u);
    }

    // The host's own demand (its queue's run): taken once, not recorded for any player.
    CMessageDemandServerStore own(bag, -1, -1);
    // No dispatch sender is set at this point, which marks the run as the host's own and not a
    // peer's.
    EXPECT_TRUE(own.Run());
    CStore* pHeld = game.GetServerStore(bag);
    ASSERT_NE(pHeld, nullptr);
    // The game counts this demand, but the per-player record does not, so no player's departure
    // can give it back.
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(0), 0);
    const INT nBefore = pHeld->GetNumItemEntries();
    CMessageStoreAddItem add(bag, Record("ZZRING"), -1, -1);
    EXPECT_TRUE(add.Run());
    EXPECT_EQ(pHeld->GetNumItemEntries(), nBefore + 1);
    const INT nRing = pHeld->FindItem(CResRef("ZZRING"), FALSE, FALSE);
    // An index below the entry count means the item was found; without this stop, GetItemCount
    // could be asked for an entry that does not exist.
    ASSERT_LT(nRing, pHeld->GetNumItemEntries());
    const DWORD nRings = pHeld->GetItemCount(nRing);
    CMessageStoreRemoveItem remove(bag, CResRef("ZZRING"), -1, -1);
    EXPECT_TRUE(remove.Run());
    EXPECT_EQ(pHeld->GetItemCount(nRing), nRings - 1);

    // Two demands of a peer that then leaves: both given back, the host's own stays.
    constexpr DWORD PEER = 21;
    // Runs from here until the sender is set back to 0 are credited to PEER, as though its packet
    // were being dispatched.
    MessageFamilyWire::SetDispatchSender(PEER);
    CMessageDemandServerStore peer(bag, -1, -1);
    peer.Run();
    peer.Run();
    MessageFamilyWire::SetDispatchSender(0);
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(PEER), 2);
    // The game's total is one demand of the host plus two of the peer, each run of the same
    // message counting once.
    EXPECT_EQ(game.m_nServerStoreDemands[0], 3);
    CMessageDemandServerStore::ReleaseDepartedPlayers(m_bed.Network());
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(PEER), 2) << "still in the session";
    m_bed.Network().m_aGone.push_back(PEER);
    CMessageDemandServerStore::ReleaseDepartedPlayers(m_bed.Network());
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(PEER), 0);
    // 3 - 2 = 1: the peer's demands come off the total, and the host's own keeps the store held.
    EXPECT_EQ(game.m_nServerStoreDemands[0], 1);
    ASSERT_NE(game.GetServerStore(bag), nullptr);

    // A peer's release gives back its own record.
    MessageFamilyWire::SetDispatchSender(PEER + 1);
    peer.Run();
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(PEER + 1), 1);
    CMessageReleaseServerStore release(bag, -1, -1);
    // Run while PEER + 1 is the sender, so it clears that player's record and brings the total
    // from 2 back to 1.
    EXPECT_TRUE(release.Run());
    MessageFamilyWire::SetDispatchSender(0);
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(PEER + 1), 0);
    // With the sender back at 0 this is the host's own release. It takes the total from 1 to 0,
    // and the store is then no longer held.
    EXPECT_TRUE(release.Run());
    EXPECT_EQ(game.GetServerStore(bag), nullptr);

    // Outside a hosted session the record is emptied.
    MessageFamilyWire::SetDispatchSender(PEER);
    own.Run();
    MessageFamilyWire::SetDispatchSender(0);
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(PEER), 1);
    own.Run();
    Session(FALSE, FALSE);
    CMessageDemandServerStore::ReleaseDepartedPlayers(m_bed.Network());
    EXPECT_EQ(CMessageDemandServerStore::CountHeldBy(PEER), 0);
    // The host role is taken up again for two releases, one for each demand made in this last
    // part, before the session is closed.
    Session(TRUE, TRUE);
    release.Run();
    release.Run();
    Session(FALSE, FALSE);
}

// Bodies from a peer that are refused with one log line.
TEST_F(CMessageContainersTest, RefusedBodies)
{
    const LONG id = m_pSender->GetId();
    CMessageSetContainerItem setMessage(Record("ZZRING"), 0, 0, id, id);
    const std::vector<BYTE> set = MessageFamilyBed::Body(setMessage);
    Fill(*m_pSender, { "ZZSWORD", nullptr, "ZZRING" });
    CMessageContainerItems itemsMessage(m_pSender, id, id);
    const std::vector<BYTE> items = MessageFamilyBed::Body(itemsMessage);
    // Offsets in the contents body: the slot count, the occupied count, the two entries' slots.
    const size_t nSlots = 8;
    const size_t nCount = 10;
    const size_t nFirst = 12;
    // The first entry is 15 bytes plus the 7 characters of ZZSWORD, so the second starts at 12 +
    // 22 = 34.
    const size_t nSecond = nFirst + 15 + 7;
    CMessageContainerStatus statusMessage(1, 2, 3, id, id);
    const std::vector<BYTE> status = MessageFamilyBed::Body(statusMessage);
    CAIObjectType proprietor(1, 2, 3, 4, 5, 6, 7);
    CMessageStartStore startMessage(proprietor, CAIObjectType(), CResRef("ZZBAG"), id, id);
    const std::vector<BYTE> start = MessageFamilyBed::Body(startMessage);
    CMessageStoreAddItem addMessage(CResRef("ZZBAG"), Record("ZZRING"), -1, -1);
    const std::vector<BYTE> add = MessageFamilyBed::Body(addMessage);
    CMessageDemandServerStore demandMessage(CResRef("ZZBAG"), -1, -1);
    const std::vector<BYTE> demand = MessageFamilyBed::Body(demandMessage);

    // Each row spoils a copy of a good body. The contents have three slots with entries for 0 and
    // 2: an occupied count of 4 exceeds the 3 slots, a second entry at slot 3 is past the last
    // slot, at slot 0 it repeats the first entry, and a slot count of 2 puts the entry for slot 2
    // out of range.
    const struct {
        const char* szWhat;
        // Subtypes 79 and 96 borrow the body of another class: the add body cut to 17 bytes is one
        // over the 16 of a removal, and the demand body less a byte is one under the 8 of a
        // release.
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "set item name of 9", 12, set,
            [](std::vector<BYTE>& b) {
                b[11] = 9;
                b.insert(b.begin() + 12, 'Q');
            } },
        { "set item trailing", 12, set, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "more occupied than slots", 13, items,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nCount, 4); } },
        { "slot at the slot count", 13, items,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nSecond, 3); } },
        { "slot given twice", 13, items,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nSecond, 0); } },
        { "fewer slots than the entries name", 13, items,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nSlots, 2); } },
        { "contents item name of 9", 13, items,
            [&](std::vector<BYTE>& b) {
                // In a contents entry the slot number takes two bytes, so the name's length is at
                // 12 + 2 = 14 and the name starts at 15.
                b[nFirst + 2] = 9;
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(nFirst) + 3, 'Q');
            } },
        { "contents short", 13, items, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "status trailing", 14, status, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "status short", 14, status, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "store name of 9", 23, start,
            [](std::vector<BYTE>& b) {
                b[8] = 9;
                b.insert(b.begin() + 9, 'Q');
            } },
        { "proprietor unknown here", 23, start,
            [](std::vector<BYTE>& b) {
                // The proprietor's instance reference follows the store name, the empty name's
                // length and the 7 type bytes.
                MessageFamilyBed::Put32(b, 8 + 1 + 5 + 2 + 7, 77);
                // The sum 8 + 1 + 5 + 2 + 7 = 23 is where the reference begins, and its second
                // half, the object, is at 27. A store name of another length would move both.
                MessageFamilyBed::Put32(b, 8 + 1 + 5 + 2 + 7 + 4, 4242);
            } },
        { "start trailing", 23, start, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "store add short", 78, add, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "store remove trailing", 79, add, [](std::vector<BYTE>& b) { b.resize(17); } },
        { "demand trailing", 116, demand, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "release short", 96, demand, [](std::vector<BYTE>& b) { b.pop_back(); } },
    };
    for (const auto& row : rows) {
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        // A new capture for each row starts the count at zero, so a line from another row can't
        // stand in for this one's.
        ErrLogCapture log;
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
        EXPECT_EQ(LogLines(log.LogText(), "::Unmarshal:"), 1u) << row.szWhat << "\n" << log.LogText();
    }
    // The untouched bodies have to pass, or a row above might have been refused for a reason other
    // than its own change. The pairs hold pointers because a vector can't hold references.
    for (const auto& ok : std::vector<std::pair<BYTE, const std::vector<BYTE>*>> { { 12, &set },
             { 13, &items }, { 14, &status }, { 23, &start }, { 78, &add }, { 116, &demand } }) {
        EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(ok.first, *ok.second)), nullptr)
            << int(ok.first);
    }
}

} // namespace
