// CVEFVidCell drawn among walls: on the small fixture area (three walls, one with a base line) a
// bare-BAM cell of the fixture sprite standing behind a wall is drawn as the area draws its other
// objects (the fixture's sprite drawing, with the walls in front stamped out); with sequence flag
// 0x040 the walls are not stamped out and more of the sprite shows.
#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObject.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "COmnara.h"
#include "CVEFVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "afx/CSingleLock.h"

namespace {

TEST(CVEFVidCellWallTest, WallsInFrontAreStampedOutUnlessTheCellSaysNot)
{
    CWorldFixture fx(CWorldFixture::AREA_SMALL);
    fx.Build();
    fx.FixClock(100000);
    fx.HookSleeps(TRUE);
    CGameArea* pArea = fx.Session().Area().Load();
    ASSERT_NE(pArea, nullptr);
    ASSERT_TRUE(fx.StartDisplay(EVidFormat::RGB565));
    CVisibilityMap& map = pArea->m_visibility;
    ASSERT_NE(map.m_pMap, nullptr);
    for (int n = 0; n < map.m_nWidth * map.m_nHeight; n++) {
        map.m_pMap[n].store(static_cast<WORD>(0x8001));
    }
    COmnara& view = pArea->m_cOmnara;
    view.SetViewPosition(0, 0, TRUE);
    // Partly behind the block (a wall without base line), and over the slanted wall.
    for (const CPoint pt : { CPoint(140, 180), CPoint(500, 120) }) {
        SCOPED_TRACE(pt.x);
        auto* pCell = new CVEFVidCell();
        pCell->SetBareAnimation(CResRef(CWorldFixture::SMALL_SPRITE));
        pCell->SetPosition(pt);
        ASSERT_TRUE(pCell->AddToArea(pArea, pCell->m_pos, 0, CGameObject::LIST_FRONT, 0));
        CSingleLock lock(&pArea->m_critSect, TRUE);
        fx.FillBackSurface(21);
        CVidCell sprite(CResRef(CWorldFixture::SMALL_SPRITE), FALSE);
        ASSERT_TRUE(CWorldFixture::DrawSprite(view, sprite, pt, 0));
        const VidRef::Image expected = fx.BackSurface();
        fx.FillBackSurface(21);
        const VidRef::Image before = fx.BackSurface();
        pCell->Render(pArea, fx.Mode(), CVIDOMN_SURFACE_BACK);
        EXPECT_EQ(fx.BackSurface().aBytes, expected.aBytes);
        EXPECT_NE(fx.BackSurface().aBytes, before.aBytes);
        // Not clipped: more of the sprite shows.
        pCell->m_body.m_dwSequenceFlags |= CVEFVidCell::SEQ_NO_CLIPPING;
        fx.FillBackSurface(21);
        pCell->Render(pArea, fx.Mode(), CVIDOMN_SURFACE_BACK);
        EXPECT_NE(fx.BackSurface().aBytes, expected.aBytes);
        lock.Unlock();
        delete pCell;
    }
    fx.StopDisplay();
}

} // namespace
