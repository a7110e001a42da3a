// Flame cones between the two threads: the game loop fires eight flame cones of fourteen pieces
// each, one every few ticks in turning directions, and ticks the area, whose update runs the cones
// and their pieces until they end and delete themselves, while the main thread draws the area's
// frames with them. Both sides work under the world screen's lock, as the world tick and the
// render do; run under the thread checker this shows that the pieces are never changed outside
// it. Over a hundred pieces stand at once, and afterwards none is left on the area's lists.
//
// No timing is relied on: the game loop waits for a frame every few ticks (TicksAgainstFrames),
// and the run is a fixed number of ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CProjectileCone.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "TicksAgainstFrames.h"
#include "afx/CSingleLock.h"

namespace {

constexpr int CONE_THREAD_CONES = 8;
constexpr int CONE_THREAD_FIRE_EVERY = 4;
// The flame cone's projectile type, and the distance beyond its start that gives four steps
// (n = 4: fourteen pieces).
constexpr WORD CONE_THREAD_TYPE = 25;
constexpr LONG CONE_THREAD_REACH = 4 * 32 + 16;
// The cones are fired, then time for the last to end (the area updates its objects every second
// tick, a cone and its pieces stay 55 of their own updates).
constexpr int CONE_THREAD_TICKS = CONE_THREAD_CONES * CONE_THREAD_FIRE_EVERY + 2 * CProjectileFlameCone::LIFETIME + 20;
constexpr int CONE_THREAD_TICKS_PER_FRAME_WAIT = 2;
constexpr DWORD CONE_THREAD_CLOCK_START = 100000;

class CProjectileConeThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPBRNHND", "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Build();
        m_pSource = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(320, 240));
        ASSERT_NE(m_pSource, nullptr);
        m_ptLaunch = m_pSource->GetPos();
        CProjectile::GetLaunchPoint(m_pSource->m_id, &m_ptLaunch, TRUE);
        m_bed.ExploreAll(TRUE);
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }

    // The flame pieces on the area's lists (game-loop side, under the lock).
    int Pieces()
    {
        m_bed.Area().UpdateVertLists();
        int n = 0;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortBack }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* pObject = nullptr;
                if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1) == CGameObjectArray::SUCCESS) {
                    n += dynamic_cast<CProjectileFlamePiece*>(pObject) != nullptr ? 1 : 0;
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                }
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSource = nullptr;
    CPoint m_ptLaunch;
};

} // namespace

TEST_F(CProjectileConeThreadTest, FlamePiecesRunAndEndWhileFramesAreDrawn)
{
    int nFired = 0;
    std::atomic<int> nMost { 0 };
    // Eight directions round the caster, the start 10 pixels beyond the launch point.
    static const CPoint aWays[CONE_THREAD_CONES]
        = { { 1, 0 }, { 1, 1 }, { 0, 1 }, { -1, 1 }, { -1, 0 }, { -1, -1 }, { 0, -1 }, { 1, -1 } };
    const int nFrames = TicksAgainstFrames(
        CONE_THREAD_TICKS, CONE_THREAD_TICKS_PER_FRAME_WAIT, CONE_THREAD_CLOCK_START, [](DWORD) {},
        [&](int i) {
            CSingleLock lock(&World().m_critSect, TRUE);
            if (i % CONE_THREAD_FIRE_EVERY == 0 && nFired < CONE_THREAD_CONES) {
                const CPoint& way = aWays[nFired];
                const LONG nReach = 10 + CONE_THREAD_REACH;
                auto* p = CProjectile::CreateProjectile(CONE_THREAD_TYPE, m_pSource);
                ASSERT_NE(dynamic_cast<CProjectileFlameCone*>(p), nullptr);
                p->Fire(&m_bed.Area(), m_pSource->m_id, CGameObjectArray::INVALID_INDEX,
                    m_ptLaunch.x + way.x * nReach, m_ptLaunch.y + way.y * nReach, 0, 0);
                nFired++;
            }
            m_bed.Tick(1);
            nMost = std::max(nMost.load(), Pieces());
        },
        [&] {
            CSingleLock lock(&World().m_critSect, TRUE);
            m_bed.Frame();
        });

    EXPECT_GT(nFrames, CONE_THREAD_TICKS / CONE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nFired, CONE_THREAD_CONES);
    EXPECT_GE(nMost.load(), 100) << "the cones' pieces stood together";
    CSingleLock lock(&World().m_critSect, TRUE);
    EXPECT_EQ(Pieces(), 0) << "every piece ended with its cone";
}
