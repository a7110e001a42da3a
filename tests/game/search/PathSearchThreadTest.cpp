// The path-search thread with the game object: serving, drops, creatures moving while searches
// run, and the end of the game with an empty queue, with requests queued and during a search.
// Every wait is for a state another thread sets (WaitUntil), never for time.
#include "PathSearchThread.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameObjectArray.h"
#include "CPathSearch.h"
#include "CSearchRequest.h"
#include "PathSearchGame.h"
#include "PathSearchMaps.h"
#include "WaitUntil.h"

namespace {

class PathSearchThreadTest : public ::testing::Test {
protected:
    PathSearchThreadTest()
        : m_game(30, 10)
        , m_me(m_game.AddCreature({ 2, 5 }))
    {
    }

    COmnGame& Game() { return *m_game.m_pGame; }
    // The request's state, read under the search lock.
    BYTE State(const CSearchRequest* pRequest)
    {
        Game().m_searchLock.Lock();
        const BYTE n = pRequest->m_serviceState;
        Game().m_searchLock.Unlock();
        return n;
    }
    BOOL Served(const CSearchRequest* pRequest)
    {
        const BYTE n = State(pRequest);
        return n == CSearchRequest::STATE_DONE || n == CSearchRequest::STATE_NO_GOAL
            || n == CSearchRequest::STATE_FAILED;
    }
    BOOL ThreadEnded()
    {
        Game().m_searchLock.Lock();
        const BOOL b = Game().m_hSearchThreadSemaphore == nullptr;
        Game().m_searchLock.Unlock();
        return b;
    }
    // Holds a deny on the creature (game loop), which keeps the search thread in its preparation.
    void Deny(CGameSprite& creature)
    {
        CGameObject* p = nullptr;
        ASSERT_EQ(Game().m_cObjectArray.GetDeny(creature.m_id, CGameObjectArray::THREAD_ASYNCH, &p, INFINITE),
            CGameObjectArray::SUCCESS);
    }
    void Undeny(CGameSprite& creature)
    {
        Game().m_cObjectArray.ReleaseDeny(creature.m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    // Runs fn on the creature as the game loop does: under its deny, taken once the search thread
    // holds no share of it.
    template <class F> void AsGameLoop(CGameSprite& creature, F fn)
    {
        CGameObject* p = nullptr;
        BYTE result;
        do {
            result = Game().m_cObjectArray.GetDeny(creature.m_id, CGameObjectArray::THREAD_ASYNCH, &p, INFINITE);
        } while (result == CGameObjectArray::SHARED);
        ASSERT_EQ(result, CGameObjectArray::SUCCESS);
        fn();
        Undeny(creature);
    }

    PathSearchGame m_game;
    CGameSprite& m_me;
};

// A submitted request is served by the thread; the game's end with an empty queue ends it.
TEST_F(PathSearchThreadTest, ServesAndEndsWithAnEmptyQueue)
{
    Game().StartSearchThread();
    CSearchRequest* p = m_game.NewRequest(m_me, { CPoint(328, 66) });
    m_me.SubmitSearchRequest(p, FALSE, 0);
    ASSERT_TRUE(WaitUntil([&] { return Served(p); }));
    EXPECT_EQ(p->m_serviceState, CSearchRequest::STATE_DONE);
    EXPECT_EQ(p->m_nResult, 1);
    EXPECT_EQ(p->m_nPath, 19);
    m_me.DropSearchRequest();

    Game().EndSearchThread();
    EXPECT_TRUE(ThreadEnded());
}

// Requests queued when the game ends fail; a stale one is deleted.
TEST_F(PathSearchThreadTest, GameEndsWithRequestsQueued)
{
    Game().StartSearchThread();
    CGameSprite& a = m_game.AddCreature({ 4, 4 });
    CGameSprite& b = m_game.AddCreature({ 5, 5 });
    CSearchRequest* pA = m_game.NewRequest(a, { CPoint(328, 66) });
    CSearchRequest* pB = m_game.NewRequest(b, { CPoint(328, 66) });
    // The lock keeps the thread from taking them before the quit flag is set.
    Game().m_searchLock.Lock();
    a.SubmitSearchRequest(pA, FALSE, 0);
    b.SubmitSearchRequest(pB, FALSE, 2);
    m_me.SubmitSearchRequest(m_game.NewRequest(m_me, { CPoint(328, 66) }), FALSE, 0);
    m_me.DropSearchRequest();
    Game().m_bExitSearchThread = TRUE;
    Game().m_searchLock.Unlock();
    ASSERT_TRUE(WaitUntil([&] { return ThreadEnded(); }));
    EXPECT_EQ(State(pA), CSearchRequest::STATE_FAILED);
    EXPECT_EQ(State(pB), CSearchRequest::STATE_FAILED);
    EXPECT_TRUE(Game().m_lstSearchRequestsFront.IsEmpty());
    EXPECT_TRUE(Game().m_lstSearchRequests.IsEmpty());
}

// The game ends while a search runs (its release is swallowed by the pass's own release and
// wait): the thread still ends after that search instead of waiting for ever.
TEST_F(PathSearchThreadTest, GameEndsDuringASearch)
{
    Game().StartSearchThread();
    CSearchRequest* p = m_game.NewRequest(m_me, { CPoint(328, 66) });
    Deny(m_me);
    m_me.SubmitSearchRequest(p, FALSE, 0);
    ASSERT_TRUE(WaitUntil([&] { return State(p) == CSearchRequest::STATE_SEARCHING; }));
    // What the destructor does first: quit flag and one release, under the lock.
    Game().m_searchLock.Lock();
    Game().m_bExitSearchThread = TRUE;
    ReleaseSemaphore(Game().m_hSearchThreadSemaphore, 1, NULL);
    Game().m_searchLock.Unlock();
    Undeny(m_me);
    ASSERT_TRUE(WaitUntil([&] { return ThreadEnded(); }));
    EXPECT_EQ(State(p), CSearchRequest::STATE_DONE);
}

// A request dropped during its search is deleted by the thread after the search (the sanitizer
// reports a leak or a use after free otherwise).
TEST_F(PathSearchThreadTest, DroppedDuringItsSearch)
{
    Game().StartSearchThread();
    CSearchRequest* p = m_game.NewRequest(m_me, { CPoint(328, 66) });
    Deny(m_me);
    m_me.SubmitSearchRequest(p, FALSE, 0);
    ASSERT_TRUE(WaitUntil([&] { return State(p) == CSearchRequest::STATE_SEARCHING; }));
    m_me.DropSearchRequest();
    Undeny(m_me);
    // The next request is served after the stale one was dealt with.
    CSearchRequest* pNext = m_game.NewRequest(m_me, { CPoint(100, 66) });
    AsGameLoop(m_me, [&] { m_me.SubmitSearchRequest(pNext, FALSE, 0); });
    ASSERT_TRUE(WaitUntil([&] { return Served(pNext); }));
    EXPECT_EQ(State(pNext), CSearchRequest::STATE_DONE);
}

// 1,000 rounds of the protocol: submits of every priority, drops while queued or searching,
// retries, and a creature that the game loop moves on the search map meanwhile; then the game
// ends with requests queued.
TEST_F(PathSearchThreadTest, ConcurrentRoundsOfTheProtocol)
{
    MakeSearchMap(m_game.m_pArea->m_search, 60, 40, 1);
    SetSearchRect(m_game.m_pArea->m_search, 30, 0, 30, 35, 0);
    m_me.RemoveFromSearchMap();
    m_me.AddToSearchMap();
    CGameSprite& mover = m_game.AddCreature({ 20, 20 }, 3, TRUE);
    CGameSprite& other = m_game.AddCreature({ 10, 30 }, 1);
    const LONG aGroup[] = { m_me.m_id, mover.m_id, other.m_id };
    Game().StartSearchThread();
    int nServed = 0;
    for (int nRound = 0; nRound < 1000; nRound++) {
        CSearchRequest* p = m_game.NewRequest(m_me, { CPoint(50 * 16, (nRound % 40) * 12) });
        p->SetGroupIds(aGroup, 3);
        p->SetTargetIds(&other.m_id, (nRound % 3) == 0 ? 1 : 0);
        p->m_startPoint = CPoint(2, 5);
        const BYTE nPriority = static_cast<BYTE>(nRound % 3);
        AsGameLoop(m_me, [&] { m_me.SubmitSearchRequest(p, (nRound % 7) == 0, nPriority); });
        if (p->m_nDelay != 0) {
            // A retry's delay counts down on the creature's update; queue it as the update would.
            Game().m_searchLock.Lock();
            p->m_nDelay = 0;
            (nPriority == 0 ? Game().m_lstSearchRequestsFront : Game().m_lstSearchRequests).AddTail(p);
            ReleaseSemaphore(Game().m_hSearchThreadSemaphore, 1, NULL);
            Game().m_searchLock.Unlock();
        }
        // The game loop moves a creature while the search may run.
        CGameObject* pObject = nullptr;
        if (Game().m_cObjectArray.GetDeny(mover.m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            == CGameObjectArray::SUCCESS) {
            mover.RemoveFromSearchMap();
            mover.m_pos = CPoint((20 + nRound % 20) * 16 + 8, (10 + nRound % 25) * 12 + 6);
            mover.m_nSequence = (nRound % 2) == 0 ? 10 : 0;
            mover.AddToSearchMap();
            Game().m_cObjectArray.ReleaseDeny(mover.m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        if (nRound % 4 == 0) {
            // Dropped at once: queued or already searching.
            AsGameLoop(m_me, [&] { m_me.DropSearchRequest(); });
        } else {
            ASSERT_TRUE(WaitUntil([&] { return Served(p); }));
            nServed++;
            AsGameLoop(m_me, [&] { m_me.DropSearchRequest(); });
        }
    }
    EXPECT_EQ(nServed, 750);
    // The end with requests queued.
    CSearchRequest* pLast = m_game.NewRequest(other, { CPoint(328, 66) });
    AsGameLoop(other, [&] { other.SubmitSearchRequest(pLast, FALSE, 0); });
    Game().EndSearchThread();
    EXPECT_TRUE(ThreadEnded());
    EXPECT_TRUE(Served(pLast));
}

} // namespace
