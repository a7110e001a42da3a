// CGameSprite's walking: direct paths, steps, the search request's life, pushing, marks,
// footsteps and refused paths.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMessageSetSequence.h"
#include "CMessageStopMoving.h"
#include "CMessageSetPath.h"
#include "COmnGame.h"
#include "CSearchRequest.h"
#include "CreatureTestBed.h"
#include "WalkBed.h"

namespace {

// 40 x 40 cells of code 1 with a wall (code 0) in column 10 over rows 0-29.
std::vector<std::string> WalledRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (int y = 0; y < 30; y++) {
        a[y][10] = '0';
    }
    return a;
}

// A seed whose next rand() gives a draw d of rand() * nRange >> 15 (the generator is left
// seeded with it).
unsigned SeedForDraw(int nRange, int d)
{
    for (unsigned seed = 1;; seed++) {
        srand(seed);
        if ((static_cast<long>(rand()) * nRange >> 15) == d) {
            srand(seed);
            return seed;
        }
    }
}

} // namespace

// A free straight line: a two-node path at once, no request, walking the same update; fast
// creatures land on the node in whole updates.
TEST(CGameSpriteWalkTest, DirectPathAndSteps)
{
    WalkBed bed;
    CGameSprite& c = bed.Add(CPoint(8, 6), 9, 128, 12);
    c.StartWalking(CPoint(56, 6), FALSE);
    ASSERT_NE(c.m_pPath, nullptr);
    ASSERT_EQ(c.m_nPath, 2);
    EXPECT_EQ(c.m_pPath[0], WalkBed::Code(CPoint(0, 0)));
    EXPECT_EQ(c.m_pPath[1], WalkBed::Code(CPoint(3, 0)));
    EXPECT_EQ(c.m_currentSearchRequest, nullptr);
    EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_WALK);
    const LONG aX[] = { 17, 27, 36, 46, 55 };
    for (LONG x : aX) {
        c.WalkPath();
        EXPECT_EQ(c.m_pos, CPoint(x, 6));
        EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_WALK);
        // Others see a walking creature at the node it heads for.
        EXPECT_EQ(c.GetPos(), CPoint(56, 6));
    }
    c.WalkPath();
    EXPECT_EQ(c.m_pPath, nullptr);
    EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_PAUSE);
    EXPECT_EQ(c.GetPos(), CPoint(55, 6));

    const struct {
        BYTE nRate;
        LONG x0;
        LONG nCellFrom, nCellTo, nRow;
        std::vector<LONG> aX; // x after each update until the node
    } cases[] = {
        { 12, 14, 0, 1, 20, { 24 } }, // 10 scaled pixels: one update
        { 12, 26, 1, 3, 24, { 36, 46, 56 } }, // 30: (30 + 6) / 12 updates
        { 6, 8, 0, 5, 28, { 14, 20, 26, 32 } }, // 6 pixels an update
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << int(tc.nRate) << " from " << tc.x0);
        const LONG y = tc.nRow * 12 + 6;
        CGameSprite& w = bed.Add(CPoint(tc.x0, y), tc.nRate);
        w.SetPath(WalkBed::NewPath({ CPoint(tc.nCellFrom, tc.nRow), CPoint(tc.nCellTo, tc.nRow) }), 2);
        for (LONG x : tc.aX) {
            w.WalkPath();
            EXPECT_EQ(w.m_pos, CPoint(x, y));
        }
        if (tc.nRate == 12) {
            w.WalkPath();
            EXPECT_EQ(w.m_pPath, nullptr) << "arrived";
        }
    }
}

// The request's life: a one-node result stops the creature, a partial one walks while the rest is
// searched, a path finished first makes the continuation stale and searches again from here, no
// path stands, a delay queues on its last update, and a drop deletes or marks stale.
TEST(CGameSpriteWalkTest, SearchRequestLifecycle)
{
    WalkBed bed(WalledRows());
    const CPoint goal(20 * 16 + 8, 5 * 12 + 6);

    // One node: stop and stand.
    CGameSprite& a = bed.Add(CPoint(5 * 16 + 8, 5 * 12 + 6));
    a.StartWalking(goal, FALSE);
    CSearchRequest* p = a.m_currentSearchRequest;
    ASSERT_NE(p, nullptr) << "the wall is in the way";
    EXPECT_TRUE(bed.OnFirstList(p));
    EXPECT_EQ(a.m_nSequence, CGameSprite::SEQ_READY);
    bed.ClearMessages();
    bed.Serve(a, CSearchRequest::STATE_DONE, { CPoint(5, 5) });
    a.WalkPath();
    EXPECT_EQ(bed.Messages<CMessageStopMoving>(a.m_id).size(), 1u);
    const auto aSeq = bed.Messages<CMessageSetSequence>(a.m_id);
    ASSERT_EQ(aSeq.size(), 1u);
    EXPECT_EQ(aSeq[0]->m_nSequence, CGameSprite::SEQ_PAUSE);
    EXPECT_EQ(a.m_currentSearchRequest, nullptr);
    EXPECT_EQ(a.m_pPath, nullptr);
    bed.ClearMessages();

    // No path: the request goes, the creature stands.
    a.StartWalking(goal, FALSE);
    bed.Serve(a, CSearchRequest::STATE_NO_GOAL);
    a.WalkPath();
    EXPECT_EQ(a.m_currentSearchRequest, nullptr);
    EXPECT_EQ(a.m_nSequence, CGameSprite::SEQ_PAUSE);
    EXPECT_TRUE(a.m_bSearchFailed);

    // A partial result: walked at once, the rest searched from its end on the second list.
    CGameSprite& b = bed.Add(CPoint(5 * 16 + 8, 20 * 12 + 6));
    b.StartWalking(CPoint(goal.x, 20 * 12 + 6), FALSE);
    ASSERT_NE(b.m_currentSearchRequest, nullptr);
    bed.ClearMessages();
    bed.Serve(b, CSearchRequest::STATE_DONE, { CPoint(5, 20), CPoint(6, 20), CPoint(7, 20) }, 0);
    CSearchRequest* pPartial = b.m_currentSearchRequest;
    b.WalkPath();
    EXPECT_EQ(b.m_currentSearchRequest, pPartial);
    EXPECT_TRUE(bed.OnSecondList(pPartial));
    EXPECT_EQ(pPartial->m_startPoint, CPoint(7, 20));
    EXPECT_EQ(b.m_nSequence, CGameSprite::SEQ_WALK);
    ASSERT_TRUE(bed.DeliverPath(b));
    ASSERT_EQ(b.m_nPath, 3);
    for (int n = 0; n < 20 && b.m_pPath != nullptr; n++) {
        b.WalkPath();
    }
    EXPECT_EQ(b.m_pPath, nullptr);
    EXPECT_EQ(b.m_nSequence, CGameSprite::SEQ_READY) << "a request is still pending";
    // Finished first: the continuation turns stale, an ordinary copy goes to the first list.
    b.WalkPath();
    EXPECT_EQ(pPartial->m_serviceState, CSearchRequest::STATE_STALE);
    ASSERT_NE(b.m_currentSearchRequest, pPartial);
    ASSERT_NE(b.m_currentSearchRequest, nullptr);
    EXPECT_TRUE(bed.OnFirstList(b.m_currentSearchRequest));
    EXPECT_EQ(b.m_currentSearchRequest->m_nPriority, CSearchRequest::PRIORITY_FRONT);

    // A delay of d updates: queued on the d-th; dropped before that, deleted (not listed);
    // dropped once queued, stale.
    CGameSprite& d = bed.Add(CPoint(5 * 16 + 8, 30 * 12 + 6));
    for (BOOL bDropEarly : { TRUE, FALSE }) {
        SeedForDraw(15, 5);
        d.StartWalking(goal, TRUE);
        CSearchRequest* pDelayed = d.m_currentSearchRequest;
        ASSERT_NE(pDelayed, nullptr);
        EXPECT_EQ(pDelayed->m_nDelay, 5);
        for (int n = 1; n < 5; n++) {
            d.WalkPath();
            EXPECT_FALSE(bed.OnFirstList(pDelayed)) << "update " << n;
        }
        if (bDropEarly) {
            d.DropSearchRequest();
            EXPECT_EQ(d.m_currentSearchRequest, nullptr);
            continue;
        }
        d.WalkPath();
        EXPECT_TRUE(bed.OnFirstList(pDelayed)) << "update 5";
        d.DropSearchRequest();
        EXPECT_EQ(pDelayed->m_serviceState, CSearchRequest::STATE_STALE);
    }
}

// A stationary creature in the next cell hops on in the walker's direction; a creature that may
// not push, or an ordinary occupant, blocks the step: the walker goes back and plans again after
// a delay.
TEST(CGameSpriteWalkTest, PushingAndBlockedSteps)
{
    WalkBed bed;
    const LONG y = 5 * 12 + 6;

    // A friendly walker and a standing creature two cells on.
    CGameSprite& walker = bed.Add(CPoint(5 * 16 + 8, y), 9, 2);
    CGameSprite& blocker = bed.Add(CPoint(7 * 16 + 8, y), 9, 128);
    ASSERT_TRUE(blocker.m_bStationary);
    walker.SetPath(WalkBed::NewPath({ CPoint(5, 5), CPoint(9, 5) }), 2);
    for (int n = 0; n < 3 && blocker.m_nPushedCountdown == 0; n++) {
        walker.WalkPath();
    }
    EXPECT_EQ(blocker.m_pos, CPoint(8 * 16 + 8, y)) << "on in the walker's direction";
    EXPECT_EQ(blocker.m_nSequence, CGameSprite::SEQ_WALK);
    EXPECT_EQ(blocker.m_nPushedCountdown, 5);
    EXPECT_EQ(blocker.m_cellPushedFrom, CPoint(7, 5));
    EXPECT_GT(walker.m_pos.x, 6 * 16) << "the walker went on into the freed cell";
    // Once the walker has gone on, the pushed creature goes home at its next update and stands
    // ready there, though its countdown had not yet run down.
    walker.m_pos = CPoint(12 * 16 + 8, y);
    WalkBed::Place(walker, walker.m_pos);
    blocker.AIUpdate();
    EXPECT_EQ(blocker.m_pos, CPoint(7 * 16 + 8, y));
    EXPECT_EQ(blocker.m_nPushedCountdown, 0);
    EXPECT_EQ(blocker.m_nSequence, CGameSprite::SEQ_READY);

    // Walkers that are blocked: back where they were, ready, a delayed search of the goal.
    const struct {
        const char* szCase;
        BYTE nWalkerEA;
        SHORT nWalkerAction;
        BOOL bOccupantStationary;
    } cases[] = {
        { "EA 31, not stationary, no statistic 190", 31, 23, TRUE },
        { "an ordinary occupant", 2, 0, FALSE },
    };
    LONG nRow = 15;
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.szCase);
        const LONG yRow = nRow * 12 + 6;
        CGameSprite& w = bed.Add(CPoint(5 * 16 + 8, yRow), 9, tc.nWalkerEA);
        w.m_curAction.m_actionID = tc.nWalkerAction;
        CGameSprite& o = bed.Add(CPoint(7 * 16 + 8, yRow), 9, 128);
        if (!tc.bOccupantStationary) {
            o.m_curAction.m_actionID = 23;
            WalkBed::Place(o, o.m_pos);
        }
        ASSERT_EQ(o.m_bStationary, tc.bOccupantStationary);
        WalkBed::Place(w, w.m_pos);
        w.SetPath(WalkBed::NewPath({ CPoint(5, nRow), CPoint(9, nRow) }), 2);
        CPoint before;
        for (int n = 0; n < 4 && w.m_pPath != nullptr; n++) {
            before = w.m_pos;
            w.WalkPath();
        }
        EXPECT_EQ(w.m_pPath, nullptr);
        EXPECT_EQ(w.m_pos, before);
        EXPECT_EQ(w.m_nSequence, CGameSprite::SEQ_READY);
        ASSERT_NE(w.m_currentSearchRequest, nullptr);
        EXPECT_TRUE(w.m_currentSearchRequest->m_bRetry);
        EXPECT_LE(w.m_currentSearchRequest->m_nDelay, 14);
        EXPECT_EQ(o.m_pos, CPoint(7 * 16 + 8, yRow)) << "the occupant stays";
        nRow += 5;
    }
}

// Marks: a removal and an add that asks for one restore exactly what was there; an add of that
// kind without a removal adds nothing.
TEST(CGameSpriteWalkTest, SearchMapMarks)
{
    WalkBed bed;
    CGameSprite& c = bed.Add(CPoint(100, 90));
    CSearchBitmap& map = bed.m_bed.Area().m_search;
    const size_t nCells = static_cast<size_t>(map.m_gridSquareDimensions.cx * map.m_gridSquareDimensions.cy);
    const std::vector<BYTE> marked(map.m_pDynamicCost, map.m_pDynamicCost + nCells);
    const CPoint cell(100 / 16, 90 / 12);

    c.RemoveFromSearchMap(cell, 128, 3, c.m_bStationary);
    EXPECT_FALSE(c.m_bInSearchMap);
    c.AddToSearchMap(cell, 128, 3, c.m_bStationary, TRUE);
    EXPECT_EQ(std::vector<BYTE>(map.m_pDynamicCost, map.m_pDynamicCost + nCells), marked);

    c.AddToSearchMap(cell, 128, 3, c.m_bStationary, TRUE);
    EXPECT_EQ(std::vector<BYTE>(map.m_pDynamicCost, map.m_pDynamicCost + nCells), marked) << "already in";
    c.RemoveFromSearchMap(cell, 128, 3, c.m_bStationary);
    const std::vector<BYTE> empty(map.m_pDynamicCost, map.m_pDynamicCost + nCells);
    c.RemoveFromSearchMap(cell, 128, 3, c.m_bStationary);
    c.AddToSearchMap(cell, 128, 3, c.m_bStationary, TRUE);
    EXPECT_EQ(std::vector<BYTE>(map.m_pDynamicCost, map.m_pDynamicCost + nCells), empty) << "no removal before";
    EXPECT_FALSE(c.m_bInSearchMap);
}

// Footsteps on the walking updates the interval names, from the first of a path; never for a
// silenced creature.
TEST(CGameSpriteWalkTest, Footsteps)
{
    WalkBed bed;
    const struct {
        DWORD nInterval;
        BOOL bSilenced;
        std::vector<int> aSteps;
    } cases[] = {
        { 5, FALSE, { 1, 6, 11 } },
        { 0xFFFFFFFF, FALSE, { 1 } },
        { 5, TRUE, {} },
    };
    LONG nRow = 3;
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << tc.nInterval << (tc.bSilenced ? ", silenced" : ""));
        CGameSprite& c = bed.Add(CPoint(8, nRow * 12 + 6));
        WalkBed::Anim(c).m_walkingSoundFreq = tc.nInterval;
        WalkBed::Anim(c).m_walkingSounds[1] = "ZZSTEP";
        if (tc.bSilenced) {
            c.GetActiveStats()->m_generalState |= CGameSprite::STATE_SILENCED;
        }
        c.StartWalking(CPoint(440, nRow * 12 + 6), FALSE);
        ASSERT_NE(c.m_pPath, nullptr);
        std::vector<int> aSteps;
        BYTE nSound = c.m_nCurrentWalkSound;
        for (int n = 1; n <= 12; n++) {
            c.WalkPath();
            if (c.m_nCurrentWalkSound != nSound) {
                aSteps.push_back(n);
                nSound = c.m_nCurrentWalkSound;
            }
        }
        EXPECT_EQ(aSteps, tc.aSteps);
        nRow += 4;
    }
}

// Paths that cannot be walked are refused and the creature stands; a path index at or past the
// end is arrival.
TEST(CGameSpriteWalkTest, RefusedPathsAndArrival)
{
    WalkBed bed;
    CGameSprite& c = bed.Add(CPoint(8, 6));
    const struct {
        const char* szCase;
        std::vector<CPoint> aCells;
        BOOL bNull;
    } cases[] = {
        { "a node outside the map", { CPoint(0, 0), CPoint(50, 0) }, FALSE },
        { "no nodes", {}, FALSE },
        { "no array", {}, TRUE },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.szCase);
        c.m_nSequence = CGameSprite::SEQ_WALK;
        c.SetPath(tc.bNull ? nullptr : WalkBed::NewPath(tc.aCells), static_cast<SHORT>(tc.aCells.size()));
        EXPECT_EQ(c.m_pPath, nullptr);
        EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_PAUSE);
    }
    c.SetPath(WalkBed::NewPath({ CPoint(0, 0), CPoint(3, 0) }), 2);
    c.m_nPathIndex = 5;
    EXPECT_EQ(c.GetPos(), c.m_pos) << "no node read past the end";
    c.WalkPath();
    EXPECT_EQ(c.m_pPath, nullptr);
    EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_PAUSE);
}

TEST(CGameSpriteWalkTest, APathThatArrivesAfterAPushIsPlannedAgain)
{
    WalkBed bed(WalledRows());
    const CPoint goal(20 * 16 + 8, 5 * 12 + 6);
    CGameSprite& c = bed.Add(CPoint(5 * 16 + 8, 5 * 12 + 6));
    c.StartWalking(goal, FALSE);
    ASSERT_NE(c.m_currentSearchRequest, nullptr);
    bed.ClearMessages();
    bed.Serve(c, CSearchRequest::STATE_DONE, { CPoint(5, 5), CPoint(5, 29), CPoint(20, 35), CPoint(20, 5) });
    c.WalkPath();
    const std::vector<CMessageSetPath*> aWalk = bed.Messages<CMessageSetPath>(c.m_id);
    ASSERT_EQ(aWalk.size(), 1u);
    ASSERT_EQ(c.m_currentSearchRequest, nullptr);
    EXPECT_EQ(c.m_nSequence, CGameSprite::SEQ_WALK);
    // Pushed one cell aside before the path reaches it: the path is not taken, a new plan to its
    // last cell is (the wall stands between).
    WalkBed::Place(c, CPoint(6 * 16 + 8, 5 * 12 + 6));
    aWalk[0]->RunOn(&c);
    EXPECT_EQ(c.m_pPath, nullptr);
    ASSERT_NE(c.m_currentSearchRequest, nullptr);
    EXPECT_TRUE(bed.OnFirstList(c.m_currentSearchRequest));
    EXPECT_EQ(c.m_currentSearchRequest->m_pTargetPoints[0], CPoint(20 * 16 + 8, 5 * 12 + 6));
    // A creature that got another order meanwhile keeps it.
    CSearchRequest* pNewer = c.m_currentSearchRequest;
    aWalk[0]->RunOn(&c);
    EXPECT_EQ(c.m_currentSearchRequest, pNewer);
}
