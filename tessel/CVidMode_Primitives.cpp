// CVidMode: the lock layer and the OnSurface dispatch of the drawing primitives, line clipping,
// the arc step pattern, polylines and points (see vidmode/PrimitivesDecl.h).
#include <vector>

#include "CTessel.h"
#include "CVidMode.h"
#include "vidmode/EllipseSteps.h"
#include "CVidModePrimitives.h"
#include "TsAssert.h"
#include "win32/Rect.h"

using VidPrim::Coord;

namespace {

// FALSE as well when no CTessel object exists, so callers then take the surface path instead of
// the OpenGL one.
BOOL Is3d()
{
    return g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
}

// Falls back to 16 bits while there is no CTessel object. The dispatch switches below know 16, 24
// and 32, and any other depth draws nothing.
WORD CurrentDepth()
{
    return (g_pTessel != NULL) ? g_pTessel->cVideo.GetBitsPerPixels() : 16;
}

// Sets the mode's draw surface for the duration of a call.
class CDrawSurfaceScope {
public:
    // Installs the descriptor and keeps the one it replaced, so nested scopes unwind like a stack:
    // DrawLines sets one, and an OnSurface call made inside another scope puts the outer
    // descriptor back when it ends. Only the pointer is stored, so the descriptor must outlive the
    // scope.
    CDrawSurfaceScope(CVidMode& mode, const DDSURFACEDESC* pDesc)
        : m_mode(mode)
        , m_pPrevious(mode.SetDrawSurface(pDesc))
    {
    }
    ~CDrawSurfaceScope() { m_mode.SetDrawSurface(m_pPrevious); }
    // A copy would put the previous descriptor back a second time, possibly while a later scope is
    // still active.
    CDrawSurfaceScope(const CDrawSurfaceScope&) = delete;
    CDrawSurfaceScope& operator=(const CDrawSurfaceScope&) = delete;

private:
    CVidMode& m_mode;
    const DDSURFACEDESC* m_pPrevious;
};

// DirectDraw expects dwSize to be filled in before a descriptor is passed to it. The zeroed rest
// also lets BoundsFrom recognise a descriptor that was never locked, by its null lpSurface and
// zero sizes.
DDSURFACEDESC EmptyDesc()
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    return desc;
}

// The bounds of the surface a descriptor describes, relative to pSurface when it lies within it.
bool BoundsFrom(
    const DDSURFACEDESC* pDesc, const void* pSurface, LONG lPitchBytes, INT nBytesPerPixel, RECT& r)
{
    // A descriptor that is missing, unlocked or without a size can't describe any bounds.
    // Rejecting a zero or negative pitch here also protects the division by lPitch further down.
    if (pDesc == NULL || pDesc->lpSurface == NULL || pSurface == NULL || pDesc->lPitch <= 0
        || pDesc->dwWidth == 0 || pDesc->dwHeight == 0 || nBytesPerPixel <= 0) {
        return false;
    }
    const LONG lPitch = pDesc->lPitch;
    // Only the size of the caller's pitch has to match, not its sign. With a different pitch, the
    // row and column worked out below would be meaningless.
    if ((lPitchBytes < 0 ? -static_cast<Coord>(lPitchBytes) : lPitchBytes) != lPitch) {
        return false;
    }
    // A bit count of 0 means the descriptor doesn't state its format, and the caller's pixel size
    // is then taken as it is.
    const DWORD dwBits = pDesc->ddpfPixelFormat.dwRGBBitCount;
    if (dwBits != 0 && static_cast<INT>(dwBits / 8) != nBytesPerPixel) {
        return false;
    }
    // lpSurface points at the locked rectangle's corner, not at the surface's first pixel. With a
    // pitch of 2048, 2 bytes per pixel and a lock at (10, 5), the corner lies 5 * 2048 + 10 * 2 =
    // 10260 bytes in, and stepping back by that much gives the surface's start.
    const Coord nBefore = static_cast<Coord>(pDesc->rcLocked.top) * lPitch
        + static_cast<Coord>(pDesc->rcLocked.left) * nBytesPerPixel;
    const uintptr_t nLocked = reinterpret_cast<uintptr_t>(pDesc->lpSurface);
    const uintptr_t nBase = nLocked - static_cast<uintptr_t>(nBefore);
    const uintptr_t nAt = reinterpret_cast<uintptr_t>(pSurface);
    // This test has to come before the subtraction: the values are unsigned, so an address below
    // the base would wrap to a huge offset.
    if (nAt < nBase) {
        return false;
    }
    const uintptr_t nOffset = nAt - nBase;
    const uintptr_t nRow = nOffset / static_cast<uintptr_t>(lPitch);
    const uintptr_t nColumnBytes = nOffset % static_cast<uintptr_t>(lPitch);
    // The address must fall on an existing row and on a pixel boundary within it.
    if (nRow >= pDesc->dwHeight || nColumnBytes % static_cast<uintptr_t>(nBytesPerPixel) != 0) {
        return false;
    }
    const uintptr_t nColumn = nColumnBytes / static_cast<uintptr_t>(nBytesPerPixel);
    // The pitch can be wider than the visible row, so an address in the padding after the last
    // pixel is turned down too.
    if (nColumn >= pDesc->dwWidth) {
        return false;
    }
    // The bounds are relative to pSurface, so left and top are zero or negative. In the example
    // above, an 800 x 600 surface seen from its locked corner, column 10 of row 5, gives (-10, -5,
    // 790, 595).
    r.left = -static_cast<LONG>(nColumn);
    r.top = -static_cast<LONG>(nRow);
    r.right = static_cast<LONG>(pDesc->dwWidth - nColumn);
    r.bottom = static_cast<LONG>(pDesc->dwHeight - nRow);
    return true;
}

// Callers add and subtract in Coord and narrow to INT only here, once the sums are finished.
RECT MakeRect(Coord l, Coord t, Coord r, Coord b)
{
    return { VidPrim::ToInt(l), VidPrim::ToInt(t), VidPrim::ToInt(r), VidPrim::ToInt(b) };
}

} // namespace

// ---- draw surface ---------------------------------------------------------------------------------

const DDSURFACEDESC* CVidMode::SetDrawSurface(const DDSURFACEDESC* pSurfaceDesc)
{
    // Returns the descriptor it replaces so that the caller can put it back; CDrawSurfaceScope
    // relies on this. The descriptor isn't copied.
    const DDSURFACEDESC* pPrevious = m_pDrawSurfaceDesc;
    m_pDrawSurfaceDesc = pSurfaceDesc;
    return pPrevious;
}

// Tries the descriptor of the draw call in progress first, then the mode's own m_SurfaceDesc.
// rBounds is filled in either way: FALSE means that neither descriptor matched the address and the
// bounds are the unlimited ones, so they restrict nothing.
BOOL CVidMode::GetDrawBounds(const void* pSurface, LONG lPitchBytes, INT nBytesPerPixel, RECT& rBounds) const
{
    if (BoundsFrom(m_pDrawSurfaceDesc, pSurface, lPitchBytes, nBytesPerPixel, rBounds)
        || BoundsFrom(&m_SurfaceDesc, pSurface, lPitchBytes, nBytesPerPixel, rBounds)) {
        return TRUE;
    }
    rBounds = VidPrim::UnlimitedBounds();
    return FALSE;
}

// ---- shared algorithms ----------------------------------------------------------------------------

BOOL CVidMode::ClipLine(INT& x1, INT& y1, INT& x2, INT& y2, const RECT& r)
{
    enum { ABOVE = 8, BELOW = 4, RIGHT = 2, LEFT = 1 };
    auto code = [&r](Coord x, Coord y) {
        int n = 0;
        if (y < r.top) {
            n |= ABOVE;
        }
        if (y > r.bottom) {
            n |= BELOW;
        }
        if (x > r.right) {
            n |= RIGHT;
        }
        if (x < r.left) {
            n |= LEFT;
        }
        return n;
    };
    // The work is done on copies, so the caller's end points stay untouched when the line is
    // rejected.
    Coord ax = x1, ay = y1, bx = x2, by = y2;
    // Each pass puts one end point on an edge; a handful of passes always settles a line.
    for (int nPass = 0; nPass < 16; nPass++) {
        const int codeA = code(ax, ay);
        const int codeB = code(bx, by);
        if (codeA == 0 && codeB == 0) {
            x1 = static_cast<INT>(ax);
            y1 = static_cast<INT>(ay);
            x2 = static_cast<INT>(bx);
            y2 = static_cast<INT>(by);
            return TRUE;
        }
        // Both ends lie beyond the same side, so no part of the line can cross the rectangle. This
        // test also keeps the divisions below from dividing by zero: an end beyond a side which
        // the other end is not beyond must differ from it in that coordinate.
        if ((codeA & codeB) != 0) {
            return FALSE;
        }
        // One end is moved per pass, the first while it is still outside, then the second. An end
        // beyond a corner carries two bits and may need two passes, the vertical sides of its code
        // being handled after ABOVE and BELOW.
        const int codeOut = (codeA != 0) ? codeA : codeB;
        Coord x = 0;
        Coord y = 0;
        if (codeOut & ABOVE) {
            y = r.top;
            x = ax + (bx - ax) * (r.top - ay) / (by - ay);
        } else if (codeOut & BELOW) {
            y = r.bottom;
            x = ax + (bx - ax) * (r.bottom - ay) / (by - ay);
        } else if (codeOut & RIGHT) {
            x = r.right;
            y = ay + (by - ay) * (r.right - ax) / (bx - ax);
        } else {
            x = r.left;
            y = ay + (by - ay) * (r.left - ax) / (bx - ax);
        }
        // A second end is only picked when codeA is 0, and its code is then nonzero, so this
        // comparison tells the two ends apart reliably.
        if (codeOut == codeA) {
            ax = x;
            ay = y;
        } else {
            bx = x;
            by = y;
        }
    }
    return FALSE;
}

INT CVidMode::CalculateArc(INT a, INT b, BYTE* pSteps)
{
    return VidEllipse::Steps(a, b, pSteps);
}

// ---- lock layer -----------------------------------------------------------------------------------

BOOL CVidMode::DrawLine(INT x1, INT y1, INT x2, INT y2, INT nSurface, const RECT& rClip, COLORREF rgbColor)
{
    // The OpenGL path gets the end points unclipped, together with the clip rectangle.
    if (Is3d()) {
        return DrawLine3d(x1, y1, x2, y2, &rClip, rgbColor);
    }
    // Clipping first means that a line wholly outside returns FALSE without locking the surface.
    // The end points are by-value parameters, so the caller's values don't change.
    if (!ClipLine(x1, y1, x2, y2, rClip)) {
        return FALSE;
    }
    TESSEL_ASSERT(nSurface != -1);
    DDSURFACEDESC surfaceDesc = EmptyDesc();
    // LockSurface takes a writable rectangle, so it is handed a copy of the constant clip.
    RECT rLock = rClip;
    if (!LockSurface(nSurface, &surfaceDesc, &rLock)) {
        return FALSE;
    }
    // The final TRUE tells the drawing call that the end points were already clipped to rClip
    // above.
    const BOOL bResult = DrawLineOnSurface(x1, y1, x2, y2, &surfaceDesc, rClip, rgbColor, TRUE);
    UnLockSurface(nSurface, surfaceDesc.lpSurface);
    return bResult;
}

BOOL CVidMode::DrawThickLine(
    INT x1, INT y1, INT x2, INT y2, INT nSurface, const RECT& rClip, INT nThickness, COLORREF rgbColor)
{
    // Half the thickness, rounded up, is taken off each side so that a centre line clipped to the
    // smaller rectangle leaves room for its width. Thickness 3 gives h = 2 and turns (0, 0, 100,
    // 100) into (2, 2, 98, 98). If the clip is too small for this, the rectangle turns inside out,
    // no point counts as inside, and ClipLine returns FALSE.
    const Coord h = (static_cast<Coord>(nThickness) + 1) / 2;
    const RECT rShrunk = MakeRect(rClip.left + h, rClip.top + h, rClip.right - h, rClip.bottom - h);
    if (!ClipLine(x1, y1, x2, y2, rShrunk)) {
        return FALSE;
    }
    TESSEL_ASSERT(nSurface != -1);
    DDSURFACEDESC surfaceDesc = EmptyDesc();
    RECT rLock = rClip;
    if (!LockSurface(nSurface, &surfaceDesc, &rLock)) {
        return FALSE;
    }
    const BOOL bResult
        = DrawThickLineOnSurface(x1, y1, x2, y2, &surfaceDesc, rClip, nThickness, rgbColor, TRUE);
    UnLockSurface(nSurface, surfaceDesc.lpSurface);
    return bResult;
}

// Draws an open polyline under a single lock: nCount points give nCount - 1 segments, and the last
// point isn't joined to the first as DrawPolygon does.
BOOL CVidMode::DrawLines(
    INT nSurface, const RECT& rClip, const POINT* pPoints, INT nCount, COLORREF rgbColor, INT nThickness)
{
    TESSEL_ASSERT(nSurface != -1 && (nThickness > 0));
    DDSURFACEDESC surfaceDesc = EmptyDesc();
    RECT rLock = rClip;
    if (!LockSurface(nSurface, &surfaceDesc, &rLock)) {
        return FALSE;
    }
    // Declared after surfaceDesc and therefore destroyed before it, so the mode never keeps a
    // pointer to a descriptor that is gone.
    CDrawSurfaceScope scope(*this, &surfaceDesc);
    const DWORD dwColor = ConvertToSurfaceRGB(rgbColor);
    void* p = surfaceDesc.lpSurface;
    const LONG lPitch = surfaceDesc.lPitch;
    // Ends up as the result of the last segment only. A null array or fewer than two points leaves
    // it FALSE, although the surface is still locked and unlocked.
    BOOL bResult = FALSE;
    for (INT i = 0; pPoints != NULL && i + 1 < nCount; i++) {
        const POINT a = pPoints[i];
        const POINT b = pPoints[i + 1];
        // The pitch is passed in units that differ by depth: 16 and 32 bits take it in pixels
        // (bytes / 2 and bytes / 4), while 24 bits takes it in bytes, since a 24-bit row need not
        // hold a whole number of pixels. The trailing FALSE says the segment hasn't been clipped
        // yet.
        switch (CurrentDepth()) {
        case 16:
            bResult = (nThickness == 1)
                ? DrawLine16(a.x, a.y, b.x, b.y, p, lPitch / 2, rClip, dwColor, FALSE)
                : DrawThickLine16(a.x, a.y, b.x, b.y, p, lPitch / 2, rClip, nThickness, dwColor, FALSE);
            break;
        case 24:
            bResult = (nThickness == 1)
                ? DrawLine24(a.x, a.y, b.x, b.y, p, lPitch, rClip, dwColor, FALSE)
                : DrawThickLine24(a.x, a.y, b.x, b.y, p, lPitch, rClip, nThickness, dwColor, FALSE);
            break;
        case 32:
            bResult = (nThickness == 1)
                ? DrawLine32(a.x, a.y, b.x, b.y, p, lPitch / 4, rClip, dwColor, FALSE)
                : DrawThickLine32(a.x, a.y, b.x, b.y, p, lPitch / 4, rClip, nThickness, dwColor, FALSE);
            break;
        default:
            bResult = FALSE;
            break;
        }
    }
    UnLockSurface(nSurface, surfaceDesc.lpSurface);
    return bResult;
}

BOOL CVidMode::DrawPolygon(
    const POINT* pPoints, INT nCount, const RECT& rect, COLORREF rgbColor, const POINT& ptOffset)
{
    // Taken before the checks on the points and the rectangle, which therefore guard only the
    // surface path.
    if (Is3d()) {
        return DrawPolygon3d(pPoints, static_cast<SHORT>(nCount), &rect, rgbColor, &ptOffset);
    }
    if (nCount <= 0 || pPoints == NULL) {
        TESSEL_WARNING(nCount > 0);
        return FALSE;
    }
    if (IsRectEmpty(&rect)) {
        return FALSE;
    }
    DDSURFACEDESC surfaceDesc = EmptyDesc();
    RECT rLock = rect;
    // Polygons have no surface parameter and go to surface 0, as the ellipses and recticles below
    // do.
    if (!LockSurface(0, &surfaceDesc, &rLock)) {
        return FALSE;
    }
    TESSEL_ASSERT(surfaceDesc.lpSurface != NULL);
    CDrawSurfaceScope scope(*this, &surfaceDesc);
    const DWORD dwColor = ConvertToSurfaceRGB(rgbColor);
    const WORD nDepth = CurrentDepth();
    for (INT i = 0; i < nCount; i++) {
        const POINT a = pPoints[i];
        // The last point wraps around to the first and closes the outline: with 3 points the edges
        // are 0-1, 1-2 and 2-0.
        const POINT b = pPoints[(i + 1 < nCount) ? i + 1 : 0];
        // ptOffset is subtracted, so a point at (120, 80) with an offset of (100, 50) is drawn at
        // (20, 30). The clip rectangle is not shifted and has to be in the coordinates that
        // result.
        const INT x1 = VidPrim::ToInt(static_cast<Coord>(a.x) - ptOffset.x);
        const INT y1 = VidPrim::ToInt(static_cast<Coord>(a.y) - ptOffset.y);
        const INT x2 = VidPrim::ToInt(static_cast<Coord>(b.x) - ptOffset.x);
        const INT y2 = VidPrim::ToInt(static_cast<Coord>(b.y) - ptOffset.y);
        if (nDepth == 16) {
            DrawLine16(x1, y1, x2, y2, surfaceDesc.lpSurface, surfaceDesc.lPitch / 2, rect, dwColor, FALSE);
        } else if (nDepth == 24) {
            DrawLine24(x1, y1, x2, y2, surfaceDesc.lpSurface, surfaceDesc.lPitch, rect, dwColor, FALSE);
        } else if (nDepth == 32) {
            DrawLine32(x1, y1, x2, y2, surfaceDesc.lpSurface, surfaceDesc.lPitch / 4, rect, dwColor, FALSE);
        }
    }
    UnLockSurface(0, surfaceDesc.lpSurface);
    // TRUE says that the surface could be locked, not that any edge was visible; the results of
    // the line calls are dropped.
    return TRUE;
}

BOOL CVidMode::DrawRect(const RECT& r, INT nSurface, const RECT& rClip, COLORREF rgbColor)
{
    if (Is3d()) {
        return DrawRect3d(&r, &rClip, rgbColor);
    }
    // An empty intersection is (0, 0, 0, 0), as the lock then sees it.
    RECT rInter;
    IntersectRect(&rInter, &r, &rClip);
    DDSURFACEDESC surfaceDesc = EmptyDesc();
    RECT rLock = rInter;
    if (!LockSurface(nSurface, &surfaceDesc, &rLock)) {
        return FALSE;
    }
    CDrawSurfaceScope scope(*this, &surfaceDesc);
    const DWORD dwColor = ConvertToSurfaceRGB(rgbColor);
    // From here on, coordinates count from the corner of the locked intersection. For r = (10, 10,
    // 50, 50) and a clip of (0, 0, 30, 30), the intersection is (10, 10, 30, 30) and rLine is (0,
    // 0, 20, 20).
    const RECT rLine = { 0, 0, rInter.right - rInter.left, rInter.bottom - rInter.top };
    // The edges come from the full rectangle, not the intersection; otherwise a side cut off by
    // the clip would reappear along the clip's border. In the example, the right and bottom sides
    // lie at 40, beyond rLine's 20.
    const INT l = VidPrim::ToInt(static_cast<Coord>(r.left) - rInter.left);
    const INT t = VidPrim::ToInt(static_cast<Coord>(r.top) - rInter.top);
    const INT rr = VidPrim::ToInt(static_cast<Coord>(r.right) - rInter.left);
    const INT b = VidPrim::ToInt(static_cast<Coord>(r.bottom) - rInter.top);
    // Top, bottom, left and right, each given by its two end points.
    const INT aEdges[4][4] = { { l, t, rr, t }, { l, b, rr, b }, { l, t, l, b }, { rr, t, rr, b } };
    for (const auto& e : aEdges) {
        switch (CurrentDepth()) {
        case 16:
            DrawLine16(
                e[0], e[1], e[2], e[3], surfaceDesc.lpSurface, surfaceDesc.lPitch / 2, rLine, dwColor, FALSE);
            break;
        case 24:
            DrawLine24(
                e[0], e[1], e[2], e[3], surfaceDesc.lpSurface, surfaceDesc.lPitch, rLine, dwColor, FALSE);
            break;
        case 32:
            DrawLine32(
                e[0], e[1], e[2], e[3], surfaceDesc.lpSurface, surfaceDesc.lPitch / 4, rLine, dwColor, FALSE);
            break;
        default:
            break;
        }
    }
    UnLockSurface(nSurface, surfaceDesc.lpSurface);
    return TRUE;
}

BOOL CVidMode::DrawEllipse(const POINT& ptCentre, const SIZE& axes, const RECT& rClip, COLORREF rgbColor)
{
    if (Is3d()) {
        return DrawEllipse3d(&ptCentre, &axes, &rClip, rgbColor);
    }
    // An ellipse with an axis above the limit is skipped and still reported as TRUE. On the
    // surface path FALSE means only that the lock failed.
    if (axes.cx > PRIMITIVE_MAX_EXTENT || axes.cy > PRIMITIVE_MAX_EXTENT) {
        return TRUE;
    }
    // The bounds leave one spare pixel on every side: centre (100, 100) with axes (20, 10) gives
    // (79, 89, 121, 111).
    const RECT rBounds
        = MakeRect(static_cast<Coord>(ptCentre.x) - axes.cx - 1, static_cast<Coord>(ptCentre.y) - axes.cy - 1,
            static_cast<Coord>(ptCentre.x) + axes.cx + 1, static_cast<Coord>(ptCentre.y) + axes.cy + 1);
    RECT rInter;
    if (!IntersectRect(&rInter, &rBounds, &rClip)) {
        return TRUE;
    }
    DDSURFACEDESC surfaceDesc = EmptyDesc();
    RECT rLock = rInter;
    if (!LockSurface(0, &surfaceDesc, &rLock)) {
        return FALSE;
    }
    // The visible part, measured from the corner of the bounds. With those bounds and a clip of
    // (0, 0, 110, 200), the intersection is (79, 89, 110, 111) and this becomes (0, 0, 31, 22). It
    // is replaced by NULL only when the clip equals the bounds exactly.
    const RECT rRelative = { rInter.left - rBounds.left, rInter.top - rBounds.top,
        rInter.right - rBounds.left, rInter.bottom - rBounds.top };
    const POINT ptRelative = { axes.cx, axes.cy };
    DrawEllipseOnSurface(
        ptRelative, axes, &surfaceDesc, EqualRect(&rClip, &rBounds) ? NULL : &rRelative, rgbColor);
    UnLockSurface(0, surfaceDesc.lpSurface);
    return TRUE;
}

BOOL CVidMode::DrawRecticle(const RECTICLEDESC& recticleDesc, const RECT& rClip, COLORREF rgbColor)
{
    if (Is3d()) {
        return DrawRecticle3d(&recticleDesc, &rClip, rgbColor);
    }
    // The reach on each axis is the axis plus its offset. With x = 50, xAxis = 10 and xOffset = 4,
    // rx is 14 and the bounds run from 35 to 65, including the spare pixel.
    const Coord rx = static_cast<Coord>(recticleDesc.xAxis) + recticleDesc.xOffset;
    const Coord ry = static_cast<Coord>(recticleDesc.yAxis) + recticleDesc.yOffset;
    const RECT rBounds = MakeRect(
        recticleDesc.x - rx - 1, recticleDesc.y - ry - 1, recticleDesc.x + rx + 1, recticleDesc.y + ry + 1);
    RECT rInter;
    if (!IntersectRect(&rInter, &rBounds, &rClip)) {
        return TRUE;
    }
    DDSURFACEDESC surfaceDesc = EmptyDesc();
    RECT rLock = rInter;
    if (!LockSurface(0, &surfaceDesc, &rLock)) {
        return FALSE;
    }
    // Only the copy's centre is changed; the caller's descriptor is constant and the axes and
    // offsets carry over as they are.
    RECTICLEDESC moved = recticleDesc;
    moved.x = static_cast<INT>(rx);
    moved.y = static_cast<INT>(ry);
    const RECT rRelative = { rInter.left - rBounds.left, rInter.top - rBounds.top,
        rInter.right - rBounds.left, rInter.bottom - rBounds.top };
    DrawRecticleOnSurface(moved, &surfaceDesc, EqualRect(&rClip, &rBounds) ? NULL : &rRelative, rgbColor);
    UnLockSurface(0, surfaceDesc.lpSurface);
    return TRUE;
}

// ---- OnSurface layer ------------------------------------------------------------------------------

BOOL CVidMode::DrawLineOnSurface(INT x1, INT y1, INT x2, INT y2, const DDSURFACEDESC* pSurfaceDesc,
    const RECT& rClip, COLORREF rgbColor, BOOL bClipped)
{
    // The OnSurface calls neither lock nor unlock: the descriptor must already describe a locked
    // surface, and it stays the caller's to unlock.
    if (pSurfaceDesc == NULL) {
        return FALSE;
    }
    // Makes this descriptor the one GetDrawBounds tries first while the line is drawn. The
    // destructor restores the previous one on every return below.
    CDrawSurfaceScope scope(*this, pSurfaceDesc);
    const DWORD dwColor = ConvertToSurfaceRGB(rgbColor);
    void* p = pSurfaceDesc->lpSurface;
    switch (CurrentDepth()) {
    case 16:
        return DrawLine16(x1, y1, x2, y2, p, pSurfaceDesc->lPitch / 2, rClip, dwColor, bClipped);
    case 24:
        return DrawLine24(x1, y1, x2, y2, p, pSurfaceDesc->lPitch, rClip, dwColor, bClipped);
    case 32:
        return DrawLine32(x1, y1, x2, y2, p, pSurfaceDesc->lPitch / 4, rClip, dwColor, bClipped);
    default:
        return FALSE;
    }
}

BOOL CVidMode::DrawThickLineOnSurface(INT x1, INT y1, INT x2, INT y2, const DDSURFACEDESC* pSurfaceDesc,
    const RECT& rClip, INT nThickness, COLORREF rgbColor, BOOL bClipped)
{
    if (pSurfaceDesc == NULL) {
        return FALSE;
    }
    // As in DrawLineOnSurface, the descriptor is in force only until this call returns.
    CDrawSurfaceScope scope(*this, pSurfaceDesc);
    const DWORD dwColor = ConvertToSurfaceRGB(rgbColor);
    void* p = pSurfaceDesc->lpSurface;
    switch (CurrentDepth()) {
    case 16:
        return DrawThickLine16(
            x1, y1, x2, y2, p, pSurfaceDesc->lPitch / 2, rClip, nThickness, dwColor, bClipped);
    case 24:
        return DrawThickLine24(x1, y1, x2, y2, p, pSurfaceDesc->lPitch, rClip, nThickness, dwColor, bClipped);
    case 32:
        return DrawThickLine32(
            x1, y1, x2, y2, p, pSurfaceDesc->lPitch / 4, rClip, nThickness, dwColor, bClipped);
    default:
        return FALSE;
    }
}

BOOL CVidMode::DrawEllipseOnSurface(const POINT& ptCentre, const SIZE& axes,
    const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor)
{
    if (pSurfaceDesc == NULL) {
        return FALSE;
    }
    CDrawSurfaceScope scope(*this, pSurfaceDesc);
    // The ellipse calls take the whole descriptor and the unconverted colour, where the line calls
    // take a pointer, a pitch and a converted colour. TRUE means only that the depth is supported.
    switch (CurrentDepth()) {
    case 16:
        DrawEllipse16(ptCentre, axes, pSurfaceDesc, pClip, rgbColor);
        return TRUE;
    case 24:
        DrawEllipse24(ptCentre, axes, pSurfaceDesc, pClip, rgbColor);
        return TRUE;
    case 32:
        DrawEllipse32(ptCentre, axes, pSurfaceDesc, pClip, rgbColor);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CVidMode::DrawRecticleOnSurface(
    const RECTICLEDESC& recticleDesc, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor)
{
    if (pSurfaceDesc == NULL) {
        return FALSE;
    }
    CDrawSurfaceScope scope(*this, pSurfaceDesc);
    switch (CurrentDepth()) {
    case 16:
        DrawRecticle16(recticleDesc, pSurfaceDesc, pClip, rgbColor);
        return TRUE;
    case 24:
        DrawRecticle24(recticleDesc, pSurfaceDesc, pClip, rgbColor);
        return TRUE;
    case 32:
        DrawRecticle32(recticleDesc, pSurfaceDesc, pClip, rgbColor);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CVidMode::DrawLightingEffect(const DDSURFACEDESC* pSurfaceDesc, const POINT& ptCentre, const SIZE& radii,
    COLORREF rgbIntensity, COLORREF rgbAmbient)
{
    // This effect exists for surfaces only; on the OpenGL path it warns and draws nothing.
    if (Is3d()) {
        TESSEL_WARNING_MSG(FALSE, "DrawLightingEffect called for 3D");
        return FALSE;
    }
    if (pSurfaceDesc == NULL) {
        return FALSE;
    }
    CDrawSurfaceScope scope(*this, pSurfaceDesc);
    void* p = pSurfaceDesc->lpSurface;
    switch (CurrentDepth()) {
    case 16:
        DrawLightingEffect16(p, pSurfaceDesc->lPitch / 2, ptCentre, radii, rgbIntensity, rgbAmbient);
        return TRUE;
    case 24:
        DrawLightingEffect24(p, pSurfaceDesc->lPitch, ptCentre, radii, rgbIntensity, rgbAmbient);
        return TRUE;
    case 32:
        DrawLightingEffect32(p, pSurfaceDesc->lPitch / 4, ptCentre, radii, rgbIntensity, rgbAmbient);
        return TRUE;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

// ---- points -------------------------------------------------------------------------------------

namespace {

// BPP is the pixel size in bytes, not bits: DrawPoints uses 2, 3 and 4. A count of zero or less
// plots nothing.
template <int BPP>
void PlotPoints(const CVidMode& mode, const POINT* pPoints, INT nCount, void* pSurface, LONG lPitchBytes,
    const RECT& rClip, DWORD dwColor, BOOL bNoClip)
{
    const VidPrim::Target<BPP> t = VidPrim::MakeTarget<BPP>(mode, pSurface, lPitchBytes);
    for (INT i = 0; i < nCount; i++) {
        const POINT& pt = pPoints[i];
        // PtInRect leaves out the right and bottom edges, so with a clip of (0, 0, 100, 100) a
        // point at x = 100 is skipped, although ClipLine would keep it.
        if (!bNoClip && !PtInRect(&rClip, pt)) {
            continue;
        }
        t.template Plot<true>(pt.x, pt.y, dwColor);
    }
}

} // namespace

BOOL CVidMode::DrawPoints(const POINT* pPoints, INT nCount, void* pSurface, LONG lPitch, const RECT& rClip,
    COLORREF rgbColor, BOOL bNoClip)
{
    const DWORD dwColor = ConvertToSurfaceColor(rgbColor);
    // On the OpenGL path the points are written to pSurface as 32-bit pixels, whatever the display
    // depth is.
    const WORD nDepth = Is3d() ? 32 : CurrentDepth();
    // With nothing to draw or nowhere to draw it, the result still tells whether the depth is
    // supported.
    if (pPoints == NULL || pSurface == NULL) {
        return nDepth == 16 || nDepth == 24 || nDepth == 32;
    }
    switch (nDepth) {
    case 16:
        // Dividing and multiplying again rounds the pitch down to whole pixels, so an odd pitch of
        // 1601 bytes becomes 1600. The 24-bit case keeps the byte pitch as given.
        PlotPoints<2>(*this, pPoints, nCount, pSurface, (lPitch / 2) * 2, rClip, dwColor, bNoClip);
        return TRUE;
    case 24:
        PlotPoints<3>(*this, pPoints, nCount, pSurface, lPitch, rClip, dwColor, bNoClip);
        return TRUE;
    case 32:
        PlotPoints<4>(*this, pPoints, nCount, pSurface, (lPitch / 4) * 4, rClip, dwColor, bNoClip);
        return TRUE;
    default:
        return FALSE;
    }
}
