// CProjectileBAM drawing: the flying frame through the viewport's FX surface, compared with a naive
// reference drawing of the same frame over the same starting surface; nothing is drawn for a
// projectile that flies unseen or stands under an unseen fog tile.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "BmpBuilder.h"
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
        m_bed.Set().Record("ZZPRJPAL", "BMP", PaletteBitmap().Bytes());
        m_bed.Build();
        m_pLauncher = new RenderTestLauncher();
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, m_pLauncher, -1), CGameObjectArray::SUCCESS);
        m_pLauncher->AddToArea(&m_bed.Area(), LAUNCH, 0, CGameObject::LIST_FRONT);
    }

    // A projectile of the test BAM fired from the launcher at a point; it stands at the launch
    // point, height 0. With BAM flag bit 6 its light spot has this brightness, width and height.
    CProjectileBAM* Fire(const char* szAnimation, DWORD dwBamFlags = 0, WORD wSpotBrightness = 0,
        WORD wSpotWidth = 0, WORD wSpotHeight = 0)
    {
        std::vector<BYTE> a = ProjectileTestRecords::Kind2(10, 1, szAnimation, dwBamFlags);
        memcpy(a.data() + 0x10C, szAnimation, 8); // the shadow, when bit 5 asks for one
        ProjectileTestRecords::Put16(a, 0x116, wSpotBrightness);
        ProjectileTestRecords::Put16(a, 0x118, wSpotWidth);
        ProjectileTestRecords::Put16(a, 0x11A, wSpotHeight);
        auto* p = new CProjectileBAM(a.data());
        p->Fire(&m_bed.Area(), m_pLauncher->m_id, CGameObjectArray::INVALID_INDEX, 500, 300, 30, 0);
        return p;
    }

    // The reference: the frame written into a copy of the screen at the screen point of pt, and
    // every changed pixel that is not the colour key copied back inside the viewport.
    // A light spot (radii and brightness) is lit into the ground first, around the point, with
    // the area's colour there as the ambient light; without a shadow the frame is drawn nLift
    // above the point.
    struct Spot {
        int nWidth = 0;
        int nHeight = 0;
        BYTE nBrightness = 0;
        COLORREF rgbAmbient = RGB(255, 255, 255);
        int nLift = 0;
    };
    VidRef::Image Reference(const VidRef::Image& before, const CPoint& pt, DWORD dwFlags, int nTransVal,
        int nShadowLift = -1, const Spot* pSpot = nullptr, const VidRef::Cell* pCell = nullptr)
    {
        VidRef::Display d(EVidFormat::RGB565);
        const COmnara& view = m_bed.Area().m_cOmnara;
        VidRef::Image screen = before;
        VidRef::Image fx = screen;
        const VidRef::Cell cell = pCell != nullptr ? *pCell : CWorldFixture::SpriteReference(0xFFFFFF);
        const CPoint ptScreen(
            pt.x - view.nCurrentX + view.rViewPort.left, pt.y - view.nCurrentY + view.rViewPort.top);
        if (pSpot != nullptr) {
            // The spot's ambient light is dimmed by the area's lighting colour.
            d.rgbLighting = m_bed.Mode()->GetLightingColor();
            const BYTE b = pSpot->nBrightness;
            VidRef::DrawLightingEffect(fx, d, VidRef::Point { 0, 0 },
                VidRef::Point { ptScreen.x, ptScreen.y }, VidRef::Point { pSpot->nWidth, pSpot->nHeight },
                RGB(b, b, b), pSpot->rgbAmbient);
        }
        if (nShadowLift >= 0) {
            // The shadow on the ground, the frame lifted above it.
            VidRef::FxRender(fx, ptScreen.x, ptScreen.y, cell, d, dwFlags, 0);
            VidRef::FxRender(fx, ptScreen.x, ptScreen.y - nShadowLift, cell, d, dwFlags, nTransVal);
        } else {
            const int nLift = pSpot != nullptr ? pSpot->nLift : 0;
            VidRef::FxRender(fx, ptScreen.x, ptScreen.y - nLift, cell, d, dwFlags, nTransVal);
        }
        // With a light spot only the FX rectangle comes back: it holds the lifted frame and the
        // second frame (the shadow, else the spot: centre its radii, extent twice that) round the
        // larger of their centres.
        CRect r = view.rViewPort;
        if (pSpot != nullptr) {
            const VidRef::Frame& f = cell.frame;
            const bool bShadow = nShadowLift >= 0;
            const CPoint main(f.nCentreX, f.nCentreY + pSpot->nLift);
            const CPoint second
                = bShadow ? CPoint(f.nCentreX, f.nCentreY) : CPoint(pSpot->nWidth, pSpot->nHeight);
            const CSize secondSize
                = bShadow ? CSize(f.nWidth, f.nHeight) : CSize(2 * pSpot->nWidth, 2 * pSpot->nHeight);
            const CPoint ref(std::max(main.x, second.x), std::max(main.y, second.y));
            const LONG nWidth = std::max(ref.x - main.x + f.nWidth, ref.x - second.x + secondSize.cx);
            const LONG nHeight = std::max(ref.y - main.y + f.nHeight, ref.y - second.y + secondSize.cy);
            const CRect rFx(ptScreen.x - ref.x, ptScreen.y - ref.y, ptScreen.x - ref.x + nWidth,
                ptScreen.y - ref.y + nHeight);
            r.IntersectRect(&r, &rFx);
        }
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

    // An 8-bit bitmap whose colour table is the sprite's with every colour but the first two (the
    // transparent and the shadow entries) turned round, so that a frame drawn with it differs.
    static BmpSpec PaletteBitmap()
    {
        BmpSpec picture;
        picture.nWidth = 2;
        picture.nHeight = 2;
        picture.aPixels.assign(4, 0);
        const std::vector<RGBQUAD> aSprite = CWorldFixture::SpriteBam().GetPalette();
        for (size_t n = 0; n < 256; n++) {
            const RGBQUAD q = n < aSprite.size() ? aSprite[n] : RGBQUAD {};
            const bool bKeep = n < 2;
            picture.aPalette.push_back(bKeep ? q.rgbRed : static_cast<uint8_t>(255 - q.rgbRed));
            picture.aPalette.push_back(bKeep ? q.rgbGreen : static_cast<uint8_t>(255 - q.rgbGreen));
            picture.aPalette.push_back(bKeep ? q.rgbBlue : static_cast<uint8_t>(255 - q.rgbBlue));
        }
        return picture;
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

// With the shift by light level (BAM flag bit 4) the frame stands lower or higher by the area's
// light level at its point (the fixture's height map gives a level other than 0 there).
TEST_F(CProjectileBAMRenderTest, LightLevelShiftsTheFrame)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    CProjectileBAM* p = Fire("ZZPRJBAM", 0x10);
    ASSERT_TRUE(p->m_bLightShift);
    const LONG nLevel = m_bed.Area().GetHeightOffset(LAUNCH, p->m_listType);
    ASSERT_NE(nLevel, 0) << "the fixture's height map gives no level to test with";
    m_bed.Frame();
    const VidRef::Display d(EVidFormat::RGB565);
    m_bed.World().FillBackSurface(8);
    const VidRef::Image before = m_bed.BackSurface();
    p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
    const DWORD dwFlags = CProjectileBAM::RENDER_DEFAULT | CProjectileBAM::RENDER_COPYFROMBACK;
    EXPECT_EQ(VidRef::CompareImages(Reference(before, CPoint(LAUNCH.x, LAUNCH.y + nLevel), dwFlags, 128),
                  m_bed.BackSurface(), d, "projectile-light-level"),
        "");
    m_bed.StopDisplay();
}

// A record naming a palette bitmap (BAM flag bit 0 clear): the frame is drawn in the bitmap's
// colours, which leave the cell again after the drawing (the bitmap released); a bitmap that
// cannot be read leaves the cell's own colours.
TEST_F(CProjectileBAMRenderTest, PaletteBitmapColoursTheFrame)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    const VidRef::Display d(EVidFormat::RGB565);
    const DWORD dwFlags = CProjectileBAM::RENDER_DEFAULT | CProjectileBAM::RENDER_COPYFROMBACK;
    VidRef::Cell recoloured = CWorldFixture::SpriteReference(0xFFFFFF);
    const BmpSpec bitmap = PaletteBitmap();
    for (size_t n = 0; n < recoloured.palette.size(); n++) {
        recoloured.palette[n] = VidRef::Entry { bitmap.aPalette[3 * n + 2], bitmap.aPalette[3 * n + 1],
            bitmap.aPalette[3 * n], recoloured.palette[n].x };
    }
    struct Case {
        const char* szBitmap;
        bool bRecoloured;
    };
    for (const Case& c : { Case { "ZZPRJPAL", true }, Case { "ZZNOSUCH", false } }) {
        SCOPED_TRACE(c.szBitmap);
        std::vector<BYTE> a = ProjectileTestRecords::Kind2(10, 1, "ZZPRJBAM", 0);
        memcpy(a.data() + 0x11C, c.szBitmap, 8);
        auto* p = new CProjectileBAM(a.data());
        ASSERT_EQ(p->m_bUsePaletteBitmap, 1);
        p->Fire(&m_bed.Area(), m_pLauncher->m_id, CGameObjectArray::INVALID_INDEX, 500, 300, 30, 0);
        m_bed.Frame();
        for (int nPass = 0; nPass < 2; nPass++) {
            // Twice: the colours come from the bitmap at every drawing, not only the first.
            m_bed.World().FillBackSurface(static_cast<uint32_t>(6 + nPass));
            const VidRef::Image before = m_bed.BackSurface();
            p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
            EXPECT_EQ(VidRef::CompareImages(Reference(before, LAUNCH, dwFlags, 128, -1, nullptr,
                                                c.bRecoloured ? &recoloured : nullptr),
                          m_bed.BackSurface(), d, "projectile-palette-bitmap"),
                "");
            if (p->m_paletteBitmapHolder.GetRes() != nullptr) {
                EXPECT_EQ(p->m_paletteBitmapHolder.GetRes()->GetDemands(), 0);
            }
        }
    }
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

// With a light spot (BAM flag bit 6) the ground round the projectile's point is lit (radii the
// spot's width and height, the brightness in all three channels, the area's colour there as the
// ambient light) before the frame, lifted by the height, is drawn over it; with a shadow as well,
// the shadow frame lies on the lit ground.
TEST_F(CProjectileBAMRenderTest, LightSpotUnderTheLiftedFrame)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    struct Case {
        const char* szName;
        DWORD dwBamFlags;
        WORD wBrightness;
        WORD wWidth;
        WORD wHeight;
        LONG nHeight;
    };
    const Case aCases[] = {
        { "spot on the ground", 0x40, 200, 30, 20, 0 },
        { "spot under a lifted frame", 0x40, 200, 30, 20, 24 },
        { "narrow bright spot", 0x40, 0x1FF, 12, 40, 8 },
        { "spot and shadow", 0x60, 180, 36, 18, 16 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szName);
        CProjectileBAM* p = Fire("ZZPRJBAM", c.dwBamFlags, c.wBrightness, c.wWidth, c.wHeight);
        ASSERT_TRUE(p->m_bLightSpot);
        m_bed.Frame();
        const VidRef::Display d(EVidFormat::RGB565);
        p->m_posZ = c.nHeight;
        m_bed.World().FillBackSurface(static_cast<uint32_t>(9 + c.nHeight));
        const VidRef::Image before = m_bed.BackSurface();
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        const VidRef::Image after = m_bed.BackSurface();
        Spot spot;
        spot.nWidth = c.wWidth;
        spot.nHeight = c.wHeight;
        spot.nBrightness = static_cast<BYTE>(c.wBrightness & 0xFF);
        spot.nLift = c.nHeight;
        spot.rgbAmbient = m_bed.Area().GetTintColor(LAUNCH, p->m_listType);
        const BOOL bShadow = (c.dwBamFlags & 0x20) != 0;
        const DWORD dwFlags = CProjectileBAM::RENDER_DEFAULT | (bShadow ? CProjectileBAM::RENDER_SHADOW : 0);
        const int nShadowLift = bShadow ? c.nHeight : -1;
        EXPECT_EQ(VidRef::CompareImages(Reference(before, LAUNCH, dwFlags, 128, nShadowLift, &spot), after, d,
                      "projectile-light-spot"),
            "");
        // The spot itself shows: the same drawing with an unlit spot differs.
        Spot unlit = spot;
        unlit.nBrightness = 0;
        EXPECT_NE(Reference(before, LAUNCH, dwFlags, 128, nShadowLift, &unlit).aBytes, after.aBytes);
    }
    m_bed.StopDisplay();
}

} // namespace
