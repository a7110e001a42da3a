// The creature update message: its delta packing against the creature's last-update record, the
// random and forced full updates, the carry from a sending creature to its copy, the area check of
// held updates and the bodies from a peer that are refused.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "CMessageSpriteUpdate.h"
#include "CNetwork.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace SpriteUpdateTests {

using Update = CMessageSpriteUpdate;

DWORD Node(LONG x, LONG y)
{
    return static_cast<DWORD>((320 - 1 - y) * 320 + x);
}

CPoint CellPoint(LONG x, LONG y)
{
    return CPoint(x * 16 + 8, y * 12 + 6);
}

// A seed after which the next rand() gives a value for which bFull says whether it draws the
// random full update (value <= 1638).
unsigned SeedFor(BOOL bFull, int nExactly = -1)
{
    for (unsigned nSeed = 1; nSeed < 2000000; nSeed++) {
        const int r = CreatureTestBed::SeededDraw(nSeed, 1)[0];
        if (nExactly >= 0 ? r == nExactly : ((r * 20) >> 15 == 0) == (bFull != 0)) {
            return nSeed;
        }
    }
    ADD_FAILURE() << "no seed";
    return 1;
}

// Within two cells: a jump lands on the nearest open cell, and the sending creature stands on its own.
bool Near(const CPoint& a, const CPoint& b)
{
    return std::abs(a.x / 16 - b.x / 16) <= 2 && std::abs(a.y / 12 - b.y / 12) <= 2;
}

WORD Flags(const std::vector<BYTE>& body)
{
    return body.size() >= 10 ? static_cast<WORD>(body[8] | (body[9] << 8)) : 0;
}

// Occurrences of the class's refusal in the general log.
int Refusals(const ErrLogCapture& log)
{
    const std::string sText = log.LogText();
    int n = 0;
    for (size_t at = sText.find("CMessageSpriteUpdate::Unmarshal"); at != std::string::npos;
         at = sText.find("CMessageSpriteUpdate::Unmarshal", at + 1)) {
        n++;
    }
    return n;
}

class CMessageSpriteUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CellPoint(6, 8));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CellPoint(12, 8));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        // The copy is controlled by another machine of an open session.
        m_pReceiver->m_remotePlayerId = 99;
        m_bed.OpenSession(TRUE);
        m_nQuiet = SeedFor(FALSE);
    }
    void TearDown() override { m_bed.OpenSession(FALSE); }

    // The sender's body, the random draw held off the full update unless nSeed says otherwise.
    std::vector<BYTE> Send(unsigned nSeed = 0)
    {
        std::srand(nSeed != 0 ? nSeed : m_nQuiet);
        Update update(m_pSender, m_pSender->m_id, m_pSender->m_id);
        return MessageFamilyBed::Body(update);
    }

    // Gives the sender a walking path over the cells (x, 8) to (x + 3, 8).
    void GiveWalk(LONG x)
    {
        m_pSender->ClearPath();
        m_pSender->m_pPath = new DWORD[4] { Node(x, 8), Node(x + 1, 8), Node(x + 2, 8), Node(x + 3, 8) };
        m_pSender->m_nPath = 4;
        m_pSender->m_nPathIndex = 1;
        m_pSender->m_posDest = CellPoint(x + 3, 8);
        m_pSender->m_nSequence = CGameSprite::SEQ_WALK;
    }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    unsigned m_nQuiet = 1;
};

// Which groups a change sends, and the body's size: the record is first brought in step, then one
// thing changes. k is the area name's length ("ZZCRTB", 6).
TEST_F(CMessageSpriteUpdateTest, DeltaRules)
{
    const size_t k = 6;
    const struct {
        const char* szWhat;
        std::function<void(CGameSprite&)> before;
        std::function<void(CGameSprite&)> change;
        WORD wFlags;
        size_t nSize;
    } rows[] = {
        { "unchanged", [](CGameSprite&) {}, [](CGameSprite&) {}, 0, 0 },
        { "area name only", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_lastUpdate.m_sAreaName = "ZZELSE"; },
            Update::GROUP_AREA, 11 + k },
        { "position, standing", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_pos.x += 40; },
            Update::GROUP_POSITION | Update::GROUP_AREA, 10 + 8 + 1 + k },
        { "position, walking", [](CGameSprite& s) { s.m_nSequence = CGameSprite::SEQ_WALK; },
            [](CGameSprite& s) { s.m_pos.x += 40; }, 0, 0 },
        { "facing, walking", [](CGameSprite& s) { s.m_nSequence = CGameSprite::SEQ_WALK; },
            [](CGameSprite& s) { s.m_nDirection = 3; }, 0, 0 },
        { "starts walking", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_nSequence = CGameSprite::SEQ_WALK; },
            Update::GROUPS_WALK | Update::GROUP_AREA, 10 + 13 + 8 + 2 + 2 + 1 + k },
        { "new path", [](CGameSprite&) {},
            [this](CGameSprite&) {
                GiveWalk(6);
                m_pSender->m_lastUpdate.m_nSequence = CGameSprite::SEQ_WALK;
            },
            Update::GROUPS_WALK | Update::GROUP_AREA, 10 + 13 + 16 + 8 + 2 + 2 + 1 + k },
        { "facing", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_nDirection = 5; },
            Update::GROUP_FACING | Update::GROUP_AREA, 10 + 2 + 1 + k },
        { "state", [](CGameSprite&) {}, [](CGameSprite& s) { s.GetActiveStats()->m_generalState ^= 0x1; },
            Update::GROUP_STATE | Update::GROUP_AREA, 10 + 4 + 1 + k },
        { "hit points", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_baseStats.m_hitPoints = 3; },
            Update::GROUP_HIT_POINTS | Update::GROUP_AREA, 10 + 4 + 1 + k },
        { "stat 2", [](CGameSprite&) {}, [](CGameSprite& s) { s.GetActiveStats()->m_nArmorClass += 1; },
            Update::GROUP_STATISTICS | Update::GROUP_AREA, 10 + 10 + 1 + k },
        { "portrait icon", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_lstPortraitIcons.push_back(7); },
            Update::GROUP_ICONS | Update::GROUP_AREA, 10 + 2 + 4 + 1 + k },
        { "allegiance", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_typeAI.m_ea = 200; },
            Update::GROUP_ALLEGIANCE | Update::GROUP_AREA, 10 + 5 + 1 + k },
        { "condition", [](CGameSprite&) {}, [](CGameSprite& s) { s.m_nConHPBonus = 2; },
            Update::GROUP_CONDITION | Update::GROUP_AREA, 10 + 11 + 1 + k },
        { "stat 75", [](CGameSprite&) {}, [](CGameSprite& s) { s.GetActiveStats()->m_nStat75 = 1; },
            Update::GROUP_CONDITION | Update::GROUPS_WALK | Update::GROUP_AREA,
            10 + 13 + 8 + 2 + 2 + 11 + 1 + k },
    };
    for (const auto& row : rows) {
        m_pSender->ClearPath();
        m_pSender->m_nSequence = CGameSprite::SEQ_READY;
        row.before(*m_pSender);
        Send();
        ASSERT_TRUE(Send().empty()) << row.szWhat << ": the record is in step";
        row.change(*m_pSender);
        const std::vector<BYTE> body = Send();
        EXPECT_EQ(body.size(), row.nSize) << row.szWhat;
        EXPECT_EQ(Flags(body), row.wFlags) << row.szWhat;
        // What was sent is now in the record: the same state sends nothing.
        EXPECT_TRUE(Send().empty()) << row.szWhat;
    }
}

// The full updates: forced after CGameRemoteObjectArray::Add binds the creature, and drawn at
// random for a value up to 1638 of the 15-bit generator.
TEST_F(CMessageSpriteUpdateTest, FullUpdates)
{
    m_pSender->m_lstPortraitIcons = { 4, 9 };
    // 72 + 4n + 4m + k with no path: the path group travels with 0 nodes (13 bytes).
    const size_t nFull = 72 + 4 * 2 + 6;
    Send();
    ASSERT_TRUE(Send().empty());
    m_bed.OpenSession(FALSE);
    ASSERT_TRUE(m_bed.Game().m_cRemoteObjectArray.Add(MessageFamilyBed::SENDER_PLAYER, 2000, m_pSender->m_id, TRUE));
    m_bed.OpenSession(TRUE);
    EXPECT_EQ(m_pSender->m_lastUpdate.m_bForceFull, 1);
    std::vector<BYTE> body = Send();
    EXPECT_EQ(Flags(body), Update::FULL_UPDATE);
    EXPECT_EQ(body.size(), nFull);
    EXPECT_EQ(m_pSender->m_lastUpdate.m_bForceFull, 0);
    EXPECT_TRUE(Send().empty());
    // The random draw: 1638 gives a full update of an unchanged creature, 1639 nothing.
    EXPECT_EQ(Flags(Send(SeedFor(TRUE, 1638))), Update::FULL_UPDATE);
    EXPECT_TRUE(Send(SeedFor(FALSE, 1639)).empty());
    EXPECT_EQ(Send(SeedFor(TRUE)).size(), nFull);
}

// A full update carried to the copy: every group arrives; the seven bits that name no group are
// ignored; an empty path arrives as no path.
TEST_F(CMessageSpriteUpdateTest, RoundTrip)
{
    CGameSprite& s = *m_pSender;
    s.m_nDirection = 6;
    s.m_baseStats.m_hitPoints = 7;
    CDerivedStats& stats = *s.GetActiveStats();
    stats.m_nMaxHitPoints = 12;
    stats.m_nArmorClass = 4;
    stats.m_nACModifier4 = -2;
    s.m_lstPortraitIcons = { 3, 11 };
    s.m_typeAI.m_ea = 200;
    s.m_typeAI.m_general = 2;
    s.m_typeAIOriginal.m_ea = 201;
    s.m_nConHPBonus = 3;
    s.m_bLevelUpNotice = 1;
    stats.m_nStat150 = 0x1234;
    s.m_lastUpdate.Reset(TRUE);
    const std::vector<BYTE> packet = MessageFamilyBed::Packet(Update::SUBTYPE, Send());
    std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(packet);
    ASSERT_NE(pReceived, nullptr);
    const Update& got = static_cast<const Update&>(*pReceived);
    EXPECT_EQ(got.m_wFlags, Update::FULL_UPDATE);
    EXPECT_EQ(got.m_pPath, nullptr);
    EXPECT_EQ(got.m_nPath, 0);
    EXPECT_EQ(got.m_sArea, "ZZCRTB");
    EXPECT_EQ(got.m_nStatByte[0], 0x34);
    pReceived->Run();

    CGameSprite& r = *m_pReceiver;
    EXPECT_TRUE(Near(r.m_pos, s.m_pos)) << "a full update places the copy";
    EXPECT_EQ(r.m_nTargetDirection, 6);
    EXPECT_EQ(r.m_baseStats.m_hitPoints, 7);
    EXPECT_EQ(r.m_derivedStats.m_nMaxHitPoints, 12);
    EXPECT_EQ(r.m_derivedStats.m_nArmorClass, 4);
    EXPECT_EQ(r.m_derivedStats.m_nACModifier4, -2);
    EXPECT_EQ(r.m_lstPortraitIcons, (std::vector<SHORT> { 3, 11 }));
    EXPECT_EQ(r.m_typeAI.m_ea, 200);
    EXPECT_EQ(r.m_typeAI.m_general, 2);
    EXPECT_EQ(r.m_typeAIOriginal.m_ea, 201);
    EXPECT_EQ(r.m_nConHPBonus, 3);
    EXPECT_EQ(r.m_bLevelUpNotice, 1);
    EXPECT_EQ(r.GetActiveStats()->m_nStat150, 0x34);

    // The copy starts walking the sender's path from the sender's place.
    GiveWalk(6);
    const std::vector<BYTE> walk = Send();
    ASSERT_EQ(Flags(walk) & Update::GROUPS_WALK, Update::GROUPS_WALK);
    std::unique_ptr<CMessage> pWalk = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, walk));
    ASSERT_NE(pWalk, nullptr);
    pWalk->Run();
    EXPECT_EQ(static_cast<Update&>(*pWalk).m_pPath, nullptr) << "the path went over to the copy";
    ASSERT_NE(r.m_pPath, nullptr);
    EXPECT_EQ(r.m_nPath, 4);
    EXPECT_EQ(r.m_pPath[3], Node(9, 8));
    EXPECT_EQ(r.m_nPathIndex, 1);
    EXPECT_EQ(r.m_nSequence, CGameSprite::SEQ_WALK);
    EXPECT_TRUE(Near(r.m_pos, s.m_pos));
}

// A death carried to the copy by the state and hit-point groups, step after step: the copy holds
// the dead state in its own statistics (as a machine that watches it reads it), and a controller
// brought back to life takes the copy's dead bit off its base state too.
TEST_F(CMessageSpriteUpdateTest, DeathCarriedToTheCopy)
{
    constexpr DWORD DEAD = CDerivedStats::STATE_DEAD;
    const struct {
        const char* szWhat;
        SHORT nHitPoints;
        BOOL bDead;
    } steps[] = {
        { "hurt", 3, FALSE },
        { "killed", 0, TRUE },
        { "still dead, its hit points below 0", -2, TRUE },
        { "raised", 4, FALSE },
    };
    CGameSprite& r = *m_pReceiver;
    for (const auto& step : steps) {
        CGameSprite& sender = *m_pSender;
        sender.m_baseStats.m_hitPoints = step.nHitPoints;
        for (DWORD* pState : { &sender.m_baseStats.m_generalState, &sender.GetActiveStats()->m_generalState }) {
            *pState = step.bDead ? (*pState | DEAD) : (*pState & ~DEAD);
        }
        const std::vector<BYTE> body = Send();
        ASSERT_FALSE(body.empty()) << step.szWhat;
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, body));
        ASSERT_NE(p, nullptr) << step.szWhat;
        p->Run();
        EXPECT_EQ(r.m_baseStats.m_hitPoints, step.nHitPoints) << step.szWhat;
        EXPECT_EQ((r.m_derivedStats.m_generalState & DEAD) != 0, step.bDead != 0) << step.szWhat;
        if (step.bDead) {
            // The copy's own death (its effects' work) marks its base state as well.
            r.m_baseStats.m_generalState |= DEAD;
        } else {
            EXPECT_EQ(r.m_baseStats.m_generalState & DEAD, 0u) << step.szWhat;
        }
    }
}

// Where a snapshot is applied: only to a creature that another machine of an open session
// controls; "NO_AREA" takes a creature that is not global out of its area without deleting it.
TEST_F(CMessageSpriteUpdateTest, WhereItRuns)
{
    m_pSender->m_baseStats.m_hitPoints = 4;
    const struct {
        const char* szWhat;
        BOOL bSession;
        LONG nController;
        BOOL bApplied;
    } rows[] = {
        { "controlled elsewhere", TRUE, 99, TRUE },
        { "controlled here", TRUE, MessageFamilyBed::LOCAL_PLAYER, FALSE },
        { "no session", FALSE, 99, FALSE },
    };
    for (const auto& row : rows) {
        m_pReceiver->m_baseStats.m_hitPoints = 10;
        m_pReceiver->m_remotePlayerId = row.nController;
        m_pSender->m_lastUpdate.Reset(TRUE);
        const std::vector<BYTE> packet = MessageFamilyBed::Packet(Update::SUBTYPE, Send());
        m_bed.OpenSession(row.bSession);
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(packet);
        ASSERT_NE(p, nullptr) << row.szWhat;
        p->Run();
        EXPECT_EQ(m_pReceiver->m_baseStats.m_hitPoints, row.bApplied ? 4 : 10) << row.szWhat;
        m_bed.OpenSession(TRUE);
    }
    m_pReceiver->m_remotePlayerId = 99;

    // Leaving: the copy stands in no area and stays in the object table.
    const LONG idCopy = m_pReceiver->m_id;
    m_pReceiver->m_bDeleteOnRemove = 1;
    m_pSender->m_lastUpdate.Reset(TRUE);
    std::vector<BYTE> body = Send();
    ASSERT_FALSE(body.empty());
    // Replace the area group (the last) by "NO_AREA".
    body.resize(body.size() - 7);
    for (char c : std::string("\x07NO_AREA")) {
        body.push_back(static_cast<BYTE>(c));
    }
    std::unique_ptr<CMessage> pLeave = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, body));
    ASSERT_NE(pLeave, nullptr);
    pLeave->Run();
    ASSERT_EQ(m_bed.Bed().Find(idCopy), m_pReceiver);
    EXPECT_EQ(m_pReceiver->GetArea(), nullptr);
    EXPECT_EQ(m_pReceiver->m_bDeleteOnRemove, 1);
}

// A standing copy that its controller's update sets down elsewhere without a walk (a jump to
// where the controller stands) tells where it stands now, as a walk's end does; an update that
// leaves it on its cell tells nothing.
TEST_F(CMessageSpriteUpdateTest, StandingCopySetDownTellsWhereItStands)
{
    const struct {
        const char* szWhat;
        int nLines;
    } rows[] = {
        { "set down on the controller's cell", 1 },
        { "already there", 0 },
    };
    // The line is written in a session of the application's network object.
    CNetwork& net = g_pTessel->cNetwork;
    const BOOL bOpenBefore = net.m_bSessionOpen;
    net.m_bSessionOpen = TRUE;
    for (const auto& row : rows) {
        ErrLogCapture log;
        m_pSender->m_lastUpdate.Reset(TRUE);
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, Send()));
        ASSERT_NE(p, nullptr) << row.szWhat;
        p->Run();
        EXPECT_TRUE(Near(m_pReceiver->m_pos, m_pSender->m_pos)) << row.szWhat;
        // Where the copy stands now (the controller's own cell is taken in this one area).
        const std::string sStands = " stands at " + std::to_string(m_pReceiver->m_pos.x / 16) + "."
            + std::to_string(m_pReceiver->m_pos.y / 12) + " in ZZCRTB";
        const std::string sText = log.LogText();
        int nLines = 0;
        for (size_t at = sText.find(sStands); at != std::string::npos; at = sText.find(sStands, at + 1)) {
            nLines++;
        }
        EXPECT_EQ(nLines, row.nLines) << row.szWhat << ": " << sText;
    }
    net.m_bSessionOpen = bOpenBefore;
}

// Area snapshots: an area the key table does not know is not entered, and the rest of the snapshot
// is applied where the copy stands; a global creature in no area is entered into the named area at
// the open cell nearest the point.
TEST_F(CMessageSpriteUpdateTest, AreaTransitions)
{
    CGameArea* pArea = &m_bed.Bed().Area();
    m_pSender->m_baseStats.m_hitPoints = 6;
    m_pSender->m_lastUpdate.Reset(TRUE);
    std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, Send()));
    ASSERT_NE(p, nullptr);
    static_cast<Update&>(*p).m_sArea = "ZZNONE";
    p->Run();
    EXPECT_EQ(m_pReceiver->GetArea(), pArea);
    EXPECT_EQ(m_pReceiver->m_baseStats.m_hitPoints, 6);
    EXPECT_TRUE(Near(m_pReceiver->m_pos, m_pSender->m_pos));

    // A global copy taken out of its area comes back at the sender's place; a point far outside the
    // area is brought into it.
    const struct {
        const char* szWhat;
        CPoint pt;
        CPoint ptNear;
    } rows[] = {
        { "inside", CellPoint(20, 20), CellPoint(20, 20) },
        { "far outside", CPoint(100000, -5000), CPoint(639, 0) },
    };
    m_pReceiver->m_bGlobal = 1;
    for (const auto& row : rows) {
        const BYTE bWas = m_bed.Game().m_bInAreaTransition;
        m_bed.Game().m_bInAreaTransition = 1;
        m_pReceiver->RemoveFromArea();
        m_bed.Game().m_bInAreaTransition = bWas;
        ASSERT_EQ(m_pReceiver->GetArea(), nullptr) << row.szWhat;
        m_pSender->m_lastUpdate.Reset(TRUE);
        std::unique_ptr<CMessage> pEnter
            = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, Send()));
        ASSERT_NE(pEnter, nullptr) << row.szWhat;
        static_cast<Update&>(*pEnter).m_ptPos = row.pt;
        pEnter->Run();
        EXPECT_EQ(m_pReceiver->GetArea(), pArea) << row.szWhat;
        EXPECT_TRUE(Near(m_pReceiver->m_pos, row.ptNear)) << row.szWhat;
    }
}

TEST_F(CMessageSpriteUpdateTest, IsForArea)
{
    const struct {
        const char* szArea;
        const char* szAsked;
        BOOL bFor;
    } rows[] = {
        { "NO_AREA", "ZZCRTB", TRUE },
        { "NO_AREA", "", TRUE },
        { "ZZCRTB", "zzcrtb", TRUE },
        { "ZZCRTB", "ZZCRTB", TRUE },
        { "ZZCRTB", "ZZCRT", FALSE },
        { "no_area", "ZZCRTB", FALSE },
    };
    for (const auto& row : rows) {
        Update update(nullptr, 0, 0);
        update.m_sArea = row.szArea;
        EXPECT_EQ(update.IsForArea(row.szAsked), row.bFor) << row.szArea << " / " << row.szAsked;
    }
}

// Bodies from a peer that are refused with one log line; a body whose reference maps nothing is
// dropped without one.
TEST_F(CMessageSpriteUpdateTest, RefusedBodies)
{
    GiveWalk(6);
    m_pSender->m_lstPortraitIcons = { 5 };
    m_pSender->m_lastUpdate.Reset(TRUE);
    const std::vector<BYTE> full = Send();
    // Offsets in the full body: path count 10, nodes 12, index 28; icons after state and stats.
    const size_t nCount = 10;
    const size_t nIndex = 12 + 16;
    const size_t nFacing = nIndex + 11 + 8 + 2;
    const size_t nIcons = nFacing + 2 + 4 + 4 + 10;
    const size_t nArea = full.size() - 7;
    const struct {
        const char* szWhat;
        std::function<void(std::vector<BYTE>&)> spoil;
        int nLines;
    } rows[] = {
        { "path count past the body", [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nCount, 400); }, 1 },
        { "node 102400", [&](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, nCount + 2 + 4, 102400); }, 1 },
        { "step index 5 of 4", [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nIndex, 5); }, 1 },
        { "step index -1", [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nIndex, 0xFFFF); }, 1 },
        { "facing 16", [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nFacing, 16); }, 1 },
        { "facing -1", [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nFacing, 0xFFFF); }, 1 },
        { "icon count past the body", [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nIcons, 300); }, 1 },
        { "area name of 9",
            [&](std::vector<BYTE>& b) {
                b[nArea] = 9;
                b.insert(b.begin() + static_cast<long>(nArea) + 1, 3, 'Q');
            },
            1 },
        { "trailing byte", [](std::vector<BYTE>& b) { b.push_back(0); }, 1 },
        { "cut short", [](std::vector<BYTE>& b) { b.pop_back(); }, 1 },
        { "flags only, groups missing", [](std::vector<BYTE>& b) { b.resize(10); }, 1 },
        { "target unknown", [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 4, 4242); }, 0 },
    };
    ASSERT_EQ(full[nArea], 6);
    for (const auto& row : rows) {
        std::vector<BYTE> body = full;
        row.spoil(body);
        ErrLogCapture log;
        const LONG nHitPoints = m_pReceiver->m_baseStats.m_hitPoints;
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, body)), nullptr)
            << row.szWhat;
        EXPECT_EQ(Refusals(log), row.nLines) << row.szWhat;
        EXPECT_EQ(m_pReceiver->m_baseStats.m_hitPoints, nHitPoints) << row.szWhat;
    }
    // The unspoilt body, and one of the area group alone, are read.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, full)), nullptr);
    std::vector<BYTE> areaOnly(full.begin(), full.begin() + 10);
    MessageFamilyBed::Put16(areaOnly, 8, Update::GROUP_AREA);
    areaOnly.insert(areaOnly.end(), full.begin() + static_cast<long>(nArea), full.end());
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, areaOnly)), nullptr);
}

// Familiars follow the character in slot 0. When that character is the creature the snapshot is
// for, the run does not ask for the creature it already holds exclusively (that wait never ends).
TEST_F(CMessageSpriteUpdateTest, FamiliarOfSlotZero)
{
    COmnGame& game = m_bed.Game();
    const LONG idCopy = m_pReceiver->m_id;
    game.m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(idCopy)));
    const LONG idSlot0 = game.m_characters[0];

    // The leader elsewhere in the area: a familiar's snapshot naming another area goes to it.
    CGameSprite* pLeader = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CellPoint(20, 20));
    ASSERT_NE(pLeader, nullptr);
    game.m_characters[0] = pLeader->m_id;
    m_pSender->m_lastUpdate.Reset(TRUE);
    std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, Send()));
    ASSERT_NE(p, nullptr);
    static_cast<Update&>(*p).m_sArea = "ZZNONE";
    p->Run();
    EXPECT_TRUE(Near(m_pReceiver->m_pos, pLeader->m_pos));
    EXPECT_EQ(m_pReceiver->GetArea(), &m_bed.Bed().Area());

    // The familiar is itself in slot 0: the snapshot is applied and the run ends.
    game.m_characters[0] = idCopy;
    m_pSender->m_baseStats.m_hitPoints = 5;
    m_pSender->m_lastUpdate.Reset(TRUE);
    EXPECT_TRUE(MessageFamilyBed::Carry(*std::make_unique<Update>(m_pSender, m_pSender->m_id, m_pSender->m_id)));
    EXPECT_EQ(m_pReceiver->m_baseStats.m_hitPoints, 5);
    EXPECT_TRUE(Near(m_pReceiver->m_pos, m_pSender->m_pos));

    game.m_characters[0] = idSlot0;
    game.m_lstFamiliars.RemoveAll();
}

// A walk broken off short of its path's end (blocked, so planning again from where it stands)
// flags the controller's next update, and that update stops the copy near where the controller
// stopped instead of letting it walk on to the old end. Only the controller in a session flags it.
TEST_F(CMessageSpriteUpdateTest, WalkBrokenOffStopsTheCopy)
{
    CNetwork& net = g_pTessel->cNetwork;
    const DPID idBefore = net.m_idPlayer.load();
    // The path over the cells (6, 8) to (15, 8).
    auto walkRow8 = [](CGameSprite& sprite) {
        DWORD* pPath = new DWORD[10];
        for (LONG n = 0; n < 10; n++) {
            pPath[n] = Node(6 + n, 8);
        }
        sprite.m_posDest = CellPoint(15, 8);
        sprite.SetPath(pPath, 10);
    };
    const struct {
        const char* szWhat;
        BOOL bSession;
        LONG nLocalPlayer;
        LONG bPending;
    } rows[] = {
        { "controller in a session", TRUE, MessageFamilyBed::SENDER_PLAYER, 1 },
        { "copy in a session", TRUE, 99, 0 },
        { "no session", FALSE, MessageFamilyBed::SENDER_PLAYER, 0 },
    };
    for (const auto& row : rows) {
        net.m_bSessionOpen = row.bSession;
        net.m_idPlayer = static_cast<DPID>(row.nLocalPlayer);
        walkRow8(*m_pSender);
        ASSERT_EQ(m_pSender->m_nSequence, CGameSprite::SEQ_WALK) << row.szWhat;
        m_pSender->m_bSpriteUpdatePending = 0;
        // What a blocked step does: the path goes and a new search is asked for from here.
        m_pSender->StartWalking(CellPoint(15, 8), TRUE);
        EXPECT_EQ(m_pSender->m_nSequence, CGameSprite::SEQ_READY) << row.szWhat;
        EXPECT_EQ(m_pSender->m_bSpriteUpdatePending, row.bPending) << row.szWhat;
        m_pSender->DropSearchRequest();
        m_pSender->m_bSpriteUpdatePending = 0;
    }

    // The copy stands at the controller's place, then walks its path; the controller gets two
    // cells on and is blocked there.
    net.m_bSessionOpen = TRUE;
    net.m_idPlayer = static_cast<DPID>(MessageFamilyBed::SENDER_PLAYER);
    auto carry = [&]() {
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(Update::SUBTYPE, Send()));
        ASSERT_NE(p, nullptr);
        p->Run();
    };
    m_pSender->m_lastUpdate.Reset(TRUE);
    carry();
    walkRow8(*m_pSender);
    carry();
    ASSERT_NE(m_pReceiver->m_pPath, nullptr);
    ASSERT_EQ(m_pReceiver->m_nSequence, CGameSprite::SEQ_WALK);
    m_pSender->RemoveFromSearchMap();
    m_pSender->m_pos = CellPoint(8, 8);
    m_pSender->AddToSearchMap();
    m_pSender->StartWalking(CellPoint(15, 8), TRUE);
    m_pSender->DropSearchRequest();
    ASSERT_EQ(m_pSender->m_bSpriteUpdatePending, 1);
    carry();
    EXPECT_EQ(m_pReceiver->m_pPath, nullptr) << "the copy does not walk on";
    EXPECT_NE(m_pReceiver->m_nSequence, CGameSprite::SEQ_WALK);
    EXPECT_TRUE(Near(m_pReceiver->m_pos, CellPoint(8, 8)));

    net.m_bSessionOpen = FALSE;
    net.m_idPlayer = idBefore;
}

} // namespace SpriteUpdateTests
