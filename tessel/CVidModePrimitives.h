// The pixel layer shared by the drawing primitives of CVidMode (internal to tessel): a pixel target
// (locked pointer, pitch and the surface bounds around it) and the line, arc and light algorithms,
// written once and instantiated per pixel size (2, 3 or 4 bytes) by CVidMode_Primitives16.cpp,
// CVidMode_Primitives24.cpp and CVidMode_Primitives32.cpp.
//
// Coordinates are relative to the target's pointer. Every pixel is tested against the target's
// bounds (the surface around the pointer) unless the figure's box lies inside them, so nothing is
// ever written outside the surface; inside it the figures are exactly those of the algorithms.
// Pixels are read and written with byte copies (no casts of possibly unaligned pointers).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "CVidMode.h"
#include "TsAssert.h"

namespace VidPrim {

typedef long long Coord; // 64-bit: no intermediate overflows for any 32-bit input

// ---- pixels -------------------------------------------------------------------------------------

template <int BPP> inline void Put(BYTE* p, DWORD v);
template <> inline void Put<2>(BYTE* p, DWORD v)
{
    const WORD w = static_cast<WORD>(v);
    std::memcpy(p, &w, 2);
}
template <> inline void Put<3>(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
}
template <> inline void Put<4>(BYTE* p, DWORD v)
{
    std::memcpy(p, &v, 4);
}

template <int BPP> inline DWORD Get(const BYTE* p);
template <> inline DWORD Get<2>(const BYTE* p)
{
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
}
template <> inline DWORD Get<3>(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
}
template <> inline DWORD Get<4>(const BYTE* p)
{
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}

// ---- target -------------------------------------------------------------------------------------

// Bounds (pixels relative to the pointer, right and bottom exclusive) of memory that is not known
// to belong to a surface: the caller's, drawn as told.
inline RECT UnlimitedBounds()
{
    return { INT_MIN, INT_MIN, INT_MAX, INT_MAX };
}

template <int BPP> struct Target {
    BYTE* p; // pixel (0, 0)
    ptrdiff_t pitch; // bytes per row, positive
    RECT b; // writable pixels relative to p

    bool Inside(Coord x, Coord y) const { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; }
    // The inclusive box (x0, y0)-(x1, y1) lies wholly inside the bounds.
    bool Holds(Coord x0, Coord y0, Coord x1, Coord y1) const
    {
        return Inside(x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1) && Inside(x0 < x1 ? x1 : x0, y0 < y1 ? y1 : y0);
    }
    BYTE* At(Coord x, Coord y) const
    {
        return p + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * BPP;
    }
    template <bool CHECK> void Plot(Coord x, Coord y, DWORD c) const
    {
        if (!CHECK || Inside(x, y)) {
            Put<BPP>(At(x, y), c);
        }
    }
    // n pixels from (x, y), stepping (sx, sy) after each; (x, y) ends one step past the last.
    template <bool CHECK> void Run(Coord& x, Coord& y, Coord n, int sx, int sy, DWORD c) const
    {
        if (n <= 0) {
            return;
        }
        if (!CHECK || (Inside(x, y) && Inside(x + (n - 1) * sx, y + (n - 1) * sy))) {
            BYTE* q = At(x, y);
            const ptrdiff_t step = static_cast<ptrdiff_t>(sy) * pitch + sx * BPP;
            for (Coord i = 0; i < n; i++, q += step) {
                Put<BPP>(q, c);
            }
            x += n * sx;
            y += n * sy;
            return;
        }
        // Partly outside: test pixel by pixel, jumping over a run that misses the bounds' rows.
        if (sy == 0 && (y < b.top || y >= b.bottom)) {
            x += n * sx;
            return;
        }
        for (Coord i = 0; i < n; i++) {
            Plot<true>(x, y, c);
            x += sx;
            y += sy;
        }
    }
};

// The target for pSurface from the mode's known surfaces.
template <int BPP> inline Target<BPP> MakeTarget(const CVidMode& mode, void* pSurface, ptrdiff_t pitchBytes)
{
    Target<BPP> t;
    t.p = static_cast<BYTE*>(pSurface);
    t.pitch = pitchBytes < 0 ? -pitchBytes : pitchBytes;
    if (!mode.GetDrawBounds(pSurface, static_cast<LONG>(t.pitch), BPP, t.b)) {
        t.b = UnlimitedBounds();
    }
    if (pSurface == NULL) {
        t.b = { 0, 0, 0, 0 };
    }
    return t;
}

// ---- run-length slices --------------------------------------------------------------------------

// The runs of a run-slice line of major length A and minor length M (0 < M < A): run 0 the first,
// runs 1 .. M - 1 the middle ones by the error term, run M the last. Runs are asked for in order.
struct RunSlices {
    Coord whole, adjUp, adjDown, error, first, last, minor;
    Coord next = 0; // index of the next run

    RunSlices(Coord A, Coord M)
        : whole(A / M)
        , adjUp(2 * (A % M))
        , adjDown(2 * M)
        , error(0)
        , first(0)
        , last(0)
        , minor(M)
    {
        error = adjUp / 2 - adjDown + ((whole & 1) ? M : 0);
        first = whole / 2 + ((adjUp != 0 || (whole & 1)) ? 1 : 0);
        last = whole / 2 + 1;
    }
    Coord Next()
    {
        const Coord i = next++;
        if (i == 0) {
            return first;
        }
        if (i >= minor) {
            return last;
        }
        error += adjUp;
        if (error > 0) {
            error -= adjDown;
            return whole + 1;
        }
        return whole;
    }
};

// ---- thin lines ---------------------------------------------------------------------------------

// The line from (x1, y1) to (x2, y2), already in pointer coordinates and ordered y1 <= y2.
template <int BPP, bool CHECK>
void LineBody(const Target<BPP>& t, Coord x1, Coord y1, Coord x2, Coord y2, DWORD c)
{
    const int xs = (x2 < x1) ? -1 : 1;
    const Coord dx = (x2 < x1) ? x1 - x2 : x2 - x1;
    const Coord dy = y2 - y1;
    Coord x = x1;
    Coord y = y1;
    if (dx == 0) {
        t.template Run<CHECK>(x, y, dy + 1, 0, 1, c);
    } else if (dy == 0) {
        t.template Run<CHECK>(x, y, dx + 1, xs, 0, c);
    } else if (dx == dy) {
        t.template Run<CHECK>(x, y, dx + 1, xs, 1, c);
    } else if (dx < dy) {
        RunSlices runs(dy, dx);
        for (Coord j = 0; j <= dx; j++) {
            t.template Run<CHECK>(x, y, runs.Next(), 0, 1, c);
            x += xs;
        }
    } else {
        RunSlices runs(dx, dy);
        for (Coord j = 0; j <= dy; j++) {
            t.template Run<CHECK>(x, y, runs.Next(), xs, 0, c);
            y += 1;
        }
    }
}

// DrawLine16/24/32: clip unless bClipped, order by y, draw relative to rClip's top-left.
template <int BPP>
BOOL Line(const Target<BPP>& t, INT x1, INT y1, INT x2, INT y2, const RECT& rClip, DWORD c, BOOL bClipped)
{
    if (!bClipped && !CVidMode::ClipLine(x1, y1, x2, y2, rClip)) {
        return FALSE;
    }
    Coord ax = x1, ay = y1, bx = x2, by = y2;
    if (ay > by) {
        Coord tx = ax, ty = ay;
        ax = bx, ay = by, bx = tx, by = ty;
    }
    ax -= rClip.left, bx -= rClip.left, ay -= rClip.top, by -= rClip.top;
    if (t.Holds(ax, ay, bx, by)) {
        LineBody<BPP, false>(t, ax, ay, bx, by, c);
    } else {
        LineBody<BPP, true>(t, ax, ay, bx, by, c);
    }
    return TRUE;
}

// ---- thick lines --------------------------------------------------------------------------------

template <int BPP, bool CHECK>
void ThickBody(const Target<BPP>& t, Coord ox, Coord oy, int xs, Coord dx, Coord dy, Coord nT, DWORD c)
{
    if (dx == 0) {
        // t + 1 columns, each one pixel right of and one row below the one before.
        for (Coord k = 0; k <= nT; k++) {
            Coord x = ox + k, y = oy + k;
            t.template Run<CHECK>(x, y, dy + 1, 0, 1, c);
        }
    } else if (dy == 0) {
        for (Coord k = 0; k <= nT; k++) {
            Coord x = ox + k * xs, y = oy + k;
            t.template Run<CHECK>(x, y, dx + 1, xs, 0, c);
        }
    } else if (dx == dy) {
        // 45 degrees: rows along x in three groups (growing, steady, shrinking).
        Coord row = oy;
        Coord len = 0;
        for (Coord i = 0; i < nT; i++, row++) {
            len = nT - 1 + ((i + 1 < dx) ? i + 1 : dx);
            Coord x = ox, y = row;
            t.template Run<CHECK>(x, y, len, xs, 0, c);
        }
        Coord start = ox + xs;
        const Coord nMiddle = dx - ((nT & 1) ? nT : nT - 1);
        for (Coord i = 0; i < nMiddle; i++, row++, start += xs) {
            Coord x = start, y = row;
            t.template Run<CHECK>(x, y, len, xs, 0, c);
        }
        for (Coord i = 0; i < nT; i++, row++, start += xs) {
            Coord x = start, y = row;
            t.template Run<CHECK>(x, y, len - i, xs, 0, c);
        }
    } else {
        // One span per minor step: span k from the start of thin run max(0, k - (t - 1)) to the
        // end of thin run min(k, last) plus t rounded down to even.
        const bool bXMajor = dx > dy;
        const Coord A = bXMajor ? dx : dy;
        const Coord M = bXMajor ? dy : dx;
        const int mx = bXMajor ? xs : 0, my = bXMajor ? 0 : 1; // major step
        const int nx = bXMajor ? 0 : xs, ny = bXMajor ? 1 : 0; // minor step
        const Coord nEven = nT & ~static_cast<Coord>(1);
        RunSlices front(A, M);
        RunSlices back(A, M);
        Coord nFront = 0; // index of the front run
        Coord frontEnd = front.Next() - 1; // its last position
        Coord nBack = 0; // index of the back run
        Coord backStart = 0; // its first position
        for (Coord k = 0; k < M + nT; k++) {
            const Coord f = (k < M) ? k : M;
            while (nFront < f) {
                frontEnd += front.Next();
                nFront++;
            }
            const Coord bIndex = (k - (nT - 1) > 0) ? k - (nT - 1) : 0;
            while (nBack < bIndex) {
                backStart += back.Next();
                nBack++;
            }
            Coord x = ox + backStart * mx + k * nx;
            Coord y = oy + backStart * my + k * ny;
            t.template Run<CHECK>(x, y, frontEnd + nEven - backStart + 1, mx, my, c);
        }
    }
}

// DrawThickLine16/24/32.
template <int BPP>
BOOL ThickLine(const Target<BPP>& t, INT x1, INT y1, INT x2, INT y2, const RECT& rClip, INT nThickness,
    DWORD c, BOOL bClipped)
{
    if (nThickness > CVidMode::PRIMITIVE_MAX_EXTENT || nThickness < -CVidMode::PRIMITIVE_MAX_EXTENT) {
        return FALSE;
    }
    const Coord h = (static_cast<Coord>(nThickness) + 1) / 2;
    if (!bClipped) {
        const RECT rShrunk = { static_cast<LONG>(rClip.left + h), static_cast<LONG>(rClip.top + h),
            static_cast<LONG>(rClip.right - h), static_cast<LONG>(rClip.bottom - h) };
        if (!CVidMode::ClipLine(x1, y1, x2, y2, rShrunk)) {
            return FALSE;
        }
    }
    Coord ax = x1, ay = y1, bx = x2, by = y2;
    if (ay > by) {
        Coord tx = ax, ty = ay;
        ax = bx, ay = by, bx = tx, by = ty;
    }
    const int xs = (bx < ax) ? -1 : 1;
    const Coord dx = (bx < ax) ? ax - bx : bx - ax;
    const Coord dy = by - ay;
    const Coord ox = ax - h * xs - rClip.left;
    const Coord oy = ay - h - rClip.top;
    // A box that holds every figure: the line grown by the thickness (and a margin) each way.
    const Coord m = 2 * (nThickness < 0 ? 0 : nThickness) + 2;
    if (t.Holds(ax - rClip.left - m, ay - rClip.top - m, bx - rClip.left + m, by - rClip.top + m)
        && t.Holds(bx - rClip.left - m, ay - rClip.top - m, ax - rClip.left + m, by - rClip.top + m)) {
        ThickBody<BPP, false>(t, ox, oy, xs, dx, dy, nThickness, c);
    } else {
        ThickBody<BPP, true>(t, ox, oy, xs, dx, dy, nThickness, c);
    }
    return TRUE;
}

// ---- arcs, ellipses, reticles -------------------------------------------------------------------

// One arc run (x-stepping when bXMajor): the coordinate reached along the minor axis. The clip
// (when given) is in the same coordinates as x and y and the pointer addresses its top-left; the
// steps beyond nSteps read as 0.
template <int BPP>
Coord Arc(const Target<BPP>& t, bool bXMajor, Coord x, Coord y, Coord n, int nPitchSign, bool bRight,
    const BYTE* pSteps, Coord nSteps, const RECT* pClip, DWORD c)
{
    const Coord ox = pClip != NULL ? pClip->left : 0;
    const Coord oy = pClip != NULL ? pClip->top : 0;
    const int xs = bRight ? 1 : -1;
    for (Coord i = 0; i < n; i++) {
        if (pClip == NULL || (x >= pClip->left && x < pClip->right && y >= pClip->top && y < pClip->bottom)) {
            t.template Plot<true>(x - ox, y - oy, c);
        }
        const bool bStep = i < nSteps && pSteps[i] != 0;
        if (bXMajor) {
            x += xs;
            if (bStep) {
                y += nPitchSign;
            }
        } else {
            y += nPitchSign;
            if (bStep) {
                x += xs;
            }
        }
    }
    return bXMajor ? y : x;
}

// Clamps a 64-bit coordinate into INT for the INT-typed members.
inline INT ToInt(Coord v)
{
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<INT>(v));
}

// ---- lights -------------------------------------------------------------------------------------

// How a pixel's channels are found: position and width per channel (red, green, blue).
struct Channels {
    int shift[3];
    int bits[3];
};

// Lights one row: width w, boosts per channel, peak column c0 on row y.
template <int BPP>
void LightRow(const Target<BPP>& t, const Channels& ch, Coord c0, Coord y, Coord w, const Coord boost[3],
    bool bClearTop)
{
    if (w <= 0 || y < t.b.top || y >= t.b.bottom) {
        return;
    }
    const Coord q[3] = { boost[0] / w, boost[1] / w, boost[2] / w };
    Coord xFirst = c0 - (w - 1);
    Coord xLast = c0 + (w - 1);
    if (xFirst < t.b.left) {
        xFirst = t.b.left;
    }
    if (xLast >= t.b.right) {
        xLast = t.b.right - 1;
    }
    for (Coord x = xFirst; x <= xLast; x++) {
        const Coord m = (x < c0) ? c0 - x : x - c0;
        BYTE* p = t.At(x, y);
        const DWORD v = Get<BPP>(p);
        DWORD out = 0;
        for (int k = 0; k < 3; k++) {
            const DWORD maxv = (1u << ch.bits[k]) - 1;
            const DWORD cv = (v >> ch.shift[k]) & maxv;
            const Coord f = 64 + (w - m) * q[k];
            Coord nv = (static_cast<Coord>(cv) * f) / 64;
            if (nv < 0) {
                nv = 0;
            }
            if (nv > static_cast<Coord>(maxv)) {
                nv = maxv;
            }
            out |= static_cast<DWORD>(nv) << ch.shift[k];
        }
        if (!bClearTop) {
            // Bits outside the three channels (the unused bit of 5-5-5) are kept.
            DWORD keep = 0xFFFFFFFFu;
            for (int k = 0; k < 3; k++) {
                keep &= ~(((1u << ch.bits[k]) - 1) << ch.shift[k]);
            }
            out |= v & keep & ((BPP == 2) ? 0xFFFFu : 0xFFFFFFu);
        }
        Put<BPP>(p, out);
    }
}

// ---- ellipses and reticles ----------------------------------------------------------------------

// The arc step buffer of an ellipse or reticle with semi-axes a and b: max(a, b) bytes (at least 1).
struct ArcSteps {
    std::vector<BYTE> a;
    explicit ArcSteps(Coord nAxisA, Coord nAxisB)
        : a(static_cast<size_t>(
                (nAxisA > nAxisB ? nAxisA : nAxisB) > 0 ? (nAxisA > nAxisB ? nAxisA : nAxisB) : 1),
            0)
    {
    }
    BYTE* p() { return a.data(); }
};

// The ellipse outline of DrawEllipse16/24/32 (axes of 0 or less, or too large, draw nothing).
template <int BPP>
void Ellipse(
    CVidMode& mode, const Target<BPP>& t, Coord cx, Coord cy, Coord ax, Coord ay, const RECT* pClip, DWORD c)
{
    if (ax <= 0 || ay <= 0 || ax > CVidMode::PRIMITIVE_MAX_EXTENT || ay > CVidMode::PRIMITIVE_MAX_EXTENT) {
        return;
    }
    const Coord nMax = ax > ay ? ax : ay;
    ArcSteps steps(ax, ay);
    BYTE* s = steps.p();
    const Coord n = mode.CalculateArc(static_cast<INT>(ax), static_cast<INT>(ay), s);
    if (!(n <= nMax)) {
        AssertionFailed(__LINE__, __FILE__, "nArcLength <= max(axis.cx, axis.cy)", nullptr);
    }
    Arc<BPP>(t, true, cx, cy - ay, n, 1, false, s, n, pClip, c);
    Arc<BPP>(t, true, cx + 1, cy - ay + s[0], n - 1, 1, true, s + 1, n - 1, pClip, c);
    Arc<BPP>(t, true, cx, cy + ay, n, -1, false, s, n, pClip, c);
    Arc<BPP>(t, true, cx + 1, cy + ay - s[0], n - 1, -1, true, s + 1, n - 1, pClip, c);
    // The step buffer holds max(cx, cy) entries, all that this pattern needs. (A strict "<" here
    // would stop the program for every tall narrow ellipse, such as axes (2, 20), and for (1, 1).)
    const Coord m = mode.CalculateArc(static_cast<INT>(ay), static_cast<INT>(ax), s);
    if (!(m <= nMax)) {
        AssertionFailed(__LINE__, __FILE__, "nArcLength <= max(axis.cx, axis.cy)", nullptr);
    }
    Arc<BPP>(t, false, cx - ax, cy, m, -1, true, s, m, pClip, c);
    Arc<BPP>(t, false, cx - ax + s[0], cy + 1, m - 1, 1, true, s + 1, m - 1, pClip, c);
    Arc<BPP>(t, false, cx + ax, cy, m, -1, false, s, m, pClip, c);
    Arc<BPP>(t, false, cx + ax - s[0], cy + 1, m - 1, 1, false, s + 1, m - 1, pClip, c);
}

// The reticle of DrawRecticle16/24/32; line(x1, y1, x2, y2, rLineClip, bClipped) is the depth's
// own line member.
template <int BPP, typename LineFn>
void Recticle(CVidMode& mode, const Target<BPP>& t, const CVidMode::RECTICLEDESC& r, const RECT* pClip,
    DWORD c, LineFn line)
{
    const Coord A = r.xAxis, B = r.yAxis;
    if (A <= 0 || B <= 0) {
        return;
    }
    const Coord X = r.x, Y = r.y;
    const Coord RX = A + r.xOffset, RY = B + r.yOffset;
    const Coord tx = r.xTick, ty = r.yTick, kx = r.xTrim, ky = r.yTrim;
    RECT rLine = { 0, 0, 0, 0 };
    BOOL bClipped = TRUE;
    if (pClip != NULL) {
        rLine = { pClip->left, pClip->top, pClip->right - 1, pClip->bottom - 1 };
        bClipped = FALSE;
    }
    auto notch = [&](Coord x1, Coord y1, Coord x2, Coord y2) {
        line(ToInt(x1), ToInt(y1), ToInt(x2), ToInt(y2), rLine, bClipped);
    };
    const Coord nMax = A > B ? A : B;
    ArcSteps steps(A, B);
    BYTE* s = steps.p();
    const Coord L = mode.CalculateArc(static_cast<INT>(A), static_cast<INT>(B), s) - 1;
    if (!(L < nMax)) {
        AssertionFailed(
            __LINE__, __FILE__, "nArcLength < max(recticleDesc.xAxis, recticleDesc.yAxis)", nullptr);
    }
    Coord e = Arc<BPP>(t, true, X, Y - RY, L - kx, 1, false, s, L + 1, pClip, c);
    notch(X + kx - L, e, X, Y - RY + ty);
    e = Arc<BPP>(t, true, X + 1, Y - RY + s[0], L - kx - 1, 1, true, s + 1, L, pClip, c);
    notch(X + L - kx, e, X, Y - RY + ty);
    e = Arc<BPP>(t, true, X, Y + RY, L - kx, -1, false, s, L + 1, pClip, c);
    notch(X + kx - L, e, X, Y + RY - ty);
    e = Arc<BPP>(t, true, X + 1, Y + RY - s[0], L - kx - 1, -1, true, s + 1, L, pClip, c);
    notch(X + L - kx, e, X, Y + RY - ty);
    // As for the ellipse: the buffer holds what the side arcs read ("<" would stop tall reticles).
    const Coord M = mode.CalculateArc(static_cast<INT>(B), static_cast<INT>(A), s);
    if (!(M <= nMax)) {
        AssertionFailed(
            __LINE__, __FILE__, "nArcLength <= max(recticleDesc.xAxis, recticleDesc.yAxis)", nullptr);
    }
    e = Arc<BPP>(t, false, X - RX, Y, M - ky, -1, true, s, M, pClip, c);
    notch(e, Y + ky - M, X - RX + tx, Y);
    e = Arc<BPP>(t, false, X - RX + s[0], Y + 1, M - ky - 1, 1, true, s + 1, M - 1, pClip, c);
    notch(e, Y + M - ky, X - RX + tx, Y);
    e = Arc<BPP>(t, false, X + RX, Y, M - ky, -1, false, s, M, pClip, c);
    notch(e, Y + ky - M, X + RX - tx, Y);
    e = Arc<BPP>(t, false, X + RX - s[0], Y + 1, M - ky - 1, 1, false, s + 1, M - 1, pClip, c);
    notch(e, Y + M - ky, X + RX - tx, Y);
}

// ---- light effect -------------------------------------------------------------------------------

// DrawLightingEffect16/24/32 around (x, y) relative to the target's pointer.
template <int BPP>
void Light(CVidMode& mode, const Target<BPP>& t, const Channels& ch, bool bClearTop, Coord x, Coord y,
    const SIZE& radii, COLORREF rgbIntensity, COLORREF rgbAmbient)
{
    const Coord rx = radii.cx, ry = radii.cy;
    if (ry == 0) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Divide by zero avoided");
        return;
    }
    if (rx < 0 || ry < 0 || rx > CVidMode::PRIMITIVE_MAX_EXTENT || ry > CVidMode::PRIMITIVE_MAX_EXTENT) {
        return;
    }
    Coord ambient[3] = { GetRValue(rgbAmbient), GetGValue(rgbAmbient), GetBValue(rgbAmbient) };
    const COLORREF rgbTint = mode.GetLightingColor();
    if (rgbTint != 0xFFFFFF) {
        ambient[0] = ambient[0] * GetRValue(rgbTint) / 256;
        ambient[1] = ambient[1] * GetGValue(rgbTint) / 256;
        ambient[2] = ambient[2] * GetBValue(rgbTint) / 256;
    }
    const Coord intensity[3] = { GetRValue(rgbIntensity), GetGValue(rgbIntensity), GetBValue(rgbIntensity) };
    Coord peak[3];
    Coord step[3];
    for (int k = 0; k < 3; k++) {
        Coord raw = intensity[k] + ((255 - ambient[k]) >> 1);
        if (raw > 255) {
            raw = 255;
        }
        peak[k] = (raw <= 64) ? 0 : ((raw - 64) / ry) * ry;
        step[k] = peak[k] / ry;
    }
    if (peak[0] == 0 && peak[1] == 0 && peak[2] == 0) {
        return;
    }
    ArcSteps steps(rx, ry);
    BYTE* s = steps.p();
    // Caps: a row of width j + 1 for each entry j that is 1, growing boosts, from the far rows in.
    const Coord n = mode.CalculateArc(static_cast<INT>(rx), static_cast<INT>(ry), s);
    for (int nSide = 0; nSide < 2; nSide++) {
        Coord row = (nSide == 0) ? y - ry : y + ry;
        Coord nDrawn = 0;
        for (Coord j = 0; j < n; j++) {
            if (s[j] == 0) {
                continue;
            }
            nDrawn++;
            const Coord boost[3] = { nDrawn * step[0], nDrawn * step[1], nDrawn * step[2] };
            LightRow<BPP>(t, ch, x, row, j + 1, boost, bClearTop);
            row += (nSide == 0) ? 1 : -1;
        }
    }
    // Middle: the centre row and the rows above and below it, narrowing by the entries of the
    // arc along the vertical radius, with the peak one column left of the caps'.
    const Coord c = mode.CalculateArc(static_cast<INT>(ry), static_cast<INT>(rx), s);
    Coord w = rx;
    for (Coord i = 0; i < c; i++) {
        const Coord boost[3] = { peak[0] - i * step[0], peak[1] - i * step[1], peak[2] - i * step[2] };
        LightRow<BPP>(t, ch, x - 1, y - i, w, boost, bClearTop);
        w -= s[i];
    }
    w = rx;
    for (Coord i = 1; i < c; i++) {
        w -= s[i - 1];
        const Coord boost[3]
            = { peak[0] - (i - 1) * step[0], peak[1] - (i - 1) * step[1], peak[2] - (i - 1) * step[2] };
        LightRow<BPP>(t, ch, x - 1, y + i, w, boost, bClearTop);
    }
}

} // namespace VidPrim
