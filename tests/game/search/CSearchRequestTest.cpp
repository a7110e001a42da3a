// CSearchRequest and the serving of one request: goals, targets, group members, retries, failures,
// priorities and the creature's submit and drop.
#include "CSearchRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAreaFile.h"
#include "CGameDoor.h"
#include "CPathSearch.h"
#include "CSearchBitmap.h"
#include "PathSearchGame.h"
#include "PathSearchMaps.h"

namespace {

// The requester stands at cell (2, 5) of a 30 x 10 open map; (328, 66) is cell (20, 5).
class CSearchRequestTest : public ::testing::Test {
protected:
    CSearchRequestTest()
        : m_game(30, 10)
        , m_me(m_game.AddCreature({ 2, 5 }))
    {
    }

    // Submits the request as the requester's front request and serves the queue.
    CSearchRequest* Serve(CSearchRequest* pRequest, BOOL bRetry = FALSE, BYTE nPriority = 0)
    {
        m_me.SubmitSearchRequest(pRequest, bRetry, nPriority);
        pRequest->m_nDelay = 0;
        if (bRetry) {
            // A retry waits a random delay before it is queued; queue it now.
            m_game.m_pGame->m_searchLock.Lock();
            if (m_game.m_pGame->m_lstSearchRequestsFront.Find(pRequest) == nullptr
                && m_game.m_pGame->m_lstSearchRequests.Find(pRequest) == nullptr) {
                (nPriority == 0 ? m_game.m_pGame->m_lstSearchRequestsFront : m_game.m_pGame->m_lstSearchRequests)
                    .AddTail(pRequest);
            }
            m_game.m_pGame->m_searchLock.Unlock();
        }
        m_game.ServeQueued();
        return pRequest;
    }
    std::string Walk(const CSearchRequest* pRequest) const { return WalkText(pRequest->m_pPath, pRequest->m_nPath); }
    CSearchBitmap& Map() { return m_game.m_pArea->m_search; }

    PathSearchGame m_game;
    CGameSprite& m_me;
};

// Target points in walls: moved toward the requester by at most 10 cells, else no goal.
TEST_F(CSearchRequestTest, TargetPointsInWalls)
{
    const struct {
        LONG nWallFrom;
        BYTE nState;
        LONG nEntries;
        const char* szLast;
    } cases[] = {
        { 17, CSearchRequest::STATE_DONE, 15, "(16,5)" },
        { 12, CSearchRequest::STATE_DONE, 10, "(11,5)" },
        { 11, CSearchRequest::STATE_NO_GOAL, 0, "" },
        { 10, CSearchRequest::STATE_NO_GOAL, 0, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nWallFrom);
        SetSearchRect(Map(), 0, 0, 29, 9, 1);
        SetSearchRect(Map(), c.nWallFrom, 5, 20, 5, 0);
        CSearchRequest* p = Serve(m_game.NewRequest(m_me, { CPoint(328, 66) }));
        EXPECT_EQ(p->m_serviceState, c.nState);
        EXPECT_EQ(p->m_nPath, c.nEntries);
        if (c.nState == CSearchRequest::STATE_DONE) {
            EXPECT_EQ(p->m_nResult, 1);
            const std::string sWalk = Walk(p);
            EXPECT_EQ(sWalk.substr(0, 5), "(2,5)");
            EXPECT_EQ(sWalk.substr(sWalk.rfind(' ') + 1), c.szLast);
        }
        m_me.DropSearchRequest();
    }
}

// With m_bFirstPointOnly the later points are dropped even when nearer and passable.
TEST_F(CSearchRequestTest, FirstPointOnly)
{
    for (BOOL bFirstOnly : { FALSE, TRUE }) {
        SCOPED_TRACE(bFirstOnly);
        CSearchRequest* p = m_game.NewRequest(m_me, { CPoint(328, 66), CPoint(5 * 16 + 8, 66) });
        p->m_bFirstPointOnly = bFirstOnly;
        Serve(p);
        ASSERT_EQ(p->m_serviceState, CSearchRequest::STATE_DONE);
        const std::string sWalk = Walk(p);
        EXPECT_EQ(sWalk.substr(sWalk.rfind(' ') + 1), bFirstOnly ? "(20,5)" : "(5,5)");
        m_me.DropSearchRequest();
    }
}

// A one-cell gap held by a bumpable creature: priced for EA 30 (walked through), a wall for EA 31.
TEST_F(CSearchRequestTest, BumpableCreatureInACorridor)
{
    SetSearchRect(Map(), 10, 0, 10, 9, 0);
    SetSearchCell(Map(), 10, 5, 1);
    m_game.AddCreature({ 10, 5 }, 1, TRUE);
    for (BYTE nEA : { 30, 31 }) {
        SCOPED_TRACE(nEA);
        m_me.m_typeAI.m_ea = nEA;
        CSearchRequest* p = m_game.NewRequest(m_me, { CPoint(328, 66) });
        p->m_nEA = nEA;
        p->m_bBumpableCost = TRUE;
        p->m_bSmooth = FALSE;
        Serve(p);
        ASSERT_EQ(p->m_serviceState, CSearchRequest::STATE_DONE);
        const std::string sWalk = Walk(p);
        if (nEA == 30) {
            EXPECT_EQ(p->m_nResult, 1);
            EXPECT_NE(sWalk.find("(10,5)"), std::string::npos) << sWalk;
        } else {
            EXPECT_EQ(p->m_nResult, 0);
            EXPECT_EQ(sWalk.find("(10,"), std::string::npos) << sWalk;
            EXPECT_EQ(sWalk.substr(sWalk.rfind(' ') + 1), "(9,5)");
        }
        m_me.DropSearchRequest();
    }
}

// The walk to a target creature is not blocked by its own footprint; a target off the search map
// is dropped.
TEST_F(CSearchRequestTest, TargetObjects)
{
    CGameSprite& target = m_game.AddCreature({ 20, 5 }, 3);
    CSearchRequest* p = m_game.NewRequest(m_me, {});
    p->SetTargetIds(&target.m_id, 1);
    Serve(p);
    ASSERT_EQ(p->m_serviceState, CSearchRequest::STATE_DONE);
    EXPECT_EQ(p->m_nResult, 1);
    EXPECT_EQ(p->m_nPath, 19);
    EXPECT_EQ(Walk(p).substr(Walk(p).rfind(' ') + 1), "(20,5)");
    m_me.DropSearchRequest();

    // A door: its use point nearer the requester.
    CAreaFileDoor doorRecord {};
    doorRecord.m_use1X = doorRecord.m_use2X = 12 * 16 + 8;
    doorRecord.m_use1Y = doorRecord.m_use2Y = 8 * 12 + 6;
    auto pDoor = std::unique_ptr<CGameDoor>(CGameDoor::CreateDoor(m_game.m_pArea.get(), &doorRecord, nullptr, 0));
    ASSERT_NE(pDoor, nullptr);
    p = m_game.NewRequest(m_me, {});
    p->SetTargetIds(&pDoor->m_id, 1);
    p->m_bSmooth = FALSE;
    Serve(p);
    ASSERT_EQ(p->m_serviceState, CSearchRequest::STATE_DONE);
    EXPECT_EQ(p->m_nResult, 1);
    EXPECT_EQ(Walk(p).substr(Walk(p).rfind(' ') + 1), "(12,8)");
    m_me.DropSearchRequest();
    m_game.m_pGame->m_cObjectArray.Delete(pDoor->m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
    pDoor.reset();

    target.RemoveFromSearchMap();
    target.m_pos = CPoint(5150, 66);
    p = m_game.NewRequest(m_me, {});
    p->SetTargetIds(&target.m_id, 1);
    Serve(p);
    EXPECT_EQ(p->m_serviceState, CSearchRequest::STATE_NO_GOAL);
    m_me.DropSearchRequest();
}

// A retry: no smoothing, walking group members stay in the snapshot, the requester's footprint
// corners are blocked; without retry walking members are taken out.
TEST_F(CSearchRequestTest, RetryAndGroupMembers)
{
    m_me.GetAnimation()->m_size = 3;
    m_me.RemoveFromSearchMap();
    m_me.AddToSearchMap();
    CGameSprite& walker = m_game.AddCreature({ 6, 2 }, 1);
    walker.m_nSequence = 10;
    CGameSprite& standing = m_game.AddCreature({ 6, 8 }, 1);
    const LONG aGroup[] = { m_me.m_id, walker.m_id, standing.m_id };
    for (BOOL bRetry : { FALSE, TRUE }) {
        SCOPED_TRACE(bRetry);
        CSearchRequest* p = m_game.NewRequest(m_me, { CPoint(20 * 16 + 8, 9 * 12 + 6) });
        p->SetGroupIds(aGroup, 3);
        Serve(p, bRetry);
        ASSERT_EQ(p->m_serviceState, CSearchRequest::STATE_DONE);
        EXPECT_EQ(p->m_nResult, 1);
        EXPECT_EQ(p->m_nPath, bRetry ? 19 : 2) << Walk(p);
        EXPECT_EQ(m_game.SnapshotCost(6, 2, TRUE), bRetry ? 255 : 5);
        EXPECT_EQ(m_game.SnapshotCost(6, 8, TRUE), 255);
        for (const CPoint& corner : { CPoint(1, 4), CPoint(3, 4), CPoint(1, 6), CPoint(3, 6) }) {
            EXPECT_EQ(m_game.SnapshotCost(corner.x, corner.y, TRUE), bRetry ? 255 : 5);
        }
        EXPECT_EQ(m_game.SnapshotCost(2, 5, TRUE), 5);
        m_me.DropSearchRequest();
    }
}

// Served without a search: the requester deleted, off the map, or in another area.
TEST_F(CSearchRequestTest, RequesterGoneFails)
{
    const struct {
        const char* szCase;
        std::function<void(CGameSprite&)> fnBreak;
    } cases[] = {
        { "deleted", [this](CGameSprite& c) { m_game.m_pGame->m_cObjectArray.Delete(c.m_id, 0, nullptr, INFINITE); } },
        { "off the map", [](CGameSprite& c) { c.m_pos = CPoint(-1, -1); } },
        { "in another area", [this](CGameSprite& c) { c.m_pArea = m_game.m_pOtherArea.get(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& requester = m_game.AddCreature({ 4, 4 });
        CSearchRequest* p = m_game.NewRequest(requester, { CPoint(328, 66) });
        requester.SubmitSearchRequest(p, FALSE, 0);
        c.fnBreak(requester);
        m_game.ServeQueued();
        EXPECT_EQ(p->m_serviceState, CSearchRequest::STATE_FAILED);
        EXPECT_EQ(p->m_nPath, 0);
        requester.m_pArea = m_game.m_pArea.get();
        m_game.DeleteCreature(requester);
    }
}

// Front requests are served first; a front submit clears extended searching, taking the last
// front request sets it again; a request dropped while queued is deleted without a search.
TEST_F(CSearchRequestTest, PrioritiesAndDrops)
{
    COmnGame& game = *m_game.m_pGame;
    CGameSprite& other = m_game.AddCreature({ 4, 8 });
    CSearchRequest* pBack = m_game.NewRequest(other, { CPoint(100, 30) });
    pBack->m_startPoint = CPoint(4, 8);
    other.SubmitSearchRequest(pBack, FALSE, CSearchRequest::PRIORITY_BACKGROUND);
    EXPECT_TRUE(game.m_bSearchIdle);
    CSearchRequest* pFront = m_game.NewRequest(m_me, { CPoint(328, 66) });
    m_me.SubmitSearchRequest(pFront, FALSE, CSearchRequest::PRIORITY_FRONT);
    EXPECT_FALSE(game.m_bSearchIdle);
    EXPECT_EQ(game.m_lstSearchRequestsFront.GetCount(), 1);
    EXPECT_EQ(game.m_lstSearchRequests.GetCount(), 1);
    m_game.ServeQueued();
    EXPECT_TRUE(game.m_bSearchIdle);
    EXPECT_EQ(pFront->m_serviceState, CSearchRequest::STATE_DONE);
    EXPECT_EQ(pBack->m_serviceState, CSearchRequest::STATE_DONE);
    // The snapshot of the last search is the back request's.
    EXPECT_EQ(Map().m_pSnapshotTerrainTable, pBack->m_terrainTable);
    EXPECT_EQ(WalkText(pBack->m_pPath, 1), "(4,8)");

    // Dropped while queued: stale, deleted when the thread reaches it (the sanitizer sees no
    // leak and no use after free); a served request is deleted by the drop itself.
    CSearchRequest* pDropped = m_game.NewRequest(m_me, { CPoint(328, 66) });
    m_me.SubmitSearchRequest(pDropped, FALSE, 0);
    m_me.DropSearchRequest();
    EXPECT_EQ(pDropped->m_serviceState, CSearchRequest::STATE_STALE);
    EXPECT_EQ(m_me.m_currentSearchRequest, nullptr);
    m_game.ServeQueued();
    EXPECT_TRUE(game.m_lstSearchRequestsFront.IsEmpty());
    other.DropSearchRequest();
    EXPECT_EQ(other.m_currentSearchRequest, nullptr);
}

// The end of the game: every queued request fails, stale ones are deleted.
TEST_F(CSearchRequestTest, QuitFailsQueuedRequests)
{
    CGameSprite& a = m_game.AddCreature({ 4, 4 });
    CGameSprite& b = m_game.AddCreature({ 5, 5 });
    CSearchRequest* pA = m_game.NewRequest(a, { CPoint(328, 66) });
    CSearchRequest* pB = m_game.NewRequest(b, { CPoint(328, 66) });
    CSearchRequest* pC = m_game.NewRequest(m_me, { CPoint(328, 66) });
    a.SubmitSearchRequest(pA, FALSE, 0);
    b.SubmitSearchRequest(pB, FALSE, 2);
    m_me.SubmitSearchRequest(pC, FALSE, 0);
    m_me.DropSearchRequest();
    m_game.ServeQueued(TRUE);
    EXPECT_EQ(pA->m_serviceState, CSearchRequest::STATE_FAILED);
    EXPECT_EQ(pB->m_serviceState, CSearchRequest::STATE_FAILED);
    EXPECT_TRUE(m_game.m_pGame->m_lstSearchRequestsFront.IsEmpty());
    EXPECT_TRUE(m_game.m_pGame->m_lstSearchRequests.IsEmpty());
}

// The copy keeps the search's description and deep-copies its arrays, not its state.
TEST(CSearchRequestCopyTest, CopiesDescriptionNotState)
{
    CSearchRequest a;
    const CPoint aPoints[] = { { 10, 20 }, { 30, 40 } };
    const LONG aIds[] = { 7 };
    a.SetTargetPoints(aPoints, 2);
    a.SetTargetIds(aIds, 1);
    a.SetGroupIds(aIds, 1);
    a.m_serviceState = CSearchRequest::STATE_DONE;
    a.m_nDelay = 5;
    a.m_bRetry = TRUE;
    a.m_nPriority = 2;
    a.m_startPoint = CPoint(3, 3);
    a.m_nEA = 40;
    a.m_bSmooth = 1;
    a.m_sourceId = 99;
    a.m_terrainTable[3] = 7;
    a.m_nMinNodes = 11;
    a.m_bBumpableCost = FALSE;
    a.m_nResult = 1;
    const CSearchRequest b(a);
    EXPECT_EQ(b.m_serviceState, CSearchRequest::STATE_WAITING);
    EXPECT_EQ(b.m_nDelay, 0);
    EXPECT_FALSE(b.m_bRetry);
    EXPECT_EQ(b.m_nPriority, 0);
    EXPECT_EQ(b.m_startPoint, CPoint(-1, -1));
    EXPECT_EQ(b.m_nResult, 0);
    EXPECT_EQ(b.m_nPath, 0);
    EXPECT_EQ(b.m_nEA, 40);
    EXPECT_EQ(b.m_bSmooth, 1);
    EXPECT_EQ(b.m_sourceId, 99);
    EXPECT_EQ(b.m_terrainTable[3], 7);
    EXPECT_EQ(b.m_nMinNodes, 11);
    EXPECT_FALSE(b.m_bBumpableCost);
    ASSERT_EQ(b.m_nTargetPoints, 2);
    EXPECT_NE(b.m_pTargetPoints, a.m_pTargetPoints);
    EXPECT_EQ(b.m_pTargetPoints[1], CPoint(30, 40));
    ASSERT_EQ(b.m_nTargetIds, 1);
    EXPECT_EQ(b.m_pTargetIds[0], 7);
    ASSERT_EQ(b.m_nGroupIds, 1);
    EXPECT_NE(b.m_pGroupIds, a.m_pGroupIds);
}

} // namespace
