// CGameSprite's queue-rewriting actions (107 walk by an offset, 24 start a random walk, 124 the
// berserk rampage) and the empty actions (11, 14, 20): what each leaves at the head of the queue,
// and the offset of 10^9 cells that is held inside the area.
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

constexpr WORD QUEUE_TEST_ANIMATION = 0x7F01;

// One queued action: its id, destination, first number and target instance.
struct SQueued {
    SHORT nId;
    CPoint dest;
    LONG nFirst;
    LONG idTarget;
    bool operator==(const SQueued& o) const
    {
        return nId == o.nId && dest == o.dest && nFirst == o.nFirst && idTarget == o.idTarget;
    }
};

std::ostream& operator<<(std::ostream& os, const SQueued& q)
{
    return os << "{" << q.nId << " (" << q.dest.x << "," << q.dest.y << ") " << q.nFirst << " " << q.idTarget << "}";
}

class CGameSpriteQueueActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        Messages().clear();
    }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }
    CGameSprite* Creature(const CPoint& pos)
    {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(QUEUE_TEST_ANIMATION), pos);
        if (p != nullptr) {
            p->SetAnimation(new CreatureTestBed::StepAnimation());
        }
        return p;
    }
    static std::vector<SQueued> Queue(CGameSprite& c)
    {
        std::vector<SQueued> a;
        for (POSITION pos = c.m_queuedActions.GetHeadPosition(); pos != nullptr;) {
            const CAIAction* p = c.m_queuedActions.GetNext(pos);
            a.push_back({ p->m_actionID, p->m_dest, p->m_specificID, p->m_target.m_instanceId });
        }
        return a;
    }
    static void Empty(CGameSprite& c) { c.ClearAllActions(); }
    // A seed whose first draw gives a d100 - 1 below (bLow) or at least 25.
    static unsigned SeedFor(bool bLow)
    {
        for (unsigned nSeed = 1;; nSeed++) {
            const int v = CreatureTestBed::SeededDraw(nSeed, 1)[0];
            if (((v * 100) >> 15 < 25) == bLow) {
                return nSeed;
            }
        }
    }
    CreatureTestBed m_bed;
};

} // namespace

// Action 107 walks by an offset in search cells, unless an interruption is pending; action 24
// stands the creature and queues the random walk, unless the world is held by the party's death.
TEST_F(CGameSpriteQueueActionsTest, OffsetWalksAndRandomWalks)
{
    CGameSprite* p = Creature(CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    p->m_pos = CPoint(100, 100);

    Empty(*p);
    p->m_curAction = CAIAction(107, CPoint(2, -1), 0, 0);
    p->m_bInterruptPending = FALSE;
    EXPECT_EQ(p->WalkByOffset(), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Queue(*p), std::vector<SQueued>({ { 23, CPoint(132, 88), 0, -1 } }));
    EXPECT_EQ(p->m_queuedActions.GetHead()->m_specificID2, -1);

    Empty(*p);
    p->m_bInterruptPending = TRUE;
    EXPECT_EQ(p->WalkByOffset(), CGameAIBase::ACTION_INTERRUPTABLE);
    EXPECT_TRUE(Queue(*p).empty());
    p->m_bInterruptPending = FALSE;

    struct Row {
        const char* szCase;
        DWORD nDeathCountdown;
        SHORT nCount;
        std::vector<SQueued> queue;
        size_t nMessages;
    };
    const Row rows[] = {
        { "during the party's death nothing happens", 10, 0, {}, 0 },
        { "first pass: stands and queues the random walk", 0, 0, { { 200, CPoint(-1, -1), 0, -1 } }, 2 },
        { "a later pass only queues", 0, 3, { { 200, CPoint(-1, -1), 0, -1 } }, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        Empty(*p);
        Messages().clear();
        m_bed.Game().m_nDeathCountdown = row.nDeathCountdown;
        p->m_curAction = CAIAction(24);
        p->m_actionCount = row.nCount;
        EXPECT_EQ(p->StartRandomWalk(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(Queue(*p), row.queue);
        ASSERT_EQ(Messages().size(), row.nMessages);
        if (row.nMessages == 2) {
            EXPECT_NE(dynamic_cast<CMessageStopMoving*>(Messages()[0].get()), nullptr);
            auto* pSequence = dynamic_cast<CMessageSetSequence*>(Messages()[1].get());
            ASSERT_NE(pSequence, nullptr);
            EXPECT_EQ(pSequence->m_nSequence, 7);
        }
    }
    m_bed.Game().m_nDeathCountdown = 0;
}

// The rampage: a count of 1 or a creature no longer berserk ends at once; with no enemy in sight
// the creature waits 6 seconds and searches again; one roll in four, or always with statistic 144,
// it attacks the nearest object whatever its side, and with nothing at all in sight it ends.
TEST_F(CGameSpriteQueueActionsTest, BerserkRampage)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    CGameSprite* pFriend = Creature(CPoint(232, 200));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pFriend, nullptr);
    const LONG idFriend = pFriend->m_id;
    struct Row {
        const char* szCase;
        BOOL bBerserk;
        LONG nCount;
        bool bLowRoll;
        LONG nStat144;
        BOOL bFriendNear;
        std::vector<SQueued> queue;
    };
    const Row rows[] = {
        { "a count of 1 ends", TRUE, 1, false, 0, TRUE, {} },
        { "no longer berserk ends", FALSE, 5, false, 0, TRUE, {} },
        { "no enemy: waits 6 seconds", TRUE, 5, false, 0, TRUE,
            { { 63, CPoint(0, 0), 6, -1 }, { 124, CPoint(0, 0), 4, -1 } } },
        { "one roll in four: attacks the friend", TRUE, 5, true, 0, TRUE,
            { { 3, CPoint(0, 0), 0, idFriend }, { 124, CPoint(0, 0), 4, -1 } } },
        { "statistic 144: attacks the friend", TRUE, 5, false, 1, TRUE,
            { { 3, CPoint(0, 0), 0, idFriend }, { 124, CPoint(0, 0), 4, -1 } } },
        { "nothing at all in sight: the rampage ends", TRUE, 5, true, 0, FALSE, { { 0, CPoint(0, 0), 0, -1 } } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        const CPoint at = row.bFriendNear ? CPoint(232, 200) : CPoint(600, 470);
        pFriend->JumpToPoint(at.x, at.y, FALSE, FALSE, FALSE);
        Empty(*p);
        p->m_bBerserkActive = row.bBerserk;
        p->m_derivedStats.m_nStat144 = row.nStat144;
        p->m_curAction = CAIAction(124, CPoint(0, 0), row.nCount, 0);
        std::srand(SeedFor(row.bLowRoll));
        EXPECT_EQ(p->Berserk(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(Queue(*p), row.queue);
    }
}

// The empty actions end at once through the dispatch, which resolves and gives back their target.
TEST_F(CGameSpriteQueueActionsTest, EmptyActions)
{
    CGameSprite* p = Creature(CPoint(200, 200));
    CGameSprite* pOther = Creature(CPoint(232, 200));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(pOther, nullptr);
    CAIObjectType target = CAIObjectType::ANYONE;
    target.m_instanceId = pOther->m_id;
    for (SHORT nId : { 11, 14, 20 }) {
        SCOPED_TRACE(nId);
        Empty(*p);
        p->m_curAction = CAIAction(nId, target, 0, 0, 0);
        p->m_actionCount = 0;
        EXPECT_EQ(p->ExecuteAction(), CGameAIBase::ACTION_DONE);
        EXPECT_TRUE(Queue(*p).empty());
        // The share was given back: the game loop may take the other creature for itself.
        CGameObject* pObject = nullptr;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.GetDeny(pOther->m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0),
            CGameObjectArray::SUCCESS);
        m_bed.Game().m_cObjectArray.ReleaseDeny(pOther->m_id, CGameObjectArray::THREAD_ASYNCH, 0);
    }
}

// An offset of 10^9 cells: the point is computed in 64 bits (a 32-bit product would wrap) and held
// inside the area, with one log line; an offset inside the area writes none.
TEST_F(CGameSpriteQueueActionsTest, AnOffsetOfTenToTheNinthIsHeldInsideTheArea)
{
    CGameSprite* p = Creature(CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    p->m_pos = CPoint(100, 100);
    const LONG nMaxX = static_cast<LONG>(m_bed.Area().m_cOmnara.nAreaX) - 1;
    const LONG nMaxY = static_cast<LONG>(m_bed.Area().m_cOmnara.nAreaY) - 1;
    struct Row {
        CPoint offset;
        CPoint dest;
        int nLines;
    };
    const Row rows[] = {
        { CPoint(1000000000, 1000000000), CPoint(nMaxX, nMaxY), 1 },
        { CPoint(-1000000000, 1000000000), CPoint(0, nMaxY), 1 },
        { CPoint(3, 2), CPoint(148, 124), 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset.x);
        ErrLogCapture log;
        Empty(*p);
        p->m_curAction = CAIAction(107, row.offset, 0, 0);
        EXPECT_EQ(p->WalkByOffset(), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(Queue(*p), std::vector<SQueued>({ { 23, row.dest, 0, -1 } }));
        EXPECT_EQ(log.NewLines(), row.nLines);
    }
}
