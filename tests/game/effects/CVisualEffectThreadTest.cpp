// Visual effects between the two threads: the game loop creates 20 VEF visual effects (a VVC cell
// at once, a bare-BAM cell later and a nested VEF with a cell of its own), moves them towards a
// point, ends half of them early and lets the rest run out, tick by tick, while the main thread
// draws the area's frames with their cells. Both sides work under the world screen's lock, as the
// world tick and the render do; run under the thread checker this shows that the effects' cells
// are never changed outside it. Afterwards every effect and every cell has left the area and the
// object table.
//
// No timing is relied on: the game loop waits for a frame every few ticks (TicksAgainstFrames),
// and the run is a fixed number of ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "../projectiles/VVCTestRecords.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"
#include "CreatureTestBed.h"
#include "TicksAgainstFrames.h"
#include "VEFTestRecords.h"
#include "VisualEffectProbe.h"
#include "afx/CSingleLock.h"

namespace {

constexpr int VEF_THREAD_EFFECTS = 20;
// A new effect every fourth tick; then time for the last to end (the area updates its objects
// every second tick; the longest cell runs 40 of the effect's updates after its start at 12).
constexpr int VEF_THREAD_TICKS = 4 * VEF_THREAD_EFFECTS + 160;
constexpr int VEF_THREAD_TICKS_PER_FRAME_WAIT = 2;
constexpr DWORD VEF_THREAD_CLOCK_START = 100000;

class CVisualEffectThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using VEFTestRecords::Component;
        m_bed.Set().Record("ZZVXSPR", "BAM", VVCTestRecords::SpriteSequences(9));
        VVCTestRecords::SVVC lit;
        lit.animation = "ZZVXSPR";
        lit.shadow = "ZZVXSPR";
        lit.displayFlags = 0x4;
        lit.sequenceFlags = 0x8 | 0x4 | 0x1;
        lit.height = 10;
        lit.duration = 40;
        m_bed.Set().Record("ZZVXLIT", "VVC", VVCTestRecords::File(lit));
        m_bed.Set().Record("ZZVXNEST", "VEF", VEFTestRecords::File({ Component(0, 1, "ZZVXLIT") }));
        m_bed.Set().Record("ZZVXMAIN", "VEF",
            VEFTestRecords::File({ Component(0, 1, "ZZVXLIT"), Component(6, 2, "ZZVXNEST"),
                Component(12, 1, "ZZVXSPR", 0, 1) }));
        m_bed.Build();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }

    CreatureTestBed m_bed;
};

} // namespace

TEST_F(CVisualEffectThreadTest, EffectsMadeMovedAndEndedWhileFramesAreDrawn)
{
    int nMade = 0;
    std::vector<LONG> aIds;
    std::atomic<size_t> nMost { 0 };
    const int nFrames = TicksAgainstFrames(
        VEF_THREAD_TICKS, VEF_THREAD_TICKS_PER_FRAME_WAIT, VEF_THREAD_CLOCK_START, [](DWORD) {},
        [&](int i) {
            CSingleLock lock(&World().m_critSect, TRUE);
            if (i % 4 == 0 && nMade < VEF_THREAD_EFFECTS) {
                const CPoint pos(60 + (nMade * 37) % 500, 80 + (nMade * 53) % 300);
                const LONG id = CVisualEffect::CreateVisualEffect(CString("ZZVXMAIN"), &m_bed.Area(), pos,
                    CGameObjectArray::INVALID_INDEX, CPoint(320, 240), 8, FALSE, 4);
                EXPECT_NE(id, CGameObjectArray::INVALID_INDEX);
                aIds.push_back(id);
                nMade++;
            }
            // Every other effect is ended early, by its duration.
            if (i % 4 == 2 && !aIds.empty() && aIds.size() % 2 == 0) {
                for (CVisualEffect* pEffect : VisualEffectProbe::Living(m_bed.Game(), "ZZVXMAIN")) {
                    if (pEffect->m_id == aIds.back()) {
                        pEffect->m_nDuration = 20;
                    }
                }
            }
            m_bed.Tick(1);
            nMost = std::max(nMost.load(), VisualEffectProbe::Living(m_bed.Game()).size());
        },
        [&] {
            CSingleLock lock(&World().m_critSect, TRUE);
            m_bed.Frame();
        });

    EXPECT_GT(nFrames, VEF_THREAD_TICKS / VEF_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nMade, VEF_THREAD_EFFECTS);
    EXPECT_GT(nMost.load(), 5u) << "several effects ran at once, nested ones among them";
    EXPECT_TRUE(VisualEffectProbe::Living(m_bed.Game()).empty()) << "every effect ended";
    size_t nCells = 0;
    CGameObjectArray& table = m_bed.Game().m_cObjectArray;
    for (SHORT n = 0; n <= table.m_nArrayLast.load(); n++) {
        CGameObject* pObject
            = table.m_pArray[n].m_nCheckId != -1 ? table.m_pArray[n].m_pObject.load() : nullptr;
        nCells += dynamic_cast<CVEFVidCell*>(pObject) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(nCells, 0u) << "and its cells with it";
}
