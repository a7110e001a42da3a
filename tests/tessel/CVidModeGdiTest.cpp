// GDI text and polygons of the display mode drawn on its surfaces through the surface's device
// context, compared over the whole surface with the naive reference at every format.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSpriteFixture.h"
#include "CTessel.h"
#include "VidRef.h"

namespace {

const COLORREF VID_MODE_GDI_RED = RGB(255, 0, 0);

class CVidModeGdiTest : public CSpriteFixture {
protected:
    // The back surface filled with noise, and the same pixels as a reference image.
    VidRef::Image PrepareBack()
    {
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
        SurfaceImage aImage = ReadSurface(CVIDOMN_SURFACE_BACK);
        return VidRef::Image(std::vector<uint8_t>(aImage.begin(), aImage.end()),
            SurfaceWidth(CVIDOMN_SURFACE_BACK), SurfaceHeight(CVIDOMN_SURFACE_BACK), BytesPerPixel());
    }

    std::string CompareBack(const VidRef::Image& expected)
    {
        SurfaceImage aImage = ReadSurface(CVIDOMN_SURFACE_BACK);
        return VidRef::CompareImages(expected, std::vector<uint8_t>(aImage.begin(), aImage.end()),
            VidRef::Display(Format()), "vidmodegdi", nullptr);
    }

    // The box of the pixels that differ between the two images; empty when none do.
    static VidRef::Rect Changed(const VidRef::Image& before, const VidRef::Image& after)
    {
        VidRef::Rect r { 1 << 30, 1 << 30, -(1 << 30), -(1 << 30) };
        for (int y = 0; y < before.nHeight; ++y) {
            for (int x = 0; x < before.nWidth; ++x) {
                if (before.Get(x, y) != after.Get(x, y)) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
            }
        }
        return r;
    }

    static std::u32string Codes(const std::string& s) { return std::u32string(s.begin(), s.end()); }
};

// DrawTextGDI in the stock font (a cell of 16) and DrawTextGDISized in a font of that cell height:
// the mono glyphs in red with the cell's top at y, ink only inside the text's cell.
TEST_F(CVidModeGdiTest, TextDrawsInTheCellAtEveryFormat)
{
    struct Case {
        const char* pszName;
        int nHeight; // 0: DrawTextGDI
        int nCell;
    };
    const Case cases[]
        = { { "DrawTextGDI", 0, 16 }, { "DrawTextGDISized 20", 20, 20 }, { "DrawTextGDISized -13", -13, 0 } };
    const std::string sText = "Build: x";
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pszName);
            VidRef::Image expected = PrepareBack();
            const VidRef::Image before = expected;
            VidRef::GdiFont font { c.nHeight == 0 ? 16 : c.nHeight };
            VidRef::GdiTextOut(
                expected, VidRef::Display(eFormat), font, 1, 465, Codes(sText), VID_MODE_GDI_RED, nullptr);
            if (c.nHeight == 0) {
                EXPECT_TRUE(
                    Mode().DrawTextGDI(CVIDOMN_SURFACE_BACK, sText.c_str(), 1, 465, VID_MODE_GDI_RED));
            } else {
                EXPECT_TRUE(Mode().DrawTextGDISized(
                    CVIDOMN_SURFACE_BACK, sText.c_str(), 1, 465, VID_MODE_GDI_RED, c.nHeight));
            }
            EXPECT_EQ("", CompareBack(expected));
            // The ink lies inside (1, 465) - (1 + extent, 465 + cell height).
            VidRef::GdiMetrics m = VidRef::GdiTextMetrics(font);
            if (c.nCell != 0) {
                EXPECT_EQ(c.nCell, m.nHeight);
            }
            VidRef::Rect r = Changed(before, expected);
            ASSERT_FALSE(r.IsEmpty());
            EXPECT_GE(r.left, 1);
            EXPECT_GE(r.top, 465);
            EXPECT_LE(r.right, 1 + VidRef::GdiTextExtent(font, Codes(sText)));
            EXPECT_LE(r.bottom, 465 + m.nHeight);
        }
        Deactivate();
    }
}

// FillPolygonGDI: the pixel centres inside and the outline, both in the colour.
TEST_F(CVidModeGdiTest, FillPolygonFillsInsideAndOutline)
{
    struct Case {
        const char* pszName;
        std::vector<POINT> points;
    };
    const Case cases[] = {
        { "rectangle", { { 10, 10 }, { 20, 10 }, { 20, 15 }, { 10, 15 } } },
        { "triangle across the edge", { { 600, 20 }, { 700, 60 }, { 610, 90 } } },
        { "concave", { { 100, 100 }, { 200, 110 }, { 150, 130 }, { 210, 190 }, { 90, 170 } } },
    };
    const COLORREF cr = RGB(40, 220, 90);
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pszName);
            VidRef::Image expected = PrepareBack();
            const VidRef::Image before = expected;
            std::vector<VidRef::Point> points;
            for (const POINT& p : c.points) {
                points.push_back({ p.x, p.y });
            }
            VidRef::GdiPolygon(expected, VidRef::Display(eFormat), points, cr, true, cr, true);
            EXPECT_TRUE(Mode().FillPolygonGDI(
                CVIDOMN_SURFACE_BACK, 0, c.points.data(), static_cast<INT>(c.points.size()), cr));
            EXPECT_EQ("", CompareBack(expected));
            if (std::string(c.pszName) == "rectangle") {
                // x 10-20 and y 10-15: 66 pixels in the colour, nothing else.
                int nChanged = 0;
                for (int y = 0; y < expected.nHeight; ++y) {
                    for (int x = 0; x < expected.nWidth; ++x) {
                        bool bIn = x >= 10 && x <= 20 && y >= 10 && y <= 15;
                        if (bIn) {
                            EXPECT_EQ(VidRef::Display(eFormat).Convert(cr), expected.Get(x, y));
                        } else {
                            EXPECT_EQ(before.Get(x, y), expected.Get(x, y));
                        }
                        nChanged += bIn;
                    }
                }
                EXPECT_EQ(66, nChanged);
            }
        }
        Deactivate();
    }
}

// The debug text's build line, drawn by Flip's DrawDebugText, is the stock font's red text at
// (1, SCREENHEIGHT - 15).
TEST_F(CVidModeGdiTest, DebugTextDrawsTheBuildLine)
{
    const CString sSaved = g_sPrivateBuild;
    g_sPrivateBuild = "1.0.7 test";
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        VidRef::Image expected = PrepareBack();
        VidRef::GdiTextOut(expected, VidRef::Display(eFormat), VidRef::GdiFont { 16 }, 1,
            CVidMode::SCREENHEIGHT - 15, Codes("Build: 1.0.7 test"), RGB(255, 0, 0), nullptr);
        Mode().m_bShowVersion = TRUE;
        Mode().DrawDebugText(CVIDOMN_SURFACE_BACK);
        Mode().m_bShowVersion = FALSE;
        EXPECT_EQ("", CompareBack(expected));
        Deactivate();
    }
    g_sPrivateBuild = sSaved;
}

} // namespace
