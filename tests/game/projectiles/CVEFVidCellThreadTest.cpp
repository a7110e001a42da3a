// Visual-effect cells between the two threads: the game loop makes 50 visual effects (VVC cells
// with a shadow and a light spot, mirrored turning cells and bare-BAM cells) and updates them tick
// by tick, deleting each cell and its owner when done, while the main thread draws the area's
// frames with them. Both sides work under the world screen's lock, as the world tick and the
// render do; run under the thread checker this shows that cells are never changed outside it.
// Afterwards every cell and every owner has left the area and the object table.
//
// No timing is relied on: the game loop waits for a frame every few ticks (TicksAgainstFrames),
// and the run is a fixed number of ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "TicksAgainstFrames.h"
#include "VVCTestRecords.h"
#include "afx/CSingleLock.h"

namespace {

constexpr int CELL_THREAD_EFFECTS = 50;
// A new effect every second tick; then time for the last to end (the area updates its objects
// every second tick, the longest cell runs 60 of its own updates).
constexpr int CELL_THREAD_TICKS = 2 * CELL_THREAD_EFFECTS + 200;
constexpr int CELL_THREAD_TICKS_PER_FRAME_WAIT = 2;
constexpr DWORD CELL_THREAD_CLOCK_START = 100000;

class CVEFVidCellThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZVTSPR", "BAM", VVCTestRecords::SpriteSequences(9));
        VVCTestRecords::SVVC lit;
        lit.animation = "ZZVTSPR";
        lit.shadow = "ZZVTSPR";
        lit.displayFlags = 0x4;
        lit.sequenceFlags = 0x8 | 0x2 | 0x1;
        lit.lightSpotWidth = 20;
        lit.lightSpotHeight = 14;
        lit.lightSpotIntensity = 150;
        lit.height = 10;
        lit.duration = 40;
        m_bed.Set().Record("ZZVTLIT", "VVC", VVCTestRecords::File(lit));
        VVCTestRecords::SVVC turning;
        turning.animation = "ZZVTSPR";
        turning.orientations = 16;
        turning.displayFlags = 0x10;
        turning.orientationMode = 0x1;
        turning.sequenceFlags = 0x8 | 0x1;
        turning.duration = 60;
        m_bed.Set().Record("ZZVTTRN", "VVC", VVCTestRecords::File(turning));
        m_bed.Build();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }

    int Living()
    {
        int n = 0;
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        for (LONG id : m_aIds) {
            CGameObject* p = nullptr;
            if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) == CGameObjectArray::SUCCESS) {
                objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
                n++;
            }
        }
        return n;
    }

    CreatureTestBed m_bed;
    std::vector<LONG> m_aIds;
};

} // namespace

TEST_F(CVEFVidCellThreadTest, CellsRunAndEndWhileFramesAreDrawn)
{
    int nMade = 0;
    std::atomic<int> nMost { 0 };
    const int nFrames = TicksAgainstFrames(
        CELL_THREAD_TICKS, CELL_THREAD_TICKS_PER_FRAME_WAIT, CELL_THREAD_CLOCK_START, [](DWORD) {},
        [&](int i) {
            CSingleLock lock(&World().m_critSect, TRUE);
            if (i % 2 == 0 && nMade < CELL_THREAD_EFFECTS) {
                static const char* const aNames[3] = { "ZZVTLIT", "ZZVTTRN", "ZZVTSPR" };
                const CPoint pos(60 + (nMade * 37) % 500, 80 + (nMade * 53) % 300);
                const LONG id = CVisualEffect::CreateVisualEffect(CString(aNames[nMade % 3]), &m_bed.Area(), pos,
                    CGameObjectArray::INVALID_INDEX, CPoint(320, 240), 0, FALSE, -1);
                EXPECT_NE(id, CGameObjectArray::INVALID_INDEX);
                m_aIds.push_back(id);
                nMade++;
            }
            m_bed.Tick(1);
            nMost = std::max(nMost.load(), Living());
        },
        [&] {
            CSingleLock lock(&World().m_critSect, TRUE);
            m_bed.Frame();
        });

    EXPECT_GT(nFrames, CELL_THREAD_TICKS / CELL_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nMade, CELL_THREAD_EFFECTS);
    EXPECT_GT(nMost.load(), 5) << "several cells ran at once";
    EXPECT_EQ(Living(), 0) << "every cell ended and its owner left";
}
