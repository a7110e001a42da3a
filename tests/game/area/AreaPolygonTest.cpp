// The vertex-range check and the outline simplification shared by doors, containers and regions.
#include "AreaPolygon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<CPoint> Simplify(const std::vector<CPoint16>& in)
{
    std::vector<CPoint> out(in.size());
    const WORD n = SimplifyAreaPolygon(in.data(), static_cast<WORD>(in.size()), out.data());
    out.resize(n);
    return out;
}

// The same outline read from a vertex section's bytes: two vertices of another outline before
// it, one after it.
std::vector<CPoint> SimplifyFromSection(const std::vector<CPoint16>& in)
{
    std::vector<CPoint16> section { { 7, 7 }, { 8, 8 } };
    section.insert(section.end(), in.begin(), in.end());
    section.push_back({ 9, 9 });
    std::vector<BYTE> aBytes(section.size() * AREA_FILE_VERTEX_SIZE);
    for (size_t i = 0; i < section.size(); i++) {
        aBytes[4 * i] = static_cast<BYTE>(section[i].x);
        aBytes[4 * i + 1] = static_cast<BYTE>(section[i].x >> 8);
        aBytes[4 * i + 2] = static_cast<BYTE>(section[i].y);
        aBytes[4 * i + 3] = static_cast<BYTE>(section[i].y >> 8);
    }
    std::vector<CPoint> out(in.size());
    out.resize(SimplifyAreaVertices(aBytes.data(), 2, static_cast<WORD>(in.size()), out.data()));
    return out;
}

// The rule as stated, one vertex at a time: copy it, then while the last three kept lie on one
// column, one row or one slope in truncated thousandths, drop the middle one.
std::vector<CPoint> SimplifyByTheRule(const std::vector<CPoint16>& in)
{
    auto collinear = [](const CPoint& a, const CPoint& b, const CPoint& c) {
        if (a.x == b.x && b.x == c.x) {
            return true;
        }
        if (a.y == b.y && b.y == c.y) {
            return true;
        }
        if (a.x == b.x || b.x == c.x) {
            return false;
        }
        const int64_t nSlopeAB = (static_cast<int64_t>(a.y) - b.y) * 1000 / (static_cast<int64_t>(a.x) - b.x);
        const int64_t nSlopeBC = (static_cast<int64_t>(b.y) - c.y) * 1000 / (static_cast<int64_t>(b.x) - c.x);
        return nSlopeAB == nSlopeBC;
    };
    std::vector<CPoint> out;
    for (const CPoint16& pt : in) {
        out.push_back(CPoint(pt.x, pt.y));
        while (out.size() >= 3 && collinear(out[out.size() - 3], out[out.size() - 2], out[out.size() - 1])) {
            out.erase(out.end() - 2);
        }
    }
    return out;
}

} // namespace

TEST(AreaPolygonTest, DropsTheMiddleOfThreeCollinearVerticesAsTheyAreCopied)
{
    struct Case {
        const char* what;
        std::vector<CPoint16> in;
        std::vector<CPoint> out;
    };
    const Case cases[] = {
        { "a box keeps its corners", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
            { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } } },
        { "a point on a row goes", { { 0, 0 }, { 5, 0 }, { 10, 0 }, { 10, 10 } }, { { 0, 0 }, { 10, 0 }, { 10, 10 } } },
        { "a point on a column goes", { { 0, 0 }, { 0, 5 }, { 0, 10 }, { 7, 3 } }, { { 0, 0 }, { 0, 10 }, { 7, 3 } } },
        { "a run of points on one slope shrinks to its ends", { { 0, 0 }, { 2, 2 }, { 4, 4 }, { 6, 6 }, { 6, 0 } },
            { { 0, 0 }, { 6, 6 }, { 6, 0 } } },
        // 1/3 and 333/1000 agree to a thousandth in truncated division.
        { "slopes equal in thousandths", { { 0, 0 }, { 3, 1 }, { 3003, 1001 }, { 0, 50 } },
            { { 0, 0 }, { 3003, 1001 }, { 0, 50 } } },
        // 333.9 and 334.1 thousandths: less than one apart, yet they truncate to 333 and 334.
        { "slopes a fraction of a thousandth apart across a whole one",
            { { 0, 0 }, { 10000, 3339 }, { 20000, 6680 }, { 0, 50 } },
            { { 0, 0 }, { 10000, 3339 }, { 20000, 6680 }, { 0, 50 } } },
        // +0.5 and -0.5 thousandths both truncate to 0.
        { "slopes either side of level within a thousandth", { { 0, 0 }, { 2000, 1 }, { 4000, 0 }, { 0, 50 } },
            { { 0, 0 }, { 4000, 0 }, { 0, 50 } } },
        { "the closing edge is not examined", { { 5, 0 }, { 10, 0 }, { 10, 10 }, { 0, 0 } },
            { { 5, 0 }, { 10, 0 }, { 10, 10 }, { 0, 0 } } },
        { "coordinates at the top of a WORD", { { 65535, 0 }, { 0, 65535 }, { 1, 65535 }, { 2, 65535 } },
            { { 65535, 0 }, { 0, 65535 }, { 2, 65535 } } },
        { "two vertices", { { 1, 1 }, { 2, 2 } }, { { 1, 1 }, { 2, 2 } } },
        // B and its copy C: the column test skips the slope rule for A, B, C, so C stays until D
        // drops it (one row); A, B, D then agree (0 thousandths each), so B goes too. Looking only
        // once at the last three would keep B, and a second read of the outline would drop it.
        { "a drop that makes the triple before it collinear",
            { { 0, 0 }, { 2000, 1 }, { 2000, 1 }, { 3000, 1 }, { 0, 9 } }, { { 0, 0 }, { 3000, 1 }, { 0, 9 } } },
        { "none", {}, {} },
    };
    for (const Case& c : cases) {
        const std::vector<CPoint> out = Simplify(c.in);
        EXPECT_EQ(out, c.out) << c.what;
        EXPECT_EQ(SimplifyFromSection(c.in), c.out) << c.what << " (from the section's bytes)";
        // A second pass over the result (as a record written back is read again) keeps it whole.
        std::vector<CPoint16> again;
        for (const CPoint& pt : out) {
            again.push_back({ static_cast<WORD>(pt.x), static_cast<WORD>(pt.y) });
        }
        EXPECT_EQ(Simplify(again), out) << c.what;
    }
}

// Random outlines on small grids (many rows, columns, repeated points and shared slopes), on a
// grid of near-level and near-upright slopes, and over the whole WORD range, against the rule.
TEST(AreaPolygonTest, RandomOutlinesAgreeWithTheRule)
{
    std::mt19937 gen(52);
    struct Grid {
        const char* what;
        int nMaxX;
        int nMaxY;
    };
    const Grid grids[] = { { "4 x 4", 3, 3 }, { "9 x 9", 8, 8 }, { "3001 x 4", 3000, 3 },
        { "4 x 3001", 3, 3000 }, { "whole WORD", 65535, 65535 } };
    for (const Grid& grid : grids) {
        std::uniform_int_distribution<int> x(0, grid.nMaxX);
        std::uniform_int_distribution<int> y(0, grid.nMaxY);
        std::uniform_int_distribution<int> count(0, 40);
        for (int nOutline = 0; nOutline < 3000; nOutline++) {
            std::vector<CPoint16> in(static_cast<size_t>(count(gen)));
            for (CPoint16& pt : in) {
                pt = { static_cast<WORD>(x(gen)), static_cast<WORD>(y(gen)) };
            }
            const std::vector<CPoint> expected = SimplifyByTheRule(in);
            ASSERT_EQ(Simplify(in), expected) << grid.what << ", outline " << nOutline;
            ASSERT_EQ(SimplifyFromSection(in), expected) << grid.what << ", outline " << nOutline;
        }
    }
}

TEST(AreaPolygonTest, AVertexRangeOutsideTheSectionIsDroppedWithoutWrapping)
{
    EXPECT_EQ(CheckAreaVertexRange("AR", "Door", 0, 4, 4), 4);
    EXPECT_EQ(CheckAreaVertexRange("AR", "Door", 2, 0, 2), 0);
    EXPECT_EQ(CheckAreaVertexRange("AR", "Door", 1, 4, 4), 0);
    // A start near the top of a DWORD would wrap to a small end in 32 bits.
    EXPECT_EQ(CheckAreaVertexRange("AR", "Door", 0xFFFFFFFEu, 4, 100), 0);
}
