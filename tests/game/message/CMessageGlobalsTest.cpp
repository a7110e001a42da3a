// The global creature and game list messages: body sizes, carries from a sending object to a
// receiving one, what each does there (the familiar that follows character slot 0, the shared
// portraits replaced, the familiars list, the summoning pools, the reveal not sent back, the owned
// object slots), the factory's classes, and the bodies from a peer that are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../creature/TravelBed.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAreaCreatureUpdate.h"
#include "CMessageFreeGameSlotObject.h"
#include "CMessageHandler.h"
#include "CMessageMakeGlobal.h"
#include "CMessageMoveGlobal.h"
#include "CMessageRemoveGameListEntry.h"
#include "CMessageUpdateGlobalCreatureList.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace GlobalsTest {

std::vector<BYTE> Text(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

// Prepares the data set: the second area, and (bReplacement) a rule table with the portraits'
// replacement column.
void Prepare(CreatureTestBed& bed, BOOL bReplacement)
{
    TravelBed::AddArea(bed.Set());
    if (bReplacement) {
        bed.Set().Record("PORTRAIT", "2DA", Text("2DA V1.0\n*\n     REPLACEMENT\nZZPORTS  ZZPORTR\nZZPORTL  ZZPORTQ\n"));
    }
}

void SetPortraits(CGameSprite& sprite, const char* szSmall, const char* szLarge)
{
    CResRef(szSmall).CopyToBytes(sprite.m_baseStats.m_portraitSmall);
    CResRef(szLarge).CopyToBytes(sprite.m_baseStats.m_portraitLarge);
}

// The fake session that records the subtypes it sends.
class SendingNetwork : public MessageFamilyBed::FakeNetwork {
public:
    BOOL SendSpecificMessage(const CString& /*sPlayerName*/, DWORD /*dwFlags*/, BYTE /*nType*/, BYTE nSubType,
        BYTE* /*pData*/, DWORD /*dwSize*/) override
    {
        m_aSent.push_back(nSubType);
        return TRUE;
    }
    std::vector<BYTE> m_aSent;
};

class CMessageGlobalsTest : public ::testing::Test {
protected:
    CMessageGlobalsTest()
        : m_bed([](CreatureTestBed& bed) { Prepare(bed, TRUE); })
    {
    }

    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(104, 102));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }
    COmnGame& Game() { return m_bed.Game(); }
    BOOL OnList(const CPtrList& list, LONG id) { return list.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != nullptr; }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
};

TEST_F(CMessageGlobalsTest, BodySizesAndTheFactory)
{
    const LONG id = m_pSender->m_id;
    const LONG gone = 0x7FFF0000;
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "move, area of 6", [&] { return new CMessageMoveGlobal("ZZAREA", CPoint(1, 2), id, id); }, 17 + 6 },
        { "move, no area", [&] { return new CMessageMoveGlobal("", CPoint(1, 2), id, id); }, 17 },
        { "make global", [&] { return new CMessageMakeGlobal(id, id); }, 8 },
        { "familiars list", [&] { return new CMessageUpdateGlobalCreatureList(1, id, id); }, 9 },
        { "familiars list, target gone", [&] { return new CMessageUpdateGlobalCreatureList(1, id, gone); }, 9 },
        { "summoning pool", [&] { return new CMessageRemoveGameListEntry(CResRef("ZZFAM"), 1, 2, -1, -1); }, 10 },
        { "reveal", [&] { return new CMessageAreaCreatureUpdate(CPoint(1, 2), 30, id, id); }, 20 },
        { "owned slot", [&] { return new CMessageFreeGameSlotObject(5, -1, -1); }, 2 },
        { "move, target gone", [&] { return new CMessageMoveGlobal("ZZAREA", CPoint(1, 2), id, gone); }, 0 },
        { "make global, target gone", [&] { return new CMessageMakeGlobal(id, gone); }, 0 },
        { "reveal, target gone", [&] { return new CMessageAreaCreatureUpdate(CPoint(1, 2), 30, id, gone); }, 0 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // The received forms by subtype, with their comm types.
    const struct {
        BYTE nSubtype;
        SHORT nComm;
    } classes[] = { { 72, 1 }, { 126, 3 }, { 80, 4 }, { 81, 5 }, { 110, 3 }, { 7, 2 } };
    for (const auto& c : classes) {
        std::unique_ptr<CMessage> p(CMessageHandler::CreateMessage(c.nSubtype));
        ASSERT_NE(p, nullptr) << int(c.nSubtype);
        EXPECT_EQ(p->GetMsgSubType(), c.nSubtype);
        EXPECT_EQ(p->GetCommType(), c.nComm) << int(c.nSubtype);
    }
    EXPECT_NE(dynamic_cast<CMessageMoveGlobal*>(std::unique_ptr<CMessage>(CMessageHandler::CreateMessage(72)).get()), nullptr);
    EXPECT_NE(dynamic_cast<CMessageFreeGameSlotObject*>(std::unique_ptr<CMessage>(CMessageHandler::CreateMessage(7)).get()), nullptr);
}

// Each class carried from the sending machine's object to the receiving machine's copy, and what
// it does there.
TEST_F(CMessageGlobalsTest, RoundTrips)
{
    const LONG id = m_pSender->m_id;
    CGameSprite& r = *m_pReceiver;

    // Make global.
    CMessageMakeGlobal make(id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(make));
    EXPECT_TRUE(r.m_bGlobal);
    EXPECT_TRUE(OnList(Game().m_lstGlobalCreatures, r.m_id));

    // The familiars list: on (allegiance 3), off (128); a creature that is not global is left alone.
    const struct {
        const char* szCase;
        BYTE bGlobal;
        BYTE bAdd;
        BOOL bOnList;
        BYTE nEA;
    } lists[] = {
        { "added", TRUE, 1, TRUE, 3 },
        { "removed", TRUE, 0, FALSE, 128 },
        { "not global: not added", FALSE, 1, FALSE, 77 },
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.szCase);
        r.m_bGlobal = c.bGlobal;
        r.GetAIType().SetEA(77);
        if (!c.bAdd) {
            r.GetAIType().SetEA(3);
            Game().AddCharacterToFamiliars(r.m_id);
        }
        CMessageUpdateGlobalCreatureList update(c.bAdd, id, id);
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(update));
        ASSERT_NE(pReceived, nullptr);
        EXPECT_EQ(pReceived->m_targetId, r.m_id);
        pReceived->Run();
        EXPECT_EQ(OnList(Game().m_lstFamiliars, r.m_id), c.bOnList);
        EXPECT_EQ(r.GetAIType().GetEA(), c.nEA);
        Game().RemoveCharacterFromFamiliars(r.m_id);
    }
    // A target not known here travels as the null reference and runs on nothing.
    CMessageUpdateGlobalCreatureList orphan(1, id, 0x7FFF0000);
    std::unique_ptr<CMessage> pOrphan = MessageFamilyBed::Receive(MessageFamilyBed::Packet(orphan));
    ASSERT_NE(pOrphan, nullptr);
    EXPECT_EQ(pOrphan->m_targetId, CGameObjectArray::INVALID_INDEX);
    pOrphan->Run();

    // The summoning pools: the first of two equal entries goes; indices of 9 change nothing.
    CPtrList& pool = Game().m_lstFamiliarResRefs[1][2];
    for (const char* sz : { "ZZFAMA", "ZZFAMB", "ZZFAMA" }) {
        pool.AddTail(new CResRef(sz));
    }
    const struct {
        const char* szCase;
        BYTE nAlignment;
        BYTE nLevel;
        INT nLeft;
        const char* szFirst;
    } pools[] = {
        { "alignment index 9", 9, 2, 3, "ZZFAMA" },
        { "level index 9", 1, 9, 3, "ZZFAMA" },
        { "the first of two", 1, 2, 2, "ZZFAMB" },
    };
    for (const auto& c : pools) {
        SCOPED_TRACE(c.szCase);
        CMessageRemoveGameListEntry remove(CResRef("ZZFAMA"), c.nAlignment, c.nLevel, -1, -1);
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(remove));
        ASSERT_NE(pReceived, nullptr);
        EXPECT_EQ(pReceived->m_targetId, -1);
        EXPECT_EQ(pReceived->m_callerId, -1);
        pReceived->Run();
        EXPECT_EQ(pool.GetCount(), c.nLeft);
        EXPECT_EQ(*static_cast<CResRef*>(pool.GetHead()), CResRef(c.szFirst));
    }
    while (!pool.IsEmpty()) {
        delete static_cast<CResRef*>(pool.RemoveHead());
    }

    // The reveal is recorded in the creature's area and, the copy being another machine's, not
    // sent back; made on the controlling machine, a reveal is announced once.
    SendingNetwork network;
    g_pTavrelTessel->m_cMessageHandler.m_pNetwork = &network;
    r.m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
    const INT nReveals = m_bed.Bed().Area().m_lTimedVisibility.GetCount();
    CMessageAreaCreatureUpdate reveal(CPoint(150, 120), 45, id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(reveal));
    EXPECT_EQ(m_bed.Bed().Area().m_lTimedVisibility.GetCount(), nReveals + 1);
    EXPECT_TRUE(network.m_aSent.empty()) << "sent back";
    m_pSender->m_remotePlayerId = MessageFamilyBed::LOCAL_PLAYER;
    m_bed.Bed().Area().AddTimedVisibility(m_pSender, CPoint(10, 10), 30);
    EXPECT_EQ(network.m_aSent, std::vector<BYTE> { CMessageAreaCreatureUpdate::SUBTYPE });
    m_pSender->m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
    g_pTavrelTessel->m_cMessageHandler.m_pNetwork = nullptr;

    // The owned object slots: the object of a slot is deleted and the slot emptied; an empty slot
    // changes nothing.
    Game().m_apGameSlotObjects[5] = new CGameObject();
    for (SHORT nSlot : { 5, 5, 6 }) {
        CMessageFreeGameSlotObject freeSlot(nSlot, -1, -1);
        ASSERT_TRUE(MessageFamilyBed::Carry(freeSlot)) << nSlot;
        EXPECT_EQ(Game().m_apGameSlotObjects[nSlot], nullptr);
    }

    // The move: the point and the area arrive; the creature is never removed and leaves for the
    // area, its update pacing set.
    r.m_bGlobal = TRUE;
    r.m_nExpiryTime = 500;
    CMessageMoveGlobal move(CreatureTestBed::AREA, CPoint(300, 240), id, id);
    std::unique_ptr<CMessage> pMove = MessageFamilyBed::Receive(MessageFamilyBed::Packet(move));
    ASSERT_NE(pMove, nullptr);
    auto* pReceivedMove = static_cast<CMessageMoveGlobal*>(pMove.get());
    EXPECT_EQ(pReceivedMove->m_sArea, CString(CreatureTestBed::AREA));
    EXPECT_EQ(pReceivedMove->m_ptDestination, CPoint(300, 240));
    EXPECT_EQ(pReceivedMove->m_targetId, r.m_id);
    pMove->Run();
    EXPECT_EQ(r.m_nExpiryTime, CGameSprite::EXPIRY_NEVER);
    EXPECT_EQ(r.m_nUpdateHold, 1);
    EXPECT_EQ(r.GetArea(), &m_bed.Bed().Area());
}

// A familiar's move names the area of the creature in character slot 0 when that differs from
// the carried one, and the familiar arrives at that creature's position. Outside a session, a
// creature that is alive, outside the party and not flagged 0x8000 takes the replacement of each
// portrait it shares with that creature (from the first rule table with the column); with no such
// table nothing is replaced and one line is logged.
TEST(CMessageGlobalsMoveTest, FamiliarFollowsSlotZeroAndSharedPortraitsAreReplaced)
{
    const struct {
        const char* szCase;
        BOOL bTable;
        BOOL bFamiliar;
        DWORD dwFlags;
        const char* szSmall;
        const char* szLarge;
        const char* szSmallAfter;
        const char* szLargeAfter;
        int nLogLines;
    } aCases[] = {
        { "familiar, both shared", TRUE, TRUE, 0, "ZZPORTS", "ZZPORTL", "ZZPORTR", "ZZPORTQ", 0 },
        { "one shared", TRUE, FALSE, 0, "ZZPORTS", "ZZOWNL", "ZZPORTR", "ZZOWNL", 0 },
        { "flag 0x8000 keeps them", TRUE, FALSE, CMessageMoveGlobal::FLAG_KEEP_PORTRAITS, "ZZPORTS", "ZZPORTL",
            "ZZPORTS", "ZZPORTL", 0 },
        { "no table with the column", FALSE, FALSE, 0, "ZZPORTS", "ZZPORTL", "ZZPORTS", "ZZPORTL", 1 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        MessageFamilyBed bed([&](CreatureTestBed& b) { Prepare(b, c.bTable); });
        COmnGame& game = bed.Game();
        CGameArea* pB = TravelBed::Load(bed.Bed());
        ASSERT_NE(pB, nullptr);
        CGameSprite* pLeader = bed.Bed().NewCreature(CreatureTestBed::Creature(0x5100), CPoint(-1, -1));
        ASSERT_NE(pLeader, nullptr);
        pLeader->PlaceInArea(pB, CPoint(320, 200), 0);
        ASSERT_EQ(pLeader->GetArea(), pB);
        game.m_characters[0] = pLeader->m_id;
        SetPortraits(*pLeader, "ZZPORTS", "ZZPORTL");
        CGameSprite* p = bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        ASSERT_NE(p, nullptr);
        p->m_bGlobal = TRUE;
        p->m_baseStats.m_flags |= c.dwFlags;
        SetPortraits(*p, c.szSmall, c.szLarge);
        if (c.bFamiliar) {
            game.AddCharacterToFamiliars(p->m_id);
        }
        const CString sTo = c.bFamiliar ? CString(CreatureTestBed::AREA) : CString(TravelBed::AREA_B);
        CMessageMoveGlobal move(sTo, CPoint(300, 150), p->m_id, p->m_id);
        ErrLogCapture log;
        move.Run();
        EXPECT_EQ(p->GetArea(), pB);
        if (c.bFamiliar) {
            EXPECT_EQ(move.m_sArea, CString(TravelBed::AREA_B));
            EXPECT_EQ(move.m_ptDestination, pLeader->m_pos);
            EXPECT_EQ(p->m_pos, pLeader->m_pos);
        } else {
            EXPECT_EQ(p->m_pos, CPoint(300, 150));
        }
        EXPECT_EQ(CResRef(p->m_baseStats.m_portraitSmall), CResRef(c.szSmallAfter));
        EXPECT_EQ(CResRef(p->m_baseStats.m_portraitLarge), CResRef(c.szLargeAfter));
        EXPECT_EQ(log.NewLines(), c.nLogLines) << log.NewText();
        game.m_characters[0] = -1;
    }
}

// Bodies from a peer refused with one log line each: a name above 8 characters, a slot outside
// 0 to 99, short bodies and trailing bytes.
TEST_F(CMessageGlobalsTest, RefusedBodies)
{
    const LONG id = m_pSender->m_id;
    CMessageMoveGlobal move("ZZAREA", CPoint(1, 2), id, id);
    const std::vector<BYTE> moveBody = MessageFamilyBed::Body(move);
    CMessageMakeGlobal make(id, id);
    const std::vector<BYTE> makeBody = MessageFamilyBed::Body(make);
    CMessageUpdateGlobalCreatureList update(1, id, id);
    const std::vector<BYTE> updateBody = MessageFamilyBed::Body(update);
    CMessageRemoveGameListEntry remove(CResRef("ZZFAM"), 1, 2, -1, -1);
    const std::vector<BYTE> removeBody = MessageFamilyBed::Body(remove);
    CMessageAreaCreatureUpdate reveal(CPoint(1, 2), 30, id, id);
    const std::vector<BYTE> revealBody = MessageFamilyBed::Body(reveal);
    CMessageFreeGameSlotObject slot(5, -1, -1);
    const std::vector<BYTE> slotBody = MessageFamilyBed::Body(slot);
    const struct {
        const char* szWhat;
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "area name of 9", 72, moveBody,
            [](std::vector<BYTE>& b) {
                b[8] = 9;
                b.insert(b.begin() + 9, 3, 'Q');
            } },
        { "area name past the end", 72, moveBody, [](std::vector<BYTE>& b) { b[8] = 200; } },
        { "move short", 72, moveBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "move trailing", 72, moveBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "make global trailing", 126, makeBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "list short", 80, updateBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "list trailing", 80, updateBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "pool short", 81, removeBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "pool trailing", 81, removeBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "reveal short", 110, revealBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "reveal trailing", 110, revealBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "slot 100", 7, slotBody, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 0, 100); } },
        { "slot -1", 7, slotBody, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 0, 0xFFFF); } },
        { "slot short", 7, slotBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "slot trailing", 7, slotBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
    };
    ErrLogCapture log;
    for (const auto& row : rows) {
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        const int nBefore = MessageFamilyBed::Refusals(log);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr) << row.szWhat;
        EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore + 1) << row.szWhat;
    }
    // The bodies as written are taken; slot 99 is the last one.
    for (const auto& row : rows) {
        EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, row.body)), nullptr) << row.szWhat;
    }
    std::vector<BYTE> last = slotBody;
    MessageFamilyBed::Put16(last, 0, 99);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(7, last)), nullptr);
}

} // namespace GlobalsTest
