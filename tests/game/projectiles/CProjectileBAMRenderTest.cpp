// CProjectileBAM drawing: the flying frame through the viewport's FX surface, compared with a naive
// reference drawing of the same frame over the same starting surface; nothing is drawn for a
// projectile that flies unseen or stands under an unseen fog tile.
#include <cstring>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CProjectileBAM.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ProjectileTestRecords.h"
#include "VidRef.h"
#include "VidRefViewport.h"

namespace {

class RenderTestLauncher : public CGameAIBase {
public:
    RenderTestLauncher() { m_objectType = CGameObject::TYPE_DOOR; }
};

class CProjectileBAMRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZPRJBAM", "BAM", CWorldFixture::SpriteBam().Bam());
        m_bed.Build();
        m_pLauncher = new RenderTestLauncher();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pLauncher, -1), CGameObjectArray::SUCCESS);
        m_pLauncher->AddToArea(&m_bed.Area(), LAUNCH, 0, CGameObject::LIST_FRONT);
    }

    // A projectile of the test BAM fired from the launcher at a point; it stands at the launch
    // point, height 0.
    CProjectileBAM* Fire(const char* szAnimation, DWORD dwBamFlags = 0)
    {
        std::vector<BYTE> a = ProjectileTestRecords::Kind2(10, 1, szAnimation, dwBamFlags);
        memcpy(a.data() + 0x10C, szAnimation, 8); // the shadow, when bit 5 asks for one
        auto* p = new CProjectileBAM(a.data());
        p->Fire(&m_bed.Area(), m_pLauncher->m_id, CGameObjectArray::INVALID_INDEX, 500, 300, 30, 0);
        return p;
    }

    // The reference: the frame written into a copy of the screen at the screen point of pt, and
    // every changed pixel that is not the colour key copied back inside the viewport.
    VidRef::Image Reference(
        const VidRef::Image& before, const CPoint& pt, DWORD dwFlags, int nTransVal, int nShadowLift = -1)
    {
        const VidRef::Display d(EVidFormat::RGB565);
        const COmnara& view = m_bed.Area().m_cOmnara;
        VidRef::Image screen = before;
        VidRef::Image fx = screen;
        const VidRef::Cell cell = CWorldFixture::SpriteReference(0xFFFFFF);
        const CPoint ptScreen(
            pt.x - view.nCurrentX + view.rViewPort.left, pt.y - view.nCurrentY + view.rViewPort.top);
        if (nShadowLift >= 0) {
            // The shadow on the ground, the frame lifted above it.
            VidRef::FxRender(fx, ptScreen.x, ptScreen.y, cell, d, dwFlags, 0);
            VidRef::FxRender(fx, ptScreen.x, ptScreen.y - nShadowLift, cell, d, dwFlags, nTransVal);
        } else {
            VidRef::FxRender(fx, ptScreen.x, ptScreen.y, cell, d, dwFlags, nTransVal);
        }
        const CRect& r = view.rViewPort;
        for (int y = r.top; y < r.bottom; y++) {
            for (int x = r.left; x < r.right; x++) {
                const uint32_t v = fx.Get(x, y);
                if (v != screen.Get(x, y) && v != d.Key()) {
                    screen.Set(x, y, v);
                }
            }
        }
        return screen;
    }

    const CPoint LAUNCH = CPoint(200, 150);
    CreatureTestBed m_bed;
    RenderTestLauncher* m_pLauncher = nullptr;
};

TEST_F(CProjectileBAMRenderTest, FrameDrawnAsTheReferenceDraws)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    CProjectileBAM* p = Fire("ZZPRJBAM");
    ASSERT_TRUE(p->m_bVisible);
    ASSERT_EQ(p->m_pos, LAUNCH);
    COmnara& view = m_bed.Area().m_cOmnara;
    // The view at the area's corner, as the frame before it left it.
    m_bed.Frame();
    const VidRef::Display d(EVidFormat::RGB565);

    m_bed.World().FillBackSurface(3);
    const VidRef::Image before = m_bed.BackSurface();
    p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
    const VidRef::Image after = m_bed.BackSurface();
    const DWORD dwFlags = CProjectileBAM::RENDER_DEFAULT | CProjectileBAM::RENDER_COPYFROMBACK;
    EXPECT_EQ(VidRef::CompareImages(Reference(before, LAUNCH, dwFlags, 128), after, d, "projectile-bam"), "");
    EXPECT_NE(before.aBytes, after.aBytes);

    // Unseen: the same surface stays as it was.
    p->m_bVisible = FALSE;
    m_bed.World().FillBackSurface(4);
    const VidRef::Image hiddenBefore = m_bed.BackSurface();
    p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
    EXPECT_EQ(m_bed.BackSurface().aBytes, hiddenBefore.aBytes);
    (void)view;
    m_bed.StopDisplay();
}

// With a shadow (BAM flag bit 5) the shadow frame is drawn on the ground and the frame above it
// at the projectile's height, both in one FX pass.
TEST_F(CProjectileBAMRenderTest, ShadowUnderTheLiftedFrame)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    CProjectileBAM* p = Fire("ZZPRJBAM", 0x20);
    ASSERT_TRUE(p->m_bShadow);
    m_bed.Frame();
    const VidRef::Display d(EVidFormat::RGB565);
    for (LONG nHeight : { 0, 12, 40 }) {
        SCOPED_TRACE(nHeight);
        p->m_posZ = nHeight;
        m_bed.World().FillBackSurface(static_cast<uint32_t>(5 + nHeight));
        const VidRef::Image before = m_bed.BackSurface();
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        const DWORD dwFlags = CProjectileBAM::RENDER_DEFAULT | CProjectileBAM::RENDER_COPYFROMBACK
            | CProjectileBAM::RENDER_SHADOW;
        EXPECT_EQ(VidRef::CompareImages(Reference(before, LAUNCH, dwFlags, 128, nHeight), m_bed.BackSurface(),
                      d, "projectile-shadow"),
            "");
    }
    m_bed.StopDisplay();
}

} // namespace
