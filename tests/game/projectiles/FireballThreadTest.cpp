// Fireballs between the two threads: the game loop sets off 10 fireballs (ring types with lead and
// trailing flames, a centre cell and random flames) with debris thrown around each, and ticks the
// area with them, their flames and the pieces, while the main thread draws the area's frames. Both
// sides work under the world screen's lock, as the world tick and the render do; run under the
// thread checker this shows that the fireball's cell frame, grid and points, the flames and the
// pieces are never changed while they are drawn. Afterwards every fireball, flame and piece has
// left the area and the object table.
//
// No timing is relied on: the game loop waits for a frame every few ticks (TicksAgainstFrames),
// and the run is a fixed number of ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameBouncingAnimation.h"
#include "CGameFireball3d.h"
#include "CGameMovingAnimation.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "TicksAgainstFrames.h"
#include "afx/CSingleLock.h"

namespace {

constexpr int FIREBALL_THREAD_FIREBALLS = 10;
constexpr int FIREBALL_THREAD_PIECES = 6;
// A fireball every eighth tick; then time for the flames to burn out and the pieces (updated every
// second tick) to fall, bounce and lie out.
constexpr int FIREBALL_THREAD_TICKS = 8 * FIREBALL_THREAD_FIREBALLS + 260;
constexpr int FIREBALL_THREAD_TICKS_PER_FRAME_WAIT = 2;
constexpr DWORD FIREBALL_THREAD_CLOCK_START = 100000;

std::vector<BYTE> FireballThreadCell()
{
    BamBuilder bam;
    std::vector<WORD> aFrames;
    for (int i = 0; i < 6; i++) {
        BamFrameSpec f;
        f.nWidth = 24;
        f.nHeight = 16;
        f.nCentreX = 12;
        f.nCentreY = 8;
        f.aPixels.assign(24 * 16, static_cast<BYTE>(3 + i));
        aFrames.push_back(bam.AddFrame(f));
    }
    bam.AddSequence(aFrames);
    return bam.Bam();
}

class FireballThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("SPBOOM", "BAM", FireballThreadCell());
        m_bed.Build();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }

    // Objects of class T in the object table.
    template <class T> int InTable()
    {
        int n = 0;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (CPtrList* pList : { &m_bed.Area().m_lVertSort, &m_bed.Area().m_lVertSortAdd }) {
            POSITION pos = pList->GetHeadPosition();
            while (pos != nullptr) {
                const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos)));
                CGameObject* p = nullptr;
                if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1)
                    == CGameObjectArray::SUCCESS) {
                    n += dynamic_cast<T*>(p) != nullptr ? 1 : 0;
                    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                }
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
};

} // namespace

TEST_F(FireballThreadTest, FireballsFlamesAndDebrisTickWhileFramesAreDrawn)
{
    srand(31);
    int nMade = 0;
    std::atomic<int> nMostFireballs { 0 };
    std::atomic<int> nMostFlames { 0 };
    const int nFrames = TicksAgainstFrames(
        FIREBALL_THREAD_TICKS, FIREBALL_THREAD_TICKS_PER_FRAME_WAIT, FIREBALL_THREAD_CLOCK_START,
        [](DWORD) {},
        [&](int i) {
            CSingleLock lock(&World().m_critSect, TRUE);
            if (i % 8 == 0 && nMade < FIREBALL_THREAD_FIREBALLS) {
                static const BYTE aTypes[3] = { 4, 3, 10 };
                const CPoint pos(120 + (nMade * 97) % 400, 120 + (nMade * 61) % 250);
                BYTE colours[7];
                std::fill(colours, colours + 7, static_cast<BYTE>(10 + nMade));
                new CGameFireball3d(
                    aTypes[nMade % 3], colours, &m_bed.Area(), pos, 100, 8, 1, 12, 0, 90, pos);
                for (int k = 0; k < FIREBALL_THREAD_PIECES; k++) {
                    new CGameBouncingAnimation(0x100, colours, CString(), &m_bed.Area(), pos,
                        CPoint(k % 3 - 1, k / 3 - 1), -20 - 5 * k, 2, 40, 16);
                }
                nMade++;
            }
            m_bed.Tick(1);
            nMostFireballs = std::max(nMostFireballs.load(), InTable<CGameFireball3d>());
            nMostFlames = std::max(nMostFlames.load(), InTable<CGameMovingAnimation>());
        },
        [&] {
            CSingleLock lock(&World().m_critSect, TRUE);
            m_bed.Frame();
        });

    EXPECT_GT(nFrames, FIREBALL_THREAD_TICKS / FIREBALL_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nMade, FIREBALL_THREAD_FIREBALLS);
    EXPECT_GT(nMostFireballs.load(), 1) << "several fireballs burned at once";
    EXPECT_GT(nMostFlames.load(), 10) << "flames were left behind";
    EXPECT_EQ(InTable<CGameFireball3d>(), 0);
    EXPECT_EQ(InTable<CGameMovingAnimation>(), 0);
    EXPECT_EQ(InTable<CGameBouncingAnimation>(), 0);
}
