// The naive drawing reference: lines, thick lines, outlines, ellipses, reticles, lights, points.
#include "VidRef.h"

#include <algorithm>
#include <cstdlib>

namespace VidRef {

namespace {

    // Each side has its own bit, so a point past a corner carries two, and ANDing the codes of two
    // end points tells whether both lie beyond the same side.
    enum { CODE_ABOVE = 1, CODE_BELOW = 2, CODE_RIGHT = 4, CODE_LEFT = 8 };

    // The right and bottom edges count as inside, unlike the half-open rectangles the tile loops
    // use. For the rectangle 0, 0, 10, 10 the point x = 10 gets no code and x = 11 gets
    // CODE_RIGHT. ClipLine can therefore leave an end on column right or row bottom.
    int OutCode(int64_t x, int64_t y, const Rect& r)
    {
        int c = 0;
        if (y < r.top)
            c |= CODE_ABOVE;
        else if (y > r.bottom)
            c |= CODE_BELOW;
        if (x > r.right)
            c |= CODE_RIGHT;
        else if (x < r.left)
            c |= CODE_LEFT;
        return c;
    }

    // Where a routine's pointer puts a coordinate of its clip space in the image.
    struct Plotter {
        // Held by reference, so a Plotter must not outlive the image it draws into.
        Image& image;
        Point origin; // image position of the clip space's (cl, ct)
        int cl, ct;
        uint32_t v;
        void operator()(int64_t x, int64_t y) const
        {
            // With origin (100, 50) and (cl, ct) = (8, 4), the point (10, 5) lands on image pixel
            // (102, 51). The sums are 64 bits wide and are tested before they are narrowed to int.
            int64_t ix = origin.x + x - cl, iy = origin.y + y - ct;
            // Pixels outside the image are dropped here, so routines that run with clipping off
            // may still pass positions beyond its edges.
            if (ix >= 0 && iy >= 0 && ix < image.nWidth && iy < image.nHeight)
                image.Set(int(ix), int(iy), v);
        }
    };

    // The thin line's runs for major length A and minor length M (0 < M < A): M + 1 runs.
    std::vector<int> Runs(int64_t A, int64_t M)
    {
        // For A = 10 and M = 3: whole = 3, adjUp = 2, adjDown = 6, first = 2, last = 2 and error
        // starts at -2. The two middle steps bring error to 0 (a run of 3) and to 2 (a run of 4).
        // The result is 2, 3, 4, 2, which is 11 pixels, both end points included.
        std::vector<int> runs;
        // M divides here and in the remainder, so horizontal and vertical lines must be handled
        // before this is called.
        int64_t whole = A / M;
        int64_t adjUp = 2 * (A % M);
        int64_t adjDown = 2 * M;
        // The first and last runs are about half a full run, so that the steps are centred on the
        // ideal line. An odd length or a remainder leaves a pixel over, which goes to the first
        // run.
        int64_t first = whole / 2 + ((adjUp != 0 || (whole & 1)) ? 1 : 0);
        int64_t last = whole / 2 + 1;
        // adjDown stands for one whole major pixel in the doubled error scale, so the half pixel
        // left by an odd run length is added as M.
        int64_t error = adjUp / 2 - adjDown + ((whole & 1) ? M : 0);
        runs.push_back(int(first));
        for (int64_t i = 0; i < M - 1; i++) {
            error += adjUp;
            // The test is strict: an error of exactly 0 still gives the short run. Using >= would
            // move pixels between neighbouring runs.
            if (error > 0) {
                runs.push_back(int(whole + 1));
                error -= adjDown;
            } else {
                runs.push_back(int(whole));
            }
        }
        runs.push_back(int(last));
        return runs;
    }

    // Orders the end points by y; dx = |x2 - x1|, xstep, dy.
    void Order(int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2, int64_t& dx, int64_t& xstep, int64_t& dy)
    {
        // Lines are walked downwards, so only x needs a direction. Ends with equal y are not
        // swapped, so a horizontal line keeps its own direction through xstep.
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        dx = x2 - x1;
        // A vertical line gets xstep 1, which ThickLineRaw relies on when it offsets its start
        // column by h * xs.
        xstep = dx < 0 ? -1 : 1;
        if (dx < 0)
            dx = -dx;
        dy = y2 - y1;
    }

    // An arc along x: len pixels from (x, y), x one step right or left each pixel, y one row in
    // the pitch's direction when the step entry is 1. The y reached.
    int64_t ArcX(const Plotter& plot, const Rect* pClip, int64_t x, int64_t y, int64_t len, int nDir,
        bool bRight, const std::vector<uint8_t>& steps, size_t nFrom)
    {
        // A len of zero or less draws nothing and returns y unchanged, which happens when a trim
        // is longer than the arc.
        for (int64_t n = 0; n < len; n++) {
            // Clipping hides the pixel but not the movement: x and y advance all the same, so the
            // visible part of an arc has the same shape as the unclipped arc.
            if (pClip == nullptr || pClip->Contains(int32_t(x), int32_t(y)))
                plot(x, y);
            x += bRight ? 1 : -1;
            size_t e = nFrom + size_t(n);
            // Past the end of the table the arc runs on level rather than reading outside it.
            if (e < steps.size() && steps[e] == 1)
                y += nDir;
        }
        // This is the row after the last step has been applied, where the next pixel would go. The
        // reticle starts its tick line there.
        return y;
    }

    // ArcX with the axes exchanged, for the steep part of the curve: y moves by nDir on each pixel
    // and x moves sideways where the step entry is 1. It returns the x reached.
    int64_t ArcY(const Plotter& plot, const Rect* pClip, int64_t x, int64_t y, int64_t len, int nDir,
        bool bRight, const std::vector<uint8_t>& steps, size_t nFrom)
    {
        for (int64_t n = 0; n < len; n++) {
            if (pClip == nullptr || pClip->Contains(int32_t(x), int32_t(y)))
                plot(x, y);
            y += nDir;
            size_t e = nFrom + size_t(n);
            if (e < steps.size() && steps[e] == 1)
                x += bRight ? 1 : -1;
        }
        return x;
    }

} // namespace

// Cohen-Sutherland clipping. The arguments are written back only on success, so a rejected line
// leaves them as they were. An inverted rectangle, such as one shrunk by more than half its size,
// gives every point a code, so every line is rejected.
bool ClipLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, const Rect& r)
{
    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    // Each pass moves one end onto one side and codes both ends again. An end beyond a corner can
    // need two passes, and the second one works from the rounded result of the first.
    for (;;) {
        int c1 = OutCode(ax, ay, r), c2 = OutCode(bx, by, r);
        if (c1 == 0 && c2 == 0) {
            x1 = int32_t(ax);
            y1 = int32_t(ay);
            x2 = int32_t(bx);
            y2 = int32_t(by);
            return true;
        }
        // This test also protects the divisions below. Once no side is shared, the ends differ in
        // the coordinate being clipped, so the divisor cannot be zero.
        if (c1 & c2)
            return false;
        bool bFirst = c1 != 0;
        int c = bFirst ? c1 : c2;
        int64_t x = 0, y = 0;
        // The order of the sides, and taking the first end before the second, affects the rounding
        // and so the pixels; keep both.
        if (c & CODE_ABOVE) {
            y = r.top;
            // The division truncates toward zero. From (0, -10) to (20, 10) with top = 0 this
            // gives x = 0 + 20 * 10 / 20 = 10.
            x = ax + (bx - ax) * (r.top - ay) / (by - ay);
        } else if (c & CODE_BELOW) {
            y = r.bottom;
            x = ax + (bx - ax) * (r.bottom - ay) / (by - ay);
        } else if (c & CODE_RIGHT) {
            x = r.right;
            y = ay + (by - ay) * (r.right - ax) / (bx - ax);
        } else {
            x = r.left;
            y = ay + (by - ay) * (r.left - ax) / (bx - ax);
        }
        if (bFirst) {
            ax = x;
            ay = y;
        } else {
            bx = x;
            by = y;
        }
    }
}

// Midpoint steps for the flat part of an ellipse with half axes a (along the walk) and b, starting
// at the end of axis b. Entry i is 1 when the curve moves one pixel toward the centre after pixel
// i. CalculateArc(4, 4) gives 0, 1, 0. Callers exchange the arguments to get the steep part.
std::vector<uint8_t> CalculateArc(int a, int b)
{
    std::vector<uint8_t> steps;
    int64_t a2 = int64_t(a) * a, b2 = int64_t(b) * b;
    int64_t limit = 2 * a2 * b;
    // The decision value is kept in integers: a2 >> 2 is the quarter that comes from testing half
    // a pixel away, with its fraction dropped.
    int64_t d = (a2 >> 2) - a2 * b;
    int64_t t = 0;
    // The body runs at least once, so the table is not empty even when an axis is 0; callers read
    // entry 0 without checking.
    do {
        d += b2 + t;
        if (d < 0) {
            steps.push_back(0);
        } else {
            steps.push_back(1);
            // limit tracks 2 * a2 times the remaining height and t tracks 2 * b2 times the
            // distance walked. Where they meet the slope passes one, and the arc along the other
            // axis takes over.
            limit -= 2 * a2;
            d -= limit;
        }
        t += 2 * b2;
    } while (t < limit);
    return steps;
}

// Draws a line with both end points included and returns false if clipping leaves nothing of it.
// With bClipped true the ends are taken as already clipped, but rClip still matters: its left and
// top fix which coordinates fall on origin.
bool LineRaw(Image& image, Point origin, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Rect& rClip,
    uint32_t v, bool bClipped)
{
    if (!bClipped && !ClipLine(x1, y1, x2, y2, rClip))
        return false;
    int64_t ax = x1, ay = y1, bx = x2, by = y2, dx, xs, dy;
    Order(ax, ay, bx, by, dx, xs, dy);
    Plotter plot { image, origin, rClip.left, rClip.top, v };
    int64_t x = ax, y = ay;
    // A line of a single point has dx and dy both 0 and comes here, where the loop plots one
    // pixel. These special cases also keep M = 0 and M = A away from Runs.
    if (dx == 0) {
        for (int64_t i = 0; i <= dy; i++)
            plot(x, y + i);
    } else if (dy == 0) {
        for (int64_t i = 0; i <= dx; i++)
            plot(x + i * xs, y);
    } else if (dx == dy) {
        for (int64_t i = 0; i <= dx; i++)
            plot(x + i * xs, y + i);
    } else {
        bool bYMajor = dx < dy;
        int64_t A = bYMajor ? dy : dx, M = bYMajor ? dx : dy;
        std::vector<int> runs = Runs(A, M);
        // From (0, 0) to (10, 3) the runs 2, 3, 4, 2 fill columns 0-1, 2-4, 5-8 and 9-10 on rows 0
        // to 3. The minor coordinate moves once after each run.
        for (size_t r = 0; r < runs.size(); r++) {
            for (int i = 0; i < runs[r]; i++) {
                plot(x, y);
                if (bYMajor)
                    y++;
                else
                    x += xs;
            }
            if (bYMajor)
                x += xs;
            else
                y++;
        }
    }
    return true;
}

// Draws a band around the line, beginning h pixels back from the upper end on both axes. The
// straight, diagonal and general cases build its slanted ends in different ways, so a change to
// one does not carry over to the others.
bool ThickLineRaw(Image& image, Point origin, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    const Rect& rClip, int t, uint32_t v, bool bClipped)
{
    int h = (t + 1) / 2;
    if (!bClipped) {
        // The centre line is clipped to a smaller rectangle to leave room for the band's
        // thickness. For t = 3 the ends stay 2 pixels inside each side.
        Rect shrunk { rClip.left + h, rClip.top + h, rClip.right - h, rClip.bottom - h };
        if (!ClipLine(x1, y1, x2, y2, shrunk))
            return false;
    }
    int64_t ax = x1, ay = y1, bx = x2, by = y2, dx, xs, dy;
    Order(ax, ay, bx, by, dx, xs, dy);
    Plotter plot { image, origin, rClip.left, rClip.top, v };
    int64_t ox = ax - h * xs, oy = ay - h;
    if (dx == 0) {
        // The band is t + 1 columns wide, and each column starts one row lower than the one
        // before. With t = 2 and a line from (5, 5) to (5, 9), columns 4, 5 and 6 start at rows 4,
        // 5 and 6 and are 5 pixels long.
        for (int k = 0; k <= t; k++)
            for (int64_t i = 0; i <= dy; i++)
                plot(ox + k, oy + k + i);
    } else if (dy == 0) {
        // The rows lean the same way along the line's own direction, so a line drawn to the left
        // has its slant mirrored.
        for (int k = 0; k <= t; k++)
            for (int64_t i = 0; i <= dx; i++)
                plot(ox + (k + i) * xs, oy + k);
    } else if (dx == dy) {
        // The diagonal is built in three parts: t rows that lengthen from a fixed start, a middle
        // of equal rows that shift by one each, and t rows that shorten. For t = 3 and dx = 10
        // these are lengths 3, 4, 5, then seven rows of 5, then 5, 4, 3.
        int64_t row = oy;
        int64_t L = 0;
        for (int i = 0; i < t; i++, row++) {
            // The growth stops at dx, so a diagonal shorter than the thickness does not get rows
            // longer than it can fill.
            L = t - 1 + std::min<int64_t>(i + 1, dx);
            for (int64_t p = 0; p < L; p++)
                plot(ox + p * xs, row);
        }
        // The middle is shortened by an odd number: t itself when odd, otherwise t - 1.
        int64_t tp = (t & 1) ? t : t - 1;
        int64_t nMiddle = std::max<int64_t>(0, dx - tp);
        int64_t start = 1;
        for (int64_t m = 0; m < nMiddle; m++, row++, start++)
            for (int64_t p = 0; p < L; p++)
                plot(ox + (start + p) * xs, row);
        // start goes up while the length goes down, so the far end of these rows stays on one
        // column and only the near end moves.
        for (int c = 0; c < t; c++, row++, start++)
            for (int64_t p = 0; p < L - c; p++)
                plot(ox + (start + p) * xs, row);
    } else {
        // The band: span k on minor line k reaches from the start of thin run
        // max(0, k - (t - 1)) to the end of thin run min(k, last) plus t rounded down to even.
        bool bYMajor = dx < dy;
        int64_t A = bYMajor ? dy : dx, M = bYMajor ? dx : dy;
        std::vector<int> runs = Runs(A, M);
        // For the runs 2, 3, 4, 2 start is 0, 2, 5, 9 and end is 2, 5, 9, 11: positions along the
        // major axis, with end exclusive.
        std::vector<int64_t> start(runs.size()), end(runs.size());
        int64_t pos = 0;
        for (size_t r = 0; r < runs.size(); r++) {
            start[r] = pos;
            pos += runs[r];
            end[r] = pos;
        }
        int64_t tEven = t & ~1;
        int64_t nLast = int64_t(runs.size()) - 1;
        // With those runs and t = 3 there are 6 spans: 0-3, 0-6, 0-10, 2-12, 5-12 and 9-12. Each
        // one covers the thin runs of up to t neighbouring minor lines.
        for (int64_t k = 0; k < M + t; k++) {
            int64_t a = std::max<int64_t>(0, k - (t - 1));
            int64_t b = std::min<int64_t>(k, nLast);
            if (a > nLast)
                continue;
            for (int64_t p = start[size_t(a)]; p < end[size_t(b)] + tEven; p++) {
                if (bYMajor)
                    plot(ox + k * xs, oy + p);
                else
                    plot(ox + p * xs, oy + k);
            }
        }
    }
    return true;
}

// The coordinates are parameters held by value, so clipping does not reach the caller. The origin
// is the corner of rClip, which cancels the Plotter's shift: here clip coordinates are image
// coordinates.
bool DrawLine(Image& image, const Display& d, int x1, int y1, int x2, int y2, const Rect& rClip, uint32_t rgb)
{
    if (!ClipLine(x1, y1, x2, y2, rClip))
        return false;
    return LineRaw(image, Point { rClip.left, rClip.top }, x1, y1, x2, y2, rClip, d.Convert(rgb), true);
}

bool DrawThickLine(
    Image& image, const Display& d, int x1, int y1, int x2, int y2, const Rect& rClip, int t, uint32_t rgb)
{
    // This must stay the same as the shrinking in ThickLineRaw, which is skipped because the ends
    // are passed on as already clipped.
    int h = (t + 1) / 2;
    Rect shrunk { rClip.left + h, rClip.top + h, rClip.right - h, rClip.bottom - h };
    if (!ClipLine(x1, y1, x2, y2, shrunk))
        return false;
    return ThickLineRaw(
        image, Point { rClip.left, rClip.top }, x1, y1, x2, y2, rClip, t, d.Convert(rgb), true);
}

// Joins neighbouring points without closing the figure. The result is that of the last segment
// alone, and is false when there are fewer than two points.
bool DrawLines(
    Image& image, const Display& d, const Rect& rClip, const std::vector<Point>& points, uint32_t rgb, int t)
{
    bool bResult = false;
    uint32_t v = d.Convert(rgb);
    Point origin { rClip.left, rClip.top };
    for (size_t i = 1; i < points.size(); i++) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        // Thickness 1 needs the thin routine, because ThickLineRaw makes a straight line t + 1
        // pixels wide and would draw two.
        if (t == 1)
            bResult = LineRaw(image, origin, a.x, a.y, b.x, b.y, rClip, v, false);
        else
            bResult = ThickLineRaw(image, origin, a.x, a.y, b.x, b.y, rClip, t, v, false);
    }
    return bResult;
}

// Draws the closed outline after subtracting offset from each point. The result says whether there
// was anything to try, so it is true even if every edge falls outside rRect.
bool DrawPolygon(Image& image, const Display& d, const std::vector<Point>& points, const Rect& rRect,
    uint32_t rgb, Point offset)
{
    if (points.empty() || rRect.IsEmpty())
        return false;
    uint32_t v = d.Convert(rgb);
    Point origin { rRect.left, rRect.top };
    size_t n = points.size();
    for (size_t i = 0; i < n; i++) {
        const Point& a = points[i];
        // The modulo joins the last point to the first. A single point is joined to itself and
        // gives one pixel.
        const Point& b = points[(i + 1) % n];
        LineRaw(
            image, origin, a.x - offset.x, a.y - offset.y, b.x - offset.x, b.y - offset.y, rRect, v, false);
    }
    return true;
}

// The edges are drawn on r.right and r.bottom themselves, so the outline is one pixel larger than
// the half-open area of r.
bool DrawRect(Image& image, const Display& d, const Rect& r, const Rect& rClip, uint32_t rgb)
{
    Rect I = Intersect(r, rClip);
    uint32_t v = d.Convert(rgb);
    Point origin { I.left, I.top };
    // LineRaw counts right and bottom as inside, so the width and height serve directly as the
    // last column and row.
    Rect rel { 0, 0, I.Width(), I.Height() };
    // The sides come from r, not from the intersection, so a side that was cut away is rejected
    // instead of being drawn along the clip edge. For r = 10, 10, 20, 20 clipped at right = 15, R
    // is 10 while rel.right is 5, and the right side is not drawn.
    int L = r.left - I.left, T = r.top - I.top, R = r.right - I.left, B = r.bottom - I.top;
    LineRaw(image, origin, L, T, R, T, rel, v, false);
    LineRaw(image, origin, L, B, R, B, rel, v, false);
    LineRaw(image, origin, L, T, L, B, rel, v, false);
    LineRaw(image, origin, R, T, R, B, rel, v, false);
    return true;
}

// Centre and clip share one coordinate space; the clip's corner, or (0, 0) without a clip, falls
// on origin. Two arc tables of four arcs each make the outline, meeting where the slope passes
// one.
void DrawEllipseOnSurface(
    Image& image, const Display& d, Point origin, Point centre, Point axes, const Rect* pClip, uint32_t rgb)
{
    Plotter plot { image, origin, pClip ? pClip->left : 0, pClip ? pClip->top : 0, d.Convert(rgb) };
    int64_t cx = centre.x, cy = centre.y, ax = axes.x, ay = axes.y;
    std::vector<uint8_t> s = CalculateArc(axes.x, axes.y);
    int64_t n = int64_t(s.size());
    ArcX(plot, pClip, cx, cy - ay, n, +1, false, s, 0);
    // The right half begins one column over with step 0 already applied and reads the table from
    // entry 1, so that it continues the left half's curve without plotting the middle pixel again.
    ArcX(plot, pClip, cx + 1, cy - ay + s[0], n - 1, +1, true, s, 1);
    ArcX(plot, pClip, cx, cy + ay, n, -1, false, s, 0);
    ArcX(plot, pClip, cx + 1, cy + ay - s[0], n - 1, -1, true, s, 1);
    // Exchanging the axes gives the steep arcs, which start at the left and right ends and walk up
    // and down from the centre row.
    s = CalculateArc(axes.y, axes.x);
    int64_t m = int64_t(s.size());
    ArcY(plot, pClip, cx - ax, cy, m, -1, true, s, 0);
    ArcY(plot, pClip, cx - ax + s[0], cy + 1, m - 1, +1, true, s, 1);
    ArcY(plot, pClip, cx + ax, cy, m, -1, false, s, 0);
    ArcY(plot, pClip, cx + ax - s[0], cy + 1, m - 1, +1, false, s, 1);
}

bool DrawEllipse(Image& image, const Display& d, Point centre, Point axes, const Rect& rClip, uint32_t rgb)
{
    // The box has a margin of one pixel on each side of the axes.
    Rect B { centre.x - axes.x - 1, centre.y - axes.y - 1, centre.x + axes.x + 1, centre.y + axes.y + 1 };
    Rect I = Intersect(B, rClip);
    // An ellipse wholly outside the clip counts as success, not as a failure.
    if (I.IsEmpty())
        return true;
    // When the clip is exactly the box, the test for each pixel is left out. rel would then start
    // at (0, 0), the same base the Plotter takes for a null clip, so positions do not change.
    bool bSame
        = rClip.left == B.left && rClip.top == B.top && rClip.right == B.right && rClip.bottom == B.bottom;
    Rect rel { I.left - B.left, I.top - B.top, I.right - B.left, I.bottom - B.top };
    DrawEllipseOnSurface(
        image, d, Point { I.left, I.top }, Point { axes.x, axes.y }, axes, bSame ? nullptr : &rel, rgb);
    return true;
}

void DrawRecticleOnSurface(
    Image& image, const Display& d, Point origin, const Recticle& desc, const Rect* pClip, uint32_t rgb)
{
    uint32_t v = d.Convert(rgb);
    Plotter plot { image, origin, pClip ? pClip->left : 0, pClip ? pClip->top : 0, v };
    // ClipLine keeps ends that lie on right and bottom, so the rectangle for the lines is one
    // smaller there to stay off column right and row bottom. Its left and top must stay those of
    // pClip, or the lines would shift against the arcs.
    Rect lineClip = pClip ? Rect { pClip->left, pClip->top, pClip->right - 1, pClip->bottom - 1 } : Rect {};
    // Without a clip the lines are passed as already clipped, and only the image bounds stop them.
    bool bLineClipped = pClip == nullptr;
    auto line = [&](int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
        LineRaw(image, origin, int32_t(xa), int32_t(ya), int32_t(xb), int32_t(yb), lineClip, v, bLineClipped);
    };
    int64_t X = desc.x, Y = desc.y;
    // The offsets push the arcs outward from the centre without changing their curve, because the
    // step tables are built from the axes alone.
    int64_t RX = int64_t(desc.xAxis) + desc.xOffset, RY = int64_t(desc.yAxis) + desc.yOffset;
    int64_t tx = desc.xTick, ty = desc.yTick, kx = desc.xTrim, ky = desc.yTrim;
    std::vector<uint8_t> s = CalculateArc(desc.xAxis, desc.yAxis);
    int64_t L = int64_t(s.size()) - 1;
    int64_t y2;
    // Each arc stops kx pixels short, and a line runs from the pixel after its end to the tick's
    // tip. With L = 10 and kx = 3 the left arc covers X to X - 6 and its line starts at X - 7,
    // which is X + kx - L.
    y2 = ArcX(plot, pClip, X, Y - RY, L - kx, +1, false, s, 0);
    line(X + kx - L, y2, X, Y - RY + ty);
    // The right arc starts at X + 1 and so is one pixel shorter; both sides end at the same
    // distance from X.
    y2 = ArcX(plot, pClip, X + 1, Y - RY + s[0], L - kx - 1, +1, true, s, 1);
    line(X + L - kx, y2, X, Y - RY + ty);
    y2 = ArcX(plot, pClip, X, Y + RY, L - kx, -1, false, s, 0);
    line(X + kx - L, y2, X, Y + RY - ty);
    y2 = ArcX(plot, pClip, X + 1, Y + RY - s[0], L - kx - 1, -1, true, s, 1);
    line(X + L - kx, y2, X, Y + RY - ty);
    s = CalculateArc(desc.yAxis, desc.xAxis);
    int64_t M = int64_t(s.size());
    int64_t x2;
    // The steep arcs use the full table length M, while L above is one less than its table.
    x2 = ArcY(plot, pClip, X - RX, Y, M - ky, -1, true, s, 0);
    line(x2, Y + ky - M, X - RX + tx, Y);
    x2 = ArcY(plot, pClip, X - RX + s[0], Y + 1, M - ky - 1, +1, true, s, 1);
    line(x2, Y + M - ky, X - RX + tx, Y);
    x2 = ArcY(plot, pClip, X + RX, Y, M - ky, -1, false, s, 0);
    line(x2, Y + ky - M, X + RX - tx, Y);
    x2 = ArcY(plot, pClip, X + RX - s[0], Y + 1, M - ky - 1, +1, false, s, 1);
    line(x2, Y + M - ky, X + RX - tx, Y);
}

bool DrawRecticle(Image& image, const Display& d, const Recticle& desc, const Rect& rClip, uint32_t rgb)
{
    int32_t ex = int32_t(desc.xAxis) + desc.xOffset + 1, ey = int32_t(desc.yAxis) + desc.yOffset + 1;
    Rect B { desc.x - ex, desc.y - ey, desc.x + ex, desc.y + ey };
    Rect I = Intersect(B, rClip);
    if (I.IsEmpty())
        return true;
    // A copy takes the new centre, so the caller's description is left alone and sizes, ticks and
    // trims carry over.
    Recticle rel = desc;
    rel.x = int32_t(desc.xAxis) + desc.xOffset;
    rel.y = int32_t(desc.yAxis) + desc.yOffset;
    bool bSame
        = rClip.left == B.left && rClip.top == B.top && rClip.right == B.right && rClip.bottom == B.bottom;
    Rect relClip { I.left - B.left, I.top - B.top, I.right - B.left, I.bottom - B.top };
    DrawRecticleOnSurface(image, d, Point { I.left, I.top }, rel, bSame ? nullptr : &relClip, rgb);
    return true;
}

// Brightens the pixels already in the image inside an ellipse, strongest in the middle and fading
// outward. Each visit multiplies what is there, so a pixel visited twice would be lit twice; the
// rows are laid out with that in mind.
void DrawLightingEffect(Image& image, const Display& d, Point origin, Point centre, Point radii,
    uint32_t rgbIntensity, uint32_t rgbAmbient)
{
    int rx = radii.x, ry = radii.y;
    // The boost is divided by ry below.
    if (ry == 0)
        return;
    int amb[3], inten[3];
    for (int k = 0; k < 3; k++) {
        amb[k] = int((rgbAmbient >> (8 * k)) & 0xFF);
        inten[k] = int((rgbIntensity >> (8 * k)) & 0xFF);
        // Ambient light is first dimmed by the display's lighting colour, so 200 under a channel
        // of 128 becomes 200 * 128 / 256 = 100. White is left out because 255 / 256 would darken
        // it slightly.
        if (d.rgbLighting != 0xFFFFFF)
            amb[k] = amb[k] * int((d.rgbLighting >> (8 * k)) & 0xFF) / 256;
    }
    int64_t P[3], S[3];
    bool bAny = false;
    for (int k = 0; k < 3; k++) {
        // Darker surroundings strengthen the light by half of what the ambient lacks to 255. With
        // intensity 100 and ambient 55, raw is 100 + 100 = 200.
        int raw = std::min(255, inten[k] + ((255 - amb[k]) >> 1));
        // 64 is the neutral factor, so only the part above it is a boost. It is rounded down to a
        // multiple of ry so that each row changes by a whole step: raw = 200 with ry = 10 gives P
        // = 130 and S = 13.
        P[k] = raw <= 64 ? 0 : (int64_t(raw - 64) / ry) * ry;
        S[k] = P[k] / ry;
        bAny = bAny || P[k] != 0;
    }
    // With no boost in any channel each factor would be 64 and leave the colours as they are. A
    // radius larger than the boost ends here too.
    if (!bAny)
        return;
    int nBits = d.Bits();
    auto pixel = [&](int64_t x, int64_t y, const int64_t* f) {
        int64_t ix = origin.x + x, iy = origin.y + y;
        if (ix < 0 || iy < 0 || ix >= image.nWidth || iy >= image.nHeight)
            return;
        uint32_t v = image.Get(int(ix), int(iy));
        uint32_t out = 0;
        for (int k = 0; k < 3; k++) {
            uint32_t mask = d.Mask(k);
            int sh = d.Shift(k);
            int64_t c = int64_t((v & mask) >> sh);
            int64_t cmax = int64_t(mask >> sh);
            // Each channel stops at its own maximum so that it cannot spill into its neighbour: 20
            // with factor 128 gives 40, which becomes 31 in a five-bit channel.
            int64_t n = std::min(cmax, c * f[k] / 64);
            out |= uint32_t(n) << sh;
        }
        if (nBits == 16)
            out &= 0xFFFF;
        image.Set(int(ix), int(iy), out);
    };
    // A row of width w with boost B and peak column c0: pixel c0 + m gets
    // 64 + (w - |m|) * (B / w), the quotient truncated once per row.
    auto row = [&](int64_t y, int64_t c0, int64_t w, const int64_t* B) {
        int64_t q[3];
        for (int k = 0; k < 3; k++)
            q[k] = B[k] / w;
        for (int64_t m = -(w - 1); m <= w - 1; m++) {
            int64_t f[3];
            for (int k = 0; k < 3; k++)
                f[k] = 64 + (w - (m < 0 ? -m : m)) * q[k];
            pixel(c0 + m, y, f);
        }
    };
    int64_t x = centre.x, y = centre.y;
    // The caps are the rows where the flat arc steps. Entry j holding 1 closes a row of width j +
    // 1, and n counts those rows from the tip inward, so the boost grows by S each time.
    std::vector<uint8_t> e = CalculateArc(rx, ry);
    for (int nCap = 0; nCap < 2; nCap++) {
        int64_t n = 0;
        for (size_t j = 0; j < e.size(); j++) {
            if (e[j] != 1)
                continue;
            n++;
            int64_t B[3] = { n * S[0], n * S[1], n * S[2] };
            int64_t r = nCap == 0 ? y - ry + (n - 1) : y + ry - (n - 1);
            row(r, x, int64_t(j) + 1, B);
        }
    }
    // The middle rows use the steep arc: the width starts at rx and loses a pixel where the table
    // holds 1.
    std::vector<uint8_t> dd = CalculateArc(ry, rx);
    int64_t c = int64_t(dd.size());
    int64_t w = rx;
    for (int64_t n = 0; n < c; n++) {
        if (n > 0)
            w -= dd[size_t(n - 1)];
        // P is ry * S, so the boost falls by one S per row. With P = 130 and S = 13 the centre row
        // has 130 and the row above it 117.
        int64_t B[3] = { P[0] - n * S[0], P[1] - n * S[1], P[2] - n * S[2] };
        row(y - n, x - 1, w, B);
    }
    w = rx;
    // The lower half starts at n = 1, since the centre row is already lit. Its boost lags by one
    // row: y + 1 still gets the full P and y + 2 gets P - S.
    for (int64_t n = 1; n < c; n++) {
        w -= dd[size_t(n - 1)];
        int64_t B[3] = { P[0] - (n - 1) * S[0], P[1] - (n - 1) * S[1], P[2] - (n - 1) * S[2] };
        row(y + n, x - 1, w, B);
    }
}

void DrawPoints(Image& image, const Display& d, Point origin, const std::vector<Point>& points,
    const Rect& rClip, uint32_t rgb, bool bNoClip)
{
    uint32_t v = d.Convert(rgb);
    for (const Point& p : points) {
        // Points are tested against rClip in their own coordinates, before origin is added.
        // bNoClip makes rClip irrelevant.
        if (!bNoClip && !rClip.Contains(p.x, p.y))
            continue;
        image.Plot(origin.x + p.x, origin.y + p.y, v);
    }
}

} // namespace VidRef
