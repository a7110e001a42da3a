// The rectangle functions over RECT and POINT.
//
// A rectangle covers the points with left <= x < right and top <= y < bottom: the right and
// bottom edges are outside it. A rectangle whose right <= left or bottom <= top is empty.
// Each function returns FALSE when a pointer argument is NULL; the destination of
// IntersectRect and UnionRect may be one of the sources.
#pragma once

#include "PlTypes.h"

BOOL SetRect(LPRECT pRect, int nLeft, int nTop, int nRight, int nBottom);
BOOL SetRectEmpty(LPRECT pRect);
BOOL CopyRect(LPRECT pDst, const RECT* pSrc);
// TRUE when the rectangle has no area (or the pointer is NULL).
BOOL IsRectEmpty(const RECT* pRect);
// TRUE when the point lies inside: the right and bottom edges are excluded.
BOOL PtInRect(const RECT* pRect, POINT pt);
BOOL OffsetRect(LPRECT pRect, int dx, int dy);
// Moves left and top out by dx/dy and right and bottom by the same amounts (negative shrinks).
BOOL InflateRect(LPRECT pRect, int dx, int dy);
// The common part of both rectangles; when it is empty the destination is set to (0,0,0,0)
// and the result is FALSE.
BOOL IntersectRect(LPRECT pDst, const RECT* pSrc1, const RECT* pSrc2);
// The smallest rectangle holding both; empty sources are ignored. FALSE (and an all-zero
// destination) when both are empty.
BOOL UnionRect(LPRECT pDst, const RECT* pSrc1, const RECT* pSrc2);
BOOL EqualRect(const RECT* pRect1, const RECT* pRect2);
