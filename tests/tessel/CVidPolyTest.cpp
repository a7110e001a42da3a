// Tests of the polygon fills (the fast fill and the general scan-line fill; solid, checkerboard and
// blended spans, mirrored and bottom-up, at 565, 555, 24 and 32 bits) against the drawing
// reference and the worked cases, the span routines on their own, and the point-in-polygon,
// monotony and cone tests.
#include "CVidPoly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CSpriteFixture.h"
#include "CWarningRecorder.h"
#include "TsAssert.h"
#include "VidRef.h"
#include "win32/MessageBox.h"

namespace {

// The fixture adds nothing of its own. The alias below gives the death tests a second suite name
// on the same fixture, and GoogleTest runs suites whose names end in DeathTest ahead of the
// others.
class CVidPolyTest : public CSpriteFixture { };
using CVidPolyDeathTest = CVidPolyTest;

// Message box hook for the death tests: it ignores its arguments and answers IDOK at once, so a
// failing assertion in the child process does not wait for a click.
int VidPolyQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

const int GUARD = 64; // canary bytes before and after the surface memory
const BYTE CANARY = 0xA7;

// Selects the fill under test and its reference together: FAST pairs FillPoly with FastFillSpans,
// COMPLEX pairs FillComplexPoly with ComplexFillSpans. RunFill and Reference must get the same
// value, because each fill is judged by its own span rule.
enum EFill { FAST, COMPLEX };

// A surface image of w x h at the current format, filled with a seeded noise (top byte 0 at 32
// bits, as surfaces hold it).
VidRef::Image Noise(int w, int h, int nBpp, uint32_t nSeed)
{
    VidRef::Image image(w, h, nBpp);
    // The generator is local and seeded by the caller, so the same size, depth and seed give the
    // same picture whatever ran before.
    std::mt19937 rng(nSeed);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            // The mask keeps the value within the pixel: 0xFFFF at 2 bytes, 0xFFFFFF at 3. Four
            // bytes take their own branch, since the shift would be by 32 bits there, which is
            // undefined for a 32-bit value.
            image.Set(
                x, y, static_cast<uint32_t>(rng()) & (nBpp == 4 ? 0x00FFFFFFu : (1u << (8 * nBpp)) - 1));
        }
    }
    return image;
}

// Runs one fill on a copy of `before` standing for a whole locked surface: the fill's memory
// starts at rClip's top-left. The canaries around the memory must stay.
VidRef::Image RunFill(EFill eFill, const std::vector<VidRef::Point>& aPoints, const CRect& rClip,
    DWORD dwColor, DWORD dwFlags, const CPoint& ptOrigin, const VidRef::Image& before, BOOL* pbResult)
{
    const size_t nSize = before.aBytes.size();
    // One block holds guard, surface and guard. A write that runs up to 64 bytes past either end
    // of the surface lands in memory the test owns and can inspect.
    std::vector<BYTE> aMemory(nSize + 2 * GUARD, CANARY);
    std::memcpy(aMemory.data() + GUARD, before.aBytes.data(), nSize);
    std::vector<CVIDPOLY_VERTEX> aVertices;
    for (const VidRef::Point& pt : aPoints) {
        // The cast to WORD means coordinates must not be negative: -1 would become 65535, a vertex
        // far to the right or below. Callers clamp to 0 before they get here.
        aVertices.push_back({ static_cast<WORD>(pt.x), static_cast<WORD>(pt.y) });
    }
    CVidPoly poly;
    poly.SetPoly(aVertices.data(), static_cast<WORD>(aVertices.size()));
    // Rows are packed without padding, so a 12 pixel row at 3 bytes has a pitch of 36. A write
    // past the end of a row therefore lands in the next row, where the image comparison sees it.
    const LONG lPitch = before.nWidth * before.nBpp;
    // Only the pointer moves to the clip's corner; the vertices stay in surface coordinates. With
    // rClip (10, 0, 30, 20) on a 64 pixel wide 2-byte surface the offset past the guard is 0 * 128
    // + 10 * 2 = 20 bytes, and a polygon column 10 must land on that first pixel.
    BYTE* pSurface = aMemory.data() + GUARD + static_cast<ptrdiff_t>(rClip.top) * lPitch
        + static_cast<ptrdiff_t>(rClip.left) * before.nBpp;
    *pbResult = eFill == FAST ? poly.FillPoly(pSurface, lPitch, rClip, dwColor, dwFlags, ptOrigin)
                              : poly.FillComplexPoly(pSurface, lPitch, rClip, dwColor, dwFlags, ptOrigin);
    // Both edge lists must be gone after the fill, whether it answered TRUE or FALSE; flat
    // polygons come through here too.
    EXPECT_EQ(poly.m_pEdgeTable, nullptr);
    EXPECT_EQ(poly.m_pActiveEdges, nullptr);
    for (int i = 0; i < GUARD; i++) {
        EXPECT_EQ(aMemory[static_cast<size_t>(i)], CANARY);
        EXPECT_EQ(aMemory[GUARD + nSize + static_cast<size_t>(i)], CANARY);
    }
    // Cuts the guards off again, so the result has the same size and layout as `before` and can be
    // compared with it pixel by pixel.
    return VidRef::Image(std::vector<uint8_t>(aMemory.begin() + GUARD,
                             aMemory.begin() + GUARD + static_cast<ptrdiff_t>(nSize)),
        before.nWidth, before.nHeight, before.nBpp);
}

// Computes the picture RunFill should produce from the same arguments. It draws on a copy of
// `before`, which matters for blended spans, as their result depends on the pixels beneath. The
// format is needed to split a pixel into its channels.
VidRef::Image Reference(EFill eFill, const std::vector<VidRef::Point>& aPoints, const CRect& rClip,
    DWORD dwColor, DWORD dwFlags, const CPoint& ptOrigin, const VidRef::Image& before, EVidFormat eFormat)
{
    VidRef::Image expected = before;
    VidRef::DrawPolySpans(expected,
        eFill == FAST ? VidRef::FastFillSpans(aPoints) : VidRef::ComplexFillSpans(aPoints),
        VidRef::Rect { rClip.left, rClip.top, rClip.right, rClip.bottom }, dwColor, dwFlags,
        VidRef::Point { ptOrigin.x, ptOrigin.y }, VidRef::Display(eFormat));
    return expected;
}

// The pixels of `after` that differ from `before`, as points.
std::vector<std::pair<int, int>> Changed(const VidRef::Image& before, const VidRef::Image& after)
{
    // Compares values, not writes: a pixel written with the value it already had is not listed.
    // Tests that count pixels therefore start from a background the fill's result differs from.
    // Both images must have the same size.
    std::vector<std::pair<int, int>> aChanged;
    // Rows outside, columns inside: the list comes out ordered by y, then x. Ranges and Sorted use
    // the same order, so the lists can be compared with ==.
    for (int y = 0; y < before.nHeight; y++) {
        for (int x = 0; x < before.nWidth; x++) {
            if (before.Get(x, y) != after.Get(x, y)) {
                aChanged.emplace_back(x, y);
            }
        }
    }
    return aChanged;
}

// Rows of inclusive column ranges as points.
std::vector<std::pair<int, int>> Ranges(std::initializer_list<std::array<int, 3>> aRows)
{
    // Each entry is { row, first column, last column }: { 2, 3, 7 } gives the five points (3, 2)
    // to (7, 2). An entry whose last column is below its first would add nothing.
    std::vector<std::pair<int, int>> aPoints;
    for (const auto& r : aRows) {
        for (int x = r[1]; x <= r[2]; x++) {
            aPoints.emplace_back(x, r[0]);
        }
    }
    // Sorted by row, then column, to match the order in which Changed lists its points, so the
    // rows may be given in any order.
    std::sort(aPoints.begin(), aPoints.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return aPoints;
}

// Brings points written by hand as (x, y) into the row by row order of Changed; without it a
// correct set in another order would fail the comparison.
std::vector<std::pair<int, int>> Sorted(std::vector<std::pair<int, int>> aPoints)
{
    std::sort(aPoints.begin(), aPoints.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return aPoints;
}

// The value of channels (r, g, b) in the format.
DWORD Channels(EVidFormat eFormat, DWORD r, DWORD g, DWORD b)
{
    // The shifts come from the format, so one channel triple serves several layouts. Nothing is
    // masked here: each value must already fit its channel, for instance at most 31 in a five-bit
    // one.
    const VidRef::Display d(eFormat);
    return (r << d.Shift(0)) | (g << d.Shift(1)) | (b << d.Shift(2));
}

// Both slanted sides move in one column per row, so the inclusive spans are 7, 5, 3 and 1 pixels
// wide on rows 1 to 4. That makes 16 pixels, the count the blend test relies on.
const std::vector<VidRef::Point> TRIANGLE = { { 2, 1 }, { 8, 1 }, { 5, 4 } };

// The worked cases: which pixels a fill changes, the same at every depth and by both fills.
TEST_F(CVidPolyTest, FillsCoverTheWorkedPixelSets)
{
    // Covers columns 5 to 15 and rows 2 to 6. Against a clip that starts at column 10, the part
    // from 10 to 15 remains. The second rectangle is the same shape moved 35 columns, wholly past
    // the clip's right edge at 30.
    const std::vector<VidRef::Point> rect = { { 5, 2 }, { 15, 2 }, { 15, 6 }, { 5, 6 } };
    const std::vector<VidRef::Point> moved = { { 40, 2 }, { 50, 2 }, { 50, 6 }, { 40, 6 } };
    const struct {
        const char* szCase;
        std::vector<VidRef::Point> aPoints;
        CRect rClip;
        DWORD dwFlags;
        std::vector<std::pair<int, int>> aExpected;
    } cases[] = {
        { "solid triangle", TRIANGLE, CRect(0, 0, 10, 10), CVIDPOLY_SOLID,
            Ranges({ { 1, 2, 8 }, { 2, 3, 7 }, { 3, 4, 6 }, { 4, 5, 5 } }) },
        { "checkerboard triangle", TRIANGLE, CRect(0, 0, 10, 10), 0,
            Sorted({ { 2, 1 }, { 4, 1 }, { 6, 1 }, { 8, 1 }, { 3, 2 }, { 5, 2 }, { 7, 2 }, { 4, 3 }, { 6, 3 },
                { 5, 4 } }) },
        // Mirrored at W - 1 - x, the column written when column + origin x + y is even.
        { "mirrored checkerboard triangle", TRIANGLE, CRect(0, 0, 10, 10), CVIDPOLY_MIRROR,
            Sorted({ { 1, 1 }, { 3, 1 }, { 5, 1 }, { 7, 1 }, { 2, 2 }, { 4, 2 }, { 6, 2 }, { 3, 3 }, { 5, 3 },
                { 4, 4 } }) },
        { "mirrored solid triangle", TRIANGLE, CRect(0, 0, 10, 10), CVIDPOLY_SOLID | CVIDPOLY_MIRROR,
            Ranges({ { 1, 1, 7 }, { 2, 2, 6 }, { 3, 3, 5 }, { 4, 4, 4 } }) },
        { "rectangle cut by the clip", rect, CRect(10, 0, 30, 20), CVIDPOLY_SOLID,
            Ranges({ { 2, 10, 15 }, { 3, 10, 15 }, { 4, 10, 15 }, { 5, 10, 15 }, { 6, 10, 15 } }) },
        { "rectangle right of the clip", moved, CRect(10, 0, 30, 20), CVIDPOLY_SOLID, {} },
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        // The format has to be active before the next lines, which ask for the colour value and
        // the pixel size without naming a format.
        Activate(eFormat);
        const DWORD dwColor = SurfaceValue(RGB(255, 255, 255));
        const VidRef::Image before(64, 24, BytesPerPixel()); // black
        for (const auto& c : cases) {
            for (EFill eFill : { FAST, COMPLEX }) {
                SCOPED_TRACE(std::string(c.szCase) + (eFill == FAST ? " (fast)" : " (complex)"));
                BOOL bResult = FALSE;
                const VidRef::Image after
                    = RunFill(eFill, c.aPoints, c.rClip, dwColor, c.dwFlags, CPoint(0, 0), before, &bResult);
                // TRUE is expected for the polygon outside the clip as well: the result tells
                // whether the polygon could be filled, not whether a pixel changed.
                EXPECT_TRUE(bResult);
                // The whole set is compared, so a missing pixel fails as well as an extra one. The
                // colour is white on black, so each pixel written shows up as changed.
                EXPECT_EQ(Changed(before, after), c.aExpected);
                for (const auto& pt : c.aExpected) {
                    EXPECT_EQ(after.Get(pt.first, pt.second), dwColor);
                }
                // The same picture is checked against the reference too. This ties the reference
                // to the hand-worked sets, which the seeded test then depends on for shapes nobody
                // has worked out by hand.
                EXPECT_EQ(VidRef::CompareImages(Reference(eFill, c.aPoints, c.rClip, dwColor, c.dwFlags,
                                                    CPoint(0, 0), before, eFormat),
                              after, VidRef::Display(eFormat), "poly-worked"),
                    "");
            }
        }
        Deactivate();
    }
}

// The blend is a quarter of the colour over three quarters of the pixel, per channel of the
// format; at 32 bits the top byte of the result is 0.
TEST_F(CVidPolyTest, BlendMixesAQuarterOfTheColour)
{
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        // Both 16-bit formats have five bits for red and blue, but 565 has six for green, hence
        // its separate expected values.
        const bool b16 = BytesPerPixel() == 2;
        const DWORD dwWhite = SurfaceValue(RGB(255, 255, 255));
        const DWORD dwBlack = 0;
        // The fractions are dropped. White over black in 565 gives 31 / 4 = 7 and 63 / 4 = 15;
        // black over white gives 31 * 3 / 4 = 23 and 63 * 3 / 4 = 47. With eight bits per channel
        // the same steps give 63 and 191.
        const struct {
            DWORD dwColor;
            DWORD dwBelow;
            DWORD dwExpected;
        } cases[] = {
            { dwWhite, dwBlack,
                eFormat == EVidFormat::RGB565
                    ? Channels(eFormat, 7, 15, 7)
                    : (b16 ? Channels(eFormat, 7, 7, 7) : Channels(eFormat, 63, 63, 63)) },
            { dwBlack, dwWhite,
                eFormat == EVidFormat::RGB565
                    ? Channels(eFormat, 23, 47, 23)
                    : (b16 ? Channels(eFormat, 23, 23, 23) : Channels(eFormat, 191, 191, 191)) },
        };
        for (const auto& c : cases) {
            for (DWORD dwMirror : { 0u, static_cast<DWORD>(CVIDPOLY_MIRROR) }) {
                for (EFill eFill : { FAST, COMPLEX }) {
                    // A single background value means that each pixel in the span must end at the
                    // same result, and that result differs from the background, so Changed finds
                    // them all.
                    VidRef::Image before(10, 10, BytesPerPixel());
                    before.Fill(c.dwBelow);
                    BOOL bResult = FALSE;
                    const VidRef::Image after = RunFill(eFill, TRIANGLE, CRect(0, 0, 10, 10), c.dwColor,
                        CVIDPOLY_BLEND | dwMirror, CPoint(0, 0), before, &bResult);
                    EXPECT_TRUE(bResult);
                    const auto aChanged = Changed(before, after);
                    // Mirroring moves the triangle's columns but keeps the span lengths, so 7 + 5
                    // + 3 + 1 = 16 holds with and without it.
                    EXPECT_EQ(aChanged.size(), 16u);
                    for (const auto& pt : aChanged) {
                        EXPECT_EQ(after.Get(pt.first, pt.second), c.dwExpected);
                    }
                }
            }
        }
        Deactivate();
    }
}

// Bottom-up memory holds the vertical flip of the top-down fill; the blend starts from the
// flipped content.
TEST_F(CVidPolyTest, BottomUpIsTheVerticalFlip)
{
    // The y values run 1, 4, 17, 10, 15, so the lower side has a dent and the rows between 10 and
    // 15 cross the outline four times. The fast fill is not compared with the reference here, just
    // with its own flipped result.
    const std::vector<VidRef::Point> shape = { { 3, 1 }, { 20, 4 }, { 14, 17 }, { 9, 10 }, { 1, 15 } };
    const auto flip = [](const VidRef::Image& image) {
        // The copy is needed: flipping within one image would read rows that had already been
        // overwritten. At height 20, row 0 goes to row 19.
        VidRef::Image flipped = image;
        for (int y = 0; y < image.nHeight; y++) {
            for (int x = 0; x < image.nWidth; x++) {
                flipped.Set(x, image.nHeight - 1 - y, image.Get(x, y));
            }
        }
        return flipped;
    };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        const VidRef::Image before = Noise(24, 20, BytesPerPixel(), 7);
        // The clip is the whole surface. That makes a flip inside the clip the same as a flip of
        // the image, which the comparison below needs.
        const CRect rClip(0, 0, 24, 20);
        for (DWORD dwKind : { static_cast<DWORD>(CVIDPOLY_SOLID), 0u, static_cast<DWORD>(CVIDPOLY_BLEND) }) {
            for (DWORD dwMirror : { 0u, static_cast<DWORD>(CVIDPOLY_MIRROR) }) {
                for (EFill eFill : { FAST, COMPLEX }) {
                    SCOPED_TRACE(dwKind | dwMirror);
                    BOOL bResult = FALSE;
                    const VidRef::Image topDown = RunFill(eFill, shape, rClip, SurfaceValue(RGB(200, 40, 90)),
                        dwKind | dwMirror, CPoint(3, 5), before, &bResult);
                    // Starts from the flipped noise because a fill leaves pixels outside the spans
                    // as they were and a blend reads those inside. Flipping the result once more
                    // must then give the top-down picture byte for byte.
                    const VidRef::Image bottomUp
                        = RunFill(eFill, shape, rClip, SurfaceValue(RGB(200, 40, 90)),
                            dwKind | dwMirror | CVIDPOLY_BOTTOMUP, CPoint(3, 5), flip(before), &bResult);
                    // Guards against an empty success: two fills that drew nothing would also be
                    // flips of each other.
                    EXPECT_NE(Changed(before, topDown).size(), 0u);
                    EXPECT_EQ(flip(bottomUp).aBytes, topDown.aBytes);
                }
            }
        }
        Deactivate();
    }
}

// Two squares sharing an edge, filled with one pattern origin, make one checkerboard.
TEST_F(CVidPolyTest, AdjacentCheckerboardsHaveNoSeam)
{
    // Spans include their right column, so both squares cover column 4. The second fill writes
    // there again and must hit the same cells as the first.
    const std::vector<VidRef::Point> left = { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } };
    const std::vector<VidRef::Point> right = { { 4, 0 }, { 8, 0 }, { 8, 4 }, { 4, 4 } };
    std::vector<std::pair<int, int>> aExpected;
    for (int y = 0; y <= 4; y++) {
        for (int x = 0; x <= 8; x++) {
            // With origin (0, 0) a pixel is written when x + y is odd, which gives 22 of the 45
            // pixels in columns 0 to 8 and rows 0 to 4.
            if ((x + y) & 1) {
                aExpected.emplace_back(x, y);
            }
        }
    }
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        for (EFill eFill : { FAST, COMPLEX }) {
            const VidRef::Image before(12, 8, BytesPerPixel());
            BOOL bResult = FALSE;
            const VidRef::Image once
                = RunFill(eFill, left, CRect(0, 0, 12, 8), 0x00FFFFFF, 0, CPoint(0, 0), before, &bResult);
            // Draws on the result of the first fill. Comparing the end state with the black start
            // then shows the union of both patterns, so a shifted second pattern would add pixels
            // at even x + y.
            const VidRef::Image both
                = RunFill(eFill, right, CRect(0, 0, 12, 8), 0x00FFFFFF, 0, CPoint(0, 0), once, &bResult);
            EXPECT_EQ(Changed(before, both), aExpected);
        }
        Deactivate();
    }
}

// Seeded polygons: simple ones (vertices sorted by angle around a centre) through both fills, and
// y-monotone ones through the fast fill, every kind, mirrored and bottom-up, with clips that cut
// them or miss them: equal to the reference, nothing outside rClip changed.
TEST_F(CVidPolyTest, SeededPolygonsEqualTheReference)
{
    const int W = 72;
    const int H = 56;
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        // Seeded afresh for each format, and no draw below depends on the format, so case n has
        // the same polygon, clip and flags at each depth. A case that fails at one depth can be
        // compared with the others.
        std::mt19937 rng(1234);
        // Both ends are included: random(3, 20) has 18 possible results. nTo must not be below
        // nFrom; one below would make the divisor 0.
        const auto random
            = [&](int nFrom, int nTo) { return nFrom + static_cast<int>(rng() % (nTo - nFrom + 1)); };
        for (int nCase = 0; nCase < 120; nCase++) {
            SCOPED_TRACE(nCase);
            std::vector<VidRef::Point> aPoints;
            const bool bMonotone = nCase % 2 == 1;
            if (!bMonotone) {
                // The centre may lie up to 10 pixels past the right or bottom edge, so some
                // polygons stick out of the surface and depend on the clip.
                const int cx = random(0, W + 10);
                const int cy = random(0, H + 10);
                const int nCount = random(3, 20);
                std::vector<std::pair<double, VidRef::Point>> aByAngle;
                for (int i = 0; i < nCount; i++) {
                    // The angle is drawn in tenths of a degree and turned into radians: 900 gives
                    // a quarter turn.
                    const double a = (rng() % 3600) * 3.14159265358979 / 1800.0;
                    const double r = random(2, 40);
                    // Clamped to 0 because RunFill passes the vertices on as unsigned words. The
                    // clamping can also press a whole polygon onto row 0, which is why flat ones
                    // are looked for below.
                    aByAngle.push_back({ a,
                        VidRef::Point { std::max(0, static_cast<int>(cx + r * std::cos(a))),
                            std::max(0, static_cast<int>(cy + r * std::sin(a))) } });
                }
                // Equal angles may come out in either order. That does no harm, since the fill and
                // the reference get the same finished list.
                std::sort(aByAngle.begin(), aByAngle.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
                for (const auto& p : aByAngle) {
                    aPoints.push_back(p.second);
                }
            } else {
                // Down the right side, then up the left side.
                int y = random(0, H);
                const int nTopX = random(0, W + 10);
                aPoints.push_back({ nTopX, y });
                std::vector<VidRef::Point> aLeft;
                const int nSteps = random(1, 8);
                // Both chains start at the top vertex's row, and each step adds 0 to 12 rows, so
                // neither ever turns back up. The columns are drawn freely, so the two sides may
                // cross each other.
                int yRight = y;
                int yLeft = y;
                for (int i = 0; i < nSteps; i++) {
                    yRight += random(0, 12);
                    aPoints.push_back({ random(0, W + 10), yRight });
                    yLeft += random(0, 12);
                    aLeft.push_back({ random(0, W + 10), yLeft });
                }
                // At least one row below both chains, so the bottom is the lowest vertex and a
                // polygon of this kind is never flat.
                const int nBottom = std::max(yLeft, yRight) + random(1, 10);
                aPoints.push_back({ random(0, W + 10), nBottom });
                // The left chain was collected from top to bottom. Adding it in reverse leads from
                // the bottom vertex back up to the top and keeps the outline y-monotone.
                for (auto it = aLeft.rbegin(); it != aLeft.rend(); ++it) {
                    aPoints.push_back(*it);
                }
            }
            CRect rClip;
            // Left is at most 36 and top at most 28, and right and bottom are drawn from at least
            // one more, so the clip is never empty.
            rClip.left = random(0, W / 2);
            rClip.top = random(0, H / 2);
            rClip.right = random(rClip.left + 1, W);
            rClip.bottom = random(rClip.top + 1, H);
            if (nCase % 5 == 0) {
                rClip = CRect(0, 0, W, H);
            }
            // Negative origins are included, so the checkerboard's parity must also come out right
            // below zero.
            const CPoint ptOrigin(random(-20, 100), random(-20, 100));
            const DWORD dwKinds[3] = { CVIDPOLY_SOLID, 0, CVIDPOLY_BLEND };
            // Twelve successive cases run through each mix of kind, mirror and direction. Case 10,
            // for example: 10 % 3 = 1 is the checkerboard, 10 / 3 = 3 is odd and so mirrored, 10 /
            // 6 = 1 is odd and so bottom-up.
            const DWORD dwFlags = dwKinds[nCase % 3] | ((nCase / 3) % 2 ? CVIDPOLY_MIRROR : 0)
                | ((nCase / 6) % 2 ? CVIDPOLY_BOTTOMUP : 0);
            const DWORD dwColor = SurfaceValue(RGB(random(0, 255), random(0, 255), random(0, 255)));
            const VidRef::Image before = Noise(W, H, BytesPerPixel(), static_cast<uint32_t>(nCase));
            // Tells the expected answer: a polygon with all its vertices on one row makes the fill
            // return FALSE. One that merely misses the clip still returns TRUE.
            bool bAllOnOneRow = true;
            for (const auto& p : aPoints) {
                bAllOnOneRow = bAllOnOneRow && p.y == aPoints[0].y;
            }
            std::vector<EFill> aFills = { FAST };
            // The y-monotone polygons go through FillPoly alone; the ones sorted by angle go
            // through both fills.
            if (!bMonotone) {
                aFills.push_back(COMPLEX);
            }
            for (EFill eFill : aFills) {
                SCOPED_TRACE(eFill == FAST ? "fast" : "complex");
                BOOL bResult = FALSE;
                const VidRef::Image after
                    = RunFill(eFill, aPoints, rClip, dwColor, dwFlags, ptOrigin, before, &bResult);
                EXPECT_EQ(bResult, !bAllOnOneRow);
                const std::string sName = "poly-seeded-" + std::to_string(nCase);
                EXPECT_EQ(VidRef::CompareImages(
                              Reference(eFill, aPoints, rClip, dwColor, dwFlags, ptOrigin, before, eFormat),
                              after, VidRef::Display(eFormat), sName.c_str()),
                    "");
                for (const auto& pt : Changed(before, after)) {
                    // PtInRect leaves out the right and bottom edges, as the clip does. This check
                    // does not use the reference, so an error shared by fill and reference would
                    // still show here.
                    EXPECT_TRUE(rClip.PtInRect(CPoint(pt.first, pt.second))) << pt.first << "," << pt.second;
                }
            }
        }
        Deactivate();
    }
}

// A polygon whose vertices all lie on one row draws nothing and answers FALSE by both fills.
TEST_F(CVidPolyTest, FlatPolygonsDrawNothing)
{
    Activate(EVidFormat::RGB565);
    const std::vector<VidRef::Point> flat = { { 2, 5 }, { 9, 5 }, { 4, 5 }, { 6, 5 } };
    const VidRef::Image before = Noise(12, 10, 2, 3);
    for (EFill eFill : { FAST, COMPLEX }) {
        // Starts as the opposite of the expected answer, so FALSE has to come from the fill.
        BOOL bResult = TRUE;
        const VidRef::Image after = RunFill(
            eFill, flat, CRect(0, 0, 12, 10), 0xFFFF, CVIDPOLY_SOLID, CPoint(0, 0), before, &bResult);
        EXPECT_FALSE(bResult);
        EXPECT_EQ(after.aBytes, before.aBytes);
    }
}

// Fewer than 3 vertices is the fills' assertion.
TEST_F(CVidPolyDeathTest, TwoVerticesAreAnAssertion)
{
    Activate(EVidFormat::RGB565);
    // SetPoly is given two vertices and the fill itself has to object. The memory is 10 rows of 20
    // bytes, which matches the 10 x 10 clip at 2 bytes per pixel.
    const auto fill = [](EFill eFill) {
        CVIDPOLY_VERTEX aVertices[2] = { { 1, 1 }, { 5, 5 } };
        std::vector<BYTE> aMemory(200);
        CVidPoly poly;
        poly.SetPoly(aVertices, static_cast<WORD>(2));
        const CRect rClip(0, 0, 10, 10);
        if (eFill == FAST) {
            poly.FillPoly(aMemory.data(), 20, rClip, 0xFFFF, CVIDPOLY_SOLID, CPoint(0, 0));
        } else {
            poly.FillComplexPoly(aMemory.data(), 20, rClip, 0xFFFF, CVIDPOLY_SOLID, CPoint(0, 0));
        }
    };
    for (EFill eFill : { FAST, COMPLEX }) {
        // Created before the death statement, since both sides use it: the child opens its logs
        // through it, and the parent reads the error log afterwards.
        CDeathLogFolder logs("TAVREL_POLY_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(VidPolyQuietBox, nullptr);
                fill(eFill);
            },
            "");
        // The statement above ran in a child process, so its message is found in the log and not
        // in this process's state. The text searched for is the asserted condition, which tells
        // this death from any other crash.
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("Exp: m_nVertices >= 3"), std::string::npos) << logs.ErrorLog();
        }
    }
}

// The span routines on their own: the checkerboard's parity, empty spans, 3-byte pixels that
// leave the byte after the span alone, and the 32-bit blend's top byte.
TEST_F(CVidPolyTest, SpanRoutinesWriteExactlyTheirPixels)
{
    const CRect rClip(0, 0, 8, 1);
    {
        Activate(EVidFormat::BPP32);
        const struct {
            LONG nFirst;
            LONG nLast;
            std::vector<int> aWritten;
        } cases[] = { { 3, 3, { 3 } }, { 4, 4, {} }, { 5, 4, {} }, { 0, 7, { 1, 3, 5, 7 } } };
        for (const auto& c : cases) {
            // One pixel longer than the clip is wide, so a span to column 7 that wrote one pixel
            // too many would change column 8.
            std::vector<DWORD> aRow(9, 0x11111111);
            // On row 0 with origin (0, 0) the odd columns are written: the span 3 to 3 writes its
            // pixel, 4 to 4 writes nothing, and 0 to 7 writes four.
            CVidPoly::FillSpanDither32(
                reinterpret_cast<BYTE*>(aRow.data()), c.nFirst, c.nLast, 0x00ABCDEF, rClip, CPoint(0, 0));
            for (int x = 0; x < 9; x++) {
                const bool bWritten = std::find(c.aWritten.begin(), c.aWritten.end(), x) != c.aWritten.end();
                EXPECT_EQ(aRow[static_cast<size_t>(x)], bWritten ? 0x00ABCDEFu : 0x11111111u) << x;
            }
        }
        // The blend over a pixel whose top byte is set: the result's top byte is 0.
        DWORD aPixel[2] = { 0xFF000000, 0xFFFFFFFF };
        // The first pixel becomes 255 / 4 = 63, or 0x3F, per channel. The second must stay at 255:
        // a quarter and three quarters rounded down separately would give 63 + 191 = 254, so the
        // fraction may be dropped only after adding.
        CVidPoly::FillSpanBlend32(reinterpret_cast<BYTE*>(aPixel), 0, 1, 0x00FFFFFF, rClip, CPoint(0, 0));
        EXPECT_EQ(aPixel[0], 0x003F3F3Fu);
        EXPECT_EQ(aPixel[1], 0x00FFFFFFu);
        Deactivate();
    }
    {
        Activate(EVidFormat::BPP24);
        std::vector<BYTE> aRow(8 * 3, 0x55);
        CVidPoly::FillSpanSolid24(aRow.data(), 4, 2, 0x00ABCDEF, rClip, CPoint(0, 0));
        EXPECT_EQ(aRow, std::vector<BYTE>(8 * 3, 0x55)); // last < first: nothing
        // Pixels 2 to 4 take bytes 6 to 14. The colour's top byte is 0xFF so that a four-byte
        // write for the last pixel would show at byte 15.
        CVidPoly::FillSpanSolid24(aRow.data(), 2, 4, 0xFFABCDEF, rClip, CPoint(0, 0));
        for (size_t i = 0; i < aRow.size(); i++) {
            // The lowest byte comes first in memory: byte 6 holds 0xEF, byte 7 0xCD and byte 8
            // 0xAB, then the next pixel starts.
            const BYTE nExpected
                = (i >= 6 && i < 15) ? static_cast<BYTE>(0xABCDEF >> (8 * ((i - 6) % 3))) : 0x55;
            EXPECT_EQ(aRow[i], nExpected) << i;
        }
        // Mirrored at the clip's last column: offset 0 lands on column 7, the row's last pixel.
        std::vector<BYTE> aLast(8 * 3, 0x55);
        // The clip is 8 wide, so column 0 maps to 8 - 1 - 0 = 7, which starts at byte 21. The
        // other 21 bytes must keep their filling.
        CVidPoly::FillSpanSolidMirrored24(aLast.data(), 0, 0, 0x00010203, rClip, CPoint(0, 0));
        EXPECT_EQ(
            std::vector<BYTE>(aLast.begin() + 21, aLast.end()), std::vector<BYTE>({ 0x03, 0x02, 0x01 }));
        EXPECT_EQ(std::count(aLast.begin(), aLast.end(), 0x55), 21);
        Deactivate();
    }
}

TEST_F(CVidPolyTest, PointInPolygon)
{
    // The outlines are given without repeating the first vertex; the edge from the last back to
    // the first is implied.
    const std::vector<CPoint> square = { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    const std::vector<CPoint> v = { { 0, 0 }, { 5, 10 }, { 10, 0 } };
    const std::vector<CPoint> turn = { { 0, 0 }, { 10, 5 }, { 0, 10 } };
    // The short lists have rules of their own: a single vertex matches just its own position, and
    // two vertices match points on the line between them, such as (5, 5) but not (5, 6).
    const std::vector<CPoint> one = { { 3, 3 } };
    const std::vector<CPoint> two = { { 0, 0 }, { 10, 10 } };
    const struct {
        const std::vector<CPoint>* pPoly;
        CPoint pt;
        BOOL bInside;
    } cases[] = {
        { &square, { 5, 0 }, TRUE }, // on the outline
        { &square, { 5, 5 }, TRUE },
        { &square, { 15, 5 }, FALSE },
        { &v, { 5, 12 }, FALSE },
        { &v, { 5, 5 }, TRUE },
        { &turn, { 10, 8 }, FALSE }, // the turning vertex is not a crossing
        { &turn, { 5, 5 }, TRUE },
        { &one, { 3, 3 }, TRUE },
        { &one, { 3, 4 }, FALSE },
        { &two, { 5, 5 }, TRUE },
        { &two, { 5, 6 }, FALSE },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPointInPoly(c.pPoly->data(), static_cast<short>(c.pPoly->size()), c.pt), c.bInside)
            << c.pPoly->size() << " vertices, (" << c.pt.x << "," << c.pt.y << ")";
    }
}

TEST_F(CVidPolyTest, PolygonMonotony)
{
    // The third polygon has a notch in its bottom edge: y goes 10, 5, 10, so it fails in y and
    // therefore in both. The fourth has the notch in its right side: y never turns back, but x
    // goes 10, 5, 10, so just the combined answer is FALSE.
    const struct {
        std::vector<CPoint> aVertices;
        BOOL bY;
        BOOL bBoth;
    } cases[] = {
        { { { 2, 1 }, { 8, 1 }, { 5, 4 } }, TRUE, TRUE },
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }, TRUE, TRUE },
        { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 5, 5 }, { 0, 10 } }, FALSE, FALSE },
        { { { 0, 0 }, { 10, 0 }, { 5, 5 }, { 10, 10 }, { 0, 10 } }, TRUE, FALSE },
        { { { 0, 5 }, { 4, 5 }, { 8, 5 }, { 9, 5 } }, TRUE, TRUE }, // all on one row
    };
    for (const auto& c : cases) {
        // 7 is neither TRUE nor FALSE, so an output that the function left unset would fail the
        // comparison.
        BOOL bBoth = 7;
        BOOL bY = 7;
        // The combined answer is the first output and the y answer the second, the reverse of the
        // order in the table.
        GetPolyMonotony(c.aVertices.data(), static_cast<WORD>(c.aVertices.size()), &bBoth, &bY);
        EXPECT_EQ(bY, c.bY) << c.aVertices.size();
        EXPECT_EQ(bBoth, c.bBoth) << c.aVertices.size();
    }
}

TEST_F(CVidPolyTest, ConeAngle)
{
    // The angle is the full opening, half to each side of dir: 90 allows 45 degrees off, and 180
    // allows exactly 90. A zero vector counts as inside, and length plays no part, as (20, 0)
    // shows. In the large case the squared lengths are 900,000,000 and 1,800,000,000, whose
    // product needs more than 32 bits.
    const struct {
        CPoint dir;
        WORD nAngle;
        CPoint v;
        BOOL bWithin;
    } cases[] = {
        { { 10, 0 }, 90, { 10, 9 }, TRUE }, // about 42 degrees off
        { { 10, 0 }, 90, { 10, 11 }, FALSE }, // about 48 degrees off
        { { 10, 0 }, 90, { 0, 0 }, TRUE },
        { { 10, 0 }, 90, { 20, 0 }, TRUE },
        { { 10, 0 }, 90, { -10, 0 }, FALSE },
        { { 10, 0 }, 90, { 0, 10 }, FALSE },
        { { 10, 0 }, 180, { 0, 10 }, TRUE },
        { { 30000, 0 }, 90, { -30000, 30000 }, FALSE }, // squares past 32 bits
        { { 30000, 30000 }, 10, { 29000, 30000 }, TRUE },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsWithinConeAngle(c.dir, c.nAngle, c.v), c.bWithin)
            << "(" << c.v.x << "," << c.v.y << ") " << c.nAngle;
    }
}

TEST_F(CVidPolyDeathTest, ConeAngleAbove180IsAnAssertion)
{
    // 181 is the first angle beyond the limit; the table above shows that 180 itself is accepted.
    CDeathLogFolder logs("TAVREL_CONE_DEATH_DIR");
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(VidPolyQuietBox, nullptr);
            IsWithinConeAngle(CPoint(10, 0), 181, CPoint(10, 1));
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Exp: nAngle <= 180"), std::string::npos) << logs.ErrorLog();
    }
}

// The span routine follows the flags and the current depth: solid before blend, the checkerboard
// without either, the mirrored form with CVIDPOLY_MIRROR.
TEST_F(CVidPolyTest, SpanRoutineFollowsFlagsAndDepth)
{
    // Both 16-bit formats share one set of routines, while 24 and 32 bits have their own.
    // CVIDPOLY_STIPPLE3D and CVIDPOLY_BOTTOMUP do not affect the choice, as the row that sets both
    // still gets the plain checkerboard.
    const struct {
        EVidFormat eFormat;
        DWORD dwFlags;
        CVIDPOLY_SPAN pfnExpected;
    } cases[] = {
        { EVidFormat::RGB565, CVIDPOLY_SOLID, &CVidPoly::SpanSolid },
        { EVidFormat::RGB555, CVIDPOLY_SOLID | CVIDPOLY_BLEND, &CVidPoly::SpanSolid },
        { EVidFormat::RGB565, CVIDPOLY_SOLID | CVIDPOLY_MIRROR, &CVidPoly::SpanSolidMirror },
        { EVidFormat::RGB565, CVIDPOLY_BLEND, &CVidPoly::SpanBlend },
        { EVidFormat::RGB565, CVIDPOLY_BLEND | CVIDPOLY_MIRROR, &CVidPoly::SpanBlendMirror },
        { EVidFormat::RGB565, 0, &CVidPoly::SpanStipple },
        { EVidFormat::RGB565, CVIDPOLY_STIPPLE3D | CVIDPOLY_BOTTOMUP, &CVidPoly::SpanStipple },
        { EVidFormat::RGB555, CVIDPOLY_MIRROR, &CVidPoly::SpanStippleMirror },
        { EVidFormat::BPP24, CVIDPOLY_SOLID, &CVidPoly::FillSpanSolid24 },
        { EVidFormat::BPP24, CVIDPOLY_SOLID | CVIDPOLY_MIRROR, &CVidPoly::FillSpanSolidMirrored24 },
        { EVidFormat::BPP24, 0, &CVidPoly::FillSpanDither24 },
        { EVidFormat::BPP24, CVIDPOLY_MIRROR, &CVidPoly::FillSpanDitherMirrored24 },
        { EVidFormat::BPP24, CVIDPOLY_BLEND, &CVidPoly::FillSpanBlend24 },
        { EVidFormat::BPP24, CVIDPOLY_BLEND | CVIDPOLY_MIRROR, &CVidPoly::FillSpanBlendMirrored24 },
        { EVidFormat::BPP32, CVIDPOLY_SOLID, &CVidPoly::FillSpanSolid32 },
        { EVidFormat::BPP32, CVIDPOLY_SOLID | CVIDPOLY_MIRROR, &CVidPoly::FillSpanSolidMirrored32 },
        { EVidFormat::BPP32, 0, &CVidPoly::FillSpanDither32 },
        { EVidFormat::BPP32, CVIDPOLY_MIRROR, &CVidPoly::FillSpanDitherMirrored32 },
        { EVidFormat::BPP32, CVIDPOLY_BLEND, &CVidPoly::FillSpanBlend32 },
        { EVidFormat::BPP32, CVIDPOLY_BLEND | CVIDPOLY_MIRROR, &CVidPoly::FillSpanBlendMirrored32 },
    };
    CVidPoly fresh;
    // A new polygon already has a span routine, and its vertex count of -1 sets "no polygon yet"
    // apart from a list of length 0.
    EXPECT_EQ(fresh.m_pfnSpan, &CVidPoly::SpanSolid);
    EXPECT_EQ(fresh.m_nVertices, -1);
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(nCase++);
        // The depth must be current before SetSpanRoutine, which is handed just the flags. A new
        // polygon for each case keeps the routine chosen for one case out of the next.
        Activate(c.eFormat);
        CVidPoly poly;
        poly.SetSpanRoutine(c.dwFlags);
        EXPECT_EQ(poly.m_pfnSpan, c.pfnExpected);
        Deactivate();
    }
}

// Through the mode's FX lock: a polygon in lock coordinates lands at the lock's top-left on the FX
// surface, by both fills, equal to the reference over the whole surface.
TEST_F(CVidPolyTest, FXRenderPolygonFillsTheLock)
{
    const std::vector<VidRef::Point> shape = { { 4, 2 }, { 30, 8 }, { 18, 25 }, { 2, 20 } };
    for (EVidFormat eFormat : ALL_VID_FORMATS) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat);
        INT nFX = 0;
        ASSERT_TRUE(Mode().GetFXSurface(nFX, 0));
        const int W = SurfaceWidth(nFX);
        const int H = SurfaceHeight(nFX);
        for (BOOL bFast : { TRUE, FALSE }) {
            // Filled again on each pass; otherwise the second fill would draw over the first one's
            // polygon and could pass without drawing anything.
            FillPattern(nFX, PATTERN_NOISE, 5);
            const SurfaceImage aBefore = ReadSurface(nFX);
            VidRef::Image expected(
                std::vector<uint8_t>(aBefore.begin(), aBefore.end()), W, H, BytesPerPixel());
            // The lock is 40 x 40 and starts at (40, 30). The shape's coordinates count from that
            // corner, so its vertex (4, 2) belongs at (44, 32) on the surface.
            const RECT rLock = { 40, 30, 80, 70 };
            const DWORD dwColor = SurfaceValue(RGB(10, 200, 30));
            // The fill's memory starts at the lock's top-left: the reference image is the lock.
            VidRef::Image lock(40, 40, BytesPerPixel());
            // Takes the lock's part out of the surface, so that the reference draws over the same
            // noise as the fill.
            for (int y = 0; y < 40; y++) {
                for (int x = 0; x < 40; x++) {
                    lock.Set(x, y, expected.Get(40 + x, 30 + y));
                }
            }
            lock = Reference(bFast ? FAST : COMPLEX, shape, CRect(0, 0, 40, 40), dwColor, CVIDPOLY_SOLID,
                CPoint(40, 30), lock, eFormat);
            // Puts the drawn part back. The rest of `expected` keeps the noise, so a pixel written
            // outside the lock makes the final comparison fail.
            for (int y = 0; y < 40; y++) {
                for (int x = 0; x < 40; x++) {
                    expected.Set(40 + x, 30 + y, lock.Get(x, y));
                }
            }
            std::vector<CVIDPOLY_VERTEX> aVertices;
            for (const auto& p : shape) {
                aVertices.push_back({ static_cast<WORD>(p.x), static_cast<WORD>(p.y) });
            }
            CVidPoly poly;
            poly.SetPoly(aVertices.data(), static_cast<WORD>(aVertices.size()));
            // Lock, draw, unlock, then compare: the polygon is drawn while the lock is held, and
            // the surface is read back after it has been released.
            ASSERT_TRUE(Mode().FXLock(rLock, 0));
            EXPECT_TRUE(
                Mode().FXRenderPolygon(&poly, { 0, 0, 40, 40 }, dwColor, CVIDPOLY_SOLID, { 40, 30 }, bFast));
            Mode().FXUnlock(0, nullptr, { 0, 0 });
            EXPECT_EQ(VidRef::CompareImages(expected, Surface(nFX), VidRef::Display(eFormat), "poly-fx"), "");
        }
        Deactivate();
    }
}

} // namespace
