// The movement, facing and party-location messages: body sizes, carries from a sending creature to
// a receiving one, what each does to the creature, and the bodies from a peer that are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDerivedStats.h"
#include "CGamePartyLocation.h"
#include "CGameSprite.h"
#include "CMessageClearFormationMove.h"
#include "CMessageFacePoint.h"
#include "CMessageSetDirection.h"
#include "CMessageSetFormationMove.h"
#include "CMessageSetPartyLocations.h"
#include "CMessageSetPath.h"
#include "CMessageStopAndAct.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CreatureTestBed.h"
#include "MessageFamilyBed.h"

namespace {

// Nodes are numbered on a grid 320 cells wide, with the rows counted from the bottom. Node(6, 8)
// is (320 - 1 - 8) * 320 + 6 = 99526. The largest number is 319 * 320 + 319 = 102399, which is why
// RefusedBodies uses 102400 as the first bad one.
DWORD Node(LONG x, LONG y)
{
    return static_cast<DWORD>((320 - 1 - y) * 320 + x);
}

// A point in the middle of a cell.
CPoint CellPoint(LONG x, LONG y)
{
    // A cell is 16 wide and 12 high; the 8 and 6 move the point from the corner to the centre.
    // Cell (12, 8) gives (200, 102).
    return CPoint(x * 16 + 8, y * 12 + 6);
}

// Two creatures stand for the two ends: messages name the sender, and the mapping makes them act
// on the receiver. The tests set the receiver's path, sequence and position by hand and then look
// at what a carried message made of them.
class CMessageMovementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CellPoint(6, 8));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CellPoint(12, 8));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        // Remote id 1000 resolves to the receiver. The starting cell (12, 8) set above matters
        // too, because a path goes in by the cell on which the creature stands.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
    }

    // A path from the cell (x, 8) three cells to the right.
    CMessageSetPath* Path(LONG nStartX, SHORT nIndex = 1)
    {
        // The start cell is itself the first of the four nodes. With nStartX 12 the nodes cover
        // cells 12 to 15 and the destination is the centre of the last one, (248, 102).
        const DWORD aNodes[]
            = { Node(nStartX, 8), Node(nStartX + 1, 8), Node(nStartX + 2, 8), Node(nStartX + 3, 8) };
        // The caller owns the returned message; the tests put it in a unique_ptr at once.
        return new CMessageSetPath(Node(nStartX, 8), aNodes, 4, nIndex, (nStartX + 3) * 16 + 8, 8 * 12 + 6,
            m_pSender->m_id, m_pSender->m_id);
    }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
};

TEST_F(CMessageMovementTest, BodySizes)
{
    const LONG id = m_pSender->m_id;
    CPtrList records;
    CGamePartyLocation a;
    // The same local record is listed twice, which is enough for the size: 10 bytes and two
    // records of 12. It lives on the stack, so the message has to work from copies and must not
    // delete it.
    records.AddTail(&a);
    records.AddTail(&a);
    // The path is 25 fixed bytes, the area name and 4 bytes a node, so 25 + 6 + 16. Most messages
    // give an empty body when the target is gone, but party locations do without a target and
    // still send their 10 bytes.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "stop moving", [&] { return new CMessageStopMoving(id, id); }, 8 },
        // Area "ZZCRTB" (6 characters), four nodes.
        { "path", [&] { return Path(6); }, 25 + 6 + 16 },
        { "empty path", [&] { return new CMessageSetPath(Node(6, 8), nullptr, 0, 1, 0, 0, id, id); },
            25 + 6 },
        { "stop and act", [&] { return new CMessageStopAndAct(10, 20, id, id); }, 16 },
        { "face point", [&] { return new CMessageFacePoint(id, id, CPoint(1, 2)); }, 16 },
        { "direction", [&] { return new CMessageSetDirection(3, id, id); }, 10 },
        { "formation on", [&] { return new CMessageSetFormationMove(id, id); }, 8 },
        { "formation off", [&] { return new CMessageClearFormationMove(id, id); }, 8 },
        { "party locations", [&] { return new CMessageSetPartyLocations(1, records, id, id); }, 10 + 24 },
        // Target optional: sent with the null reference when the target is gone.
        { "party locations, no target", [&] { return new CMessageSetPartyLocations(0, CPtrList(), -1, -1); },
            10 },
        { "direction, target gone", [&] { return new CMessageSetDirection(3, id, 9999); }, 0 },
    };
    for (const auto& row : rows) {
        // Takes ownership from the factory, so the message is freed on each pass.
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // An empty path carries path index 0.
    CMessageSetPath empty(Node(6, 8), nullptr, 0, 1, 0, 0, id, id);
    EXPECT_EQ(empty.m_nPathIndex, 0);
}

// Where the path goes in: on the start cell it is installed; off it, outside a session, nothing
// changes; in a session the creature first jumps to the start cell; a copy already walking to a
// cell next to the path's end keeps its walk; a node off the area's map refuses the path.
TEST_F(CMessageMovementTest, PathInstallation)
{
    // bElsewhere says whether another player controls the creature, and nStartX where the path
    // begins relative to the receiver's cell 12. The last two rows differ in bElsewhere alone: a
    // creature controlled here takes the path even if it is already walking close to the end.
    const struct {
        const char* szWhat;
        BOOL bSession;
        BOOL bElsewhere;
        BOOL bWalkingNearEnd;
        LONG nStartX;
        BOOL bInstalled;
        CPoint ptAfter;
    } rows[] = {
        { "on the start cell", FALSE, FALSE, FALSE, 12, TRUE, CellPoint(12, 8) },
        { "off the start cell, no session", FALSE, FALSE, FALSE, 14, FALSE, CellPoint(12, 8) },
        { "off the start cell, in a session", TRUE, TRUE, FALSE, 14, TRUE, CPoint(14 * 16, 8 * 12) },
        { "controlled elsewhere, walking there", TRUE, TRUE, TRUE, 12, FALSE, CellPoint(12, 8) },
        { "controlled here, walking there", TRUE, FALSE, TRUE, 12, TRUE, CellPoint(12, 8) },
    };
    for (const auto& row : rows) {
        m_bed.OpenSession(row.bSession);
        // The receiver is used again in all rows, so path, sequence, owner, pending flag and
        // position are put back first. Without this an installed path would make the next row look
        // installed as well.
        m_pReceiver->ClearPath();
        m_pReceiver->SetSequence(CGameSprite::SEQ_READY);
        // 99 is a player other than the local one, so the creature counts as controlled on another
        // machine.
        m_pReceiver->m_remotePlayerId = row.bElsewhere ? 99 : MessageFamilyBed::LOCAL_PLAYER;
        m_pReceiver->m_bSpriteUpdatePending = 0;
        m_pReceiver->JumpToPoint(CellPoint(12, 8).x, CellPoint(12, 8).y, FALSE, FALSE, FALSE);
        if (row.bWalkingNearEnd) {
            // Walking toward the cell beside the message's end cell.
            m_pReceiver->m_posDest = CellPoint(row.nStartX + 4, 9);
            m_pReceiver->SetSequence(CGameSprite::SEQ_WALK);
        }
        // Index 2 instead of the usual 1, so that the check below shows the index was carried over
        // and not filled in with a default.
        std::unique_ptr<CMessageSetPath> pPath(Path(row.nStartX, 2));
        // True here does not mean that the path went in. The rows that expect no path pass this
        // line as well; whether it was installed shows in m_pPath.
        ASSERT_TRUE(MessageFamilyBed::Carry(*pPath)) << row.szWhat;
        EXPECT_EQ(m_pReceiver->m_pPath != nullptr, row.bInstalled) << row.szWhat;
        if (row.bInstalled) {
            EXPECT_EQ(m_pReceiver->m_nPath, 4) << row.szWhat;
            EXPECT_EQ(m_pReceiver->m_pPath[3], Node(row.nStartX + 3, 8)) << row.szWhat;
            EXPECT_EQ(m_pReceiver->m_nPathIndex, 2) << row.szWhat;
            // A path installed on a creature controlled here marks an update as pending; one
            // controlled elsewhere gets no mark.
            EXPECT_EQ(m_pReceiver->m_bSpriteUpdatePending, row.bElsewhere ? 0 : 1) << row.szWhat;
        }
        // The jump in a session goes to the corner of the start cell, (224, 96), and not to its
        // centre at (232, 102).
        EXPECT_EQ(m_pReceiver->m_pos, row.ptAfter) << row.szWhat;
    }
    m_bed.OpenSession(FALSE);

    // A node beyond the area's 40 x 40 cells: the path is refused before it reaches the creature.
    m_pReceiver->ClearPath();
    // Column 45 fits the 320-wide numbering, so the body is read without complaint. It lies
    // outside the 40 columns of the area, and that is found out when the message runs. The path
    // was cleared just before, so a null pointer afterwards means that nothing was installed.
    const DWORD aFar[] = { Node(12, 8), Node(45, 8) };
    CMessageSetPath far(Node(12, 8), aFar, 2, 1, 45 * 16, 8 * 12, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(far));
    EXPECT_EQ(m_pReceiver->m_pPath, nullptr);
}

TEST_F(CMessageMovementTest, StopsFacingsAndFormation)
{
    // Stop moving: a walking creature stands ready; one that does not walk keeps its sequence but
    // loses its path all the same.
    for (SHORT nSequence : { CGameSprite::SEQ_WALK, CGameSprite::SEQ_PAUSE }) {
        // The nodes are allocated on the heap and handed to SetPath; the test does not delete them
        // itself.
        DWORD* pNodes = new DWORD[2] { Node(12, 8), Node(13, 8) };
        m_pReceiver->SetPath(pNodes, 2);
        m_pReceiver->SetSequence(nSequence);
        CMessageStopMoving stop(m_pSender->m_id, m_pSender->m_id);
        ASSERT_TRUE(MessageFamilyBed::Carry(stop));
        EXPECT_EQ(m_pReceiver->m_pPath, nullptr);
        // Only walking is turned into ready. The pause sequence stays, although the path is gone
        // in both passes.
        EXPECT_EQ(m_pReceiver->m_nSequence,
            nSequence == CGameSprite::SEQ_WALK ? CGameSprite::SEQ_READY : nSequence);
    }

    // Stop and act: the jump puts the creature at the point; statistic 75 is what it was.
    CDerivedStats* pStats = m_pReceiver->GetActiveStats();
    // A marker value, set so that the check after the jump can tell whether the statistic was left
    // at what it was.
    pStats->m_nStat75 = 75;
    m_pReceiver->SetSequence(CGameSprite::SEQ_WALK);
    CMessageStopAndAct act(300, 200, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(act));
    // The creature stands at the exact point and not at the centre of a cell.
    EXPECT_EQ(m_pReceiver->m_pos, CPoint(300, 200));
    EXPECT_EQ(pStats->m_nStat75, 75);
    EXPECT_EQ(m_pReceiver->m_nSequence, CGameSprite::SEQ_READY);
    // A point outside the area is refused.
    CMessageStopAndAct away(5000, 200, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(away));
    EXPECT_EQ(m_pReceiver->m_pos, CPoint(300, 200));

    // Facings.
    const SHORT nBefore = m_pReceiver->m_nTargetDirection;
    // The creature's own position gives no direction to turn to, so the facing must stay as it
    // was.
    CMessageFacePoint self(m_pSender->m_id, m_pSender->m_id, m_pReceiver->m_pos);
    ASSERT_TRUE(MessageFamilyBed::Carry(self));
    EXPECT_EQ(m_pReceiver->m_nTargetDirection, nBefore);
    CMessageFacePoint outside(m_pSender->m_id, m_pSender->m_id, CPoint(-30, 200));
    ASSERT_TRUE(MessageFamilyBed::Carry(outside));
    EXPECT_EQ(m_pReceiver->m_nTargetDirection, nBefore);
    // Facings run from 0 to 15, and a point straight to the right is 12. The offset is taken from
    // the creature's present position, since the jump above has moved it.
    CMessageFacePoint right(m_pSender->m_id, m_pSender->m_id, m_pReceiver->m_pos + CPoint(100, 0));
    ASSERT_TRUE(MessageFamilyBed::Carry(right));
    EXPECT_EQ(m_pReceiver->m_nTargetDirection, 12);
    // 5 differs from the 12 left by the step before, so the change can be seen.
    CMessageSetDirection direction(5, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(direction));
    EXPECT_EQ(m_pReceiver->m_nTargetDirection, 5);

    // The formation flag.
    CMessageSetFormationMove on(m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(on));
    EXPECT_TRUE(m_pReceiver->m_bFormationMoveSignal);
    // Sent after the flag was seen set, so that finding it clear shows the effect of this message.
    CMessageClearFormationMove off(m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(off));
    EXPECT_FALSE(m_pReceiver->m_bFormationMoveSignal);
}

TEST_F(CMessageMovementTest, PartyLocationsReplaceTheSelectedList)
{
    COmnGame& game = m_bed.Game();
    // Makes a record on the heap. The list it is added to keeps the pointer, and whoever empties
    // that list has to delete it.
    auto record = [](const char* szArea, SHORT x, SHORT y) {
        auto* p = new CGamePartyLocation();
        CResRef(szArea).CopyToBytes(p->m_area);
        p->m_x = x;
        p->m_y = y;
        return p;
    };
    CPtrList source;
    source.AddTail(record("ZZAREA", 10, 20));
    source.AddTail(record("ZZOTHER", 30, 40));
    // An old entry in the list that will be replaced. If the records were added to it, the count
    // below would be 3 instead of 2.
    game.m_lstCutScenePartyLocations.AddTail(record("OLD", 1, 1));
    // The first argument selects the list: 1 is the cut-scene one, 0 the ordinary one. The
    // ordinary list is checked too and must stay empty.
    CMessageSetPartyLocations second(1, source, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(second));
    ASSERT_EQ(game.m_lstCutScenePartyLocations.GetCount(), 2);
    // The tail is the second record of the source, so the order was kept along with the content.
    const auto* pLast = static_cast<CGamePartyLocation*>(game.m_lstCutScenePartyLocations.GetTail());
    EXPECT_EQ(CResRef(pLast->m_area), CResRef("ZZOTHER"));
    EXPECT_EQ(pLast->m_y, 40);
    EXPECT_EQ(game.m_lstPartyLocations.GetCount(), 0);
    // Marshalled once: the message's own list is empty afterwards.
    EXPECT_EQ(second.m_records.GetCount(), 0);

    // No records, and a target this machine does not know: the first list is emptied all the same.
    game.m_lstPartyLocations.AddTail(record("OLD", 1, 1));
    CMessageSetPartyLocations none(0, CPtrList(), 9999, 9999);
    ASSERT_TRUE(MessageFamilyBed::Carry(none));
    EXPECT_EQ(game.m_lstPartyLocations.GetCount(), 0);
    // The records in source still belong to the test, since the message sent copies. They are
    // deleted here through their real type, because the list holds untyped pointers.
    while (!source.IsEmpty()) {
        delete static_cast<CGamePartyLocation*>(source.RemoveHead());
    }
}

TEST_F(CMessageMovementTest, RefusedBodies)
{
    std::unique_ptr<CMessageSetPath> pPath(Path(12));
    const std::vector<BYTE> path = MessageFamilyBed::Body(*pPath);
    // Offsets in the path body after the 6-character area name.
    const size_t nStart = 9 + 6;
    const size_t nCount = nStart + 4;
    const size_t nIndex = nCount + 2;
    const size_t nNodes = nIndex + 2 + 8;
    // This body serves two rows of different classes. It has 10 bytes, and a stop-moving message
    // takes 8, so sent under subtype 20 it is 2 bytes too long as it stands.
    CMessageSetDirection direction(3, m_pSender->m_id, m_pSender->m_id);
    const std::vector<BYTE> facing = MessageFamilyBed::Body(direction);
    // Face point and stop and act both have 16 bytes, so this one body is used for subtypes 41 and
    // 127 alike.
    CMessageFacePoint face(m_pSender->m_id, m_pSender->m_id, CPoint(1, 2));
    const std::vector<BYTE> point = MessageFamilyBed::Body(face);
    CPtrList none;
    CMessageSetPartyLocations locations(0, none, m_pSender->m_id, m_pSender->m_id);
    const std::vector<BYTE> party = MessageFamilyBed::Body(locations);

    const struct {
        const char* szWhat;
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "area name of 9", 49, path,
            [](std::vector<BYTE>& b) {
                b[8] = 9;
                b.insert(b.begin() + 9, 'Q');
            } },
        { "node 102400", 49, path,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, nNodes + 4, 102400); } },
        { "start node 102400", 49, path,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, nStart, 102400); } },
        { "negative node count", 49, path,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nCount, 0xFFFF); } },
        { "more nodes than sent", 49, path,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nCount, 5); } },
        { "path index past the path", 49, path,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nIndex, 5); } },
        { "negative path index", 49, path,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nIndex, 0xFFFF); } },
        { "path trailing", 49, path, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "facing 16", 4, facing, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 16); } },
        { "facing -1", 4, facing, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 0xFFFF); } },
        { "facing short", 4, facing, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "point trailing", 41, point, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "stop and act short", 127, point, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "stop trailing", 20, facing, [](std::vector<BYTE>&) {} },
        { "formation target unknown", 58, point,
            [](std::vector<BYTE>& b) {
                // Cuts the body down to the two references, the whole of a formation message, and
                // then names a target that is not mapped. The length is right, so the refusal is
                // due to the target alone.
                b.resize(8);
                MessageFamilyBed::Put32(b, 4, 4242);
            } },
        { "party count without records", 120, party, [](std::vector<BYTE>& b) { b[8] = 1; } },
        { "party record cut", 120, party,
            [](std::vector<BYTE>& b) {
                b[8] = 1;
                // A record takes 12 bytes; 11 leave the one that was announced a byte short.
                b.resize(b.size() + 11);
            } },
    };
    for (const auto& row : rows) {
        // The row refers to a shared body, so the damage is done to a copy and the originals stay
        // valid for the checks at the end.
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
    }
    // The undamaged bodies must be accepted. This shows that subtype and references are right, and
    // that the refusals above come from the bytes that were changed.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(49, path)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(4, facing)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(127, point)), nullptr);
}

} // namespace
