// CAIGroup: membership in party order, the halt, the formations' offsets and facings, the move
// orders with their queues, previews and blocked destinations, and the follow-the-leader march.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageClearFormationMove.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageSetFormationMove.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "WalkBed.h"

namespace {

// An action as the tests compare it: id, first number, destination, second and third numbers.
struct SGroupAction {
    SHORT id;
    LONG specific;
    CPoint dest;
    LONG specific2;
    LONG specific3;
    bool operator==(const SGroupAction& o) const
    {
        return id == o.id && specific == o.specific && dest == o.dest && specific2 == o.specific2
            && specific3 == o.specific3;
    }
};

std::ostream& operator<<(std::ostream& os, const SGroupAction& a)
{
    return os << "{" << a.id << " " << a.specific << " (" << a.dest.x << "," << a.dest.y << ") "
              << a.specific2 << " " << a.specific3 << "}";
}

// The member's queue, head first.
std::vector<SGroupAction> GroupQueue(const CGameSprite& c)
{
    std::vector<SGroupAction> a;
    for (INT n = 0; n < c.GetQueuedActionCount(); n++) {
        const CAIAction* p = c.GetQueuedAction(n);
        a.push_back({ p->m_actionID, p->m_specificID, p->m_dest, p->m_specificID2, p->m_specificID3 });
    }
    return a;
}

SGroupAction Wait(LONG n)
{
    return { 83, n, CPoint(-1, -1), -1, 0 };
}
SGroupAction Move(const CPoint& pt)
{
    return { 23, 0, pt, -1, 0 };
}
SGroupAction Face(LONG n)
{
    return { 84, n, CPoint(-1, -1), -1, 0 };
}

// The waits (rand() * 7 >> 15) that the next n draws give, the generator seeded again.
std::vector<LONG> GroupWaits(unsigned seed, int n)
{
    srand(seed);
    std::vector<LONG> a;
    for (int i = 0; i < n; i++) {
        a.push_back((static_cast<LONG>(rand()) * 7) >> 15);
    }
    srand(seed);
    return a;
}

class CAIGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (LONG& id : Game().m_characterPortraits) {
            id = -1;
        }
        Group().RemoveAll();
    }
    void TearDown() override { Group().RemoveAll(); }

    COmnGame& Game() { return m_bed.m_bed.Game(); }
    CAIGroup& Group() { return *Game().GetGroup(); }
    // A creature at pos facing nFacing, selected into the group.
    CGameSprite& Member(const CPoint& pos, SHORT nFacing = 0)
    {
        CGameSprite& c = m_bed.Add(pos, 9, 2, nFacing);
        Group().AddSprite(c);
        return c;
    }
    // The feedback lines by reference that the creature has sent with the text (14: the move is
    // hindered, 19503; 15: it is refused, 19504).
    size_t FeedbackLines(CGameSprite& c, STRREF strText)
    {
        size_t n = 0;
        for (CMessageDisplayTextRef* p : m_bed.Messages<CMessageDisplayTextRef>(c.m_id)) {
            n += p->m_strText == strText ? 1 : 0;
        }
        return n;
    }
    static void SetMoveBlock(CGameSprite& c, SHORT n)
    {
        c.m_derivedStats.m_nStat71 = n;
        c.m_tempStats.m_nStat71 = n;
    }

    WalkBed m_bed;
};

} // namespace

// Party members by portrait position, the others after them as they came; removal by creature and
// by id; the answers of an empty group; SortMembers after a portrait swap drops a gone id.
TEST_F(CAIGroupTest, MembersKeepPartyOrder)
{
    CAIGroup& group = Group();
    EXPECT_EQ(group.GetGroupLeader(), -1);
    LONG* pEmpty = group.GetGroupList();
    EXPECT_NE(pEmpty, nullptr);
    delete[] pEmpty;
    EXPECT_FALSE(group.IsPartyGroup());
    EXPECT_FALSE(group.RemoveId(12345));

    CGameSprite& c3 = m_bed.Add(CPoint(40, 30));
    CGameSprite& c0 = m_bed.Add(CPoint(80, 30));
    CGameSprite& c5 = m_bed.Add(CPoint(120, 30));
    CGameSprite& s1 = m_bed.Add(CPoint(160, 30));
    CGameSprite& s2 = m_bed.Add(CPoint(200, 30));
    Game().m_characterPortraits[3] = c3.m_id;
    Game().m_characterPortraits[0] = c0.m_id;
    Game().m_characterPortraits[5] = c5.m_id;
    for (CGameSprite* p : { &c3, &c0, &c5, &s1, &s2 }) {
        group.m_bChanged = FALSE;
        group.AddSprite(*p);
        EXPECT_TRUE(group.m_bChanged);
        EXPECT_NE(p->m_groupPosition, nullptr);
    }
    EXPECT_EQ(group.GetMembers(), (std::vector<LONG> { c0.m_id, c3.m_id, c5.m_id, s1.m_id, s2.m_id }));
    EXPECT_EQ(group.GetGroupLeader(), c0.m_id);
    EXPECT_TRUE(group.IsPartyGroup());
    LONG* pList = group.GetGroupList();
    EXPECT_EQ(std::vector<LONG>(pList, pList + group.GetCount()), group.GetMembers());
    delete[] pList;

    // Selecting a member again keeps one entry.
    group.AddSprite(c3);
    EXPECT_EQ(group.GetCount(), 5);
    group.Remove(c3);
    EXPECT_EQ(c3.m_groupPosition, nullptr);
    EXPECT_FALSE(group.InList(c3.m_id));
    EXPECT_TRUE(group.RemoveId(s1.m_id));
    // s1 keeps a position of a node that is gone: removing it again touches nothing else.
    group.Remove(s1);
    EXPECT_EQ(group.GetMembers(), (std::vector<LONG> { c0.m_id, c5.m_id, s2.m_id }));

    // The portraits swapped: 5 leads now; an id whose object is gone is dropped.
    group.Add(987654);
    Game().m_characterPortraits[0] = c5.m_id;
    Game().m_characterPortraits[5] = c0.m_id;
    group.m_bChanged = FALSE;
    group.SortMembers();
    EXPECT_TRUE(group.m_bChanged);
    EXPECT_EQ(group.GetMembers(), (std::vector<LONG> { c5.m_id, c0.m_id, s2.m_id }));
    group.Remove(c0);
    EXPECT_EQ(group.GetMembers(), (std::vector<LONG> { c5.m_id, s2.m_id }));

    // A familiar leading makes a party group; any other creature does not.
    group.RemoveAll();
    group.AddSprite(s2);
    EXPECT_FALSE(group.IsPartyGroup());
    Game().m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(s2.m_id)));
    EXPECT_TRUE(group.IsPartyGroup());
    Game().m_lstFamiliars.RemoveAll();
}

// Offsets (thousandths of a cell) and facings by formation, heading and membership.
TEST_F(CAIGroupTest, FormationOffsetsAndFacings)
{
    struct {
        const char* szCase;
        std::vector<CPoint> aPositions; // members, member 0 first
        SHORT nFacing0;
        SHORT nFormation;
        SHORT nAngle;
        BOOL bFormationMove;
        std::vector<CPoint> aOffsets;
        std::vector<SHORT> aFacings;
    } cases[] = {
        { "formation 1, angle 0", { { 200, 300 }, { 240, 300 }, { 160, 300 } }, 8, 1, 0, FALSE,
            { { 0, 0 }, { 4000, 0 }, { -4000, 0 } }, { 8, 8, 8 } },
        { "formation 1, angle 90 turns right", { { 200, 300 }, { 240, 300 }, { 160, 300 } }, 8, 1, 90, FALSE,
            { { 0, 0 }, { 0, 4000 }, { 0, -4000 } }, { 12, 12, 12 } },
        { "a lone member stands on the anchor", { { 200, 300 } }, 8, 2, 0, FALSE, { { 0, 0 } }, { 8 } },
        { "formation move: seven places, the shortened constants lose a thousandth",
            { { 200, 300 }, { 240, 300 } }, 8, 2, 0, TRUE,
            { { 0, -3000 }, { 2999, -2000 }, { -3000, -1999 }, { 3000, 2000 }, { -2999, 2000 }, { 0, 3000 },
                { 3000, 4000 } },
            { 8, 10 } },
        { "formation 13: nothing but the heading", { { 200, 300 }, { 240, 300 }, { 160, 300 } }, 8, 13, 90,
            FALSE, { { 0, 0 }, { 0, 0 }, { 0, 0 } }, { 4, 4, 4 } },
        { "angle 359 turns facing 8 into 7", { { 200, 300 }, { 240, 300 } }, 8, 1, 359, FALSE,
            { { 0, 0 }, { 3999, -69 } }, { 7, 7 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Group().RemoveAll();
        for (size_t i = 0; i < c.aPositions.size(); i++) {
            Member(c.aPositions[i], i == 0 ? c.nFacing0 : 4);
        }
        ASSERT_EQ(Group().GetOffsetCount(c.bFormationMove), static_cast<INT>(c.aOffsets.size()));
        CPoint* pOffsets = Group().GetOffsets(c.nFormation, c.nAngle, c.bFormationMove);
        EXPECT_EQ(std::vector<CPoint>(pOffsets, pOffsets + c.aOffsets.size()), c.aOffsets);
        delete[] pOffsets;
        SHORT* pFacings = Group().GetFacings(c.nFormation, c.nAngle);
        EXPECT_EQ(std::vector<SHORT>(pFacings, pFacings + c.aFacings.size()), c.aFacings);
        delete[] pFacings;
    }
}

// Formation 12 and members from the eighth on keep their present layout around member 0.
TEST_F(CAIGroupTest, PresentLayoutAroundTheFirstMember)
{
    // Member 0 faces north (8): formation 12's heading becomes (0 + 180 + 180) mod 360 = 0.
    Member(CPoint(200, 300), 8);
    Member(CPoint(232, 324), 3);
    Member(CPoint(152, 264), 14);
    CPoint* p = Group().GetOffsets(12, 0, FALSE);
    const CPoint aPresent[] = { { 0, 0 }, { 2000, 2000 }, { -3000, -3000 } };
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(p[i].x, aPresent[i].x, 1) << i;
        EXPECT_NEAR(p[i].y, aPresent[i].y, 1) << i;
    }
    delete[] p;
    SHORT* pFacings = Group().GetFacings(12, 0);
    EXPECT_EQ(std::vector<SHORT>(pFacings, pFacings + 3), (std::vector<SHORT> { 8, 3, 14 }));
    delete[] pFacings;

    // Nine members in formation 4: the eighth and ninth keep their places and directions.
    Group().RemoveAll();
    Member(CPoint(200, 300), 8);
    for (int i = 1; i < 7; i++) {
        Member(CPoint(200 + 16 * i, 300), 8);
    }
    Member(CPoint(120, 240), 5);
    Member(CPoint(280, 360), 11);
    p = Group().GetOffsets(4, 0, FALSE);
    EXPECT_EQ(p[6], CPoint(0, 8000));
    EXPECT_NEAR(p[7].x, -5000, 1);
    EXPECT_NEAR(p[7].y, -5000, 1);
    EXPECT_NEAR(p[8].x, 5000, 1);
    EXPECT_NEAR(p[8].y, 5000, 1);
    delete[] p;
    pFacings = Group().GetFacings(4, 90);
    EXPECT_EQ(pFacings[6], 12);
    EXPECT_EQ(pFacings[7], 9);
    EXPECT_EQ(pFacings[8], 15);
    delete[] pFacings;
}

// A big group: one offset per member, and every member of a move gets a place.
TEST_F(CAIGroupTest, ThreeHundredMembersGetThreeHundredOffsets)
{
    for (int i = 0; i < 300; i++) {
        Member(CPoint(8 + 16 * (i % 40), 6 + 12 * (i / 40)), 8);
    }
    EXPECT_EQ(Group().GetOffsetCount(FALSE), 300);
    EXPECT_EQ(Group().GetOffsetCount(TRUE), 300);
    CPoint* p = Group().GetOffsets(1, 0, TRUE);
    // The 300th member keeps its present place, 19 cells right of and 7 below the first.
    EXPECT_NEAR(p[299].x, 19000, 1);
    EXPECT_NEAR(p[299].y, 7000, 1);
    delete[] p;
    Group().GroupMove(320, 420, FALSE, 1, -1, -1);
    for (LONG id : Group().GetMembers()) {
        CGameSprite* c = m_bed.m_bed.Find(id);
        ASSERT_NE(c, nullptr);
        EXPECT_GE(c->GetQueuedActionCount(), 2) << id;
    }
}

// The move orders: destinations, facings, the queue order, waits, the queued form, refusals and
// blocked destinations.
TEST_F(CAIGroupTest, MoveOrders)
{
    const CPoint leaderPos(200, 300);
    const CPoint click(200, 150); // straight up from the leader: heading 0
    const CPoint anchor = click;
    const CPoint aDest[] = { anchor + CPoint(8, 6), anchor + CPoint(72, 6), anchor + CPoint(-56, 6) };
    struct {
        const char* szCase;
        BOOL bClock;
        BOOL bQueue;
        CPoint facing;
        SHORT nCurrent; // the members' current action
        SHORT nBlock; // member 1's statistic 71
    } cases[] = {
        { "replacing, clock running", TRUE, FALSE, { -1, -1 }, 0, 0 },
        { "clock stopped: no waits", FALSE, FALSE, { -1, -1 }, 0, 0 },
        { "a drag of 10 x 5 is no drag", TRUE, FALSE, click + CPoint(10, 5), 0, 0 },
        { "queued while moving: appended, not interrupted", TRUE, TRUE, { -1, -1 }, 23, 0 },
        { "queued while idle: interrupted", TRUE, TRUE, { -1, -1 }, 0, 0 },
        { "member 1 may not move", TRUE, FALSE, { -1, -1 }, 0, 2 },
        { "member 1 is hindered", TRUE, FALSE, { -1, -1 }, 0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Group().RemoveAll();
        std::vector<CGameSprite*> aMembers = { &Member(leaderPos), &Member(leaderPos + CPoint(32, 24)),
            &Member(leaderPos + CPoint(-32, 24)) };
        for (CGameSprite* p : aMembers) {
            p->m_curAction = CAIAction(c.nCurrent);
            p->AddAction(CAIAction(99)); // what it had queued
            p->m_ptTarget.Set(CPoint(5, 5), TRUE);
        }
        SetMoveBlock(*aMembers[1], c.nBlock);
        m_bed.m_bed.SetClock(c.bClock);
        CTestCallLog::Clear();
        const std::vector<LONG> aWaits = GroupWaits(7, 3);
        Group().GroupMove(click.x, click.y, c.bQueue, 1, c.facing.x, c.facing.y);
        INT nDraw = 0;
        for (size_t i = 0; i < aMembers.size(); i++) {
            CGameSprite& m = *aMembers[i];
            SCOPED_TRACE(i);
            const BOOL bRefused = i == 1 && c.nBlock == 2;
            std::vector<SGroupAction> aOrder;
            if (c.bClock && !bRefused) {
                aOrder.push_back(Wait(aWaits[nDraw++]));
            }
            if (!bRefused) {
                aOrder.push_back(Move(aDest[i]));
                aOrder.push_back(Face(8));
            }
            std::vector<SGroupAction> aExpected;
            const SGroupAction had { 99, 0, CPoint(0, 0), 0, 0 }; // a plain action points at (0, 0)
            if (c.bQueue) {
                aExpected.push_back(had);
                aExpected.insert(aExpected.end(), aOrder.begin(), aOrder.end());
            } else {
                aExpected = aOrder;
                aExpected.push_back(had);
            }
            EXPECT_EQ(GroupQueue(m), aExpected);
            EXPECT_EQ(m.m_bInterruptPending, !bRefused && !(c.bQueue && c.nCurrent == 23));
            EXPECT_EQ(m.m_nPlayerOrderTimer, bRefused ? 0 : 75);
            EXPECT_FALSE(m.m_ptTarget.IsShown());
            // Feedback 15 or 14, forced, for a refused or hindered move.
            EXPECT_EQ(FeedbackLines(m, 19504), i == 1 && c.nBlock == 2 ? 1u : 0u);
            EXPECT_EQ(FeedbackLines(m, 19503), i == 1 && c.nBlock == 1 ? 1u : 0u);
            m.ClearActions(FALSE);
            m.m_bInterruptPending = FALSE;
            m.m_nPlayerOrderTimer = 0;
        }
        // The marks are back on the search map: the leader's cell is taken again.
        EXPECT_TRUE(aMembers[0]->OccupiesCell(aMembers[0]->GetSearchCell()));
    }
}

// One member: the clicked pixel itself in a free cell and in its own cell; a blocked cell moves
// the destination toward the member, to a cell centre.
TEST_F(CAIGroupTest, OneMemberMoves)
{
    CGameSprite& m = Member(CPoint(200, 300));
    struct {
        const char* szCase;
        CPoint click;
        CPoint dest;
    } cases[] = {
        { "own cell", { 203, 305 }, { 203, 305 } },
        { "free cell", { 203, 155 }, { 203, 155 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        m.ClearActions(FALSE);
        Group().GroupMove(c.click.x, c.click.y, FALSE, 12, -1, -1);
        EXPECT_EQ(GroupQueue(m), (std::vector<SGroupAction> { Move(c.dest) }));
        EXPECT_TRUE(m.m_bInterruptPending);
    }
}

// A blocked destination: the anchor is the first free cell toward the leader, and a member that
// cannot reach toward its own place goes to the anchor.
TEST(CAIGroupBlockedTest, BlockedDestinations)
{
    // Rows 10 to 13 are walls across the map.
    std::vector<std::string> aRows(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (int y = 10; y <= 13; y++) {
        aRows[y] = std::string(CreatureTestBed::CELLS_X, '0');
    }
    WalkBed bed(aRows);
    CAIGroup& group = *bed.m_bed.Game().GetGroup();
    group.RemoveAll();
    CGameSprite& a = bed.Add(CPoint(200, 300), 9, 2, 8);
    group.AddSprite(a);
    // Click into the wall at cell (12, 11): the first free cell toward the leader (12, 25) is
    // (12, 14), whose centre is the destination.
    group.GroupMove(200, 138, FALSE, 12, -1, -1);
    ASSERT_EQ(a.GetQueuedActionCount(), 1);
    EXPECT_EQ(a.GetQueuedAction(0)->m_dest, CPoint(12 * 16 + 8, 14 * 12 + 6));
    group.RemoveAll();
}

// The preview: ShowDestinations marks where GroupMoveRange's layout (cell corners) would send each
// member; HideDestinations takes the marks away; the halt clears queues and the point only.
TEST_F(CAIGroupTest, PreviewAndHalt)
{
    std::vector<CGameSprite*> aMembers
        = { &Member(CPoint(200, 300)), &Member(CPoint(232, 324)), &Member(CPoint(168, 324)) };
    Group().ShowDestinations(200, 150, 1, -1, -1);
    const CPoint aMarks[] = { { 200, 150 }, { 264, 150 }, { 136, 150 } };
    for (size_t i = 0; i < aMembers.size(); i++) {
        CPoint pt;
        BOOL bShown;
        aMembers[i]->m_ptTarget.Get(pt, bShown);
        EXPECT_EQ(pt, aMarks[i]) << i;
        EXPECT_TRUE(bShown) << i;
        EXPECT_EQ(aMembers[i]->GetQueuedActionCount(), 0);
    }
    // Formation 0 previews the leader's mark only, at the point itself.
    Group().HideDestinations();
    Group().ShowDestinations(300, 100, 0, -1, -1);
    EXPECT_EQ(aMembers[0]->m_ptTarget.GetPoint(), CPoint(300, 100));
    EXPECT_TRUE(aMembers[0]->m_ptTarget.IsShown());
    EXPECT_FALSE(aMembers[1]->m_ptTarget.IsShown());
    Group().HideDestinations();
    for (CGameSprite* p : aMembers) {
        EXPECT_EQ(p->m_ptTarget.GetPoint(), CPoint(-1, -1));
        EXPECT_FALSE(p->m_ptTarget.IsShown());
    }

    // The range order: action 27 with the range, always replacing, cell corners.
    Group().GroupMoveRange(200, 150, 1, -1, -1, 64);
    ASSERT_GE(aMembers[1]->GetQueuedActionCount(), 2);
    EXPECT_EQ(aMembers[1]->GetQueuedAction(1)->m_actionID, 27);
    EXPECT_EQ(aMembers[1]->GetQueuedAction(1)->m_specificID, 64);
    EXPECT_EQ(aMembers[1]->GetQueuedAction(1)->m_dest, CPoint(264, 150));

    // The halt: queue and current action gone, standing, the mark's point cleared, its flag kept.
    aMembers[2]->m_ptTarget.Set(CPoint(9, 9), TRUE);
    aMembers[2]->m_curAction = CAIAction(23);
    Group().ClearActions();
    for (CGameSprite* p : aMembers) {
        EXPECT_EQ(p->GetQueuedActionCount(), 0);
        EXPECT_EQ(p->m_curAction.m_actionID, 0);
        EXPECT_EQ(p->m_nSequence, CGameSprite::SEQ_READY);
        EXPECT_EQ(p->m_ptTarget.GetPoint(), CPoint(-1, -1));
    }
    EXPECT_TRUE(aMembers[2]->m_ptTarget.IsShown());
}

// Formation 0: the leader marches (88); once its path is found the walking code hands the path to
// the others, each waiting for the one ahead (99), 5 ticks more (83), then following (89).
TEST_F(CAIGroupTest, FollowTheLeader)
{
    CGameSprite& a = Member(CPoint(200, 300));
    CGameSprite& b = Member(CPoint(232, 324));
    CGameSprite& c = Member(CPoint(168, 324));
    for (CGameSprite* p : { &a, &b, &c }) {
        p->m_bFormationMoveSignal = TRUE;
    }
    Group().GroupMove(200, 150, FALSE, 0, -1, -1);
    EXPECT_EQ(GroupQueue(a), (std::vector<SGroupAction> { { 88, 0, CPoint(200, 150), -1, 0 } }));
    EXPECT_TRUE(a.m_bInterruptPending);
    // Each member's start signal is lowered by a message to it.
    for (CGameSprite* p : { &a, &b, &c }) {
        EXPECT_EQ(m_bed.Messages<CMessageClearFormationMove>(p->m_id).size(), 1u);
    }
    EXPECT_EQ(b.GetQueuedActionCount(), 0);
    EXPECT_EQ(c.GetQueuedActionCount(), 0);

    // The march is pending: the leader's walk (a free line, a path at once) hands its path on.
    m_bed.ClearMessages();
    a.m_bGroupPathPending = TRUE;
    a.m_nGroupPathArg = 0;
    a.m_posDest = CPoint(200, 150);
    a.StartWalking(CPoint(200, 150), FALSE);
    ASSERT_NE(a.m_pPath, nullptr);
    const std::vector<DWORD> aPath(a.m_pPath, a.m_pPath + a.m_nPath);
    EXPECT_EQ(GroupQueue(b),
        (std::vector<SGroupAction> {
            { 99, 0, CPoint(-1, -1), -1, 0 }, Wait(5), { 89, 1, CPoint(200, 150), 200, 300 } }));
    EXPECT_EQ(GroupQueue(c),
        (std::vector<SGroupAction> {
            { 99, 0, CPoint(-1, -1), -1, 0 }, Wait(5), { 89, 2, CPoint(200, 150), 200, 300 } }));
    // The second starts at once; the third when the second starts walking.
    ASSERT_EQ(m_bed.Messages<CMessageSetFormationMove>(b.m_id).size(), 1u);
    EXPECT_EQ(m_bed.Messages<CMessageSetFormationMove>(b.m_id)[0]->m_sourceId, a.m_id);
    EXPECT_TRUE(m_bed.Messages<CMessageSetFormationMove>(c.m_id).empty());
    EXPECT_EQ(b.m_lFollowerId, c.m_id);
    EXPECT_EQ(c.m_lFollowerId, CGameObjectArray::INVALID_INDEX);
    for (CGameSprite* p : { &b, &c }) {
        ASSERT_EQ(p->m_pathQueue.m_paths.GetCount(), 1);
        const DWORD* pCopy = static_cast<const DWORD*>(p->m_pathQueue.m_paths.GetHead());
        EXPECT_EQ(std::vector<DWORD>(pCopy, pCopy + aPath.size()), aPath);
        EXPECT_EQ(reinterpret_cast<intptr_t>(p->m_pathQueue.m_lengths.GetHead()),
            static_cast<intptr_t>(aPath.size()));
        EXPECT_TRUE(p->m_bInterruptPending);
    }
    EXPECT_FALSE(a.m_bGroupPathPending);

    // Queued while the follower already follows: only the follow action is appended.
    b.m_curAction = CAIAction(89);
    b.m_bInterruptPending = FALSE;
    Group().HandPathToFollowers(aPath.data(), static_cast<SHORT>(aPath.size()), 300, 100, 200, 300, TRUE);
    EXPECT_EQ(GroupQueue(b).back(), (SGroupAction { 89, 1, CPoint(300, 100), 200, 300 }));
    EXPECT_EQ(b.GetQueuedActionCount(), 4);
    EXPECT_FALSE(b.m_bInterruptPending);
    EXPECT_EQ(b.m_pathQueue.m_paths.GetCount(), 2);
}

// One action for every member as an add-action message: the first member reached gets the
// first-member action (an unreachable first id passes it on), a cleared queue, the acknowledgement
// only for a cleared order other than 94; a member that may not move gets no move but speaks.
TEST_F(CAIGroupTest, OrdersToEveryMember)
{
    const LONG idGone = 0x7FFE0001;
    struct {
        const char* szCase;
        SHORT nAction;
        BOOL bClear;
        bool bFirstAction;
        SHORT nBlock; // the first creature's statistic 71
        // The ids each creature is sent (first-member action 5, others the group's), the sound.
        std::vector<SHORT> aSent;
        bool bSound;
    } cases[] = {
        { "first id gone: the first creature gets the first-member action", 2, TRUE, true, 0, { 5, 2 }, true },
        { "no first-member action", 2, FALSE, false, 0, { 2, 2 }, false },
        { "94 cleared: no sound", 94, TRUE, false, 0, { 94, 94 }, false },
        { "refused move: nothing sent, feedback 15, still the sound", 23, TRUE, false, 2, { -1, 23 }, true },
    };
    // Every order is acknowledged when the option says so; an acknowledgement advances the
    // speaker's count of ordinary acknowledgements.
    Game().m_cOptions.m_nCommandSoundsFrequency = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        Group().RemoveAll();
        Group().Add(idGone);
        std::vector<CGameSprite*> aMembers = { &Member(CPoint(200, 300)), &Member(CPoint(232, 324)) };
        for (CGameSprite* p : aMembers) {
            p->AddAction(CAIAction(99));
            p->m_lTravelRegionId = 7;
        }
        SetMoveBlock(*aMembers[0], c.nBlock);
        m_bed.ClearMessages();
        CTestCallLog::Clear();
        const CAIAction first(5);
        Group().GroupAction(CAIAction(c.nAction), c.bClear, c.bFirstAction ? &first : nullptr);
        for (size_t i = 0; i < aMembers.size(); i++) {
            SCOPED_TRACE(i);
            CGameSprite& m = *aMembers[i];
            const std::vector<CMessageAddAction*> aSent = m_bed.Messages<CMessageAddAction>(m.m_id);
            if (c.aSent[i] < 0) {
                EXPECT_TRUE(aSent.empty());
            } else {
                ASSERT_EQ(aSent.size(), 1u);
                EXPECT_EQ(aSent[0]->m_action.m_actionID, c.aSent[i]);
                EXPECT_EQ(aSent[0]->m_sourceId, m.m_id);
            }
            EXPECT_EQ(m.GetQueuedActionCount(), c.bClear ? 0 : 1);
            EXPECT_EQ(m.m_bInterruptPending, c.bClear);
            EXPECT_EQ(m.m_nPlayerOrderTimer, 75);
            EXPECT_EQ(m.m_lTravelRegionId, CGameObjectArray::INVALID_INDEX);
            EXPECT_EQ(m.m_nCommandCount, i == 0 && c.bSound ? 1 : 0);
            m.m_nCommandCount = 0;
            EXPECT_EQ(FeedbackLines(m, 19504), i == 0 && c.nBlock == 2 ? 1u : 0u);
            m.ClearActions(FALSE);
            m.m_bInterruptPending = FALSE;
            SetMoveBlock(m, 0);
        }
    }
}

// The attack on a clicked creature: one member attacks it alone (3, cleared, acknowledged); two
// or more first attack it, then any creature of its kind (94 cleared, then 3 kept for everyone);
// a target that cannot be reached gives no order. A trigger reaches every member as a message.
TEST_F(CAIGroupTest, AttackAndTriggerOrders)
{
    CGameSprite& target = m_bed.Add(CPoint(400, 300), 9, 255, 0);
    target.m_typeAI.m_ea = 255;
    target.m_typeAI.SetName(CString("Kobold"));
    CGameSprite& a = Member(CPoint(200, 300));
    Game().m_cOptions.m_nCommandSoundsFrequency = 3;
    m_bed.ClearMessages();
    CTestCallLog::Clear();
    Group().GroupAttack(target.m_id);
    std::vector<CMessageAddAction*> aSent = m_bed.Messages<CMessageAddAction>(a.m_id);
    ASSERT_EQ(aSent.size(), 1u);
    EXPECT_EQ(aSent[0]->m_action.m_actionID, 3);
    EXPECT_EQ(aSent[0]->m_action.m_target.GetInstance(), target.m_id);
    EXPECT_EQ(a.m_nCommandCount, 1);

    CGameSprite& b = Member(CPoint(232, 324));
    m_bed.ClearMessages();
    CTestCallLog::Clear();
    Group().GroupAttack(target.m_id);
    for (CGameSprite* p : { &a, &b }) {
        aSent = m_bed.Messages<CMessageAddAction>(p->m_id);
        ASSERT_EQ(aSent.size(), 2u);
        EXPECT_EQ(aSent[0]->m_action.m_actionID, 94);
        EXPECT_EQ(aSent[0]->m_action.m_target.GetInstance(), -1);
        EXPECT_EQ(aSent[0]->m_action.m_target.m_ea, 255);
        EXPECT_EQ(aSent[0]->m_action.m_target.GetName(), CString());
        EXPECT_EQ(aSent[1]->m_action.m_actionID, 3);
        EXPECT_EQ(aSent[1]->m_action.m_target.GetInstance(), target.m_id);
    }
    EXPECT_EQ(a.m_nCommandCount, 1);
    EXPECT_EQ(b.m_nCommandCount, 0);

    m_bed.ClearMessages();
    Group().GroupAttack(0x7FFE0001);
    EXPECT_TRUE(m_bed.Messages<CMessageAddAction>(a.m_id).empty());

    CAITrigger trigger(33, 65);
    Group().AddTriggerToAll(trigger);
    for (CGameSprite* p : { &a, &b }) {
        const std::vector<CMessageSetTrigger*> aTriggers = m_bed.Messages<CMessageSetTrigger>(p->m_id);
        ASSERT_EQ(aTriggers.size(), 1u);
        EXPECT_EQ(aTriggers[0]->m_trigger.m_triggerID, 33);
        EXPECT_EQ(aTriggers[0]->m_trigger.m_specificID, 65);
    }
}
