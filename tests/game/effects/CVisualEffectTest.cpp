// CVisualEffect as the owner of one visual-effect cell: a VVC name or a BAM name builds a cell at
// the point; the area's updates move and update it, and once it is done the cell and the effect
// leave the area and the object table. While the game is frozen for another object nothing moves.
#include <gtest/gtest.h>

#include <vector>

#include "../projectiles/VVCTestRecords.h"
#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"
#include "CreatureTestBed.h"

namespace {

std::vector<BYTE> OneSequenceBam(int nFrames)
{
    BamBuilder b;
    std::vector<WORD> seq;
    for (int i = 0; i < nFrames; i++) {
        BamFrameSpec f;
        f.nWidth = 12;
        f.nHeight = 12;
        f.nCentreX = 6;
        f.nCentreY = 12;
        f.aPixels = BamBuilder::RandomPixels(12, 12, 0, static_cast<uint32_t>(40 + i));
        seq.push_back(b.AddFrame(f));
    }
    b.AddSequence(seq);
    return b.Bam();
}

class CVisualEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZVEBAM", "BAM", OneSequenceBam(4));
        VVCTestRecords::SVVC v;
        v.animation = "ZZVEBAM";
        v.xOffset = 5;
        v.yOffset = -3;
        m_bed.Set().Record("ZZVEVVC", "VVC", VVCTestRecords::File(v));
        m_bed.Build();
    }

    BOOL Exists(LONG id)
    {
        CGameObject* p = nullptr;
        CGameObjectArray& table = m_bed.Game().m_cObjectArray;
        if (table.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, 0) != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        table.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
        return TRUE;
    }

    // The effect of the name at pt, and its cell.
    CVisualEffect* Create(const char* szName, LONG& cellId)
    {
        const LONG id = CVisualEffect::CreateVisualEffect(
            CString(szName), &m_bed.Area(), PT, CGameObjectArray::INVALID_INDEX, PT, 0, FALSE, -1);
        EXPECT_NE(id, CGameObjectArray::INVALID_INDEX);
        CGameObject* p = nullptr;
        CGameObjectArray& table = m_bed.Game().m_cObjectArray;
        if (table.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, 0) != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        table.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, 0);
        auto* pEffect = static_cast<CVisualEffect*>(p);
        cellId = pEffect->m_cellId;
        return pEffect;
    }

    const CPoint PT = CPoint(220, 160);
    CreatureTestBed m_bed;
};

// A VVC: the cell stands at the point plus its offset; four frames at rate 15 end it at the
// effect's eighth update, and both objects are gone.
TEST_F(CVisualEffectTest, VvcCellRunsAndEnds)
{
    LONG cellId = CGameObjectArray::INVALID_INDEX;
    CVisualEffect* pEffect = Create("ZZVEVVC", cellId);
    ASSERT_NE(pEffect, nullptr);
    const LONG effectId = pEffect->m_id;
    ASSERT_NE(cellId, CGameObjectArray::INVALID_INDEX);
    {
        CGameObject* p = nullptr;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.GetShare(cellId, CGameObjectArray::THREAD_ASYNCH, &p, 0),
            CGameObjectArray::SUCCESS);
        auto* pCell = static_cast<CVEFVidCell*>(p);
        EXPECT_EQ(pCell->m_nSourceKind, CVEFVidCell::SOURCE_VVC);
        EXPECT_EQ(pCell->GetPos(), CPoint(225, 157));
        EXPECT_EQ(pCell->GetArea(), &m_bed.Area());
        m_bed.Game().m_cObjectArray.ReleaseShare(cellId, CGameObjectArray::THREAD_ASYNCH, 0);
    }
    // The effect's own count of its updates (the area may update it less often than it ticks).
    int nTicks = 0;
    LONG nLastCount = -1;
    while (Exists(effectId) && nTicks < 100) {
        nLastCount = pEffect->m_nUpdateCount;
        m_bed.Tick(1);
        nTicks++;
        EXPECT_EQ(Exists(cellId), Exists(effectId));
    }
    EXPECT_LT(nTicks, 100);
    EXPECT_EQ(nLastCount, 7);
}

// A bare BAM makes a bare-BAM cell; a frozen game holds it back.
TEST_F(CVisualEffectTest, BamCellHeldWhileFrozen)
{
    LONG cellId = CGameObjectArray::INVALID_INDEX;
    CVisualEffect* pEffect = Create("ZZVEBAM", cellId);
    ASSERT_NE(pEffect, nullptr);
    const LONG effectId = pEffect->m_id;
    ASSERT_NE(cellId, CGameObjectArray::INVALID_INDEX);
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    pWorld->m_tickState.nFreezeTicks = 1000;
    pWorld->m_tickState.nFreezeExemptId = CGameObjectArray::INVALID_INDEX;
    pEffect->AIUpdate();
    EXPECT_EQ(pEffect->m_nUpdateCount, 0);
    pWorld->m_tickState.nFreezeExemptId = effectId;
    pEffect->AIUpdate();
    EXPECT_EQ(pEffect->m_nUpdateCount, 1);
    pWorld->m_tickState.nFreezeTicks = 0;
    pWorld->m_tickState.nFreezeExemptId = CGameObjectArray::INVALID_INDEX;
    for (int i = 0; i < 20 && Exists(effectId); i++) {
        pEffect->AIUpdate();
    }
    EXPECT_FALSE(Exists(cellId));
    EXPECT_FALSE(Exists(effectId));
}

} // namespace
