// The drawing primitives of the display mode: line clipping and the arc step pattern, then every
// figure drawn onto the back surface at each test format, read back as the set of pixels it set.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "CSpriteFixture.h"
#include "CTessel.h"
#include "dx/DDrawTestHooks.h"
#include "ForkDeathTests.h"

namespace {

// Pixels as (x, y). Comparing sets ignores the drawing order and pixels drawn twice, so figures
// can be built from overlapping parts.
typedef std::set<std::pair<int, int>> VidModePrimitivesPixelSet;

// Right and bottom are one past the last pixel. Line clipping treats these edges as inclusive, so
// a line may be clipped to column 640, which the surface does not have.
const RECT VID_MODE_PRIMITIVES_SCREEN = { 0, 0, 640, 480 };
const COLORREF WHITE = RGB(255, 255, 255);

// Rows given as (y, first x, last x), moved by (dx, dy).
VidModePrimitivesPixelSet Rows(const std::vector<std::vector<int>>& aRows, int dx = 0, int dy = 0)
{
    // The row comes first in the input but second in the pixel: { 1, 2, 4 } moved by (100, 100)
    // gives (102, 101), (103, 101) and (104, 101).
    VidModePrimitivesPixelSet s;
    for (const auto& r : aRows) {
        for (int x = r[1]; x <= r[2]; x++) {
            s.insert({ x + dx, r[0] + dy });
        }
    }
    return s;
}

// The counterpart of Rows with the axes swapped, given as (x, first y, last y): { 1, 2, 4 } moved
// by (100, 100) gives (101, 102), (101, 103) and (101, 104).
VidModePrimitivesPixelSet Columns(const std::vector<std::vector<int>>& aColumns, int dx = 0, int dy = 0)
{
    VidModePrimitivesPixelSet s;
    for (const auto& c : aColumns) {
        for (int y = c[1]; y <= c[2]; y++) {
            s.insert({ c[0] + dx, y + dy });
        }
    }
    return s;
}

// ---- pure algorithms ----------------------------------------------------------------------------

TEST(CVidModeClipLineTest, EdgesAreInclusive)
{
    // The right edge 10 still belongs to the clip and 11 does not, unlike the usual reading of a
    // RECT. The same holds for the bottom, where a line down to 20 is cut at 10 and not at 9.
    const RECT r = { 0, 0, 10, 10 };
    INT x1 = 10, y1 = 0, x2 = 10, y2 = 9;
    EXPECT_TRUE(CVidMode::ClipLine(x1, y1, x2, y2, r));
    EXPECT_EQ(x1, 10);
    x1 = 11, y1 = 0, x2 = 11, y2 = 9;
    EXPECT_FALSE(CVidMode::ClipLine(x1, y1, x2, y2, r));
    x1 = 2, y1 = -3, x2 = 2, y2 = 20;
    ASSERT_TRUE(CVidMode::ClipLine(x1, y1, x2, y2, r));
    EXPECT_EQ((std::vector<INT> { x1, y1, x2, y2 }), (std::vector<INT> { 2, 0, 2, 10 }));
    // A diagonal through a corner region: both ends moved, divisions truncating toward zero.
    x1 = -5, y1 = -5, x2 = 15, y2 = 20;
    // The line falls 25 rows over 20 columns. At x = 0 it is at y = -5 + 25 * 5 / 20, where 6.25
    // becomes 6, so y is 1; at y = 10 it is at x = -5 + 20 * 15 / 25 = 7. It crosses y = 0 left of
    // the clip, so the first end lies on the left edge.
    ASSERT_TRUE(CVidMode::ClipLine(x1, y1, x2, y2, r));
    EXPECT_EQ((std::vector<INT> { x1, y1, x2, y2 }), (std::vector<INT> { 0, 1, 7, 10 }));
    // Far-off end points do not overflow.
    x1 = -2000000000, y1 = 5, x2 = 2000000000, y2 = 5;
    // The ends are 4000000000 apart, more than a 32-bit INT can hold, so the difference has to be
    // formed in a wider type.
    ASSERT_TRUE(CVidMode::ClipLine(x1, y1, x2, y2, r));
    EXPECT_EQ((std::vector<INT> { x1, y1, x2, y2 }), (std::vector<INT> { 0, 5, 10, 5 }));
}

// Adds nothing to CVidMode; the arc tests make one on the stack and need neither the fixture nor a
// surface.
class CArcMode : public CVidMode { };

TEST(CVidModeCalculateArcTest, StepPatterns)
{
    CArcMode mode;
    BYTE steps[16] = {};
    // The return value is the number of steps written, and only that many are compared. The second
    // pattern is shorter, so entries 5 and 6 are still those of the first call.
    ASSERT_EQ(mode.CalculateArc(10, 10, steps), 7);
    EXPECT_EQ(std::vector<BYTE>(steps, steps + 7), (std::vector<BYTE> { 0, 0, 0, 1, 0, 1, 1 }));
    ASSERT_EQ(mode.CalculateArc(5, 3, steps), 5);
    EXPECT_EQ(std::vector<BYTE>(steps, steps + 5), (std::vector<BYTE> { 0, 0, 1, 0, 1 }));
}

// The buffers of max(a, b) bytes always hold the pattern.
TEST(CVidModeCalculateArcTest, NeverLongerThanTheLargerAxis)
{
    CArcMode mode;
    // As long as the largest axis used below, which is the length that callers reserve for a
    // pattern.
    std::vector<BYTE> steps(1000);
    for (INT a = 1; a <= 120; a++) {
        for (INT b = 1; b <= 120; b++) {
            const INT n = mode.CalculateArc(a, b, steps.data());
            // A pattern is never empty either, so callers can rely on a first step.
            ASSERT_GE(n, 1);
            ASSERT_LE(n, std::max(a, b)) << a << ", " << b;
        }
    }
    // Long axes against very short ones, and pairs that are nearly equal, beyond the full sweep up
    // to 120.
    for (INT a : { 1000, 999, 500 }) {
        for (INT b : { 1, 2, 3, 997, 1000 }) {
            ASSERT_LE(mode.CalculateArc(a, b, steps.data()), std::max(a, b)) << a << ", " << b;
        }
    }
}

// ---- on the surfaces ----------------------------------------------------------------------------

class CVidModePrimitivesTest : public CSpriteFixture {
protected:
    // The body at 565, 555, 24 and 32 bits, on a black back surface.
    template <class F> void AtEachFormat(F body)
    {
        // Each format gets its own activation and a fresh black surface, so nothing drawn at one
        // depth is seen at the next.
        for (EVidFormat eFormat : ALL_VID_FORMATS) {
            SCOPED_TRACE(VidFormatName(eFormat));
            Activate(eFormat);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
            body();
            Deactivate();
            // An ASSERT inside the body only leaves the lambda, so the loop has to look for a
            // fatal failure itself. Deactivate comes first, so the mode is released on this path
            // too.
            if (HasFatalFailure()) {
                return;
            }
        }
    }

    DWORD PixelAt(const SurfaceImage& aImage, int x, int y)
    {
        const int nBytes = BytesPerPixel();
        // The image is taken as packed rows of 640 pixels without padding: at 2 bytes per pixel,
        // (1, 1) starts at (640 + 1) * 2 = 1282.
        const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * nBytes;
        DWORD v = 0;
        // The bytes are stored lowest first, so they are joined from the last one down: 0x34, 0x12
        // gives 0x1234. The loop also serves 3-byte pixels, which no integer type could read
        // directly.
        for (int k = nBytes - 1; k >= 0; k--) {
            v = (v << 8) | aImage[i + k];
        }
        return v;
    }

    // The pixels of the back surface that differ from dwBackground.
    VidModePrimitivesPixelSet Drawn(DWORD dwBackground = 0)
    {
        // Reads the surface once and scans the copy, so it has to be called with the surface
        // unlocked. A figure drawn in the background's own colour would not be seen, which is why
        // the tests draw white on black.
        const SurfaceImage aImage = ReadSurface(CVIDOMN_SURFACE_BACK);
        VidModePrimitivesPixelSet s;
        for (int y = 0; y < 480; y++) {
            for (int x = 0; x < 640; x++) {
                if (PixelAt(aImage, x, y) != dwBackground) {
                    s.insert({ x, y });
                }
            }
        }
        return s;
    }

    // The caller owns the lock and must release it with desc.lpSurface before reading the surface
    // back. With a rectangle, lpSurface points to its top left corner, so drawing through it
    // counts from there; NULL locks everything.
    DDSURFACEDESC LockBack(const RECT* pRect)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        EXPECT_TRUE(Mode().LockSurface(CVIDOMN_SURFACE_BACK, &desc, pRect));
        return desc;
    }
};

TEST_F(CVidModePrimitivesTest, ThinLines)
{
    AtEachFormat([this] {
        // Run-slice line from (0, 0) to (10, 3): runs 2, 3, 4, 2.
        const VidModePrimitivesPixelSet runs
            = Rows({ { 0, 0, 1 }, { 1, 2, 4 }, { 2, 5, 8 }, { 3, 9, 10 } }, 100, 100);
        // The runs add up to 2 + 3 + 4 + 2 = 11 pixels, one for each column from 100 to 110.
        EXPECT_TRUE(Mode().DrawLine(100, 100, 110, 103, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        EXPECT_EQ(Drawn(), runs);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        // Drawn from the other end the line must set the same pixels, though its runs 2, 3, 4, 2
        // are not symmetric; the result must not depend on the direction.
        EXPECT_TRUE(Mode().DrawLine(110, 103, 100, 100, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        EXPECT_EQ(Drawn(), runs);
        // The same runs down the rows.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        // With x and y distance swapped the runs go down the columns, hence Columns with the same
        // numbers.
        EXPECT_TRUE(Mode().DrawLine(100, 100, 103, 110, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        EXPECT_EQ(Drawn(), Columns({ { 0, 0, 1 }, { 1, 2, 4 }, { 2, 5, 8 }, { 3, 9, 10 } }, 100, 100));
        // A point, and a 45-degree line going left.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        // Two lines on one surface without clearing in between; the expected set holds both.
        EXPECT_TRUE(Mode().DrawLine(5, 5, 5, 5, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        EXPECT_TRUE(Mode().DrawLine(300, 200, 290, 210, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        VidModePrimitivesPixelSet diagonal = { { 5, 5 } };
        for (int i = 0; i <= 10; i++) {
            diagonal.insert({ 300 - i, 200 + i });
        }
        EXPECT_EQ(Drawn(), diagonal);
        // Wholly outside the clip: FALSE, nothing.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        const RECT rClip = { 10, 10, 20, 20 };
        // The line stays at x <= 5, left of the clip's first column 10.
        EXPECT_FALSE(Mode().DrawLine(0, 0, 5, 30, 0, rClip, WHITE));
        EXPECT_TRUE(Drawn().empty());
    });
}

TEST_F(CVidModePrimitivesTest, ThickLines)
{
    // The expected band is in surface coordinates, with t as passed to DrawThickLine.
    struct Case {
        const char* szName;
        int x1, y1, x2, y2, t;
        VidModePrimitivesPixelSet expected;
    };
    // A band covers t + 1 rows or columns and is slanted: the horizontal line with t 3 fills rows
    // 8 to 11, each 11 pixels long and starting one column further right than the row above. The
    // vertical one with t 2 does the same over columns 49 to 51.
    const std::vector<Case> aCases = {
        { "horizontal t 3", 10, 10, 20, 10, 3,
            Rows({ { 8, 8, 18 }, { 9, 9, 19 }, { 10, 10, 20 }, { 11, 11, 21 } }) },
        { "run slices t 2", 100, 100, 110, 103, 2,
            Rows({ { -1, -1, 2 }, { 0, -1, 5 }, { 1, 1, 9 }, { 2, 4, 11 }, { 3, 8, 11 } }, 100, 100) },
        { "45 degrees t 2", 100, 100, 105, 105, 2,
            Rows({ { -1, -1, 0 }, { 0, -1, 1 }, { 1, 0, 2 }, { 2, 1, 3 }, { 3, 2, 4 }, { 4, 3, 5 },
                     { 5, 4, 6 }, { 6, 5, 6 } },
                100, 100) },
        { "thick beyond the minor length t 3", 100, 100, 120, 101, 3,
            Rows({ { -2, -2, 9 }, { -1, -2, 20 }, { 0, -2, 20 }, { 1, 8, 20 } }, 100, 100) },
        { "vertical t 2", 50, 50, 50, 60, 2, Columns({ { 49, 49, 59 }, { 50, 50, 60 }, { 51, 51, 61 } }) },
    };
    AtEachFormat([&] {
        for (const Case& c : aCases) {
            SCOPED_TRACE(c.szName);
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
            EXPECT_TRUE(
                Mode().DrawThickLine(c.x1, c.y1, c.x2, c.y2, 0, VID_MODE_PRIMITIVES_SCREEN, c.t, WHITE));
            EXPECT_EQ(Drawn(), c.expected);
            // Reversed end points give the same band.
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
            EXPECT_TRUE(
                Mode().DrawThickLine(c.x2, c.y2, c.x1, c.y1, 0, VID_MODE_PRIMITIVES_SCREEN, c.t, WHITE));
            // For a horizontal line only the return value of the reversed call is checked; the
            // other cases, the vertical one included, must give the same pixels.
            if (c.y1 != c.y2) {
                EXPECT_EQ(Drawn(), c.expected);
            }
        }
    });
}

TEST_F(CVidModePrimitivesTest, PolylinesAndPolygons)
{
    AtEachFormat([this] {
        // Two segments that share the corner (20, 10). It is part of the row, so the column below
        // starts at 11.
        const POINT aPoints[3] = { { 10, 10 }, { 20, 10 }, { 20, 15 } };
        EXPECT_TRUE(Mode().DrawLines(0, VID_MODE_PRIMITIVES_SCREEN, aPoints, 3, WHITE, 1));
        VidModePrimitivesPixelSet open = Rows({ { 10, 10, 20 } });
        for (int y = 11; y <= 15; y++) {
            open.insert({ 20, y });
        }
        EXPECT_EQ(Drawn(), open);
        // The polygon closes itself; points are drawn at (point - offset).
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        // Subtracting a negative offset moves the figure right and down: (10, 10) is drawn at 10 +
        // 100 = 110 in both directions.
        const POINT ptOffset = { -100, -100 };
        EXPECT_TRUE(Mode().DrawPolygon(aPoints, 3, VID_MODE_PRIMITIVES_SCREEN, WHITE, ptOffset));
        VidModePrimitivesPixelSet closed;
        for (const auto& p : open) {
            closed.insert({ p.first + 100, p.second + 100 });
        }
        // The closing segment from (120, 115) to (110, 110): runs 1, 2, 2, 2, 2, 2 down the rows.
        const VidModePrimitivesPixelSet closing = Rows({ { 110, 110, 110 }, { 111, 111, 112 },
            { 112, 113, 114 }, { 113, 115, 116 }, { 114, 117, 118 }, { 115, 119, 120 } });
        // The closing segment shares its ends (110, 110) and (120, 115) with the open figure; the
        // set keeps them once.
        closed.insert(closing.begin(), closing.end());
        EXPECT_EQ(Drawn(), closed);
        // Left equals right, so the clip has no columns. Without points or with an empty clip the
        // polygon returns FALSE.
        const RECT rEmpty = { 5, 5, 5, 9 };
        EXPECT_FALSE(Mode().DrawPolygon(aPoints, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE, ptOffset));
        EXPECT_FALSE(Mode().DrawPolygon(aPoints, 3, rEmpty, WHITE, ptOffset));
    });
}

TEST_F(CVidModePrimitivesTest, Rectangles)
{
    AtEachFormat([this] {
        const RECT r = { 10, 10, 20, 15 };
        EXPECT_TRUE(Mode().DrawRect(r, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        // The outline includes the right and bottom coordinates, so it is 11 wide and 6 high: 2 *
        // 11 + 2 * 6, less the 4 corners counted twice, makes 30.
        VidModePrimitivesPixelSet expected = Rows({ { 10, 10, 20 }, { 15, 10, 20 } });
        const VidModePrimitivesPixelSet sides = Columns({ { 10, 10, 15 }, { 20, 10, 15 } });
        expected.insert(sides.begin(), sides.end());
        EXPECT_EQ(Drawn(), expected);
        EXPECT_EQ(expected.size(), 30u);
        // Past the surface's corner: the inclusive edges are cut at the surface's border.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        // The right edge at 700 and the bottom one at 500 are off the surface and must not be
        // moved onto its border. The top edge keeps 40 pixels, the left one 80, and they share
        // one: 119.
        const RECT rFar = { 600, 400, 700, 500 };
        EXPECT_TRUE(Mode().DrawRect(rFar, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        VidModePrimitivesPixelSet edge = Rows({ { 400, 600, 639 } });
        const VidModePrimitivesPixelSet side = Columns({ { 600, 400, 479 } });
        edge.insert(side.begin(), side.end());
        EXPECT_EQ(Drawn(), edge);
        EXPECT_EQ(edge.size(), 119u);
    });
}

TEST_F(CVidModePrimitivesTest, Ellipses)
{
    AtEachFormat([this] {
        const POINT ptCentre = { 101, 101 };
        const SIZE axes = { 10, 10 };
        EXPECT_TRUE(Mode().DrawEllipse(ptCentre, axes, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        const VidModePrimitivesPixelSet drawn = Drawn();
        // The quadrant listed below has 14 pixels. The two on the axes appear twice in the whole
        // figure and the other 12 four times: 2 * 2 + 12 * 4 = 52.
        EXPECT_EQ(drawn.size(), 52u);
        // Centred one pixel up and left of the given centre, symmetric about it.
        for (const auto& p : drawn) {
            // The real centre is (100, 100), so a pixel at x has its mirror image at 200 - x, and
            // likewise for y.
            EXPECT_EQ(drawn.count({ 200 - p.first, p.second }), 1u);
            EXPECT_EQ(drawn.count({ p.first, 200 - p.second }), 1u);
        }
        VidModePrimitivesPixelSet quadrant;
        for (const auto& p : drawn) {
            if (p.first >= 100 && p.second >= 100) {
                quadrant.insert({ p.first - 100, p.second - 100 });
            }
        }
        // Two arcs of seven pixels, one from the top and one from the side. They do not meet: (7,
        // 7) between (6, 8) and (8, 6) stays empty.
        EXPECT_EQ(quadrant,
            (VidModePrimitivesPixelSet { { 0, 10 }, { 1, 10 }, { 2, 10 }, { 3, 10 }, { 4, 9 }, { 5, 9 },
                { 6, 8 }, { 8, 6 }, { 9, 5 }, { 9, 4 }, { 10, 0 }, { 10, 1 }, { 10, 2 }, { 10, 3 } }));
        // Clipped: only the pixels inside the clip.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        // Here the right and bottom edges are exclusive, in contrast to line clipping: column 105
        // would lie inside the figure but must stay black.
        const RECT rClip = { 95, 90, 105, 120 };
        EXPECT_TRUE(Mode().DrawEllipse(ptCentre, axes, rClip, WHITE));
        VidModePrimitivesPixelSet inside;
        for (const auto& p : drawn) {
            if (p.first >= 95 && p.first < 105 && p.second >= 90 && p.second < 120) {
                inside.insert(p);
            }
        }
        EXPECT_EQ(Drawn(), inside);
        // A clip away from the bounds: TRUE without a lock.
        const RECT rAway = { 300, 300, 400, 400 };
        // A single failing lock is prepared. It must still be pending after the call, which proves
        // that the ellipse was given up before any lock was tried.
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_INVALIDRECT, 1);
        EXPECT_TRUE(Mode().DrawEllipse(ptCentre, axes, rAway, WHITE));
        EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_LOCK), 1u);
        // Removes the unused failure, which would otherwise hit the first lock of the next format.
        PlResetDDrawTestHooks();
    });
}

// Tall narrow and tiny ellipses draw (their side arcs use every entry of the step buffer).
TEST_F(CVidModePrimitivesTest, NarrowEllipses)
{
    Activate(EVidFormat::RGB565);
    // Axes down to 1 in both directions, flat as well as tall, where the two arcs have very
    // different lengths.
    for (SIZE axes : { SIZE { 2, 20 }, SIZE { 1, 1 }, SIZE { 2, 2 }, SIZE { 1, 7 }, SIZE { 30, 1 } }) {
        SCOPED_TRACE(testing::Message() << axes.cx << " x " << axes.cy);
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        EXPECT_TRUE(Mode().DrawEllipse(POINT { 101, 101 }, axes, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        const VidModePrimitivesPixelSet drawn = Drawn();
        // The topmost and the leftmost pixel lie exactly one axis length from the centre (100,
        // 100), and the checks below let nothing lie further out.
        EXPECT_EQ(drawn.count({ 100, 100 - axes.cy }), 1u);
        EXPECT_EQ(drawn.count({ 100 - axes.cx, 100 }), 1u);
        for (const auto& p : drawn) {
            EXPECT_EQ(drawn.count({ 200 - p.first, p.second }), 1u);
            EXPECT_LE(std::abs(p.first - 100), axes.cx);
            EXPECT_LE(std::abs(p.second - 100), axes.cy);
        }
    }
    // A reticle with the same narrow axes, 2 by 20; only its return value is checked.
    CVidMode::RECTICLEDESC tall = { 101, 101, 2, 20, 1, 3, 1, 1, 0, 0 };
    EXPECT_TRUE(Mode().DrawRecticle(tall, VID_MODE_PRIMITIVES_SCREEN, WHITE));
}

TEST_F(CVidModePrimitivesTest, ReticlesAreMirroredAboutTheirCentreColumn)
{
    AtEachFormat([this] {
        CVidMode::RECTICLEDESC desc = { 201, 151, 30, 20, 6, 4, 3, 2, 4, 3 };
        EXPECT_TRUE(Mode().DrawRecticle(desc, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        const VidModePrimitivesPixelSet drawn = Drawn();
        // Keeps the loop below from passing on an empty or nearly empty figure.
        EXPECT_GT(drawn.size(), 60u);
        for (const auto& p : drawn) {
            // Drawn about (200, 150): one pixel up and left of the given centre.
            EXPECT_EQ(drawn.count({ 400 - p.first, p.second }), 1u) << p.first << ", " << p.second;
            // The brackets lie outside the axes by the offsets: 30 + 3 columns and 20 + 2 rows at
            // most. The apexes checked after the loop reach exactly these limits.
            EXPECT_LE(std::abs(p.first - 200), 30 + 3);
            EXPECT_LE(std::abs(p.second - 150), 20 + 2);
        }
        // The four bracket apexes.
        EXPECT_EQ(drawn.count({ 200, 150 - 22 }), 1u);
        EXPECT_EQ(drawn.count({ 200, 150 + 22 }), 1u);
        EXPECT_EQ(drawn.count({ 200 - 33, 150 }), 1u);
        EXPECT_EQ(drawn.count({ 200 + 33, 150 }), 1u);
        // Clipped to the left half: nothing right of the clip.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        // The clip's right edge is exclusive, so even the centre column 200 is cut off. What stays
        // is the left part of the figure, which must not be empty.
        const RECT rLeft = { 0, 0, 200, 480 };
        EXPECT_TRUE(Mode().DrawRecticle(desc, rLeft, WHITE));
        const VidModePrimitivesPixelSet left = Drawn();
        EXPECT_FALSE(left.empty());
        for (const auto& p : left) {
            EXPECT_LT(p.first, 200);
        }
    });
}

// The light of radius 10 with a red intensity of 254 over a white ambient: the factor of each pixel
// of the red channel, as the rows of the figure give it.
std::vector<std::vector<int>> RedFactors(int x, int y)
{
    // Indexed as f[row][column]. A factor of 64 leaves a pixel unchanged, as the channel is
    // multiplied by f / 64.
    std::vector<std::vector<int>> f(480, std::vector<int>(640, 64));
    // Fills one row that rises to its peak at c0 and falls off evenly to both sides. The step
    // boost / w is a whole number, so the division comes first: w = 10 and boost 190 give steps of
    // 19, 254 at the peak and 83 at nine columns away. For w = 4 and boost 19 the step is 4 and
    // the peak 64 + 16 = 80, not 83.
    auto row = [&](int ry, int c0, int w, int boost) {
        for (int m = -(w - 1); m <= w - 1; m++) {
            f[ry][c0 + m] = 64 + (w - std::abs(m)) * (boost / w);
        }
    };
    // Caps: widths 4, 6, 7 with boosts 19, 38, 57, on the peak column x.
    const int aCapWidths[3] = { 4, 6, 7 };
    // The caps fill rows y - 10 to y - 8 and their mirror images y + 10 to y + 8, brighter towards
    // the centre. The middle part covers y - 6 to y + 6, so rows y - 7 and y + 7 keep the factor
    // 64.
    for (int i = 0; i < 3; i++) {
        row(y - 10 + i, x, aCapWidths[i], 19 * (i + 1));
        row(y + 10 - i, x, aCapWidths[i], 19 * (i + 1));
    }
    // Middle: widths 10, 10, 10, 10, 9, 9, 8 from the centre row out, peak column x - 1.
    const int aWidths[7] = { 10, 10, 10, 10, 9, 9, 8 };
    // The boost falls by 19 with each row, but below the centre one row later than above: row y -
    // 1 has 171, row y + 1 still has 190. The check n >= 1 keeps the centre row from being written
    // again with 190 + 19 = 209.
    for (int n = 0; n < 7; n++) {
        row(y - n, x - 1, aWidths[n], 190 - 19 * n);
        if (n >= 1) {
            row(y + n, x - 1, aWidths[n], 190 - 19 * (n - 1));
        }
    }
    return f;
}

TEST_F(CVidModePrimitivesTest, LightOfRadiusTen)
{
    // The light's centre in surface coordinates. The hand-written numbers are checked first, so
    // that a mistake in the table is not taken for one of the engine.
    const std::vector<std::vector<int>> f = RedFactors(300, 200);
    // The figure's own numbers.
    EXPECT_EQ(f[200][290], 83);
    EXPECT_EQ(f[200][299], 254);
    EXPECT_EQ(f[200][308], 83);
    EXPECT_EQ(f[200][309], 64);
    EXPECT_EQ(f[193][300], 64);
    EXPECT_EQ(f[207][299], 64);
    AtEachFormat([&] {
        const VidPixelFormat pf = PixelFormat();
        // Background: red at a level that shows the factors, green and blue that must stay.
        const int nRedBits = pf.nBits == 16 ? 5 : 8;
        // Low enough that even the peak does not saturate: 3 * 254 / 64 = 11 of 31 at 16 bits, and
        // 64 * 254 / 64 = 254 of 255 at 8 bits a channel.
        const DWORD dwRed = pf.nBits == 16 ? 3 : 64;
        // Red starts at bit 11 in 565 and at bit 10 in 555; the mask tells the two 16-bit formats
        // apart. At 24 and 32 bits it starts at bit 16.
        const int nRShift = pf.nBits == 16 ? (pf.dwRMask == 0xF800 ? 11 : 10) : 16;
        const DWORD dwBackground = (dwRed << nRShift) | (pf.dwGMask & 0x0300) | (pf.dwBMask & 0x0005);
        SurfaceImage aImage(640 * 480 * BytesPerPixel());
        for (size_t i = 0; i < 640 * 480; i++) {
            for (int k = 0; k < BytesPerPixel(); k++) {
                // Lowest byte first, the order in which PixelAt puts the bytes together again.
                aImage[i * BytesPerPixel() + k] = static_cast<BYTE>(dwBackground >> (8 * k));
            }
        }
        WriteSurface(CVIDOMN_SURFACE_BACK, aImage);
        // The lock starts at (100, 100), so the centre (200, 100) given below is relative to it
        // and falls on (300, 200) of the surface, the point RedFactors was asked for.
        const RECT rLock = { 100, 100, 500, 400 };
        DDSURFACEDESC desc = LockBack(&rLock);
        const POINT ptCentre = { 200, 100 };
        const SIZE radii = { 10, 10 };
        // The intensity 254 is the peak factor itself, 64 + 190. Green and blue are 0 and must
        // leave their channels as they are.
        EXPECT_TRUE(Mode().DrawLightingEffect(&desc, ptCentre, radii, RGB(254, 0, 0), WHITE));
        // Released before the surface is read back.
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        const SurfaceImage aAfter = ReadSurface(CVIDOMN_SURFACE_BACK);
        const DWORD dwMax = (1u << nRedBits) - 1;
        int nBad = 0;
        for (int y = 0; y < 480 && nBad < 5; y++) {
            for (int x = 0; x < 640 && nBad < 5; x++) {
                // The product is cut to a whole number and held at the channel's maximum. At 16
                // bits, level 3 with the factor 83 gives 249 / 64 = 3, so the outer rim of the
                // light does not show there.
                const DWORD dwRedOut = std::min<DWORD>(dwMax, dwRed * f[y][x] / 64);
                // Replaces the red bits alone, so any change in green or blue counts as an error
                // too. Pixels outside the light have the factor 64 and must equal the background.
                const DWORD dwExpected = (dwBackground & ~(dwMax << nRShift)) | (dwRedOut << nRShift);
                const DWORD dwActual = PixelAt(aAfter, x, y);
                if (dwActual != dwExpected) {
                    ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << dwActual
                                  << " != " << dwExpected;
                    nBad++;
                }
            }
        }
    });
}

TEST_F(CVidModePrimitivesTest, LightsThatDrawNothing)
{
    AtEachFormat([this] {
        // A gradient rather than black, since a black pixel stays black whatever factor it is
        // multiplied by.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_GRADIENT);
        const SurfaceImage aBefore = ReadSurface(CVIDOMN_SURFACE_BACK);
        DDSURFACEDESC desc = LockBack(NULL);
        const POINT ptCentre = { 100, 100 };
        // An intensity of 64 is the factor 1, so nothing brightens, and 0 lies below it and must
        // not darken either. The third light has a height radius of 0. All three count as success.
        EXPECT_TRUE(Mode().DrawLightingEffect(&desc, ptCentre, SIZE { 10, 10 }, RGB(64, 64, 64), WHITE));
        EXPECT_TRUE(Mode().DrawLightingEffect(&desc, ptCentre, SIZE { 10, 10 }, RGB(0, 0, 0), WHITE));
        EXPECT_TRUE(Mode().DrawLightingEffect(&desc, ptCentre, SIZE { 10, 0 }, WHITE, RGB(0, 0, 0)));
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        EXPECT_TRUE(ReadSurface(CVIDOMN_SURFACE_BACK) == aBefore);
    });
}

// Lights, unclipped points and lines whose inclusive edges reach past the surface write nothing
// outside it (AddressSanitizer watches the surface's memory) and, inside it, stay in their figure.
TEST_F(CVidModePrimitivesTest, NothingIsWrittenOutsideTheSurface)
{
    AtEachFormat([this] {
        // The last 40 by 40 pixels of the surface, so that a step right of or below the lock is
        // also a step off the surface.
        const RECT rCorner = { 600, 440, 640, 480 };
        DDSURFACEDESC desc = LockBack(&rCorner);
        EXPECT_TRUE(
            Mode().DrawLightingEffect(&desc, POINT { 30, 30 }, SIZE { 100, 100 }, WHITE, RGB(0, 0, 0)));
        // This centre is at (-50, -60) of the surface, outside it, yet the radii reach across the
        // whole locked area.
        EXPECT_TRUE(
            Mode().DrawLightingEffect(&desc, POINT { -650, -500 }, SIZE { 2000, 900 }, WHITE, RGB(0, 0, 0)));
        // Relative to the lock: (39, 39) is the surface's last pixel (639, 479), (40, 0) is one
        // column too far, and the other two lie well outside on either side.
        const POINT aFar[4] = { { 100000, 5 }, { -700, -500 }, { 39, 39 }, { 40, 0 } };
        // DrawPoints is given just a pointer and a pitch, so desc is set as the draw surface for
        // this call; the previous one is put back right after it.
        const DDSURFACEDESC* pPrevious = Mode().SetDrawSurface(&desc);
        EXPECT_TRUE(
            Mode().DrawPoints(aFar, 4, desc.lpSurface, desc.lPitch, VID_MODE_PRIMITIVES_SCREEN, WHITE, TRUE));
        Mode().SetDrawSurface(pPrevious);
        // These two take surface coordinates with the corner as their clip. The first line reaches
        // the inclusive edge x = 640 at about y = 478, one column past the last pixel.
        EXPECT_TRUE(Mode().DrawLineOnSurface(600, 470, 700, 490, &desc, rCorner, WHITE, FALSE));
        EXPECT_TRUE(Mode().DrawThickLineOnSurface(600, 445, 640, 479, &desc, rCorner, 8, WHITE, FALSE));
        Mode().UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        // The white point at (639, 479) of the corner lock, the far ones dropped.
        EXPECT_EQ(GetPixel(CVIDOMN_SURFACE_BACK, 639, 479), SurfaceValue(WHITE));
    });
}

// Random lines, thick lines and ellipses with clips touching the surface border: every pixel lies
// within the clip with its inclusive edges, and one-pixel lines inside the clip have their length.
TEST_F(CVidModePrimitivesTest, RandomFiguresStayInTheirClip)
{
    // One generator runs through all formats, so each format draws other figures. The seed is
    // fixed, but how uniform_int_distribution maps the numbers depends on the standard library.
    std::mt19937 rng(6);
    auto coord = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    AtEachFormat([&] {
        for (int i = 0; i < 12; i++) {
            FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
            RECT rClip = { coord(0, 300), coord(0, 200), 0, 0 };
            // i % 3 also picks the figure, so thin lines are the ones whose clip ends at 640,
            // while thick lines and ellipses end at 639 at most. The bottom touches 480 for every
            // even i. The + 1 keeps the clip from being empty.
            rClip.right = (i % 3 == 0) ? 640 : coord(rClip.left + 1, 639);
            rClip.bottom = (i % 2 == 0) ? 480 : coord(rClip.top + 1, 479);
            const int x1 = coord(-100, 740), y1 = coord(-100, 580), x2 = coord(-100, 740),
                      y2 = coord(-100, 580);
            const int nKind = i % 3;
            if (nKind == 0) {
                // The results are ignored here: a figure may miss its clip altogether, and an
                // empty set then passes the loop below.
                Mode().DrawLine(x1, y1, x2, y2, 0, rClip, WHITE);
            } else if (nKind == 1) {
                Mode().DrawThickLine(x1, y1, x2, y2, 0, rClip, coord(2, 8), WHITE);
            } else {
                Mode().DrawEllipse(POINT { x1, y1 }, SIZE { coord(1, 200), coord(3, 150) }, rClip, WHITE);
            }
            for (const auto& p : Drawn()) {
                // Both far edges are allowed, as line clipping includes them.
                ASSERT_TRUE(p.first >= rClip.left && p.first <= rClip.right && p.second >= rClip.top
                    && p.second <= rClip.bottom)
                    << "figure " << i << " at " << p.first << ", " << p.second;
            }
        }
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_BLACK);
        EXPECT_TRUE(Mode().DrawLine(17, 33, 412, 170, 0, VID_MODE_PRIMITIVES_SCREEN, WHITE));
        // The line is wider (395) than high (137), so it sets one pixel in each column: 396, both
        // ends included.
        EXPECT_EQ(Drawn().size(), 412u - 17u + 1u);
    });
}

TEST_F(CVidModePrimitivesTest, MisuseIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    Activate(EVidFormat::RGB565);
    // EXPECT_EXIT runs the call in a child process, so the abort does not end the test itself. The
    // empty pattern accepts any output.
    EXPECT_EXIT(Mode().DrawLine(0, 0, 10, 10, -1, VID_MODE_PRIMITIVES_SCREEN, WHITE),
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(Mode().DrawThickLine(0, 0, 10, 10, -1, VID_MODE_PRIMITIVES_SCREEN, 3, WHITE),
        ::testing::KilledBySignal(SIGABRT), "");
    const POINT aPoints[2] = { { 0, 0 }, { 5, 5 } };
    // The thickness 0 is the misuse here, while the call after it has a valid thickness and the
    // surface index -1.
    EXPECT_EXIT(Mode().DrawLines(0, VID_MODE_PRIMITIVES_SCREEN, aPoints, 2, WHITE, 0),
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(Mode().DrawLines(-1, VID_MODE_PRIMITIVES_SCREEN, aPoints, 2, WHITE, 1),
        ::testing::KilledBySignal(SIGABRT), "");
}

// GDI polygons and text go through the surface's device context, retried while the surface is
// lost or still drawing.
TEST_F(CVidModePrimitivesTest, GdiPolygonsAndText)
{
    Activate(EVidFormat::RGB565);
    const POINT aPoints[3] = { { 0, 0 }, { 10, 0 }, { 5, 8 } };
    EXPECT_TRUE(Mode().FillPolygonGDI(0, 0, aPoints, 3, WHITE));
    // There is no surface with the index 99, and this is answered with FALSE, not with an
    // assertion.
    EXPECT_FALSE(Mode().FillPolygonGDI(99, 0, aPoints, 3, WHITE));
    // Two calls for the device context find the surface still drawing. Success with no failure
    // left pending shows that the text call tried again until the third one worked.
    PlDDrawInjectResult(PLDDRAW_CALL_GETDC, DDERR_WASSTILLDRAWING, 2);
    EXPECT_TRUE(Mode().DrawTextGDI(0, "text", 5, 5, WHITE));
    EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_GETDC), 0u);
    // Any other error is not retried: the one failure makes the call return FALSE, and the same
    // call succeeds right after it.
    PlDDrawInjectResult(PLDDRAW_CALL_GETDC, DDERR_GENERIC, 1);
    EXPECT_FALSE(Mode().DrawTextGDISized(0, "text", 5, 5, WHITE, 12));
    EXPECT_TRUE(Mode().DrawTextGDISized(0, "text", 5, 5, WHITE, 12));
    PlDDrawInjectResult(PLDDRAW_CALL_GETDC, DDERR_GENERIC, 1);
    EXPECT_FALSE(Mode().FillPolygonGDI(0, 0, aPoints, 3, WHITE));
}

// The debug text: the build line at the bottom left and the rates at the top, in red.
class CTextRecordingMode : public CVidMode {
public:
    // Records the call in place of drawing, so the text can be checked without a surface or a
    // device context.
    BOOL DrawTextGDI(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor) override
    {
        m_aCalls.push_back(
            { std::string(static_cast<LPCSTR>(sText)), { nSurface, x, y, static_cast<int>(rgbColor) } });
        return TRUE;
    }
    // One entry for each call: the text, then surface, x, y and colour in this order.
    std::vector<std::pair<std::string, std::vector<int>>> m_aCalls;
};

TEST_F(CVidModePrimitivesTest, DebugText)
{
    CTextRecordingMode mode;
    // With neither flag set no text is drawn at all.
    mode.DrawDebugText(0);
    EXPECT_TRUE(mode.m_aCalls.empty());
    mode.m_bShowVersion = TRUE;
    mode.m_bShowFrameRates = TRUE;
    Tessel().m_nRendersPerSecond = 7;
    Tessel().m_nUpdatesPerSecond = 30;
    mode.DrawDebugText(0);
    // Checked as an ASSERT, because the lines below index the two entries. The build line has to
    // come before the rates.
    ASSERT_EQ(mode.m_aCalls.size(), 2u);
    EXPECT_EQ(mode.m_aCalls[0].first, std::string("Build: ") + static_cast<LPCSTR>(g_sPrivateBuild));
    // 0x0000FF is red, as a COLORREF keeps red in its lowest byte.
    EXPECT_EQ(mode.m_aCalls[0].second, (std::vector<int> { 0, 1, CVidMode::SCREENHEIGHT - 15, 0x0000FF }));
    // The rates are padded to two digits, so 7 renders appear as 07, followed by the 30 updates.
    EXPECT_EQ(mode.m_aCalls[1].first, "07 30 0 ");
    EXPECT_EQ(
        mode.m_aCalls[1].second, (std::vector<int> { 0, CVidMode::SCREENWIDTH / 2 - 240, 4, 0x0000FF }));
}

} // namespace
