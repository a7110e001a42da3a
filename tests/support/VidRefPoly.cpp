// VidRef polygons: the spans of the two fills worked out row by row from the rules, and the span
// pixels drawn one at a time.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "VidRef.h"

namespace VidRef {

namespace {

    // Zero counts as positive, which does no harm for an upright edge because its step and
    // remainder are 0.
    int64_t SignOf(int64_t n)
    {
        return n >= 0 ? 1 : -1;
    }

} // namespace

// Two walkers leave the topmost vertex, one forward and one backward through the list, and each
// row gets one span between them, the bottom row included. An outline with several separate parts
// in a row therefore needs ComplexFillSpans.
std::vector<PolySpan> FastFillSpans(const std::vector<Point>& v)
{
    std::vector<PolySpan> spans;
    const int n = static_cast<int>(v.size());
    if (n < 3)
        return spans;
    int top = 0;
    int32_t bottom = v[0].y;
    for (int i = 0; i < n; i++) {
        if (v[i].y < v[top].y)
            top = i;
        bottom = std::max(bottom, v[i].y);
    }
    // A flat outline gives no spans.
    if (bottom == v[top].y)
        return spans;

    // A walker: its end vertex, x, and the edge's stepping (kept when an edge does not run down).
    struct Walker {
        int end;
        int64_t x, sign = 1, step = 0, rem = 0, err = 0, dy = 0;
    };
    // Puts the walker on the edge that starts at its end vertex. Level edges are passed over, as
    // they have no rows to step through, and the skip count bounds that search.
    auto restart = [&](Walker& w, int dir) {
        int from = w.end;
        w.x = v[from].x;
        // Adding n keeps the index positive when walking backward from vertex 0.
        int next = (from + dir + n) % n;
        int skipped = 0;
        while (v[next].y == v[from].y && skipped < n) {
            from = next;
            w.x = v[from].x;
            next = (from + dir + n) % n;
            skipped++;
        }
        w.end = next;
        int64_t dx = int64_t(v[next].x) - v[from].x, dy = int64_t(v[next].y) - v[from].y;
        w.sign = SignOf(dx);
        int64_t adx = dx < 0 ? -dx : dx;
        if (dy > 0) {
            w.dy = dy;
            w.step = adx / dy;
            w.rem = adx % dy;
            // Together with the test err > 0 this puts the extra step late. For dx = 5 and dy = 2
            // the step is 2, the remainder 1 and err -1, so x runs 0, 2, 5.
            w.err = w.rem - dy;
        }
    };
    auto step = [](Walker& w) {
        w.x += w.step * w.sign;
        w.err += w.rem;
        if (w.err > 0) {
            w.x += w.sign;
            w.err -= w.dy;
        }
    };
    // Both end at the top vertex to begin with, so the first row makes both restart and pick up
    // their real edges.
    Walker a { top, v[top].x }, b { top, v[top].x };
    for (int32_t y = v[top].y; y <= bottom; y++) {
        // Forward restarts just on the exact row. If its new edge runs upward, its end row has
        // passed and it goes on with its old stepping, while the backward walker below tries again
        // on each row.
        if (y == v[a.end].y)
            restart(a, +1);
        if (v[b.end].y <= y)
            restart(b, -1);
        // The walkers may cross or run in either winding, so the span is put in order here. Both
        // ends belong to it.
        spans.push_back(PolySpan { y, std::min(a.x, b.x), std::max(a.x, b.x) });
        step(a);
        step(b);
    }
    return spans;
}

// Fills by the even-odd rule: the edges crossing a row are sorted by x and taken in pairs, so a
// row can have several spans and holes stay open.
std::vector<PolySpan> ComplexFillSpans(const std::vector<Point>& v)
{
    std::vector<PolySpan> spans;
    const int n = static_cast<int>(v.size());
    if (n < 3)
        return spans;
    struct Edge {
        int64_t x;
        int32_t y;
        int64_t sign, step, rem, err, dy, rows;
    };
    std::vector<Edge> table;
    for (int i = 0; i < n; i++) {
        Point p = v[i], q = v[(i + 1) % n];
        // Level edges have no height to divide by, and the edges that meet them give the row its
        // ends.
        if (p.y == q.y)
            continue;
        // Turned to run downward, so the direction of the outline does not matter.
        Point up = p.y < q.y ? p : q, lo = p.y < q.y ? q : p;
        int64_t dx = int64_t(lo.x) - up.x, adx = dx < 0 ? -dx : dx, dy = int64_t(lo.y) - up.y;
        // Starting at 1 - dy with the test err >= 0 puts the extra step early. For dx = 5 and dy =
        // 2, x runs 0, 3, 5, where the fast fill has 0, 2, 5.
        table.push_back(Edge { up.x, up.y, SignOf(dx), (adx / dy) * SignOf(dx), adx % dy, 1 - dy, dy, dy });
    }
    if (table.empty())
        return spans;
    // By upper y, then x; equal keys keep the outline's order.
    std::stable_sort(table.begin(), table.end(),
        [](const Edge& a, const Edge& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    size_t next = 0;
    std::vector<Edge> active;
    for (int32_t y = table[0].y; next < table.size() || !active.empty(); y++) {
        // Equality is enough because the table is sorted by y and the loop visits each row from
        // the first one on.
        while (next < table.size() && table[next].y == y)
            active.push_back(table[next++]);
        std::vector<int64_t> xs;
        for (const Edge& e : active)
            xs.push_back(e.x);
        // Sorted anew for each row, since edges may have crossed since the last one.
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            spans.push_back(PolySpan { y, xs[k], xs[k + 1] });
        // An edge leaves before its lower row while more edges are to come, after it once not.
        const bool bMore = next < table.size();
        std::vector<Edge> kept;
        for (Edge e : active) {
            // The count is compared as it was before this row. An edge with dy = 3 starting at row
            // 0 covers rows 0 to 2 while more edges wait, and row 3 too once none do.
            int64_t was = e.rows--;
            if (was <= (bMore ? 1 : 0))
                continue;
            e.x += e.step;
            e.err += e.rem;
            if (e.err >= 0) {
                e.x += e.sign;
                e.err -= e.dy;
            }
            kept.push_back(e);
        }
        active = kept;
    }
    return spans;
}

// Clips each span in unflipped coordinates, then mirrors or turns the position within the clip
// rectangle, so flipped pixels stay inside it.
void DrawPolySpans(Image& image, const std::vector<PolySpan>& spans, const Rect& rClip, uint32_t colour,
    uint32_t dwFlags, Point ptOrigin, const Display& display)
{
    const bool bMirror = (dwFlags & POLY_MIRROR) != 0;
    const bool bBottomUp = (dwFlags & POLY_BOTTOMUP) != 0;
    // Solid wins over blend when both bits are set, and neither bit means dither.
    enum {
        SOLID,
        BLEND,
        DITHER
    } kind
        = (dwFlags & POLY_SOLID) ? SOLID : ((dwFlags & POLY_BLEND) ? BLEND : DITHER);
    const int W = rClip.Width();
    for (const PolySpan& s : spans) {
        if (s.y < rClip.top || s.y >= rClip.bottom)
            continue;
        const int32_t memRow = bBottomUp ? rClip.bottom - 1 - s.y : s.y - rClip.top;
        // Counted from the unflipped row, so drawing bottom-up does not change the dither pattern
        // of a span.
        const int64_t absY = int64_t(ptOrigin.y) + (s.y - rClip.top);
        const int64_t from = std::max<int64_t>(s.left, rClip.left);
        // Span ends are inclusive and the clip's right edge is not.
        const int64_t to = std::min<int64_t>(s.right, int64_t(rClip.right) - 1);
        for (int64_t X = from; X <= to; X++) {
            const int32_t off = static_cast<int32_t>(X - rClip.left);
            const int32_t col = bMirror ? W - 1 - off : off;
            const int ix = rClip.left + col, iy = rClip.top + memRow;
            if (kind == DITHER) {
                // Unmirrored, the odd positions are drawn; mirrored, the flipped column is used
                // and the even ones are. In a clip 4 wide with absY and origin 0, offset 1 is
                // drawn both ways, as column 1 or column 2. The & 1 also gives 0 or 1 for negative
                // sums.
                const int64_t parity = ((bMirror ? col : off) + int64_t(ptOrigin.x) + absY) & 1;
                if (bMirror ? parity != 0 : parity == 0)
                    continue;
                image.Set(ix, iy, colour);
            } else if (kind == SOLID) {
                image.Set(ix, iy, colour);
            } else {
                // One quarter new and three quarters old, worked out per channel so that no carry
                // reaches the next one: 31 over 10 gives 61 / 4 = 15. Bits outside the three masks
                // end up 0.
                const uint32_t old = image.Get(ix, iy);
                uint32_t out = 0;
                for (int k = 0; k < 3; k++) {
                    const uint32_t c = (colour & display.Mask(k)) >> display.Shift(k);
                    const uint32_t e = (old & display.Mask(k)) >> display.Shift(k);
                    out |= ((c + 3 * e) / 4) << display.Shift(k);
                }
                image.Set(ix, iy, out);
            }
        }
    }
}

} // namespace VidRef
