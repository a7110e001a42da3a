// CGameRemoteObjectArray: the mapping and its buckets, control changes and their packet, the
// placeholder translation of a client, deletions and their packet, the hand-overs after loads
// and departures, the object table's session steps and the refused packets.
#include "CGameRemoteObjectArray.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "SessionFixture.h"

namespace {

constexpr LONG HOST = 1;
constexpr LONG CLIENT = 2;
constexpr LONG PLACEHOLDER = -1;

// The little-endian bytes of a packet under construction.
class CPacket {
public:
    CPacket& Byte(BYTE n)
    {
        m_a.push_back(n);
        return *this;
    }
    CPacket& Word(WORD n) { return Byte(static_cast<BYTE>(n)).Byte(static_cast<BYTE>(n >> 8)); }
    CPacket& Dword(DWORD n) { return Word(static_cast<WORD>(n)).Word(static_cast<WORD>(n >> 16)); }
    CPacket& Text(const std::string& s)
    {
        m_a.insert(m_a.end(), s.begin(), s.end());
        return *this;
    }
    // The 3-byte game packet header in front of a body.
    static CPacket Header()
    {
        CPacket p;
        p.Byte(0xFF).Byte('O').Byte('C');
        return p;
    }
    std::vector<BYTE> m_a;
};

class CGameRemoteObjectArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        Session(FALSE, FALSE, 0);
        m_pGame->m_bInLoadArea = 0;
        m_pGame->m_bInLoadGame = 0;
        for (CGameArea*& pArea : m_pGame->m_gameAreas) {
            if (pArea != nullptr && m_apAreas.size() > 0) {
                for (auto& p : m_apAreas) {
                    if (p.get() == pArea) {
                        pArea = nullptr;
                        break;
                    }
                }
            }
        }
        m_pGame->GetObjectArray().Clean();
    }

    void Session(BOOL bOpen, BOOL bHosting, LONG idLocal)
    {
        g_pTessel->cNetwork.m_bSessionOpen = bOpen;
        g_pTessel->cNetwork.m_bSessionHosting = bHosting;
        g_pTessel->cNetwork.m_idPlayer = static_cast<DPID>(idLocal);
    }

    CGameRemoteObjectArray& Remote() { return m_pGame->m_cRemoteObjectArray; }
    CGameObjectArray& Objects() { return m_pGame->GetObjectArray(); }

    // A plain object in the table (the table owns it from then on); its id.
    LONG AddObject(BYTE nListType = CGameObject::LIST_TOP + 1, BYTE nType = CGameObject::TYPE_NONE)
    {
        CGameObject* pObject = new CGameObject();
        pObject->m_listType = nListType;
        pObject->m_objectType = nType;
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(Objects().Add(&id, pObject, INFINITE), CGameObjectArray::SUCCESS);
        return id;
    }
    CGameObject* Object(LONG id)
    {
        CGameObject* pObject = nullptr;
        return Objects().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) == CGameObjectArray::SUCCESS
            ? pObject
            : nullptr;
    }
    // An area loaded in slot nSlot under a placeholder, whose load issued check ids from nFirst.
    CGameArea* AddArea(INT nSlot, const char* szName, LONG nPlaceholder, LONG nFirst)
    {
        m_apAreas.push_back(std::make_unique<CGameArea>(static_cast<BYTE>(nSlot)));
        CGameArea* pArea = m_apAreas.back().get();
        pArea->m_resRef = CResRef(szName);
        pArea->m_bAreaLoaded = 1;
        pArea->m_nLoadPlayerId = nPlaceholder;
        pArea->m_nLoadFirstCheckId = nFirst;
        m_pGame->m_gameAreas[nSlot] = pArea;
        return pArea;
    }
    LONG FindLocal(LONG p, LONG o)
    {
        LONG local = CGameObjectArray::INVALID_INDEX;
        return Remote().Find(p, o, &local) ? local : CGameObjectArray::INVALID_INDEX;
    }

    SessionFixture m_fx;
    COmnGame* m_pGame = nullptr;
    std::vector<std::unique_ptr<CGameArea>> m_apAreas;
};

// Buckets, lookups and removal on a table of its own (no object is touched).
TEST(CGameRemoteObjectArrayMapTest, PairsHashOnTheEntryIndexAndTheNewestMappingWins)
{
    CGameRemoteObjectArray remote(100);
    LONG local = 0;
    const LONG beyond = (150 << 16) | 4;
    EXPECT_FALSE(remote.Find(3, beyond, &local)) << "an index beyond the buckets";
    EXPECT_EQ(remote.GetBucketCount(), 100) << "a lookup does not grow the buckets";
    EXPECT_TRUE(remote.Add(3, beyond, 0x00050005, FALSE));
    EXPECT_EQ(remote.GetBucketCount(), 151);
    EXPECT_TRUE(remote.Find(3, beyond, &local));
    EXPECT_EQ(local, 0x00050005);

    struct {
        LONG p, o, local;
    } const aAdds[] = { { 3, 0x00020002, 10 }, { 4, 0x00020002, 11 }, { 3, 0x00020002, 12 }, { 3, 0x00030003, 10 } };
    for (const auto& a : aAdds) {
        remote.Add(a.p, a.o, a.local, FALSE);
    }
    struct {
        LONG p, o;
        BOOL bFound;
        LONG local;
    } const aFinds[] = { { 3, 0x00020002, TRUE, 12 }, { 4, 0x00020002, TRUE, 11 }, { 3, 0x00030003, TRUE, 10 },
        { 5, 0x00020002, FALSE, 0 }, { 3, 0x00020003, FALSE, 0 } };
    for (const auto& f : aFinds) {
        local = 0;
        EXPECT_EQ(remote.Find(f.p, f.o, &local), f.bFound) << f.p << " " << f.o;
        if (f.bFound) {
            EXPECT_EQ(local, f.local) << f.p << " " << f.o;
        }
    }
    remote.RemoveLocal(10);
    EXPECT_FALSE(remote.Find(3, 0x00030003, &local));
    EXPECT_TRUE(remote.Find(3, 0x00020002, &local)) << "other locals stay";
    EXPECT_EQ(local, 12);
    remote.RemoveLocal(12);
    EXPECT_FALSE(remote.Find(3, 0x00020002, &local)) << "the older mapping of 3 went to 10, removed";
    remote.Clean();
    EXPECT_FALSE(remote.Find(4, 0x00020002, &local));
    EXPECT_EQ(remote.GetBucketCount(), 151) << "the buckets keep their size";
}

// After a change both pairs find the object, whose remote ids are the new pair (or this machine's
// own with bLocal); only the host queues; an unmapped pair changes nothing.
TEST_F(CGameRemoteObjectArrayTest, ChangeControlKeepsBothPairsAndQueuesOnlyOnTheHost)
{
    struct {
        BOOL bHosting;
        BYTE bLocal;
        SHORT nQueued;
    } const aCases[] = { { TRUE, 0, 1 }, { FALSE, 0, 0 }, { TRUE, 1, 1 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "hosting " << c.bHosting << " bLocal " << int(c.bLocal));
        Session(TRUE, c.bHosting, c.bHosting ? HOST : CLIENT);
        const LONG id = AddObject();
        const LONG oldO = 0x00400010;
        Remote().Add(7, oldO, id, FALSE);
        Remote().ClearControlChanges();
        EXPECT_TRUE(Remote().ChangeControl(7, oldO, 9, 0x00410011, c.bLocal));
        const LONG newP = c.bLocal ? (c.bHosting ? HOST : CLIENT) : 9;
        const LONG newO = c.bLocal ? id : 0x00410011;
        EXPECT_EQ(FindLocal(7, oldO), id);
        EXPECT_EQ(FindLocal(newP, newO), id);
        EXPECT_EQ(Object(id)->m_remotePlayerId, newP);
        EXPECT_EQ(Object(id)->m_remoteObjectId, newO);
        EXPECT_EQ(Remote().GetControlsChangedCount(), c.nQueued);
        EXPECT_FALSE(Remote().ChangeControl(8, oldO, 9, 0x00410011, 0)) << "not mapped";
        EXPECT_EQ(Remote().GetControlsChangedCount(), c.nQueued);
    }
}

// The packet of one area of a six-letter name and two changes: 2 + 13 + 2 + 34 = 51 bytes, read
// back by a client. Areas without a change wait for the next packet.
TEST_F(CGameRemoteObjectArrayTest, ControlChangePacketCarriesTheAreasAndTheChanges)
{
    Session(TRUE, TRUE, HOST);
    const LONG idA = AddObject();
    const LONG idB = AddObject();
    // An area whose load issued check ids from 0 under the placeholder: its objects have other
    // remote ids, so the load hands over nothing and only names the area.
    CGameArea* pArea = AddArea(0, "ZZAR02", PLACEHOLDER, 0);
    EXPECT_TRUE(Remote().ChangeControlOnLoadArea(pArea));
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    EXPECT_FALSE(Remote().MarshalControlChanges(&pData, &nSize)) << "no change yet";
    EXPECT_EQ(Remote().GetAreasChangedCount(), 1) << "the area is kept";

    Remote().Add(5, 0x00070007, idA, FALSE);
    Remote().Add(6, 0x00080008, idB, FALSE);
    Remote().ChangeControl(5, 0x00070007, 3, 0x00090009, 0);
    Remote().ChangeControl(6, 0x00080008, 4, 0x000A000A, 1);
    ASSERT_TRUE(Remote().MarshalControlChanges(&pData, &nSize));
    std::vector<BYTE> aBody(pData, pData + nSize);
    delete[] pData;
    CPacket expected;
    expected.Word(1).Byte(6).Text("ZZAR02").Dword(static_cast<DWORD>(PLACEHOLDER)).Word(0);
    expected.Word(2);
    expected.Dword(5).Dword(0x00070007).Dword(3).Dword(0x00090009).Byte(0);
    expected.Dword(6).Dword(0x00080008).Dword(4).Dword(0x000A000A).Byte(1);
    EXPECT_EQ(nSize, 51u);
    EXPECT_EQ(aBody, expected.m_a);
    EXPECT_EQ(Remote().GetControlsChangedCount(), 0);
    EXPECT_EQ(Remote().GetAreasChangedCount(), 0);
    EXPECT_FALSE(Remote().MarshalControlChanges(&pData, &nSize));
}

// A client applies a change of an object that the host's load of an area made under its
// placeholder to the object made at the same place of its own load: the host's object 13 with
// first check id 10 is the client's check id 20 + 3.
TEST_F(CGameRemoteObjectArrayTest, ClientTranslatesThePlaceholderByTheCheckIdOffset)
{
    Session(TRUE, FALSE, CLIENT);
    std::vector<LONG> aIds;
    for (int n = 0; n < 25; n++) {
        aIds.push_back(AddObject());
    }
    // This machine's load of the area issued check ids from 20 under its own placeholder -3.
    AddArea(2, "ZZAR03", -3, 20);
    const LONG idClient = aIds[23];
    ASSERT_EQ(idClient & 0x7FFF, 23);
    CGameObject* pObject = Object(idClient);
    pObject->m_remotePlayerId = -3;
    pObject->m_remoteObjectId = idClient;
    Remote().Add(-3, idClient, idClient, FALSE);

    const LONG hostObject = (40 << 16) | 13;
    CPacket packet = CPacket::Header();
    packet.Word(1).Byte(6).Text("ZZAR03").Dword(static_cast<DWORD>(-8)).Word(10);
    packet.Word(1).Dword(static_cast<DWORD>(-8)).Dword(static_cast<DWORD>(hostObject)).Dword(HOST).Dword(0x00300030).Byte(0);
    EXPECT_TRUE(Remote().UnmarshalControlChanges(packet.m_a.data(), static_cast<DWORD>(packet.m_a.size())));
    EXPECT_EQ(FindLocal(HOST, 0x00300030), idClient);
    EXPECT_EQ(Object(idClient)->m_remotePlayerId, HOST);
    EXPECT_EQ(Remote().GetControlsChangedCount(), 0) << "a client queues nothing";
}

// Decision: a packet with more than 6 areas, a name above 8 bytes or a length that does not add
// up is refused whole; a deletion packet whose count does not fit likewise.
TEST_F(CGameRemoteObjectArrayTest, HostilePacketsAreRefusedWhole)
{
    Session(TRUE, FALSE, CLIENT);
    const LONG id = AddObject();
    Remote().Add(5, 0x00070007, id, FALSE);
    auto change = [](CPacket& p) { p.Word(1).Dword(5).Dword(0x00070007).Dword(3).Dword(0x00090009).Byte(0); };
    auto area = [](CPacket& p, const std::string& sName) {
        p.Byte(static_cast<BYTE>(sName.size())).Text(sName).Dword(static_cast<DWORD>(-1)).Word(0);
    };
    std::vector<std::pair<std::string, std::vector<BYTE>>> aPackets;
    {
        CPacket p = CPacket::Header();
        p.Word(7);
        for (int n = 0; n < 7; n++) {
            area(p, "ZZAR0" + std::to_string(n));
        }
        change(p);
        aPackets.emplace_back("seven areas", p.m_a);
    }
    {
        CPacket p = CPacket::Header();
        p.Word(1);
        area(p, "ZZAREANINE");
        change(p);
        aPackets.emplace_back("name of 10 bytes", p.m_a);
    }
    {
        CPacket p = CPacket::Header();
        p.Word(0);
        change(p);
        p.m_a.pop_back();
        aPackets.emplace_back("one byte short", p.m_a);
    }
    {
        CPacket p = CPacket::Header();
        p.Word(0);
        change(p);
        p.Byte(0);
        aPackets.emplace_back("one byte over", p.m_a);
    }
    {
        CPacket p = CPacket::Header();
        p.Word(0).Word(0xFFFF);
        aPackets.emplace_back("count beyond the bytes", p.m_a);
    }
    aPackets.emplace_back("header only", CPacket::Header().m_a);
    for (const auto& [sWhat, aBytes] : aPackets) {
        EXPECT_FALSE(Remote().UnmarshalControlChanges(aBytes.data(), static_cast<DWORD>(aBytes.size()))) << sWhat;
        EXPECT_EQ(FindLocal(3, 0x00090009), CGameObjectArray::INVALID_INDEX) << sWhat << ": nothing applied";
    }
    // The sound one goes through.
    CPacket good = CPacket::Header();
    good.Word(0);
    change(good);
    EXPECT_TRUE(Remote().UnmarshalControlChanges(good.m_a.data(), static_cast<DWORD>(good.m_a.size())));
    EXPECT_EQ(FindLocal(3, 0x00090009), id);

    for (const auto& aBytes : { CPacket::Header().Word(2).Dword(5).Dword(0x00070007).m_a,
             CPacket::Header().Word(1).Dword(5).Dword(0x00070007).Byte(0).m_a, CPacket::Header().Byte(1).m_a }) {
        EXPECT_FALSE(Remote().UnmarshalDeletions(aBytes.data(), static_cast<DWORD>(aBytes.size())));
    }
    EXPECT_NE(Object(id), nullptr) << "no deletion applied";
}

// Only the host queues deletions; its packet is read back by a client, whose objects leave the
// table (unmapped pairs are passed over). The table's own deletion queues on the host, records a
// client's request and always drops the mappings.
TEST_F(CGameRemoteObjectArrayTest, DeletionsAreQueuedByTheHostAndApplied)
{
    Session(TRUE, FALSE, CLIENT);
    EXPECT_TRUE(Remote().AddDeletion(5, 0x00070007));
    EXPECT_EQ(Remote().GetDeletionsCount(), 0) << "a client's deletion is dropped";
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    EXPECT_FALSE(Remote().MarshalDeletions(&pData, &nSize));

    Session(TRUE, TRUE, HOST);
    Remote().AddDeletion(5, 0x00070007);
    Remote().AddDeletion(6, 0x00080008);
    ASSERT_TRUE(Remote().MarshalDeletions(&pData, &nSize));
    CPacket body;
    body.Word(2).Dword(5).Dword(0x00070007).Dword(6).Dword(0x00080008);
    EXPECT_EQ(std::vector<BYTE>(pData, pData + nSize), body.m_a);
    delete[] pData;
    EXPECT_EQ(Remote().GetDeletionsCount(), 0);

    Session(TRUE, FALSE, CLIENT);
    const LONG id = AddObject();
    Remote().Add(5, 0x00070007, id, FALSE);
    CPacket packet = CPacket::Header();
    packet.m_a.insert(packet.m_a.end(), body.m_a.begin(), body.m_a.end());
    EXPECT_TRUE(Remote().UnmarshalDeletions(packet.m_a.data(), static_cast<DWORD>(packet.m_a.size())));
    EXPECT_EQ(Object(id), nullptr) << "deleted";
    EXPECT_EQ(FindLocal(5, 0x00070007), CGameObjectArray::INVALID_INDEX);

    // The table's own steps: a host's object is mapped under its own id and its deletion queued;
    // a client's deletion is a request to the host.
    struct {
        BOOL bHosting;
        LONG idLocal;
        SHORT nQueued;
        size_t nRequests;
    } const aCases[] = { { TRUE, HOST, 1, 0 }, { FALSE, CLIENT, 0, 1 } };
    for (const auto& c : aCases) {
        Session(TRUE, c.bHosting, c.idLocal);
        // The session layer's view of the same session: its request goes to the host's player.
        CSessionNetworkDouble net;
        if (c.bHosting) {
            net.Host(HOST, "Host");
            net.SetPlayer(1, CLIENT, "Ana");
        } else {
            net.Client(1, CLIENT, "Ana", 0, HOST, "Host");
        }
        net.Install();
        Remote().ClearDeletions();
        const LONG idOwn = AddObject();
        EXPECT_EQ(Object(idOwn)->m_remotePlayerId, c.idLocal);
        EXPECT_EQ(FindLocal(c.idLocal, idOwn), idOwn);
        CGameObject* pDeleted = nullptr;
        ASSERT_EQ(Objects().Delete(idOwn, CGameObjectArray::THREAD_ASYNCH, &pDeleted, INFINITE), CGameObjectArray::SUCCESS);
        delete pDeleted;
        EXPECT_EQ(Remote().GetDeletionsCount(), c.nQueued);
        size_t nRequests = 0;
        for (const auto& send : net.m_aSends) {
            if (send.message[1] == 'O' && send.message[2] == 'd' && send.sName == "Host") {
                CPacket request = CPacket::Header();
                request.m_a[1] = 'O';
                request.m_a[2] = 'd';
                request.Dword(static_cast<DWORD>(c.idLocal)).Dword(static_cast<DWORD>(idOwn));
                EXPECT_EQ(send.message, request.m_a);
                nRequests++;
            }
        }
        EXPECT_EQ(nRequests, c.nRequests);
        EXPECT_EQ(FindLocal(c.idLocal, idOwn), CGameObjectArray::INVALID_INDEX) << "mappings dropped";
    }
}

// An area load registers its objects under the placeholder and keeps the lowest check id; the
// host's hand-over then maps them under its own id (list-top objects and markers as its own) and
// names the area. A departed player's objects go to the host.
TEST_F(CGameRemoteObjectArrayTest, LoadsAndDeparturesHandObjectsToTheHost)
{
    Session(TRUE, TRUE, HOST);
    AddObject(); // an object from before the load
    m_pGame->m_bInLoadArea = 1;
    m_pGame->m_nLoadAreaPlayerId = PLACEHOLDER;
    m_pGame->m_nLoadAreaFirstIndex = 0xFFFFFFFFu;
    const LONG idTop = AddObject(CGameObject::LIST_TOP);
    const LONG idMarker = AddObject(0, CGameObject::TYPE_OBJECT_MARKER);
    const LONG idPlain = AddObject(0);
    m_pGame->m_bInLoadArea = 0;
    EXPECT_EQ(m_pGame->m_nLoadAreaFirstIndex, static_cast<DWORD>(idTop & 0xFFFF));
    EXPECT_EQ(Object(idTop)->m_remotePlayerId, PLACEHOLDER);
    CGameArea* pArea = AddArea(1, "ZZAR04", PLACEHOLDER, static_cast<LONG>(m_pGame->m_nLoadAreaFirstIndex));
    Remote().ClearControlChanges();

    EXPECT_TRUE(Remote().ChangeControlOnLoadArea(pArea));
    EXPECT_EQ(Remote().GetAreasChangedCount(), 1);
    EXPECT_EQ(Remote().GetControlsChangedCount(), 3);
    struct {
        LONG id;
        LONG p;
        LONG o;
    } const aAfter[] = { { idTop, HOST, idTop }, { idMarker, HOST, idMarker }, { idPlain, HOST, idPlain } };
    for (const auto& a : aAfter) {
        EXPECT_EQ(Object(a.id)->m_remotePlayerId, a.p) << a.id;
        EXPECT_EQ(FindLocal(PLACEHOLDER, a.id), a.id) << "the placeholder pair stays";
    }
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    ASSERT_TRUE(Remote().MarshalControlChanges(&pData, &nSize));
    // bLocal of the three changes: list top, marker, neither.
    const DWORD nChanges = 2 + (6 + 7) + 2;
    EXPECT_EQ(nSize, nChanges + 3 * 17);
    EXPECT_EQ(pData[nChanges + 16], 1);
    EXPECT_EQ(pData[nChanges + 17 + 16], 1);
    EXPECT_EQ(pData[nChanges + 34 + 16], 0);
    delete[] pData;

    // Not hosting: nothing.
    Session(TRUE, FALSE, CLIENT);
    EXPECT_FALSE(Remote().ChangeControlOnLoadArea(pArea));
    EXPECT_EQ(Remote().GetAreasChangedCount(), 0);

    // A departed player's object goes to the host.
    Session(TRUE, TRUE, HOST);
    const LONG idLeft = AddObject();
    Remote().Add(4, 0x00200020, idLeft, TRUE);
    Remote().ClearControlChanges();
    EXPECT_TRUE(Remote().RemovePlayer(4));
    EXPECT_EQ(Object(idLeft)->m_remotePlayerId, HOST);
    EXPECT_EQ(Object(idLeft)->m_remoteObjectId, idLeft);
    EXPECT_EQ(Remote().GetControlsChangedCount(), 1);

    // Clean empties the mappings and the queues with the object table.
    Objects().Clean();
    EXPECT_EQ(FindLocal(4, 0x00200020), CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(Remote().GetControlsChangedCount(), 0);
}

} // namespace
