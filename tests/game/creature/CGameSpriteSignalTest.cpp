// CGameSprite: repeated attacks (action 94), the signal to nearby objects (action 17) and the
// walk along a group path (action 89, with the point back along the path).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "CSearchBitmap.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

// A wall of closed cells down column 20 of the bed's search map.
std::vector<std::string> WalledRows()
{
    std::vector<std::string> rows(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (auto& row : rows) {
        row[20] = '0';
    }
    return rows;
}

class CGameSpriteSignalTest : public ::testing::Test {
protected:
    CGameSpriteSignalTest()
        : m_bed(WalledRows())
    {
        m_bed.Build();
        Messages().clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    CGameSprite* Creature(const CPoint& pos) { return m_bed.AddCreature(CreatureTestBed::Creature(0x5100), pos); }

    std::vector<SHORT> QueuedIds(CGameSprite* p)
    {
        std::vector<SHORT> a;
        for (POSITION pos = p->m_queuedActions.GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<CAIAction*>(p->m_queuedActions.GetNext(pos))->m_actionID);
        }
        return a;
    }
    CAIAction* Queued(CGameSprite* p, int n)
    {
        POSITION pos = p->m_queuedActions.FindIndex(n);
        return pos != nullptr ? static_cast<CAIAction*>(p->m_queuedActions.GetAt(pos)) : nullptr;
    }

    // A path node of the cell.
    static DWORD Node(LONG x, LONG y)
    {
        return static_cast<DWORD>((CSearchBitmap::GRID_ACTUALY - 1 - y) * CSearchBitmap::GRID_ACTUALX + x);
    }
    static void QueuePath(CGameSprite* p, const std::vector<CPoint>& cells)
    {
        DWORD* pPath = new DWORD[cells.empty() ? 1 : cells.size()];
        for (size_t n = 0; n < cells.size(); n++) {
            pPath[n] = Node(cells[n].x, cells[n].y);
        }
        p->m_pathQueue.m_paths.AddTail(pPath);
        p->m_pathQueue.m_lengths.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(cells.size())));
    }

    CreatureTestBed m_bed;
};

// Action 94: no target or an inactive one ends at once with nothing queued; a waiting action
// makes it interruptible, queue unchanged; an active target gets one attack queued ahead of the
// action again, both naming the target by its kind only.
TEST_F(CGameSpriteSignalTest, RepeatedAttackQueuesOneAttackThenItself)
{
    CGameSprite* p = Creature(CPoint(100, 100));
    CGameSprite* pTarget = Creature(CPoint(140, 100));
    ASSERT_TRUE(p != nullptr && pTarget != nullptr);
    const struct {
        const char* szCase;
        BOOL bTarget;
        BOOL bActive;
        BOOL bInterrupt;
        SHORT nResult;
        std::vector<SHORT> queue;
    } aCases[] = {
        { "no target", FALSE, TRUE, FALSE, CGameAIBase::ACTION_DONE, {} },
        { "an inactive target", TRUE, FALSE, FALSE, CGameAIBase::ACTION_DONE, {} },
        { "an action waiting", TRUE, TRUE, TRUE, CGameAIBase::ACTION_INTERRUPTABLE, {} },
        { "an active target", TRUE, TRUE, FALSE, CGameAIBase::ACTION_DONE, { 98, 94 } },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        p->ClearActions(FALSE);
        CAIAction attack(94);
        attack.m_target = pTarget->GetAIType();
        attack.m_target.SetName("ZZFOE");
        attack.m_target.SetInstance(pTarget->m_id);
        attack.m_target.m_ea = 200;
        p->m_curAction = attack;
        p->m_bInterruptPending = k.bInterrupt;
        pTarget->m_bActive = k.bActive;
        EXPECT_EQ(p->AttackUntilInactive(k.bTarget ? pTarget : nullptr), k.nResult);
        EXPECT_EQ(QueuedIds(p), k.queue);
        for (size_t n = 0; n < k.queue.size(); n++) {
            const CAIAction* pQueued = Queued(p, static_cast<int>(n));
            ASSERT_NE(pQueued, nullptr);
            EXPECT_EQ(pQueued->m_target.GetName(), CString(""));
            EXPECT_EQ(pQueued->m_target.GetInstance(), -1);
            EXPECT_EQ(pQueued->m_target.m_ea, 200);
        }
    }
    p->m_bInterruptPending = FALSE;
    pTarget->m_bActive = TRUE;
}

// Action 17: trigger 3 naming the creature goes to every object within the long visual range,
// the creature itself and one behind the wall among them; one beyond the range gets none.
TEST_F(CGameSpriteSignalTest, TheSignalReachesThroughWallsWithinTheLongRange)
{
    CGameSprite* p = Creature(CPoint(16 * 18, 200));
    CGameSprite* pBehindWall = Creature(CPoint(16 * 23, 200));
    ASSERT_TRUE(p != nullptr && pBehindWall != nullptr);
    p->m_nVisualRange = 4; // 192 pixels
    CGameSprite* pFar = Creature(CPoint(16 * 18 + 300, 200 + 200));
    ASSERT_NE(pFar, nullptr);
    Messages().clear();
    p->m_curAction = CAIAction(17);
    EXPECT_EQ(p->SignalNearbyObjects(), CGameAIBase::ACTION_DONE);
    std::vector<LONG> aTargets;
    for (auto& pMessage : Messages()) {
        auto* pSet = dynamic_cast<CMessageSetTrigger*>(pMessage.get());
        ASSERT_NE(pSet, nullptr);
        EXPECT_EQ(pSet->m_trigger.m_triggerID, 3);
        EXPECT_EQ(pSet->m_trigger.m_triggerCause.GetInstance(), p->GetAIType().GetInstance());
        EXPECT_EQ(pSet->m_callerId, p->m_id);
        aTargets.push_back(pSet->m_targetId);
    }
    auto has = [&](LONG id) { return std::find(aTargets.begin(), aTargets.end(), id) != aTargets.end(); };
    EXPECT_TRUE(has(p->m_id));
    EXPECT_TRUE(has(pBehindWall->m_id));
    EXPECT_FALSE(has(pFar->m_id));
}

// The point back along a path: a path without a segment to measure (one node, or two nodes in
// one cell) is too short at its last node instead of dividing by nothing.
TEST_F(CGameSpriteSignalTest, APathWithoutASegmentIsTooShortAtItsLastNode)
{
    CGameSprite* p = Creature(CPoint(100, 100));
    ASSERT_NE(p, nullptr);
    const struct {
        const char* szCase;
        std::vector<CPoint> cells;
        SHORT nDistance;
        BYTE bTooShort;
        CPoint result;
    } aCases[] = {
        { "one node", { CPoint(10, 5) }, 1, 1, CPoint(160, 60) },
        { "two equal cells", { CPoint(10, 5), CPoint(12, 5), CPoint(12, 5) }, 1, 1, CPoint(192, 60) },
        { "three cells back on a long segment", { CPoint(2, 5), CPoint(12, 5) }, 1, 0, CPoint(9 * 16, 60) },
        { "past the start", { CPoint(10, 5), CPoint(12, 5) }, 1, 1, CPoint(10 * 16, 60) },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        std::vector<LONG> nodes;
        for (const CPoint& c : k.cells) {
            nodes.push_back(static_cast<LONG>(Node(c.x, c.y)));
        }
        LONG* pNodes = nodes.data();
        INT n = static_cast<INT>(nodes.size());
        CPoint result(-1, -1);
        BYTE bTooShort = 0;
        p->FindPointBackAlongPath(&result, &pNodes, &n, k.nDistance, &bTooShort);
        EXPECT_EQ(bTooShort, k.bTooShort);
        EXPECT_EQ(result, k.result);
    }
}

// Action 89: a member far from the join point, nearer the stop than the join point, or with a
// path too short (also one without a measurable segment) moves straight to the stop with action
// 90; one on the join point takes the path over at once and ends in the stop's cell; without a
// queued path the action fails.
TEST_F(CGameSpriteSignalTest, AGroupPathIsWalkedOrReplacedByAPlainMove)
{
    CGameSprite* p = Creature(CPoint(16 * 4 + 8, 12 * 5 + 6));
    ASSERT_NE(p, nullptr);
    const CPoint join(16 * 4 + 8, 12 * 5 + 6);
    const struct {
        const char* szCase;
        CPoint start;
        std::vector<CPoint> cells;
        BOOL bQueued;
        SHORT nResult;
        BOOL bMove90;
        BOOL bWalking;
    } aCases[] = {
        { "no queued path", join, {}, FALSE, CGameAIBase::ACTION_ERROR, FALSE, FALSE },
        { "on the join point", join, { CPoint(4, 5), CPoint(8, 5), CPoint(16, 5) }, TRUE,
            CGameAIBase::ACTION_INTERRUPTABLE, FALSE, TRUE },
        { "more than 512 pixels away", CPoint(600, 60 + 6), { CPoint(4, 5), CPoint(8, 5), CPoint(16, 5) }, TRUE,
            CGameAIBase::ACTION_DONE, TRUE, FALSE },
        { "nearer the stop", CPoint(16 * 12, 12 * 5 + 6), { CPoint(4, 5), CPoint(8, 5), CPoint(16, 5) }, TRUE,
            CGameAIBase::ACTION_DONE, TRUE, FALSE },
        { "a path too short", join, { CPoint(4, 5), CPoint(5, 5) }, TRUE, CGameAIBase::ACTION_DONE, TRUE, FALSE },
        { "a one-node path", join, { CPoint(4, 5) }, TRUE, CGameAIBase::ACTION_DONE, TRUE, FALSE },
        { "two equal cells", join, { CPoint(4, 5), CPoint(9, 5), CPoint(9, 5) }, TRUE, CGameAIBase::ACTION_DONE, TRUE,
            FALSE },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szCase);
        p->ClearActions(FALSE);
        p->ClearPath();
        p->DropSearchRequest();
        p->ClearPathQueue();
        const LONG bDelete = p->m_bDeleteOnRemove;
        p->m_bDeleteOnRemove = FALSE;
        p->RemoveFromArea();
        p->m_bDeleteOnRemove = bDelete;
        p->AddToArea(&m_bed.Area(), k.start, 0, 0);
        if (k.bQueued) {
            QueuePath(p, k.cells);
        }
        p->m_curAction = CAIAction(89, CPoint(-1, -1), 1, join.x);
        p->m_curAction.m_specificID3 = join.y;
        p->m_actionCount = 0;
        EXPECT_EQ(p->FollowGroupPath(), k.nResult);
        const std::vector<SHORT> queue = QueuedIds(p);
        EXPECT_EQ(!queue.empty() && queue.front() == 90, k.bMove90);
        if (k.bMove90) {
            EXPECT_EQ(Queued(p, 0)->m_dest, p->m_curAction.m_dest);
            EXPECT_EQ(Queued(p, 0)->m_specificID2, -1);
        }
        EXPECT_EQ(p->m_pPath != nullptr, k.bWalking);
        EXPECT_TRUE(p->m_pathQueue.m_paths.IsEmpty());
    }
}

} // namespace
