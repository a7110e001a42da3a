// Particles between the two threads: the game loop makes 50 spark effects (showers, renewed
// showers and explosions) and blood sprays of creatures and moves them tick by tick, while the
// main thread draws the area's frames with them. Both sides work under the world screen's lock,
// as the world tick and the render do; run under the thread checker this shows that the particle
// lists are never changed outside it. Afterwards every spark effect has landed and left the area
// and the object table, and every spray has ended.
//
// No timing is relied on: the game loop waits for a frame every few ticks (TicksAgainstFrames),
// and the run is a fixed number of ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CParticleCloud.h"
#include "CParticleEffect.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "TicksAgainstFrames.h"
#include "afx/CSingleLock.h"

namespace {

constexpr int PARTICLE_THREAD_EFFECTS = 50;
constexpr int PARTICLE_THREAD_CREATURES = 4;
// A new spark effect every second tick, a spray every tenth; then time for all to land.
constexpr int PARTICLE_THREAD_TICKS = 2 * PARTICLE_THREAD_EFFECTS + 250;
constexpr int PARTICLE_THREAD_TICKS_PER_FRAME_WAIT = 2;
constexpr DWORD PARTICLE_THREAD_CLOCK_START = 100000;

std::vector<BYTE> ParticleThreadSparkleTable()
{
    std::string s = "2DA V1.0\nRGB(0,0,0)\n A B C D E\n";
    for (int r = 0; r < 12; r++) {
        s += "R" + std::to_string(r);
        for (int c = 0; c < 5; c++) {
            s += " RGB(" + std::to_string(20 * r) + "," + std::to_string(250 - 40 * c) + ","
                + std::to_string(40 * c) + ")";
        }
        s += "\n";
    }
    return std::vector<BYTE>(s.begin(), s.end());
}

class ParticleThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPRKLCLR", "2DA", ParticleThreadSparkleTable());
        m_bed.Build();
        for (int n = 0; n < PARTICLE_THREAD_CREATURES; n++) {
            CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(120 + 100 * n, 200));
            ASSERT_NE(p, nullptr);
            m_aCreatures.push_back(p->m_id);
        }
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }

    // The spark effects in the object table.
    int SparkEffects()
    {
        int n = 0;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (LONG id : m_aSparks) {
            CGameObject* p = nullptr;
            if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) == CGameObjectArray::SUCCESS) {
                objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                n++;
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
    std::vector<LONG> m_aCreatures;
    std::vector<LONG> m_aSparks;
};

} // namespace

TEST_F(ParticleThreadTest, SparksAndSpraysMoveWhileFramesAreDrawn)
{
    srand(29);
    int nMade = 0;
    int nSprays = 0;
    std::atomic<int> nMostSparks { 0 };
    const int nFrames = TicksAgainstFrames(
        PARTICLE_THREAD_TICKS, PARTICLE_THREAD_TICKS_PER_FRAME_WAIT, PARTICLE_THREAD_CLOCK_START,
        [](DWORD) {},
        [&](int i) {
            CSingleLock lock(&World().m_critSect, TRUE);
            if (i % 2 == 0 && nMade < PARTICLE_THREAD_EFFECTS) {
                static const WORD aTypes[3] = { CParticleEffect::TYPE_BURST, CParticleEffect::TYPE_CONTINUOUS,
                    CParticleEffect::TYPE_EXPLOSION };
                const WORD wType = aTypes[nMade % 3];
                auto* p = new CParticleEffect(static_cast<SHORT>(1 + nMade % 12), wType, 6);
                const CPoint pos(60 + (nMade * 37) % 500, 80 + (nMade * 53) % 300);
                if (wType == CParticleEffect::TYPE_EXPLOSION) {
                    p->SetExplosionTarget(
                        CPoint(pos.x + 40 - (nMade % 5) * 20, pos.y + 30 - (nMade % 3) * 30));
                }
                p->AddToArea(&m_bed.Area(), pos, 20 + nMade % 40, CGameObject::LIST_FRONT);
                m_aSparks.push_back(p->m_id);
                nMade++;
            }
            if (i % 10 == 0 && i < 2 * PARTICLE_THREAD_EFFECTS) {
                if (CGameSprite* pSprite
                    = m_bed.Find(m_aCreatures[static_cast<size_t>(nSprays) % m_aCreatures.size()])) {
                    pSprite->StartBloodEffect(0, 0, CParticleCloud::TYPE_SPRAY);
                    nSprays++;
                }
            }
            m_bed.Tick(1);
            nMostSparks = std::max(nMostSparks.load(), SparkEffects());
        },
        [&] {
            CSingleLock lock(&World().m_critSect, TRUE);
            m_bed.Frame();
        });

    EXPECT_GT(nFrames, PARTICLE_THREAD_TICKS / PARTICLE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nMade, PARTICLE_THREAD_EFFECTS);
    EXPECT_EQ(nSprays, 10);
    EXPECT_GT(nMostSparks.load(), 1) << "several effects were in the air at once";
    EXPECT_EQ(SparkEffects(), 0) << "every spark landed and its effect left";
    for (LONG id : m_aCreatures) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->m_lstParticleClouds.IsEmpty());
    }
}
