// Area projectiles between the two threads: the game loop ticks 20 armed traps (half of them
// drawn, half hidden) while creatures walk through them, so they explode, fire their
// sub-projectiles and fireballs and leave the area, while the main thread draws the area's frames.
// Both sides work under the world screen's lock, as the world tick and the render do; run under the
// thread checker this shows that the traps and what their explosions place change the area's lists
// only inside it. Afterwards every trap has used its explosions and is gone.
//
// No timing is relied on: the game loop waits for a frame every few ticks (TicksAgainstFrames),
// and the run is a fixed number of ticks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProjectileArea.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ProjectileTestRecords.h"
#include "TicksAgainstFrames.h"
#include "afx/CSingleLock.h"

namespace {

constexpr int AREA_THREAD_TRAPS = 20;
constexpr int AREA_THREAD_WALKERS = 4;
constexpr int AREA_THREAD_TICKS = 240;
constexpr int AREA_THREAD_TICKS_PER_FRAME_WAIT = 2;
constexpr DWORD AREA_THREAD_CLOCK_START = 100000;
constexpr WORD AREA_THREAD_ANIMATION = 0x7F01;

class AreaProjectileThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZAPBAM", "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Build();
        for (int n = 0; n < AREA_THREAD_WALKERS; n++) {
            CGameSprite* p = m_bed.AddCreature(
                CreatureTestBed::Creature(AREA_THREAD_ANIMATION), CPoint(20, 100 + 80 * n));
            ASSERT_NE(p, nullptr);
            m_aWalkers.push_back(p->m_id);
        }
        // Four rows of five traps, on the walkers' lines.
        for (int n = 0; n < AREA_THREAD_TRAPS; n++) {
            ProjectileTestRecords::SAreaPart part;
            part.dwFlags |= n % 2 == 0 ? CProjectileArea::FLAG_STAY_VISIBLE : CProjectileArea::FLAG_DEBRIS;
            part.nExplosions = 2;
            part.nPeriod = 2;
            part.nFireball = n % 4 == 0 ? 3 : 0xFF;
            part.nDebris = AREA_THREAD_ANIMATION;
            std::vector<BYTE> a = ProjectileTestRecords::Kind3(20, part);
            memcpy(a.data() + 0x104, "ZZAPBAM", 7);
            auto* p = new CProjectileArea(a.data(), nullptr, CResRef("ZZAPTRAP"));
            p->m_sourceId = CGameObjectArray::INVALID_INDEX;
            p->m_targetId = CGameObjectArray::INVALID_INDEX;
            ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&p->m_id, p, -1), CGameObjectArray::SUCCESS);
            p->AddToArea(
                &m_bed.Area(), CPoint(120 + 100 * (n % 5), 100 + 80 * (n / 5)), 0, CGameObject::LIST_FRONT);
            p->OnArrival();
            m_aTraps.push_back(p->m_id);
        }
        m_bed.Area().UpdateVertLists();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
        m_bed.ExploreAll(TRUE);
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }

    // The traps still in the object table.
    int Traps()
    {
        int n = 0;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (LONG id : m_aTraps) {
            CGameObject* p = nullptr;
            if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) == CGameObjectArray::SUCCESS) {
                objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                n++;
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
    std::vector<LONG> m_aWalkers;
    std::vector<LONG> m_aTraps;
};

} // namespace

TEST_F(AreaProjectileThreadTest, TrapsExplodeWhileFramesAreDrawn)
{
    srand(31);
    const int nFrames = TicksAgainstFrames(
        AREA_THREAD_TICKS, AREA_THREAD_TICKS_PER_FRAME_WAIT, AREA_THREAD_CLOCK_START, [](DWORD) {},
        [&](int i) {
            CSingleLock lock(&World().m_critSect, TRUE);
            // The walkers cross their rows, 3 pixels a tick.
            for (size_t n = 0; n < m_aWalkers.size(); n++) {
                if (CGameSprite* p = m_bed.Find(m_aWalkers[n])) {
                    p->JumpToPoint(20 + 3 * i, 100 + 80 * static_cast<LONG>(n), FALSE, FALSE, FALSE);
                }
            }
            m_bed.Tick(1);
        },
        [&] {
            CSingleLock lock(&World().m_critSect, TRUE);
            m_bed.Frame();
        });

    EXPECT_GT(nFrames, AREA_THREAD_TICKS / AREA_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(Traps(), 0) << "every trap used its explosions and left";
}
