// CGameSprite's small movement handlers: random walks and turns (85, 130), wandering (200),
// following at a cell offset (47), facing (84, 206, 229) and the formation move (88).
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

constexpr WORD WANDER_TEST_ANIMATION = 0x7F01;

// The step animation that can walk, with a frame of 20 x 40 pixels (so that it is on screen
// inside the view).
class WanderTestAnimation : public CreatureTestBed::StepAnimation {
public:
    WanderTestAnimation()
    {
        m_defaultPersonalSpace = 9;
        m_personalSpace = 9;
    }
    int CanMove() override { return TRUE; }
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/) override
    {
        frameRect = { 0, 0, 20, 40 };
        center = { 10, 5 };
    }
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG /*zOffset*/, LONG width, LONG height) override
    {
        out = { pos.x - center.x, pos.y - center.y, pos.x - center.x + width, pos.y - center.y + height };
    }
};


struct Queued {
    SHORT nAction;
    LONG nSpecific;
    CPoint dest;
};

class CGameSpriteWanderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        COmnara& view = m_bed.Area().m_cOmnara;
        view.rViewPort = CRect(0, 0, 640, 480);
        view.nCurrentX = view.nNewX = 0;
        view.nCurrentY = view.nNewY = 0;
    }
    CGameSprite* Creature(const CPoint& pos)
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(WANDER_TEST_ANIMATION), pos);
        if (p == nullptr) {
            return nullptr;
        }
        p->SetAnimation(new WanderTestAnimation());
        p->UpdateEffectsAndStats();
        return p;
    }
    static std::vector<Queued> Queue(CGameSprite& c)
    {
        std::vector<Queued> a;
        POSITION pos = c.m_queuedActions.GetHeadPosition();
        while (pos != nullptr) {
            const CAIAction* p = c.m_queuedActions.GetNext(pos);
            a.push_back(Queued { p->m_actionID, p->m_specificID, p->m_dest });
        }
        return a;
    }
    static void EmptyQueue(CGameSprite& c)
    {
        while (!c.m_queuedActions.IsEmpty()) {
            delete c.m_queuedActions.RemoveHead();
        }
    }
    // A seed whose draws of rand() * span >> 15 give the wanted values in order (-1: any).
    static unsigned SeedFor(const std::vector<std::pair<int, int>>& spansAndValues)
    {
        for (unsigned seed = 1;; seed++) {
            srand(seed);
            BOOL bFits = TRUE;
            for (const auto& sv : spansAndValues) {
                const int d = static_cast<int>((static_cast<long>(rand()) * sv.first) >> 15);
                if (sv.second >= 0 && d != sv.second) {
                    bFits = FALSE;
                    break;
                }
            }
            if (bFits) {
                srand(seed);
                return seed;
            }
        }
    }
    CreatureTestBed m_bed;
};

} // namespace

// Facing a direction turns the short way to the specific id taken modulo 16 (20 is 4, where the
// turning would otherwise never end), and the creature is announced.
TEST_F(CGameSpriteWanderTest, FacingReachesTheDirectionModulo16)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    struct Row {
        SHORT nAction;
        LONG nSpecific;
        SHORT nFacing;
    };
    const Row rows[] = { { 84, 0, 0 }, { 84, 8, 8 }, { 206, 20, 4 }, { 84, -1, 15 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nSpecific);
        p->SetFacing(2);
        p->m_bSpriteUpdatePending = FALSE;
        p->SetCurrAction(CAIAction(row.nAction, CPoint(-1, -1), row.nSpecific, -1));
        EXPECT_EQ(p->FaceDirection(), CGameAIBase::ACTION_DONE);
        EXPECT_TRUE(p->m_bSpriteUpdatePending);
        for (int i = 0; i < 16; i++) {
            p->TurnTowardTarget();
        }
        EXPECT_EQ(p->m_nDirection, row.nFacing);
    }
    CGameSprite* pEast = Creature(CPoint(400, 200));
    ASSERT_NE(pEast, nullptr);
    p->SetCurrAction(CAIAction(229));
    EXPECT_EQ(p->FaceObject(pEast), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(p->m_nTargetDirection, p->GetDirectionTo(pEast->GetPos()));
    EXPECT_EQ(p->FaceObject(nullptr), CGameAIBase::ACTION_ERROR);
}

// A follower aims at the leader's goal (its position while it has none) plus the destination read
// as cells: (3, 2) is (48, 24) pixels; it asks for a path every 8th pass only, and stops asking
// once it stands within reach of that point.
TEST_F(CGameSpriteWanderTest, FollowingKeepsACellOffset)
{
    CGameSprite* pLeader = Creature(CPoint(100, 100));
    CGameSprite* p = Creature(CPoint(400, 300));
    ASSERT_NE(pLeader, nullptr);
    ASSERT_NE(p, nullptr);
    p->SetCurrAction(CAIAction(47, CPoint(3, 2), 0, 0));
    pLeader->m_ptGoal = CPoint(-1, -1);
    p->m_nMovePasses = 0;
    EXPECT_EQ(p->FollowAtOffset(pLeader), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_EQ(p->m_ptGoal, CPoint(148, 124));
    EXPECT_TRUE(p->m_bGoalRequested);
    EXPECT_TRUE(p->m_currentSearchRequest != nullptr || p->m_pPath != nullptr);
    EXPECT_EQ(p->m_nMovePasses, 1);
    // The same point already asked for: the counter restarts.
    EXPECT_EQ(p->FollowAtOffset(pLeader), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_EQ(p->m_nMovePasses, 0);
    // The leader's goal moves: a new point, asked for on the 8th pass only.
    p->DropSearchRequest();
    p->ClearPath();
    p->m_nMovePasses = 1;
    pLeader->m_ptGoal = CPoint(200, 100);
    p->FollowAtOffset(pLeader);
    EXPECT_EQ(p->m_ptGoal, CPoint(248, 124));
    EXPECT_FALSE(p->m_bGoalRequested);
    EXPECT_EQ(p->m_currentSearchRequest, nullptr);
    EXPECT_EQ(p->m_pPath, nullptr);
    // Within reach: nothing is asked.
    p->JumpToPoint(250, 126, FALSE, FALSE, FALSE);
    p->m_nMovePasses = 0;
    EXPECT_EQ(p->FollowAtOffset(pLeader), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_FALSE(p->m_bGoalRequested);
    EXPECT_EQ(p->m_currentSearchRequest, nullptr);
    EXPECT_EQ(p->FollowAtOffset(nullptr), CGameAIBase::ACTION_ERROR);
}

// Random walks: unseen, only a wait of 1-40 seconds; 130 only turns and waits; 85 on a coin of 0
// walks to a random point without retries; a pending response stops the cycle. Each queues its
// own action behind.
TEST_F(CGameSpriteWanderTest, RandomWalksQueueWaitsTurnsAndMoves)
{
    CGameSprite* p = Creature(CPoint(320, 240));
    ASSERT_NE(p, nullptr);
    COmnara& view = m_bed.Area().m_cOmnara;
    {
        SCOPED_TRACE("85 unseen");
        view.nCurrentX = view.nNewX = 4000;
        p->SetCurrAction(CAIAction(85));
        SeedFor({ { 16, -1 }, { 40, 6 } });
        EXPECT_EQ(p->RandomWalk(), CGameAIBase::ACTION_DONE);
        const auto q = Queue(*p);
        ASSERT_EQ(q.size(), 2u);
        EXPECT_EQ(q[0].nAction, 63);
        EXPECT_EQ(q[0].nSpecific, 7);
        EXPECT_EQ(q[1].nAction, 85);
        EmptyQueue(*p);
        view.nCurrentX = view.nNewX = 0;
    }
    {
        SCOPED_TRACE("130 turns");
        p->SetCurrAction(CAIAction(130));
        SeedFor({ { 16, 11 }, { 2, 0 }, { 10, 2 } });
        EXPECT_EQ(p->RandomWalk(), CGameAIBase::ACTION_DONE);
        const auto q = Queue(*p);
        ASSERT_EQ(q.size(), 3u);
        EXPECT_EQ(q[0].nAction, 63);
        EXPECT_EQ(q[0].nSpecific, 3);
        EXPECT_EQ(q[1].nAction, 84);
        EXPECT_EQ(q[1].nSpecific, 11);
        EXPECT_EQ(q[2].nAction, 130);
        EmptyQueue(*p);
    }
    {
        SCOPED_TRACE("85 walks");
        p->SetCurrAction(CAIAction(85));
        SeedFor({ { 16, -1 }, { 2, 0 } });
        EXPECT_EQ(p->RandomWalk(), CGameAIBase::ACTION_DONE);
        const auto q = Queue(*p);
        ASSERT_EQ(q.size(), 2u);
        EXPECT_EQ(q[0].nAction, 23);
        EXPECT_EQ(q[0].nSpecific, -2);
        EXPECT_LE(std::labs(q[0].dest.x - 320), 320);
        EXPECT_LE(std::labs(q[0].dest.y - 240), 240);
        EXPECT_EQ(q[1].nAction, 85);
        EmptyQueue(*p);
    }
    {
        SCOPED_TRACE("a pending response");
        p->SetCurrAction(CAIAction(85));
        p->m_bInterruptPending = TRUE;
        EXPECT_EQ(p->RandomWalk(), CGameAIBase::ACTION_INTERRUPTABLE);
        EXPECT_TRUE(Queue(*p).empty());
        p->m_bInterruptPending = FALSE;
    }
}

// Wandering: within half a viewport of the creature without a radius; around its home point
// within the radius when it strayed; nothing during the party's death.
TEST_F(CGameSpriteWanderTest, WanderingStaysWithinItsRadius)
{
    CGameSprite* p = Creature(CPoint(320, 240));
    ASSERT_NE(p, nullptr);
    struct Row {
        const char* szCase;
        WORD nRadius;
        CPoint home;
        CPoint centre;
        LONG nHalfX;
        LONG nHalfY;
    };
    const Row rows[] = {
        { "no radius", 0, CPoint(-1, -1), CPoint(320, 240), 320, 240 },
        { "strayed from home", 40, CPoint(100, 100), CPoint(100, 100), 40, 40 },
        { "at home", 40, CPoint(322, 240), CPoint(320, 240), 40, 40 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        for (unsigned seed = 1; seed <= 20; seed++) {
            p->m_nMoveRestrictDistance = row.nRadius;
            p->m_homePoint = row.home;
            p->SetCurrAction(CAIAction(200));
            srand(seed);
            EXPECT_EQ(p->Wander(), CGameAIBase::ACTION_DONE);
            const auto q = Queue(*p);
            ASSERT_EQ(q.size(), 2u);
            EXPECT_EQ(q[0].nAction, 23);
            EXPECT_LE(std::labs(q[0].dest.x - row.centre.x), row.nHalfX);
            EXPECT_LE(std::labs(q[0].dest.y - row.centre.y), row.nHalfY);
            if (row.nRadius != 0) {
                const LONG dx = q[0].dest.x - row.centre.x;
                const LONG dy = q[0].dest.y - row.centre.y;
                EXPECT_LE(dx * dx + dy * dy, row.nRadius * row.nRadius);
            }
            EXPECT_EQ(q[1].nAction, 200);
            EmptyQueue(*p);
        }
    }
    m_bed.Game().m_nDeathCountdown = 45;
    p->SetCurrAction(CAIAction(200));
    EXPECT_EQ(p->Wander(), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(Queue(*p).empty());
    m_bed.Game().m_nDeathCountdown = 0;
}

// The formation move queues a plain move to the point and marks the next path for the group.
TEST_F(CGameSpriteWanderTest, TheFormationMoveQueuesAMoveForTheGroup)
{
    CGameSprite* p = Creature(CPoint(320, 240));
    ASSERT_NE(p, nullptr);
    p->SetCurrAction(CAIAction(88, CPoint(500, 400), 3, 0));
    EXPECT_EQ(p->FormationMoveToPoint(), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(p->m_bGroupPathPending);
    EXPECT_EQ(p->m_nGroupPathArg, 3);
    const auto q = Queue(*p);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].nAction, 23);
    EXPECT_EQ(q[0].nSpecific, 0);
    EXPECT_EQ(q[0].dest, CPoint(500, 400));
}
