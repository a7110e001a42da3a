// CRect and the rectangle functions: edges, emptiness, set operations, operators.
#include <gtest/gtest.h>

#include "afx/CRect.h"
#include "win32/Rect.h"

namespace {

// Checks each edge on its own, so that a failure names the edge. It takes a plain RECT and so
// accepts a CRect too.
void ExpectRect(const RECT& rect, LONG nLeft, LONG nTop, LONG nRight, LONG nBottom)
{
    EXPECT_EQ(rect.left, nLeft);
    EXPECT_EQ(rect.top, nTop);
    EXPECT_EQ(rect.right, nRight);
    EXPECT_EQ(rect.bottom, nBottom);
}

TEST(CRectTest, GeometryAndPointInside)
{
    CRect rect(10, 20, 30, 60);
    EXPECT_EQ(rect.Width(), 20);
    EXPECT_EQ(rect.Height(), 40);
    EXPECT_TRUE(rect.Size() == CSize(20, 40));
    EXPECT_TRUE(rect.TopLeft() == CPoint(10, 20));
    EXPECT_TRUE(rect.BottomRight() == CPoint(30, 60));
    EXPECT_TRUE(rect.CenterPoint() == CPoint(20, 40));
    // The sum of the edges is -3, and integer division gives -3 / 2 = -1; rounding down would give
    // -2.
    EXPECT_TRUE(CRect(-3, -3, 0, 0).CenterPoint() == CPoint(-1, -1)); // rounded toward zero

    // Left and top edges are inside; right and bottom edges are outside.
    struct CCase {
        LONG x, y;
        BOOL bInside;
    };
    const CCase cases[] = {
        { 10, 20, TRUE },
        { 29, 59, TRUE },
        { 30, 20, FALSE },
        { 10, 60, FALSE },
        { 9, 30, FALSE },
        { 20, 19, FALSE },
        { 30, 60, FALSE },
    };
    for (const CCase& c : cases) {
        POINT pt = { c.x, c.y };
        // The method and the free function must agree, so each point goes through both, and the
        // coordinates are printed if one fails.
        EXPECT_EQ(rect.PtInRect(pt), c.bInside) << c.x << "," << c.y;
        EXPECT_EQ(::PtInRect(&rect, pt), c.bInside) << c.x << "," << c.y;
    }
    EXPECT_FALSE(CRect().PtInRect(CPoint(0, 0))); // an empty rectangle holds no point

    EXPECT_TRUE(CRect().IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
    // A right edge left of the left edge counts as empty, not only an equal one.
    EXPECT_TRUE(CRect(5, 5, 4, 10).IsRectEmpty());
    // Null is stricter than empty: it takes all four edges being zero.
    EXPECT_FALSE(CRect(5, 5, 4, 10).IsRectNull());
    EXPECT_FALSE(rect.IsRectEmpty());
    EXPECT_TRUE(::IsRectEmpty(nullptr));
}

TEST(CRectTest, IntersectAndUnion)
{
    struct CCase {
        RECT a, b;
        BOOL bIntersects;
        RECT intersection;
        RECT unionRect;
    };
    const CCase cases[] = {
        // overlapping
        { { 0, 0, 10, 10 }, { 5, 5, 15, 15 }, TRUE, { 5, 5, 10, 10 }, { 0, 0, 15, 15 } },
        // disjoint: the intersection is empty and FALSE
        { { 0, 0, 10, 10 }, { 20, 20, 30, 30 }, FALSE, { 0, 0, 0, 0 }, { 0, 0, 30, 30 } },
        // touching at an edge is disjoint (the right edge is outside)
        { { 0, 0, 10, 10 }, { 10, 0, 20, 10 }, FALSE, { 0, 0, 0, 0 }, { 0, 0, 20, 10 } },
        // containment
        { { 0, 0, 100, 100 }, { 10, 10, 20, 20 }, TRUE, { 10, 10, 20, 20 }, { 0, 0, 100, 100 } },
        // an empty rectangle is ignored by the union
        { { 50, 50, 50, 60 }, { 1, 2, 3, 4 }, FALSE, { 0, 0, 0, 0 }, { 1, 2, 3, 4 } },
    };
    for (const CCase& c : cases) {
        // The filler 99 shows that the result is written even when nothing intersects: the edges
        // must become 0, not stay as they were.
        CRect result(99, 99, 99, 99);
        EXPECT_EQ(result.IntersectRect(&c.a, &c.b), c.bIntersects);
        EXPECT_TRUE(result == c.intersection);
        RECT plain = { 99, 99, 99, 99 };
        EXPECT_EQ(::IntersectRect(&plain, &c.a, &c.b), c.bIntersects);
        EXPECT_TRUE(::EqualRect(&plain, &c.intersection));
        EXPECT_TRUE((CRect(c.a) & c.b) == c.intersection);

        // In each row at least one rectangle isn't empty, so the union is TRUE even where the
        // intersection is FALSE.
        EXPECT_TRUE(result.UnionRect(&c.a, &c.b));
        EXPECT_TRUE(result == c.unionRect);
        EXPECT_TRUE((CRect(c.a) | c.b) == c.unionRect);
    }

    RECT empty = { 3, 3, 3, 3 };
    RECT out = { 1, 1, 1, 1 };
    // With both sources empty the union is FALSE, and the target is set to zeros rather than left
    // at 1.
    EXPECT_FALSE(::UnionRect(&out, &empty, &empty));
    ExpectRect(out, 0, 0, 0, 0);

    // The destination may be a source.
    CRect a(0, 0, 10, 10);
    // Left and top take the larger values, max(0, 5) = 5 and max(0, -5) = 0; right and bottom take
    // the smaller, min(10, 20) = 10 and min(10, 5) = 5.
    a &= CRect(5, -5, 20, 5);
    ExpectRect(a, 5, 0, 10, 5);
    a |= CRect(0, 0, 1, 1);
    ExpectRect(a, 0, 0, 10, 5);
    // The sources do overlap, so the FALSE comes from the missing destination alone.
    EXPECT_FALSE(::IntersectRect(nullptr, &a, &a));
}

TEST(CRectTest, MovingAndResizing)
{
    CRect rect(10, 10, 20, 20);
    rect.OffsetRect(5, -5);
    ExpectRect(rect, 15, 5, 25, 15);
    // Inflating moves each edge outwards, so the width grows by twice the first argument: from 10
    // to 14 here.
    rect.InflateRect(2, 3);
    ExpectRect(rect, 13, 2, 27, 18);
    rect.DeflateRect(2, 3);
    ExpectRect(rect, 15, 5, 25, 15);
    // With four arguments each edge has its own amount: 15 - 1, 5 - 2, 25 + 3 and 15 + 4.
    // Deflating by a rectangle with the same numbers undoes it.
    rect.InflateRect(1, 2, 3, 4);
    ExpectRect(rect, 14, 3, 28, 19);
    rect.DeflateRect(CRect(1, 2, 3, 4));
    ExpectRect(rect, 15, 5, 25, 15);

    CRect flipped(30, 40, 10, 20);
    // Left and right are swapped because 30 > 10, and top and bottom because 40 > 20.
    flipped.NormalizeRect();
    ExpectRect(flipped, 10, 20, 30, 40);

    CRect r(0, 0, 4, 4);
    ExpectRect(r + CPoint(1, 2), 1, 2, 5, 6);
    ExpectRect(r - CSize(1, 2), -1, -2, 3, 2);
    ExpectRect(r + CRect(1, 1, 1, 1), -1, -1, 5, 5); // adding a rectangle inflates
    // The cast selects the operator that takes a rectangle pointer; the rectangle is moved by the
    // point.
    ExpectRect(CPoint(2, 2) + static_cast<LPCRECT>(r), 2, 2, 6, 6);
    r += CPoint(10, 10);
    r -= CSize(5, 5);
    ExpectRect(r, 5, 5, 9, 9);
    EXPECT_TRUE(r != CRect(5, 5, 9, 10));

    r.SetRect(CPoint(1, 2), CPoint(3, 4));
    ExpectRect(r, 1, 2, 3, 4);
    EXPECT_TRUE(CRect(CPoint(1, 2), CSize(2, 2)) == r);
    // The conversion gives a pointer to r itself, so the two calls below change r: (1, 2, 3, 4) is
    // moved to (2, 3, 4, 5) and then widened to (1, 3, 5, 5).
    LPRECT pRaw = r;
    ::OffsetRect(pRaw, 1, 1);
    ::InflateRect(pRaw, 1, 0);
    ExpectRect(r, 1, 3, 5, 5);
    r.SetRectEmpty();
    EXPECT_TRUE(r.IsRectNull());
    r.CopyRect(CRect(7, 8, 9, 10));
    EXPECT_TRUE(r.EqualRect(CRect(7, 8, 9, 10)));
}

TEST(CRectTest, PointsAndSizes)
{
    CPoint pt(3, 4);
    pt.Offset(1, 1);
    EXPECT_TRUE(pt == CPoint(4, 5));
    EXPECT_TRUE(pt - CPoint(1, 1) == CSize(3, 4)); // point - point is a size
    EXPECT_TRUE(pt + CSize(1, 1) == CPoint(5, 6));
    EXPECT_TRUE(-pt == CPoint(-4, -5));
    pt -= CSize(4, 5);
    EXPECT_TRUE(pt == CPoint(0, 0));
    // The low half is x and the high half is y: 0x0003 is 3, and 0xFFFE read as a signed 16-bit
    // number is -2. Unsigned halves would give 65534.
    EXPECT_TRUE(CPoint(static_cast<DWORD>(0xFFFE0003u)) == CPoint(3, -2)); // signed 16-bit halves
    EXPECT_TRUE(CSize(static_cast<DWORD>(0x0001FFFFu)) == CSize(-1, 1));
    CSize size(2, 3);
    size += CSize(1, 1);
    EXPECT_TRUE(size == CSize(3, 4));
    // The operand on the right decides the type of the result: a size plus a point is a point.
    EXPECT_TRUE(size + CPoint(1, 1) == CPoint(4, 5));
    EXPECT_TRUE(-size == CSize(-3, -4));
}

} // namespace
