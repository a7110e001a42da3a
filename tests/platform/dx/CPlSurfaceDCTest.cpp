// Device contexts of surfaces: pixels through SetPixel and GetPixel; text and polygons succeed
// and draw nothing.
#include "DDrawTestSupport.h"
#include "win32/Gdi.h"

namespace {

class CPlSurfaceDCTest : public DDrawTest { };

TEST_F(CPlSurfaceDCTest, SetPixelAndGetPixelReachThePixelsAndEverythingElseDrawsNothing)
{
    struct Case {
        DWORD dwBpp;
        bool b555;
        DWORD dwGreen; // the surface value of pure green
        COLORREF crNear; // RGB(200, 100, 50) as the surface keeps it
    };
    const Case cases[] = {
        { 16, false, 0x07E0, RGB(206, 101, 49) },
        { 16, true, 0x03E0, RGB(206, 99, 49) },
        { 24, false, 0x00FF00, RGB(200, 100, 50) },
        { 32, false, 0x00FF00, RGB(200, 100, 50) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwBpp * 10 + c.b555);
        IDirectDrawSurface* pSurface = MakeSurface(4, 3, c.dwBpp, c.b555);
        WriteAll(pSurface, std::vector<DWORD>(12, 0));
        HDC hDC = NULL;
        ASSERT_EQ(DD_OK, pSurface->GetDC(&hDC));
        ASSERT_NE(nullptr, hDC);
        HDC hOther = NULL;
        EXPECT_EQ(DDERR_DCALREADYCREATED, pSurface->GetDC(&hOther));

        EXPECT_EQ(RGB(0, 255, 0), SetPixel(hDC, 0, 0, RGB(0, 255, 0)));
        EXPECT_EQ(c.crNear, SetPixel(hDC, 3, 2, RGB(200, 100, 50)));
        EXPECT_EQ(c.crNear, GetPixel(hDC, 3, 2));
        EXPECT_EQ(CLR_INVALID, GetPixel(hDC, 4, 0));
        EXPECT_EQ(static_cast<COLORREF>(-1), SetPixel(hDC, 0, -1, 0));

        // Text, fonts, pens, brushes and polygons: accepted, nothing drawn.
        HFONT hFont = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "");
        ASSERT_NE(nullptr, hFont);
        HGDIOBJ hOldFont = SelectObject(hDC, hFont);
        EXPECT_EQ(OPAQUE, SetBkMode(hDC, TRANSPARENT));
        SetTextColor(hDC, RGB(255, 0, 0));
        EXPECT_TRUE(TextOut(hDC, 0, 0, "Build", 5));
        HPEN hPen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));
        HGDIOBJ hOldPen = SelectObject(hDC, hPen);
        HBRUSH hOldBrush = SelectObject(hDC, hBrush);
        const POINT points[] = { { 0, 0 }, { 3, 0 }, { 3, 2 } };
        EXPECT_TRUE(Polygon(hDC, points, 3));
        EXPECT_EQ(hPen, SelectObject(hDC, hOldPen == NULL ? GetStockObject(BLACK_PEN) : hOldPen));
        SelectObject(
            hDC, hOldBrush == NULL ? reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : hOldBrush);
        SelectObject(hDC, hOldFont == NULL ? GetStockObject(SYSTEM_FONT) : hOldFont);
        EXPECT_TRUE(DeleteObject(hPen));
        EXPECT_TRUE(DeleteObject(hBrush));
        EXPECT_TRUE(DeleteObject(hFont));

        EXPECT_EQ(DDERR_NODC, pSurface->ReleaseDC(reinterpret_cast<HDC>(&hOther)));
        ASSERT_EQ(DD_OK, pSurface->ReleaseDC(hDC));
        std::vector<DWORD> expected(12, 0);
        expected[0] = c.dwGreen;
        expected[11] = ReadAll(pSurface)[11];
        EXPECT_EQ(expected, ReadAll(pSurface));
        EXPECT_NE(0u, expected[11]);
    }
}

} // namespace
