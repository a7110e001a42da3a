// Tests of the polygon fills for axis-aligned rectangles: solid and checkerboard fills, mirrored
// and bottom-up, cut to the clip rectangle, at 2, 3 and 4 bytes per pixel; other polygons are
// refused.
#include "CVidPoly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSpriteFixture.h"

namespace {

class CVidPolyTest : public CSpriteFixture { };

// A 10 x 6 buffer standing for the clip rectangle rClip, filled with 0xEE bytes; the fill's
// pixels as a picture of rows ('#' written, '.' untouched).
std::vector<std::string> Fill(
    CVidPoly& poly, const CRect& rClip, DWORD dwFlags, const CPoint& ptOrigin, int nBytes, BOOL* pbResult)
{
    const LONG nWidth = rClip.Width();
    const LONG nHeight = rClip.Height();
    const LONG nPitch = nWidth * nBytes + 3; // rows need not be packed
    std::vector<BYTE> aMemory(static_cast<size_t>(nPitch) * nHeight + 16, 0xEE);
    *pbResult = poly.FillComplexPoly(aMemory.data(), nPitch, rClip, 0x00A1B2C3u, dwFlags, ptOrigin);
    std::vector<std::string> aRows;
    for (LONG y = 0; y < nHeight; y++) {
        std::string sRow;
        for (LONG x = 0; x < nWidth; x++) {
            const BYTE* p = &aMemory[static_cast<size_t>(y) * nPitch + static_cast<size_t>(x) * nBytes];
            BOOL bWritten = TRUE;
            BOOL bUntouched = TRUE;
            for (int i = 0; i < nBytes; i++) {
                const BYTE nExpected = static_cast<BYTE>(0x00A1B2C3u >> (8 * i));
                bWritten = bWritten && p[i] == nExpected;
                bUntouched = bUntouched && p[i] == 0xEE;
            }
            sRow += bWritten ? '#' : (bUntouched ? '.' : '?');
        }
        aRows.push_back(sRow);
    }
    // Nothing past the last row.
    for (size_t i = static_cast<size_t>(nPitch) * nHeight; i < aMemory.size(); i++) {
        EXPECT_EQ(aMemory[i], 0xEE);
    }
    return aRows;
}

TEST_F(CVidPolyTest, RectanglesFillInclusiveAndClipped)
{
    CVIDPOLY_VERTEX aRect[4] = { { 12, 21 }, { 15, 21 }, { 15, 23 }, { 12, 23 } };
    CVIDPOLY_VERTEX aCut[4] = { { 5, 18 }, { 5, 30 }, { 11, 30 }, { 11, 18 } }; // backwards, past the clip
    const CRect rClip(10, 20, 20, 26);
    const struct {
        CVIDPOLY_VERTEX* pVertices;
        DWORD dwFlags;
        CPoint ptOrigin;
        std::vector<std::string> aExpected;
    } cases[] = {
        { aRect, CVIDPOLY_SOLID, CPoint(0, 0),
            { "..........", "..####....", "..####....", "..####....", "..........", ".........." } },
        { aRect, CVIDPOLY_SOLID | CVIDPOLY_MIRROR, CPoint(0, 0),
            { "..........", "....####..", "....####..", "....####..", "..........", ".........." } },
        { aRect, CVIDPOLY_SOLID | CVIDPOLY_BOTTOMUP, CPoint(0, 0),
            { "..........", "..........", "..####....", "..####....", "..####....", ".........." } },
        { aCut, CVIDPOLY_SOLID, CPoint(0, 0),
            { "##........", "##........", "##........", "##........", "##........", "##........" } },
        // Checkerboard: offset x written when x + origin x + (origin y + row) is odd.
        { aRect, 0, CPoint(10, 20),
            { "..........", "..#.#.....", "...#.#....", "..#.#.....", "..........", ".........." } },
        { aRect, 0, CPoint(11, 20),
            { "..........", "...#.#....", "..#.#.....", "...#.#....", "..........", ".........." } },
        // Mirrored: column c = 9 - x written when c + origin x + y is even.
        { aRect, CVIDPOLY_MIRROR, CPoint(10, 20),
            { "..........", ".....#.#..", "....#.#...", ".....#.#..", "..........", ".........." } },
    };
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP24, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        int nCase = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(nCase++);
            CVidPoly poly;
            poly.SetPoly(c.pVertices, static_cast<WORD>(4));
            BOOL bResult = FALSE;
            const std::vector<std::string> aRows
                = Fill(poly, rClip, c.dwFlags, c.ptOrigin, BytesPerPixel(), &bResult);
            EXPECT_TRUE(bResult);
            EXPECT_EQ(aRows, c.aExpected);
        }
        Deactivate();
    }
}

TEST_F(CVidPolyTest, OtherPolygonsAreRefused)
{
    Activate(EVidFormat::RGB565);
    CVIDPOLY_VERTEX aTriangle[3] = { { 12, 21 }, { 15, 21 }, { 12, 24 } };
    CVIDPOLY_VERTEX aSlanted[4] = { { 12, 21 }, { 15, 22 }, { 15, 24 }, { 12, 24 } };
    CVIDPOLY_VERTEX aBowTie[4] = { { 12, 21 }, { 15, 23 }, { 15, 21 }, { 12, 23 } };
    CVIDPOLY_VERTEX aFlat[4] = { { 12, 21 }, { 15, 21 }, { 15, 21 }, { 12, 21 } };
    const CRect rClip(10, 20, 20, 26);
    const struct {
        CVIDPOLY_VERTEX* pVertices;
        WORD nVertices;
    } cases[] = { { aTriangle, 3 }, { aSlanted, 4 }, { aBowTie, 4 }, { aFlat, 4 }, { nullptr, 4 } };
    for (const auto& c : cases) {
        CVidPoly poly;
        poly.SetPoly(c.pVertices, c.nVertices);
        BOOL bResult = TRUE;
        const std::vector<std::string> aRows = Fill(poly, rClip, CVIDPOLY_SOLID, CPoint(0, 0), 2, &bResult);
        EXPECT_FALSE(bResult);
        for (const std::string& sRow : aRows) {
            EXPECT_EQ(sRow, "..........");
        }
    }
    // A default-constructed polygon has no vertices.
    CVidPoly empty;
    BOOL bResult = TRUE;
    Fill(empty, rClip, CVIDPOLY_SOLID, CPoint(0, 0), 2, &bResult);
    EXPECT_FALSE(bResult);
}

} // namespace
