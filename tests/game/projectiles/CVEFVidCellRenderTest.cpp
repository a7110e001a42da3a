// CVEFVidCell drawing through the viewport's FX surface, against a naive reference drawing (the
// frames written into a copy of the screen and the drawn pixels copied back, mirrored when
// asked): a plain cell, one raised by its height, one lifted over its shadow, and a mirrored and
// an unmirrored orientation.
#include <gtest/gtest.h>

#include <vector>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameOptions.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CVEFVidCell.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "VVCTestRecords.h"
#include "VidRef.h"

namespace {

class CVEFVidCellRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZVRSPR", "BAM", VVCTestRecords::SpriteSequences(9));
        m_bed.Build();
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
        m_bed.Frame();
    }
    void TearDown() override { m_bed.StopDisplay(); }

    CVEFVidCell* Cell()
    {
        auto* p = new CVEFVidCell();
        p->SetBareAnimation(CResRef("ZZVRSPR"));
        p->SetPosition(POS);
        EXPECT_TRUE(p->AddToArea(&m_bed.Area(), p->m_pos, 0, CGameObject::LIST_FRONT, 0));
        return p;
    }

    // The reference: the frames written plainly into a copy of the (uniform) screen with their
    // centre on the cell's screen point (the shadow there, the main frame nLift above it), then
    // every written pixel of the w x h rectangle round centre c copied to the screen, mirrored
    // left to right in that rectangle when asked, inside the viewport.
    VidRef::Image Reference(
        const VidRef::Image& before, int w, int h, const CPoint& c, BOOL bMirror, BOOL bShadow, int nLift, int nRaise)
    {
        const VidRef::Display d(EVidFormat::RGB565);
        const COmnara& view = m_bed.Area().m_cOmnara;
        const VidRef::Cell cell = CWorldFixture::SpriteReference(0xFFFFFF);
        const int x = POS.x - view.nCurrentX + view.rViewPort.left;
        const int y = POS.y - nRaise - view.nCurrentY + view.rViewPort.top;
        VidRef::Image scratch = before;
        if (bShadow) {
            VidRef::FxRender(scratch, x, y, cell, d, 0x20000 | 0x4, 0);
        }
        VidRef::FxRender(scratch, x, y - nLift, cell, d, 0x20000 | (bShadow ? 0x4 : 0), 128);
        VidRef::Image screen = before;
        const CRect& rView = view.rViewPort;
        for (int fy = 0; fy < h; fy++) {
            for (int fx = 0; fx < w; fx++) {
                const int sx = x - c.x + fx;
                const int sy = y - c.y + fy;
                const uint32_t v = scratch.Get(sx, sy);
                if (v == before.Get(sx, sy) || v == d.Key()) {
                    continue;
                }
                const int dx = bMirror ? x - (w - c.x) + (w - 1 - fx) : sx;
                if (dx >= rView.left && dx < rView.right && sy >= rView.top && sy < rView.bottom) {
                    screen.Set(dx, sy, v);
                }
            }
        }
        return screen;
    }

    const CPoint POS = CPoint(260, 200);
    CreatureTestBed m_bed;
};

TEST_F(CVEFVidCellRenderTest, DrawnAsTheReferenceDraws)
{
    struct SCase {
        const char* szWhat;
        DWORD dwDisplay;
        LONG nOrientations;
        LONG nOrientation;
        LONG nHeight;
        BOOL bShadow;
        DWORD dwMirrorFlags;
    };
    const SCase cases[] = {
        { "plain", 0, 0, 0, 0, FALSE, 0 },
        { "plain, lifted", 0, 0, 0, 14, FALSE, 0 },
        { "shadow under the lifted frame", 0x4, 0, 0, 14, TRUE, 0 },
        { "mirrored orientation 12", 0x10, 16, 12, 0, FALSE, 0x10 },
        { "orientation 4 unmirrored", 0x10, 16, 4, 0, FALSE, 0 },
    };
    const VidRef::Display d(EVidFormat::RGB565);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CVEFVidCell* p = Cell();
        p->m_body.m_dwDisplayFlags = c.dwDisplay;
        p->m_body.m_nOrientations = c.nOrientations;
        p->m_nComputedOrientation = c.nOrientation;
        p->m_body.m_nHeight = c.nHeight;
        if (c.bShadow) {
            p->m_pShadow = std::make_unique<CVidCell>(CResRef("ZZVRSPR"), FALSE);
        }
        m_bed.World().FillBackSurface(9);
        const VidRef::Image before = m_bed.BackSurface();
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        CRect rect;
        CPoint centre;
        p->GetRenderRect(rect, centre);
        // Without a shadow the whole drawing stands nHeight higher; with one the frame is lifted
        // over the shadow.
        const VidRef::Image expected = Reference(before, rect.Width(), rect.Height(), centre,
            c.dwMirrorFlags != 0, c.bShadow, c.bShadow ? c.nHeight : 0, c.bShadow ? 0 : c.nHeight);
        EXPECT_EQ(VidRef::CompareImages(expected, m_bed.BackSurface(), d, "vef-cell"), "");
        EXPECT_NE(before.aBytes, m_bed.BackSurface().aBytes);
        delete p;
    }
}

} // namespace

namespace {

// With a light spot the ground round the cell's point is lit first (radii the spot's width and
// height, the intensity as a grey, the area's colour there as the ambient light, dimmed by the
// mode's lighting colour), then the frame is drawn lifted by the height; only the FX rectangle
// (frame and spot round the larger of their centres) comes back.
TEST_F(CVEFVidCellRenderTest, LightSpotUnderTheLiftedFrame)
{
    const VidRef::Display d(EVidFormat::RGB565);
    for (LONG nHeight : { 0, 20 }) {
        SCOPED_TRACE(nHeight);
        CVEFVidCell* p = Cell();
        p->m_body.m_dwSequenceFlags |= CVEFVidCell::SEQ_LIGHT_SPOT;
        p->m_body.m_nSpotWidth = 30;
        p->m_body.m_nSpotHeight = 20;
        p->m_body.m_nSpotIntensity = 0x1C8; // the low byte counts
        p->m_body.m_nHeight = nHeight;
        m_bed.World().FillBackSurface(11);
        const VidRef::Image before = m_bed.BackSurface();
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        CRect rect;
        CPoint centre;
        p->GetRenderRect(rect, centre);

        const COmnara& view = m_bed.Area().m_cOmnara;
        VidRef::Display dl(EVidFormat::RGB565);
        dl.rgbLighting = m_bed.Mode()->GetLightingColor();
        const VidRef::Cell cell = CWorldFixture::SpriteReference(0xFFFFFF);
        const int x = POS.x - view.nCurrentX + view.rViewPort.left;
        const int y = POS.y - view.nCurrentY + view.rViewPort.top;
        VidRef::Image fx = before;
        VidRef::DrawLightingEffect(fx, dl, VidRef::Point { 0, 0 }, VidRef::Point { x, y }, VidRef::Point { 30, 20 },
            RGB(0xC8, 0xC8, 0xC8), m_bed.Area().GetTintColor(POS, p->m_listType));
        VidRef::FxRender(fx, x, y - nHeight, cell, d, 0x20000, 128);
        VidRef::Image expected = before;
        CRect r(x - centre.x, y - centre.y, x - centre.x + rect.Width(), y - centre.y + rect.Height());
        r.IntersectRect(&r, &view.rViewPort);
        for (int yy = r.top; yy < r.bottom; yy++) {
            for (int xx = r.left; xx < r.right; xx++) {
                const uint32_t v = fx.Get(xx, yy);
                if (v != before.Get(xx, yy) && v != d.Key()) {
                    expected.Set(xx, yy, v);
                }
            }
        }
        EXPECT_EQ(VidRef::CompareImages(expected, m_bed.BackSurface(), d, "vef-cell-spot"), "");
        // The rectangle holds the spot: twice its radii at least.
        EXPECT_GE(rect.Width(), 60);
        EXPECT_GE(rect.Height(), 40);
        delete p;
    }
}

} // namespace

namespace {

// The brightest flag (0x8) in 2D output: drawn brightest while the high-level brighten is on;
// without it the flag is exchanged for blending (0x2000) unless sequence flag 0x080 keeps it;
// with 0x100 it is exchanged even then when the mid-level brighten is off too.
TEST_F(CVEFVidCellRenderTest, BrightestExchangedWithoutTheHighLevelBrighten)
{
    CGameOptions& options = m_bed.Game().m_cOptions;
    // What the cell draws with the flags and the two brighten options.
    auto draw = [&](DWORD dwDisplay, DWORD dwSequenceExtra, DWORD bHigh, DWORD bMid) {
        options.m_bHighLevelBrighten = bHigh;
        options.m_bMidLevelBrighten = bMid;
        CVEFVidCell* p = Cell();
        p->m_body.m_dwDisplayFlags = dwDisplay;
        p->m_body.m_dwSequenceFlags |= dwSequenceExtra;
        m_bed.World().FillBackSurface(13);
        p->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        delete p;
        return m_bed.BackSurface().aBytes;
    };
    const auto brightest = draw(0x8, 0, 1, 1);
    const auto blended = draw(0x2000, 0, 1, 1);
    const auto plain = draw(0, 0, 1, 1);
    EXPECT_NE(brightest, blended);
    EXPECT_NE(brightest, plain);
    EXPECT_EQ(draw(0x8, 0, 0, 1), blended);
    EXPECT_EQ(draw(0x8, CVEFVidCell::SEQ_KEEP_BRIGHTEST, 0, 1), brightest);
    EXPECT_EQ(draw(0x8, CVEFVidCell::SEQ_KEEP_BRIGHTEST | CVEFVidCell::SEQ_EXCHANGE_ALWAYS, 0, 1), brightest);
    EXPECT_EQ(draw(0x8, CVEFVidCell::SEQ_KEEP_BRIGHTEST | CVEFVidCell::SEQ_EXCHANGE_ALWAYS, 0, 0), blended);
    options.m_bHighLevelBrighten = 1;
    options.m_bMidLevelBrighten = 1;
}

} // namespace
