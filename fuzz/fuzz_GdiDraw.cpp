// Fuzzes device-context text and polygons on a memory context whose every write is checked to
// land inside its pixels. The bytes are
//   [0]      bit 0: polygon (else text); bits 1-3: the code page (1252, 932, 936, 949, 950);
//            bit 4: ExtTextOut with ETO_CLIPPED
//   text:    [1] font: 0 the stock font, else a height of (int8) [1] (negative: an em),
//            [2..5] x and y (int16 each), [6..13] the clip rectangle (int16 each), then the text
//   polygon: [1..] vertices, eight bytes each (x, y as int32), at most 64
// Checked: no write outside the pixels or outside the clip rectangle; the extent is at least
// 0 and the metrics add up; text and code-page conversion never read past the text (ASan).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "user/PlDC.h"
#include "win32/Gdi.h"
#include "win32/TestHooks.h"

namespace {

const int WIDTH = 64;
const int HEIGHT = 48;

// A context over WIDTH x HEIGHT pixels; writes outside them, or outside the rectangle a test
// allows, end the run.
struct CheckedDC : PlDC {
    std::vector<COLORREF> pixels = std::vector<COLORREF>(WIDTH * HEIGHT, 0);
    RECT rAllowed = { 0, 0, WIDTH, HEIGHT };

    void CheckAt(int x, int y) const
    {
        Check(x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT);
        Check(x >= rAllowed.left && y >= rAllowed.top && x < rAllowed.right && y < rAllowed.bottom);
    }
    bool GetPixelAt(int x, int y, COLORREF* pcr) const override
    {
        if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) {
            return false;
        }
        *pcr = pixels[static_cast<size_t>(y * WIDTH + x)];
        return true;
    }
    bool SetPixelAt(int x, int y, COLORREF cr, COLORREF* pcrSet) override
    {
        CheckAt(x, y);
        pixels[static_cast<size_t>(y * WIDTH + x)] = cr;
        *pcrSet = cr;
        return true;
    }
    bool GetBounds(RECT* pr) const override
    {
        *pr = { 0, 0, WIDTH, HEIGHT };
        return true;
    }
    void FillSpan(int y, int x0, int x1, COLORREF cr) override
    {
        Check(x0 < x1);
        CheckAt(x0, y);
        CheckAt(x1 - 1, y);
        for (int x = x0; x < x1; ++x) {
            pixels[static_cast<size_t>(y * WIDTH + x)] = cr;
        }
    }
};

int16_t I16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8
        | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Fonts made once per height: opening a face is the slow part.
HFONT FontOf(int8_t nHeight)
{
    static HFONT s_aFonts[256] = {};
    HFONT& hFont = s_aFonts[static_cast<uint8_t>(nHeight)];
    if (hFont == NULL) {
        hFont = CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "DejaVu Sans");
    }
    return hFont;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1) {
        return 0;
    }
    static const UINT s_aCodePages[8] = { 1252, 932, 936, 949, 950, 1252, 932, 1252 };
    PlHookCodePage(s_aCodePages[(pData[0] >> 1) & 7]);
    CheckedDC dc;
    HDC hDC = &dc;
    if ((pData[0] & 1) != 0) {
        std::vector<POINT> points;
        for (size_t i = 1; i + 8 <= nSize && points.size() < 64; i += 8) {
            points.push_back({ I32(pData + i), I32(pData + i + 4) });
        }
        HPEN hPen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        HBRUSH hBrush = CreateSolidBrush(RGB(4, 5, 6));
        SelectObject(hDC, hPen);
        SelectObject(hDC, hBrush);
        BOOL bDrawn = Polygon(hDC, points.data(), static_cast<int>(points.size()));
        Check((bDrawn != FALSE) == (points.size() >= 2));
        SelectObject(hDC, GetStockObject(BLACK_PEN));
        SelectObject(hDC, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DeleteObject(hPen);
        DeleteObject(hBrush);
        return 0;
    }
    if (nSize < 14) {
        return 0;
    }
    const int8_t nHeight = static_cast<int8_t>(pData[1]);
    if (nHeight != 0) {
        SelectObject(hDC, FontOf(nHeight));
    }
    const int x = I16(pData + 2);
    const int y = I16(pData + 4);
    const RECT rClip = { I16(pData + 6), I16(pData + 8), I16(pData + 10), I16(pData + 12) };
    const LPCSTR pText = reinterpret_cast<LPCSTR>(pData + 14);
    const int nText = static_cast<int>(std::min<size_t>(nSize - 14, 256));
    TEXTMETRICA tm;
    Check(GetTextMetricsA(hDC, &tm) != FALSE);
    Check(tm.tmHeight == tm.tmAscent + tm.tmDescent && tm.tmAscent >= 0);
    SIZE size;
    Check(GetTextExtentPoint32A(hDC, pText, nText, &size) != FALSE);
    Check(size.cx >= 0 && size.cy == tm.tmHeight);
    SetTextColor(hDC, RGB(200, 100, 50));
    if ((pData[0] & 0x10) != 0) {
        dc.rAllowed = rClip;
        Check(ExtTextOutA(hDC, x, y, ETO_CLIPPED, &rClip, pText, static_cast<UINT>(nText), nullptr) != FALSE);
    } else {
        Check(TextOutA(hDC, x, y, pText, nText) != FALSE);
    }
    return 0;
}
