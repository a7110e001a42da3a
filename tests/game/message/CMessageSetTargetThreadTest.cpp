// Path requests that arrive by message reach a running path-search thread: the game loop (this
// thread) carries them to the creature, which queues them under the game's search lock, while the
// thread serves the ones before. Some arrive while the one before is still queued or searched, and
// replace it. Every wait is for a state the other thread sets, never for time.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CMessageSetTarget.h"
#include "COmnGame.h"
#include "CSearchBitmap.h"
#include "CSearchRequest.h"
#include "CreatureTestBed.h"
#include "MessageFamilyBed.h"
#include "WaitUntil.h"

namespace SetTargetThreadTest {

class CMessageSetTargetThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(104, 102));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        // The object the walk also heads for, and its copy here.
        m_pMark = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(420, 260));
        m_pMarkCopy = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(440, 300));
        ASSERT_NE(m_pMark, nullptr);
        ASSERT_NE(m_pMarkCopy, nullptr);
        m_bed.Map(*m_pMark, 1001, m_pMarkCopy->m_id);
        Game().StartSearchThread();
        ASSERT_TRUE(Game().m_bSearchThreadStarted);
    }

    void TearDown() override { Game().EndSearchThread(); }

    COmnGame& Game() { return m_bed.Game(); }

    // A walk of the sender toward an object and two goal points a few cells away (more than one
    // goal: never a straight walk without a search).
    CMessageSetTarget* Message(int n)
    {
        CSearchRequest* p = new CSearchRequest();
        std::copy(CSearchBitmap::DEFAULT_TERRAIN_TABLE, CSearchBitmap::DEFAULT_TERRAIN_TABLE + 16,
            p->m_terrainTable);
        p->m_sourceId = m_pSender->m_id;
        const CPoint aGoals[] = { CPoint(300 + 16 * (n % 5), 150 + 12 * (n % 3)), CPoint(120, 300) };
        p->SetTargetPoints(aGoals, 2);
        const LONG aTargets[] = { m_pMark->m_id };
        p->SetTargetIds(aTargets, 1);
        return new CMessageSetTarget(CPoint(), p, static_cast<BYTE>(n % 2), m_pSender->m_id, m_pSender->m_id);
    }

    // The state of the creature's current request, read under the search lock.
    BOOL CurrentServed()
    {
        Game().m_searchLock.Lock();
        const CSearchRequest* p = m_pReceiver->m_currentSearchRequest;
        const BYTE n = p != nullptr ? p->m_serviceState.load() : CSearchRequest::STATE_WAITING;
        Game().m_searchLock.Unlock();
        return n == CSearchRequest::STATE_DONE || n == CSearchRequest::STATE_NO_GOAL
            || n == CSearchRequest::STATE_FAILED;
    }

    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pMark = nullptr;
    CGameSprite* m_pMarkCopy = nullptr;
};

TEST_F(CMessageSetTargetThreadTest, RequestsReachARunningPathSearchThread)
{
    for (int n = 0; n < 24; n++) {
        // Every third round two requests come at once: the second replaces the first, which the
        // thread may be searching already (it then deletes it as stale).
        const int nMessages = n % 3 == 0 ? 2 : 1;
        for (int k = 0; k < nMessages; k++) {
            std::unique_ptr<CMessageSetTarget> pMessage(Message(n + k));
            ASSERT_TRUE(MessageFamilyBed::Carry(*pMessage)) << n;
        }
        ASSERT_NE(m_pReceiver->m_currentSearchRequest, nullptr) << n;
        ASSERT_TRUE(WaitUntil([this] { return CurrentServed(); })) << n;
        // The served request names the copy as its searcher and keeps its goals.
        EXPECT_EQ(m_pReceiver->m_currentSearchRequest->m_sourceId, m_pReceiver->m_id);
        EXPECT_EQ(m_pReceiver->m_currentSearchRequest->m_nTargetPoints, 2);
        ASSERT_EQ(m_pReceiver->m_currentSearchRequest->m_nTargetIds, 1);
        EXPECT_EQ(m_pReceiver->m_currentSearchRequest->m_pTargetIds[0], m_pMarkCopy->m_id);
    }
}

} // namespace SetTargetThreadTest
