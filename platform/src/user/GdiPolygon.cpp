// Filled polygons on device contexts (Gdi.h): the pixels whose centres lie inside (even-odd) in
// the brush's colour, then a one-pixel outline in the pen's colour. All edge arithmetic is exact
// integer arithmetic, so far-away vertices neither overflow nor round differently.
#include <algorithm>
#include <vector>

#include "PlDC.h"
#include "win32/Gdi.h"

namespace {

typedef __int128 Wide;

// Floor and ceiling of a / b for b > 0.
Wide FloorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide a, Wide b)
{
    Wide q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The colour of the selected pen (default: the black pen); false for a null pen.
bool PenColor(const PlDC* pDC, COLORREF* pcr)
{
    const PlGdiObject* pPen = pDC->m_pPen;
    if (pPen == nullptr) {
        *pcr = 0;
        return true;
    }
    if (pPen->m_eKind == PlGdiObject::KIND_STOCK) {
        *pcr = pPen->m_nStock == WHITE_PEN ? 0xFFFFFF : 0;
        return pPen->m_nStock != NULL_PEN;
    }
    *pcr = pPen->m_crColor & 0xFFFFFF;
    return pPen->m_nStyle != PS_NULL;
}

// The colour of the selected brush (default: the white brush); false for a null brush.
bool BrushColor(const PlDC* pDC, COLORREF* pcr)
{
    const PlGdiObject* pBrush = pDC->m_pBrush;
    if (pBrush == nullptr) {
        *pcr = 0xFFFFFF;
        return true;
    }
    if (pBrush->m_eKind == PlGdiObject::KIND_STOCK) {
        static const COLORREF s_aStock[] = { 0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000 };
        if (pBrush->m_nStock < WHITE_BRUSH || pBrush->m_nStock > BLACK_BRUSH) {
            return false; // the null (hollow) brush
        }
        *pcr = s_aStock[pBrush->m_nStock];
        return true;
    }
    *pcr = pBrush->m_crColor & 0xFFFFFF;
    return true;
}

// Even-odd fill of the pixel centres inside the polygon, within rBounds.
void FillInside(PlDC* pDC, const POINT* pPoints, int nCount, const RECT& rBounds, COLORREF cr)
{
    long long nMinY = pPoints[0].y;
    long long nMaxY = pPoints[0].y;
    for (int i = 1; i < nCount; ++i) {
        nMinY = std::min<long long>(nMinY, pPoints[i].y);
        nMaxY = std::max<long long>(nMaxY, pPoints[i].y);
    }
    // Row y's centre y + 0.5 lies inside [nMinY, nMaxY) exactly for nMinY <= y < nMaxY.
    long long y0 = std::max<long long>(nMinY, rBounds.top);
    long long y1 = std::min<long long>(nMaxY, rBounds.bottom);
    std::vector<long long> starts;
    for (long long y = y0; y < y1; ++y) {
        starts.clear();
        for (int i = 0; i < nCount; ++i) {
            const POINT& a = pPoints[i];
            const POINT& b = pPoints[(i + 1) % nCount];
            if (a.y == b.y) {
                continue;
            }
            const POINT& t = a.y < b.y ? a : b; // the upper end
            const POINT& u = a.y < b.y ? b : a;
            // The edge crosses row y's centre when t.y <= y + 0.5 < u.y.
            if (y < t.y || y >= u.y) {
                continue;
            }
            // The crossing X = t.x + (y + 0.5 - t.y) * dx / dy; the first pixel whose centre is
            // at or right of it is ceil(X - 0.5).
            Wide dy = static_cast<Wide>(u.y) - t.y;
            Wide dx = static_cast<Wide>(u.x) - t.x;
            Wide num = 2 * static_cast<Wide>(t.x) * dy + (2 * (static_cast<Wide>(y) - t.y) + 1) * dx - dy;
            Wide start = CeilDiv(num, 2 * dy);
            // Beyond the bounds on either side every start acts the same.
            Wide lo = static_cast<Wide>(rBounds.left) - 1;
            Wide hi = static_cast<Wide>(rBounds.right) + 1;
            starts.push_back(static_cast<long long>(std::min(std::max(start, lo), hi)));
        }
        std::sort(starts.begin(), starts.end());
        // An odd count cannot happen for a closed outline; a lone last crossing draws nothing.
        for (size_t k = 0; k + 1 < starts.size(); k += 2) {
            long long x0 = std::max<long long>(starts[k], rBounds.left);
            long long x1 = std::min<long long>(starts[k + 1], rBounds.right);
            if (x0 < x1) {
                pDC->FillSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), cr);
            }
        }
    }
}

// The line from a to b, both ends included: one pixel per step along the longer axis, the other
// coordinate rounded half up. Only steps inside rBounds are visited.
void DrawEdge(PlDC* pDC, const POINT& a, const POINT& b, const RECT& rBounds, COLORREF cr)
{
    const long long dX = static_cast<long long>(b.x) - a.x;
    const long long dY = static_cast<long long>(b.y) - a.y;
    const bool bXMajor = (dX < 0 ? -dX : dX) >= (dY < 0 ? -dY : dY);
    const long long nSteps = bXMajor ? (dX < 0 ? -dX : dX) : (dY < 0 ? -dY : dY);
    const long long nMajor0 = bXMajor ? a.x : a.y;
    const long long nMinor0 = bXMajor ? a.y : a.x;
    const long long dMinor = bXMajor ? dY : dX;
    const int nDir = (bXMajor ? dX : dY) < 0 ? -1 : 1;
    const long long nLo = bXMajor ? rBounds.left : rBounds.top;
    const long long nHi = (bXMajor ? rBounds.right : rBounds.bottom) - 1;
    // The steps k in [0, nSteps] whose major coordinate nMajor0 + nDir * k lies in [nLo, nHi].
    long long k0 = nDir > 0 ? nLo - nMajor0 : nMajor0 - nHi;
    long long k1 = nDir > 0 ? nHi - nMajor0 : nMajor0 - nLo;
    k0 = std::max<long long>(k0, 0);
    k1 = std::min<long long>(k1, nSteps);
    COLORREF crSet = 0;
    for (long long k = k0; k <= k1; ++k) {
        long long nMinor = nMinor0;
        if (nSteps != 0) {
            nMinor += static_cast<long long>(
                FloorDiv(2 * static_cast<Wide>(k) * dMinor + nSteps, 2 * static_cast<Wide>(nSteps)));
        }
        long long nMajor = nMajor0 + nDir * k;
        long long x = bXMajor ? nMajor : nMinor;
        long long y = bXMajor ? nMinor : nMajor;
        if (x >= rBounds.left && x < rBounds.right && y >= rBounds.top && y < rBounds.bottom) {
            pDC->SetPixelAt(static_cast<int>(x), static_cast<int>(y), cr, &crSet);
        }
    }
}

} // namespace

BOOL Polygon(HDC hDC, const POINT* lpPoints, int nCount)
{
    if (hDC == NULL || lpPoints == nullptr || nCount < 2) {
        return FALSE;
    }
    RECT rBounds;
    if (!hDC->GetBounds(&rBounds)) {
        return TRUE; // no pixels to draw on
    }
    COLORREF cr = 0;
    if (nCount >= 3 && BrushColor(hDC, &cr)) {
        FillInside(hDC, lpPoints, nCount, rBounds, cr);
    }
    if (PenColor(hDC, &cr)) {
        for (int i = 0; i < nCount; ++i) {
            DrawEdge(hDC, lpPoints[i], lpPoints[(i + 1) % nCount], rBounds, cr);
        }
    }
    return TRUE;
}
