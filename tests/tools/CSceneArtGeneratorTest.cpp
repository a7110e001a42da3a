// The demo's sprites drawn by code: the visibility cells, the software fog's pieces, against the
// fog that the polygon output draws for the same corners.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CSceneArtGenerator.h"

namespace {

// The polygon fog's alpha at a point of a 32 x 32 quarter, worked out from the drawing rule one
// point at a time: corners of nMask (bit 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right)
// at alpha fLayer, the others clear; three corners or one make a fan round the centre (the centre
// at fLayer with three, clear with one), the other masks a quad, blended across.
double PolygonAlpha(int nMask, double fLayer, double x, double y)
{
    const double aX[4] = { 0, 0, 32, 32 };
    const double aY[4] = { 0, 32, 32, 0 };
    double aA[4];
    int nBits = 0;
    for (int k = 0; k < 4; k++) {
        aA[k] = ((nMask >> k) & 1) != 0 ? fLayer : 0.0;
        nBits += (nMask >> k) & 1;
    }
    if (nBits != 1 && nBits != 3) {
        // Two sides of a square: the blend across it.
        const double fx = x / 32;
        const double fy = y / 32;
        return aA[0] * (1 - fx) * (1 - fy) + aA[1] * (1 - fx) * fy + aA[2] * fx * fy + aA[3] * fx * (1 - fy);
    }
    const double fCentre = nBits == 3 ? fLayer : 0.0;
    for (int k = 0; k < 4; k++) {
        // The fan's triangle of the centre and corners k, k + 1.
        const int j = (k + 1) & 3;
        const double x0 = 16, y0 = 16;
        const double d = (aX[k] - x0) * (aY[j] - y0) - (aY[k] - y0) * (aX[j] - x0);
        const double w1 = ((x - x0) * (aY[j] - y0) - (y - y0) * (aX[j] - x0)) / d;
        const double w2 = ((aX[k] - x0) * (y - y0) - (aY[k] - y0) * (x - x0)) / d;
        const double w0 = 1 - w1 - w2;
        if (w0 >= -1e-9 && w1 >= -1e-9 && w2 >= -1e-9) {
            return w0 * fCentre + w1 * aA[k] + w2 * aA[j];
        }
    }
    ADD_FAILURE() << "no triangle holds (" << x << ", " << y << ")";
    return 0;
}

TEST(CSceneArtGeneratorTest, VisibilityCellsCoverWhatTheFogPolygonsCover)
{
    // The fog pieces' table: the corners each frame covers and its layer.
    const struct {
        int nFrame;
        int nMask;
        double fLayer;
    } cases[] = {
        { 0, 9, 1.0 }, // unexplored: top-left and top-right
        { 1, 3, 1.0 }, // top-left and bottom-left
        { 2, 11, 1.0 }, // all but bottom-right
        { 3, 15, 0.5 }, // not seen: all four
        { 4, 9, 0.5 }, { 5, 3, 0.5 }, { 6, 11, 0.5 }, { 7, 13, 0.5 }, // all but bottom-left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.nFrame);
        std::vector<BYTE> a;
        CSceneArtGenerator::MakeVisCell(c.nFrame, a);
        ASSERT_EQ(a.size(), 32u * 32u);
        int nWrong = 0;
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                const BYTE n = a[static_cast<size_t>(y) * 32 + x];
                // Only the fog's colour, never another shade.
                EXPECT_TRUE(n == 0 || n == CSceneArtGenerator::VIS_CELL_INDEX) << x << ", " << y;
                // Clear where the polygons leave the ground clear, fog where they cover it fully.
                const double fAlpha = PolygonAlpha(c.nMask, c.fLayer, x + 0.5, y + 0.5);
                if ((fAlpha < 1.0 / 128 && n != 0) || (fAlpha > 127.0 / 128 && n == 0)) {
                    nWrong++;
                }
            }
        }
        EXPECT_EQ(nWrong, 0);
        // Block by block, the share of fog pixels is the polygons' mean alpha.
        for (int by = 0; by < 32; by += 8) {
            for (int bx = 0; bx < 32; bx += 8) {
                double fSum = 0;
                int nFog = 0;
                for (int y = by; y < by + 8; y++) {
                    for (int x = bx; x < bx + 8; x++) {
                        fSum += PolygonAlpha(c.nMask, c.fLayer, x + 0.5, y + 0.5);
                        nFog += a[static_cast<size_t>(y) * 32 + x] != 0 ? 1 : 0;
                    }
                }
                EXPECT_NEAR(nFog / 64.0, fSum / 64.0, 0.08) << "block at " << bx << ", " << by;
            }
        }
    }
}

} // namespace

// The flying arrow's nine directions: in each frame the head lies ahead of the fletching along
// the direction's screen vector (direction d: d sixteenths of a turn from straight down toward
// the left, the ground plane's vertical squeezed to 3/4), and all three parts are drawn.
TEST(CSceneArtGeneratorTest, TheArrowPointsTheWayOfEachDirection)
{
    const int W = CSceneArtGenerator::ARROW_SIZE;
    const double kPi = 3.14159265358979323846;
    for (int d = 0; d <= 8; d++) {
        SCOPED_TRACE(d);
        std::vector<BYTE> a;
        CSceneArtGenerator::MakeArrowFrame(d, a);
        ASSERT_EQ(a.size(), static_cast<size_t>(W) * W);
        double aSum[2][2] = {};
        int aCount[3] = {};
        for (int y = 0; y < W; y++) {
            for (int x = 0; x < W; x++) {
                const BYTE v = a[static_cast<size_t>(y) * W + x];
                const int k = v == CSceneArtGenerator::ARROW_HEAD ? 0
                    : v == CSceneArtGenerator::ARROW_FLETCHING    ? 1
                    : v == CSceneArtGenerator::ARROW_SHAFT        ? 2
                                                                  : -1;
                ASSERT_TRUE(v == 0 || k >= 0) << x << ", " << y;
                if (k >= 0) {
                    aCount[k]++;
                }
                if (k == 0 || k == 1) {
                    aSum[k][0] += x;
                    aSum[k][1] += y;
                }
            }
        }
        ASSERT_GT(aCount[0], 0);
        ASSERT_GT(aCount[1], 0);
        ASSERT_GT(aCount[2], 0);
        const double dx = aSum[0][0] / aCount[0] - aSum[1][0] / aCount[1];
        const double dy = aSum[0][1] / aCount[0] - aSum[1][1] / aCount[1];
        const double fAngle = d * kPi / 8;
        const double ex = -std::sin(fAngle);
        const double ey = std::cos(fAngle) * 3 / 4;
        // The head-to-tail line points within a sixteenth of a turn of the expected way.
        const double fCos = (dx * ex + dy * ey) / (std::hypot(dx, dy) * std::hypot(ex, ey));
        EXPECT_GT(fCos, std::cos(kPi / 8)) << dx << ", " << dy;
    }
}
