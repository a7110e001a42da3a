// Device contexts of surfaces: pixels through SetPixel and GetPixel; text through FreeType mono
// glyphs and polygons by the pixel-centre rule, compared with the naive reference over the whole
// surface at every depth.
#include <cstring>
#include <string>

#include "DDrawTestSupport.h"
#include "VidRef.h"
#include "win32/Gdi.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

namespace {

// Checks drawing through a surface's device context by doing the same work twice: GDI calls draw
// on a DirectDraw surface, and the VidRef reference draws on an image that starts with the same
// pixels. The text and polygon tests run their cases over FORMATS, starting from MakePatterned and
// ending in Compare, which looks at the whole surface so that stray writes count too. Those tests
// release the context before the pixels are read back. The code page hook is state shared between
// tests, so TearDown resets it.
struct Format {
    // Picks the display the reference draws for; dwBpp and b555 create the surface, so all three
    // must describe the same layout.
    EVidFormat eFormat;
    DWORD dwBpp;
    // Tells the two 16-bit layouts apart; false at 24 and 32 bits.
    bool b555;
};
const Format FORMATS[] = {
    { EVidFormat::RGB565, 16, false },
    { EVidFormat::RGB555, 16, true },
    { EVidFormat::BPP24, 24, false },
    { EVidFormat::BPP32, 32, false },
};

class CPlSurfaceDCTest : public DDrawTest {
protected:
    void TearDown() override
    {
        // The text test leaves 932 hooked after its last case, and a failed ASSERT returns from
        // the test body at once, so the reset belongs here, where it runs either way.
        PlHookCodePage(1252);
        DDrawTest::TearDown();
    }

    // A surface of that size filled with a seeded pattern, and the same pixels as a reference image.
    IDirectDrawSurface* MakePatterned(int w, int h, const Format& f, VidRef::Image* pImage)
    {
        IDirectDrawSurface* pSurface = MakeSurface(w, h, f.dwBpp, f.b555);
        std::vector<DWORD> pattern = Pattern(pSurface, 7);
        // With a varied background, a painted text cell or a pixel written outside the shape shows
        // up as a difference, which a plain fill could hide.
        WriteAll(pSurface, pattern);
        *pImage = VidRef::Image(w, h, static_cast<int>(f.dwBpp / 8));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The pattern holds raw surface values in packed rows, without pitch padding: on a
                // surface 96 wide, pixel (3, 2) is element 2 * 96 + 3 = 195.
                pImage->Set(x, y, pattern[static_cast<size_t>(y * w + x)]);
            }
        }
        return pSurface;
    }

    // Rebuilds the surface's pixels as an image of the reference's size and depth and returns the
    // comparison's report, which is empty when the two match. Release the surface's context before
    // calling it.
    static std::string Compare(const VidRef::Image& expected, IDirectDrawSurface* pSurface, const Format& f)
    {
        std::vector<DWORD> actual = ReadAll(pSurface);
        VidRef::Image image(expected.nWidth, expected.nHeight, expected.nBpp);
        for (int y = 0; y < expected.nHeight; ++y) {
            for (int x = 0; x < expected.nWidth; ++x) {
                image.Set(x, y, actual[static_cast<size_t>(y * expected.nWidth + x)]);
            }
        }
        return VidRef::CompareImages(expected, image, VidRef::Display(f.eFormat), "surfacedc", nullptr);
    }

    // Follows CreateFont's height rule: a positive height is the whole cell, a negative one the em
    // size, and 0 asks for the default. The caller selects the font out of its context and then
    // deletes it.
    static HFONT MakeFont(int nHeight, const char* pszFace)
    {
        return CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, pszFace);
    }
};

TEST_F(CPlSurfaceDCTest, SetPixelAndGetPixelReachThePixels)
{
    struct Case {
        DWORD dwBpp;
        bool b555;
        DWORD dwGreen; // the surface value of pure green
        COLORREF crNear; // RGB(200, 100, 50) as the surface keeps it
    };
    // Each channel loses its low bits and is widened again by repeating its top bits. In 5-6-5,
    // 200 becomes 25 and then 25 << 3 | 25 >> 2 = 206, while 100 becomes 25 and then 25 << 2 | 25
    // >> 4 = 101. In 5-5-5 green has five bits, so 100 becomes 12 and then 12 << 3 | 12 >> 2 = 99.
    const Case cases[] = {
        { 16, false, 0x07E0, RGB(206, 101, 49) },
        { 16, true, 0x03E0, RGB(206, 99, 49) },
        { 24, false, 0x00FF00, RGB(200, 100, 50) },
        { 32, false, 0x00FF00, RGB(200, 100, 50) },
    };
    for (const Case& c : cases) {
        // Reads 160 for 5-6-5, 161 for 5-5-5, then 240 and 320.
        SCOPED_TRACE(c.dwBpp * 10 + c.b555);
        IDirectDrawSurface* pSurface = MakeSurface(4, 3, c.dwBpp, c.b555);
        // Starting from zero, any pixel touched by mistake stands out in the final comparison.
        WriteAll(pSurface, std::vector<DWORD>(12, 0));
        HDC hDC = NULL;
        ASSERT_EQ(DD_OK, pSurface->GetDC(&hDC));
        ASSERT_NE(nullptr, hDC);
        HDC hOther = NULL;
        // A surface hands out one context at a time; the second request fails while the first is
        // still held.
        EXPECT_EQ(DDERR_DCALREADYCREATED, pSurface->GetDC(&hOther));

        EXPECT_EQ(RGB(0, 255, 0), SetPixel(hDC, 0, 0, RGB(0, 255, 0)));
        // The last pixel of the 4 x 3 surface, element 2 * 4 + 3 = 11 below. The return value is
        // the colour as stored, not the one asked for.
        EXPECT_EQ(c.crNear, SetPixel(hDC, 3, 2, RGB(200, 100, 50)));
        EXPECT_EQ(c.crNear, GetPixel(hDC, 3, 2));
        // Column 4 is the first one past the right edge, and row -1 lies above the top; both calls
        // must report failure instead of reaching memory outside the surface.
        EXPECT_EQ(CLR_INVALID, GetPixel(hDC, 4, 0));
        EXPECT_EQ(static_cast<COLORREF>(-1), SetPixel(hDC, 0, -1, 0));

        // The address of a local variable serves as a handle that is not this surface's context.
        // The refusal must leave the real context held, so that the release after it still
        // succeeds.
        EXPECT_EQ(DDERR_NODC, pSurface->ReleaseDC(reinterpret_cast<HDC>(&hOther)));
        ASSERT_EQ(DD_OK, pSurface->ReleaseDC(hDC));
        std::vector<DWORD> expected(12, 0);
        expected[0] = c.dwGreen;
        // Taken from the surface itself, because GetPixel has already checked this pixel's colour.
        // The comparison therefore proves the other eleven, and the last check rules out a zero
        // here.
        expected[11] = ReadAll(pSurface)[11];
        EXPECT_EQ(expected, ReadAll(pSurface));
        EXPECT_NE(0u, expected[11]);
    }
}

// Metrics and extents against FreeType read directly from the face file: the three ways of
// sizing, and face names that are not fonts.
TEST_F(CPlSurfaceDCTest, MetricsAndExtentsFollowTheFaceAndTheSizeRules)
{
    struct Case {
        int nHeight;
        const char* pszFace;
        const char* pszFile; // the face the name must reach
    };
    // The cases keep a pointer into this string, so it has to outlive them.
    const std::string sSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    const Case cases[] = {
        { -13, "DejaVu Sans", VidRef::GDI_DEFAULT_FACE_FILE },
        { 20, "DejaVu Sans", VidRef::GDI_DEFAULT_FACE_FILE },
        { 0, "", VidRef::GDI_DEFAULT_FACE_FILE },
        { -13, "DejaVu Serif", sSerif.c_str() },
        // Never parsed as a pattern nor used as a path: both are unknown families.
        { -13, "DejaVu Serif:weight=200", VidRef::GDI_DEFAULT_FACE_FILE },
        { -13, "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", VidRef::GDI_DEFAULT_FACE_FILE },
        { -13, "No Such Face At All", VidRef::GDI_DEFAULT_FACE_FILE },
    };
    IDirectDrawSurface* pSurface = MakeSurface(8, 8, 32);
    HDC hDC = NULL;
    ASSERT_EQ(DD_OK, pSurface->GetDC(&hDC));
    // The stock font: a cell of 16 in the default face.
    {
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(hDC, &tm));
        VidRef::GdiMetrics m = VidRef::GdiTextMetrics(VidRef::GdiFont { 16 });
        EXPECT_EQ(m.nHeight, tm.tmHeight);
        EXPECT_EQ(m.nAscent, tm.tmAscent);
        EXPECT_EQ(16, tm.tmHeight);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszFace) + " " + std::to_string(c.nHeight));
        VidRef::GdiFont ref { c.nHeight, c.pszFile };
        VidRef::GdiMetrics m = VidRef::GdiTextMetrics(ref);
        // Without a usable reference height the comparisons below would say nothing about the
        // face.
        ASSERT_GT(m.nHeight, 0);
        HFONT hFont = MakeFont(c.nHeight, c.pszFace);
        HGDIOBJ hOld = SelectObject(hDC, hFont);
        TEXTMETRICA tm;
        ASSERT_TRUE(GetTextMetricsA(hDC, &tm));
        EXPECT_EQ(m.nAscent, tm.tmAscent);
        EXPECT_EQ(m.nDescent, tm.tmDescent);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        // A positive height fixes the cell exactly. For negative heights and 0 the cell follows
        // from the face, so it is checked through ascent and descent alone.
        if (c.nHeight > 0) {
            EXPECT_EQ(c.nHeight, tm.tmHeight);
        }
        struct Text {
            const char* psz;
            std::u32string codes;
        };
        // In code page 1252 the byte E9 is U+00E9. The hex escape ends before the t because t is
        // not a hex digit; a letter from a to f there would be read as part of the escape.
        const Text texts[] = { { "", U"" }, { "AV", U"AV" }, { "AVAV", U"AVAV" }, { "Build: x", U"Build: x" },
            { "\xE9t\xE9", U"\u00E9t\u00E9" } };
        for (const Text& t : texts) {
            // Starting at -1 shows that the empty text really writes its extent: a width of 0 and
            // still the full cell height.
            SIZE size = { -1, -1 };
            ASSERT_TRUE(GetTextExtentPoint32A(hDC, t.psz, static_cast<int>(std::strlen(t.psz)), &size));
            EXPECT_EQ(VidRef::GdiTextExtent(ref, t.codes), size.cx) << t.psz;
            EXPECT_EQ(tm.tmHeight, size.cy);
        }
        // The V-A pair in the middle occurs in the longer text alone, so kerning would make it
        // differ from twice the shorter one.
        SIZE sizeAV;
        GetTextExtentPoint32A(hDC, "AV", 2, &sizeAV);
        SIZE sizeAVAV;
        GetTextExtentPoint32A(hDC, "AVAV", 4, &sizeAVAV);
        EXPECT_EQ(2 * sizeAV.cx, sizeAVAV.cx); // no kerning
        // A font must not be deleted while selected. If no previous font was returned, the stock
        // font takes its place.
        SelectObject(hDC, hOld == NULL ? GetStockObject(SYSTEM_FONT) : hOld);
        EXPECT_TRUE(DeleteObject(hFont));
    }
    ASSERT_EQ(DD_OK, pSurface->ReleaseDC(hDC));
}

// Text drawn at every depth equals FreeType's own mono glyphs placed with the cell's top at y:
// plain, clipped by ExtTextOut, converted from the code page, and bytes that do not convert.
TEST_F(CPlSurfaceDCTest, TextDrawsTheMonoGlyphsInTheTextColourOnly)
{
    // A value beyond the Unicode range marks input that does not convert. It is built by count and
    // cast because it is not a valid character literal.
    const std::u32string missing(1, static_cast<char32_t>(0xFFFFFFFFu));
    struct Case {
        const char* pszName;
        UINT nCodePage;
        int nHeight; // 0: the stock font
        // The bytes go to GDI and the code points in codes to the reference, so a wrong conversion
        // shows up as different glyphs.
        std::string sText;
        std::u32string codes;
        int x, y;
        bool bClip;
        RECT rClip;
        COLORREF cr;
    };
    // In 932 the bytes 82 A0 form one character, U+3042, and the final 82 is a lead byte with
    // nothing after it, so four bytes give three codes. In 1252 the byte 80 is the euro sign and
    // 81 is undefined. The "edges" case starts left of and above the surface, so its glyphs are
    // cut there.
    const Case cases[] = {
        { "stock", 1252, 0, "Build: x", U"Build: x", 1, 20, false, {}, RGB(255, 0, 0) },
        { "em13", 1252, -13, "Hello, AV!", U"Hello, AV!", 3, 4, false, {}, RGB(0xBC, 0xBC, 0xBC) },
        { "cell20", 1252, 20, "Wg", U"Wg", 10, 10, false, {}, RGB(0x9E, 0x90, 0x64) },
        { "clipped", 1252, -13, "HHHH", U"HHHH", 5, 5, true, { 8, 9, 25, 14 }, RGB(0, 0, 255) },
        { "edges", 1252, -13, "Wide text", U"Wide text", -4, -6, false, {}, RGB(10, 200, 30) },
        { "1252", 1252, -13, "\xE9\x80", U"\u00E9\u20AC", 2, 2, false, {}, RGB(255, 255, 255) },
        { "undefined 1252", 1252, -13, "a\x81z", U"a" + missing + U"z", 2, 2, false, {}, RGB(255, 255, 255) },
        { "932", 932, -13, "\x82\xA0Z\x82", U"\u3042Z" + missing, 2, 2, false, {}, RGB(255, 255, 0) },
    };
    for (const Format& f : FORMATS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(VidFormatName(f.eFormat) + " " + c.pszName);
            // Must come before the text is drawn, since the bytes are converted under the hooked
            // code page.
            PlHookCodePage(c.nCodePage);
            VidRef::Image expected;
            IDirectDrawSurface* pSurface = MakePatterned(96, 40, f, &expected);
            // The stock font is a cell of 16, so a case height of 0 becomes 16 for the reference.
            VidRef::GdiFont ref { c.nHeight == 0 ? 16 : c.nHeight };
            VidRef::Rect rClip { c.rClip.left, c.rClip.top, c.rClip.right, c.rClip.bottom };
            VidRef::GdiTextOut(expected, VidRef::Display(f.eFormat), ref, c.x, c.y, c.codes, c.cr,
                c.bClip ? &rClip : nullptr);

            HDC hDC = NULL;
            ASSERT_EQ(DD_OK, pSurface->GetDC(&hDC));
            HFONT hFont = c.nHeight == 0 ? NULL : MakeFont(c.nHeight, "DejaVu Sans");
            HGDIOBJ hOld = hFont == NULL ? NULL : SelectObject(hDC, hFont);
            // A new context paints the background behind text; transparent mode leaves the pattern
            // visible between the strokes.
            SetBkMode(hDC, TRANSPARENT);
            SetTextColor(hDC, c.cr);
            int n = static_cast<int>(c.sText.size());
            if (c.bClip) {
                // ETO_CLIPPED without ETO_OPAQUE limits the glyphs to the rectangle but does not
                // fill it. The null spacing array keeps the font's own advances.
                EXPECT_TRUE(ExtTextOutA(
                    hDC, c.x, c.y, ETO_CLIPPED, &c.rClip, c.sText.data(), static_cast<UINT>(n), nullptr));
            } else {
                EXPECT_TRUE(TextOutA(hDC, c.x, c.y, c.sText.data(), n));
            }
            if (hFont != NULL) {
                SelectObject(hDC, hOld == NULL ? GetStockObject(SYSTEM_FONT) : hOld);
                DeleteObject(hFont);
            }
            ASSERT_EQ(DD_OK, pSurface->ReleaseDC(hDC));
            EXPECT_EQ("", Compare(expected, pSurface, f));
        }
    }
    // The drawing actually puts ink down: the reference is not empty for a visible text.
    VidRef::Image blank(40, 20, 4);
    VidRef::Image drawn = blank;
    VidRef::GdiTextOut(
        drawn, VidRef::Display(EVidFormat::BPP32), VidRef::GdiFont { -13 }, 1, 1, U"H", 0xFFFFFF, nullptr);
    EXPECT_NE(blank.aBytes, drawn.aBytes);
}

// Polygons: the pixel centres inside (even-odd) in the brush colour and the closed outline with
// both ends of every edge in the pen colour, clipped to the surface.
TEST_F(CPlSurfaceDCTest, PolygonFillsThePixelCentresInsideAndDrawsTheOutline)
{
    // The NULL choices select the stock null objects, while the DEFAULT choices select nothing and
    // so test the pen and brush a fresh context starts with.
    enum { PEN_SOLID, PEN_NULL, PEN_DEFAULT };
    enum { BRUSH_SOLID, BRUSH_NULL, BRUSH_DEFAULT };
    struct Case {
        const char* pszName;
        std::vector<POINT> points;
        int nPen;
        int nBrush;
        // What Polygon must return. With FALSE the reference is left undrawn, so the surface must
        // still hold its pattern.
        BOOL bResult;
    };
    // In "far away" the first edge spans 4000000000 in x, more than a signed 32-bit value holds,
    // so edge arithmetic needs a wider type. The two-point case encloses no area and leaves just
    // the line, and a single point is refused.
    const Case cases[] = {
        { "rectangle", { { 10, 10 }, { 20, 10 }, { 20, 15 }, { 10, 15 } }, PEN_SOLID, BRUSH_SOLID, TRUE },
        { "triangle", { { 3, 2 }, { 40, 9 }, { 12, 33 } }, PEN_SOLID, BRUSH_SOLID, TRUE },
        { "star (even-odd hole)", { { 24, 1 }, { 34, 35 }, { 4, 12 }, { 44, 12 }, { 14, 35 } }, PEN_SOLID,
            BRUSH_SOLID, TRUE },
        { "fill only", { { 3, 2 }, { 40, 9 }, { 12, 33 } }, PEN_NULL, BRUSH_SOLID, TRUE },
        { "outline only", { { 3, 2 }, { 40, 9 }, { 12, 33 } }, PEN_SOLID, BRUSH_NULL, TRUE },
        { "defaults: black pen, white brush", { { 5, 5 }, { 30, 8 }, { 9, 30 } }, PEN_DEFAULT, BRUSH_DEFAULT,
            TRUE },
        { "across the edges", { { -20, -7 }, { 60, 3 }, { 30, 70 }, { -5, 20 } }, PEN_SOLID, BRUSH_SOLID,
            TRUE },
        { "far away", { { -2000000000, -2000000000 }, { 2000000000, -1999999999 }, { 5, 2000000000 } },
            PEN_SOLID, BRUSH_SOLID, TRUE },
        { "two points: a line", { { 2, 30 }, { 45, 3 } }, PEN_SOLID, BRUSH_SOLID, TRUE },
        { "one point", { { 2, 30 } }, PEN_SOLID, BRUSH_SOLID, FALSE },
    };
    const COLORREF crPen = RGB(250, 20, 40);
    const COLORREF crBrush = RGB(30, 160, 220);
    for (const Format& f : FORMATS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(VidFormatName(f.eFormat) + " " + c.pszName);
            VidRef::Image expected;
            IDirectDrawSurface* pSurface = MakePatterned(48, 36, f, &expected);
            if (c.bResult) {
                std::vector<VidRef::Point> points;
                for (const POINT& p : c.points) {
                    points.push_back({ p.x, p.y });
                }
                VidRef::GdiPolygon(expected, VidRef::Display(f.eFormat), points,
                    c.nBrush == BRUSH_DEFAULT ? 0xFFFFFF : crBrush, c.nBrush != BRUSH_NULL,
                    c.nPen == PEN_DEFAULT ? 0 : crPen, c.nPen != PEN_NULL);
            }
            HDC hDC = NULL;
            ASSERT_EQ(DD_OK, pSurface->GetDC(&hDC));
            HPEN hPen = c.nPen == PEN_SOLID ? CreatePen(PS_SOLID, 1, crPen) : NULL;
            HBRUSH hBrush = c.nBrush == BRUSH_SOLID ? CreateSolidBrush(crBrush) : NULL;
            // hPen is NULL for both PEN_NULL and PEN_DEFAULT, so the case value decides whether
            // the null pen is selected or the context is left alone. The brush works the same way.
            if (c.nPen != PEN_DEFAULT) {
                SelectObject(hDC, hPen != NULL ? hPen : GetStockObject(NULL_PEN));
            }
            if (c.nBrush != BRUSH_DEFAULT) {
                SelectObject(
                    hDC, hBrush != NULL ? hBrush : reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
            }
            EXPECT_EQ(c.bResult, Polygon(hDC, c.points.data(), static_cast<int>(c.points.size())));
            // Puts stock objects back first, so that the pen and brush are no longer selected when
            // they are deleted.
            SelectObject(hDC, GetStockObject(BLACK_PEN));
            SelectObject(hDC, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            if (hPen != NULL) {
                DeleteObject(hPen);
            }
            if (hBrush != NULL) {
                DeleteObject(hBrush);
            }
            ASSERT_EQ(DD_OK, pSurface->ReleaseDC(hDC));
            EXPECT_EQ("", Compare(expected, pSurface, f));
        }
    }
    // The rectangle of four vertices covers x 10-20 and y 10-15: 66 pixels, nothing else.
    VidRef::Image blank(48, 36, 4);
    VidRef::Image drawn = blank;
    VidRef::GdiPolygon(drawn, VidRef::Display(EVidFormat::BPP32),
        { { 10, 10 }, { 20, 10 }, { 20, 15 }, { 10, 15 } }, 0x00FF00, true, 0x00FF00, true);
    int nSet = 0;
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 48; ++x) {
            // Both ends are inclusive because the outline also covers the right column and the
            // bottom row: 11 columns by 6 rows make 66.
            bool bIn = x >= 10 && x <= 20 && y >= 10 && y <= 15;
            EXPECT_EQ(bIn ? 0x00FF00u : 0u, drawn.Get(x, y)) << x << "," << y;
            nSet += drawn.Get(x, y) != 0;
        }
    }
    EXPECT_EQ(66, nSet);
}

// The screen's context has no pixels: text is measured, drawing answers TRUE and touches nothing.
TEST_F(CPlSurfaceDCTest, TheScreenContextMeasuresButHasNoPixels)
{
    HDC hDC = GetDC(NULL);
    ASSERT_NE(nullptr, hDC);
    TEXTMETRICA tm;
    EXPECT_TRUE(GetTextMetricsA(hDC, &tm));
    // The screen's context starts with the same 16-pixel stock cell as a surface's.
    EXPECT_EQ(16, tm.tmHeight);
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32A(hDC, "AV", 2, &size));
    EXPECT_EQ(VidRef::GdiTextExtent(VidRef::GdiFont { 16 }, U"AV"), size.cx);
    EXPECT_TRUE(TextOutA(hDC, 0, 0, "AV", 2));
    const POINT points[] = { { 0, 0 }, { 3, 0 }, { 3, 2 } };
    EXPECT_TRUE(Polygon(hDC, points, 3));
    // Having no pixels does not excuse bad arguments: a NULL context or a null point array still
    // answers FALSE.
    EXPECT_FALSE(TextOutA(NULL, 0, 0, "AV", 2));
    EXPECT_FALSE(GetTextMetricsA(NULL, &tm));
    EXPECT_FALSE(Polygon(hDC, nullptr, 3));
    ReleaseDC(NULL, hDC);
}

} // namespace
