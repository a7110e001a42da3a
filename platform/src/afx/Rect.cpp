// The rectangle functions over RECT and POINT (see win32/Rect.h).
#include "win32/Rect.h"

// A null pRect is answered with FALSE and nothing is written. The corners are stored as given,
// without swapping, so right may end up less than left.
BOOL SetRect(LPRECT pRect, int nLeft, int nTop, int nRight, int nBottom)
{
    if (pRect == nullptr) {
        return FALSE;
    }
    pRect->left = nLeft;
    pRect->top = nTop;
    pRect->right = nRight;
    pRect->bottom = nBottom;
    return TRUE;
}

BOOL SetRectEmpty(LPRECT pRect)
{
    return SetRect(pRect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT pDst, const RECT* pSrc)
{
    if (pDst == nullptr || pSrc == nullptr) {
        return FALSE;
    }
    *pDst = *pSrc;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* pRect)
{
    // Null counts as empty, and so does zero or negative width or height: {10, 0, 10, 5} has no
    // width.
    return pRect == nullptr || pRect->right <= pRect->left || pRect->bottom <= pRect->top;
}

BOOL PtInRect(const RECT* pRect, POINT pt)
{
    // Left and top belong to the rectangle, right and bottom do not: {0, 0, 10, 10} holds (0, 0)
    // but not (10, 5). Rectangles that share an edge therefore never both hold a point.
    return pRect != nullptr && pt.x >= pRect->left && pt.x < pRect->right && pt.y >= pRect->top
        && pt.y < pRect->bottom;
}

BOOL OffsetRect(LPRECT pRect, int dx, int dy)
{
    if (pRect == nullptr) {
        return FALSE;
    }
    pRect->left += dx;
    pRect->right += dx;
    pRect->top += dy;
    pRect->bottom += dy;
    return TRUE;
}

// Each side moves, so the width changes by 2 * dx. Negative amounts can turn the rectangle inside
// out: {0, 0, 10, 10} by -6 gives {6, 6, 4, 4}, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT pRect, int dx, int dy)
{
    if (pRect == nullptr) {
        return FALSE;
    }
    pRect->left -= dx;
    pRect->right += dx;
    pRect->top -= dy;
    pRect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT pDst, const RECT* pSrc1, const RECT* pSrc2)
{
    if (pDst == nullptr || pSrc1 == nullptr || pSrc2 == nullptr) {
        return FALSE;
    }
    // Built in a local so that pDst may be one of the sources.
    RECT result;
    result.left = pSrc1->left > pSrc2->left ? pSrc1->left : pSrc2->left;
    result.top = pSrc1->top > pSrc2->top ? pSrc1->top : pSrc2->top;
    result.right = pSrc1->right < pSrc2->right ? pSrc1->right : pSrc2->right;
    result.bottom = pSrc1->bottom < pSrc2->bottom ? pSrc1->bottom : pSrc2->bottom;
    // Touching edges do not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left 10 and right
    // 10.
    if (IsRectEmpty(&result)) {
        SetRectEmpty(pDst);
        return FALSE;
    }
    *pDst = result;
    return TRUE;
}

BOOL UnionRect(LPRECT pDst, const RECT* pSrc1, const RECT* pSrc2)
{
    if (pDst == nullptr || pSrc1 == nullptr || pSrc2 == nullptr) {
        return FALSE;
    }
    // An empty source is left out, or {0, 0, 0, 0} would stretch the union to the origin.
    BOOL bEmpty1 = IsRectEmpty(pSrc1);
    BOOL bEmpty2 = IsRectEmpty(pSrc2);
    if (bEmpty1 && bEmpty2) {
        SetRectEmpty(pDst);
        return FALSE;
    }
    if (bEmpty1) {
        *pDst = *pSrc2;
        return TRUE;
    }
    if (bEmpty2) {
        *pDst = *pSrc1;
        return TRUE;
    }
    RECT result;
    result.left = pSrc1->left < pSrc2->left ? pSrc1->left : pSrc2->left;
    result.top = pSrc1->top < pSrc2->top ? pSrc1->top : pSrc2->top;
    result.right = pSrc1->right > pSrc2->right ? pSrc1->right : pSrc2->right;
    result.bottom = pSrc1->bottom > pSrc2->bottom ? pSrc1->bottom : pSrc2->bottom;
    *pDst = result;
    return TRUE;
}

BOOL EqualRect(const RECT* pRect1, const RECT* pRect2)
{
    if (pRect1 == nullptr || pRect2 == nullptr) {
        return FALSE;
    }
    return pRect1->left == pRect2->left && pRect1->top == pRect2->top && pRect1->right == pRect2->right
        && pRect1->bottom == pRect2->bottom;
}
