// The polygon stand-in (TEMPORARY, replaced by issue 16; see the header): axis-aligned rectangles
// of 4 vertices only.
#include "CVidPoly.h"

#include <algorithm>
#include <cstring>

#include "CTessel.h"

namespace {

// The rectangle of 4 vertices that walk its corners (each edge horizontal or vertical), left,
// top, right and bottom inclusive. FALSE for any other polygon, and for one without height or
// width.
BOOL RectangleOf(
    const CVIDPOLY_VERTEX* pVertices, INT nVertices, LONG& nLeft, LONG& nTop, LONG& nRight, LONG& nBottom)
{
    if (pVertices == nullptr || nVertices != 4) {
        return FALSE;
    }
    nLeft = nRight = pVertices[0].x;
    nTop = nBottom = pVertices[0].y;
    for (INT i = 1; i < 4; i++) {
        nLeft = std::min<LONG>(nLeft, pVertices[i].x);
        nRight = std::max<LONG>(nRight, pVertices[i].x);
        nTop = std::min<LONG>(nTop, pVertices[i].y);
        nBottom = std::max<LONG>(nBottom, pVertices[i].y);
    }
    if (nLeft == nRight || nTop == nBottom) {
        return FALSE;
    }
    BOOL bCorner[4] = { FALSE, FALSE, FALSE, FALSE };
    for (INT i = 0; i < 4; i++) {
        const CVIDPOLY_VERTEX& a = pVertices[i];
        const CVIDPOLY_VERTEX& b = pVertices[(i + 1) % 4];
        if ((a.x == b.x) == (a.y == b.y)) {
            return FALSE; // a diagonal edge, or a repeated vertex
        }
        if ((a.x != nLeft && a.x != nRight) || (a.y != nTop && a.y != nBottom)) {
            return FALSE;
        }
        bCorner[(a.x == nLeft ? 0 : 1) + (a.y == nTop ? 0 : 2)] = TRUE;
    }
    return bCorner[0] && bCorner[1] && bCorner[2] && bCorner[3];
}

// Fills the rectangle into the locked memory (see the header).
BOOL FillRectangle(const CVIDPOLY_VERTEX* pVertices, INT nVertices, void* pSurface, LONG lPitch,
    const CRect& rClip, DWORD dwColor, DWORD dwFlags, const CPoint& ptOrigin)
{
    LONG nLeft;
    LONG nTop;
    LONG nRight;
    LONG nBottom;
    if (pSurface == nullptr || !RectangleOf(pVertices, nVertices, nLeft, nTop, nRight, nBottom)) {
        return FALSE;
    }
    if (!(dwFlags & CVIDPOLY_SOLID) && (dwFlags & CVIDPOLY_BLEND)) {
        return FALSE; // blended spans come with the polygon fills
    }
    LONG nBytes;
    switch (g_pTessel != nullptr ? g_pTessel->cVideo.GetBitsPerPixels() : 0) {
    case 16:
        nBytes = 2;
        break;
    case 24:
        nBytes = 3;
        break;
    case 32:
        nBytes = 4;
        break;
    default:
        return FALSE;
    }
    const BOOL bSolid = (dwFlags & CVIDPOLY_SOLID) != 0;
    const BOOL bMirror = (dwFlags & CVIDPOLY_MIRROR) != 0;
    const BOOL bBottomUp = (dwFlags & CVIDPOLY_BOTTOMUP) != 0;
    BYTE aColor[4];
    std::memcpy(aColor, &dwColor, sizeof(aColor));

    // Span columns as offsets from rClip.left.
    const LONG nFirst = std::max<LONG>(nLeft - rClip.left, 0);
    const LONG nLast = std::min<LONG>(nRight, rClip.right - 1) - rClip.left;
    const LONG nLastColumn = rClip.right - 1 - rClip.left; // the mirror's axis
    const LONG nRowFrom = std::max<LONG>(nTop, rClip.top);
    const LONG nRowTo = std::min<LONG>(nBottom, rClip.bottom - 1);
    for (LONG y = nRowFrom; y <= nRowTo && nFirst <= nLast; y++) {
        const LONG nRow = bBottomUp ? (rClip.bottom - 1 - y) : (y - rClip.top);
        BYTE* pRow = static_cast<BYTE*>(pSurface) + static_cast<ptrdiff_t>(nRow) * lPitch;
        const LONG nAbsY = ptOrigin.y + (y - rClip.top);
        for (LONG x = nFirst; x <= nLast; x++) {
            const LONG nColumn = bMirror ? (nLastColumn - x) : x;
            if (!bSolid) {
                const LONG nParity = (nColumn + ptOrigin.x + nAbsY) & 1;
                if (bMirror ? (nParity != 0) : (nParity == 0)) {
                    continue;
                }
            }
            std::memcpy(pRow + static_cast<ptrdiff_t>(nColumn) * nBytes, aColor, static_cast<size_t>(nBytes));
        }
    }
    return TRUE;
}

} // namespace

CVidPoly::CVidPoly()
    : m_pVertices(nullptr)
    , m_nVertices(-1)
{
}

void CVidPoly::SetPoly(CVIDPOLY_VERTEX* pVertices, SHORT nVertices)
{
    m_pVertices = pVertices;
    m_nVertices = nVertices;
}

void CVidPoly::SetPoly(CVIDPOLY_VERTEX* pVertices, WORD nVertices)
{
    m_pVertices = pVertices;
    m_nVertices = nVertices;
}

BOOL CVidPoly::FillPoly(
    void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags, const CPoint& ptOrigin)
{
    return FillRectangle(m_pVertices, m_nVertices, pSurface, lPitch, rClip, dwColor, dwFlags, ptOrigin);
}

BOOL CVidPoly::FillComplexPoly(
    void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags, const CPoint& ptOrigin)
{
    return FillRectangle(m_pVertices, m_nVertices, pSurface, lPitch, rClip, dwColor, dwFlags, ptOrigin);
}
