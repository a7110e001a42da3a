// CRect: a rectangle (RECT) with the classic operations.
//
// A rectangle covers left <= x < right, top <= y < bottom: the right and bottom edges are outside
// it (PtInRect excludes them, Width is right - left). It is empty when right <= left or
// bottom <= top; IntersectRect of rectangles that do not overlap gives (0,0,0,0) and FALSE.
// A default-constructed CRect is (0,0,0,0). TopLeft, BottomRight and CenterPoint return copies.
// Operators: += / -= a point or size move the rectangle, += / -= a rectangle inflate / deflate
// each side by that rectangle's fields, &= intersects, |= unites.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

class CRect : public RECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int nLeft, int nTop, int nRight, int nBottom)
    {
        left = nLeft;
        top = nTop;
        right = nRight;
        bottom = nBottom;
    }
    CRect(const RECT& src) { *static_cast<RECT*>(this) = src; }
    CRect(const RECT* pSrc); // NULL gives (0,0,0,0)
    CRect(POINT pt, SIZE size)
    {
        left = pt.x;
        top = pt.y;
        right = pt.x + size.cx;
        bottom = pt.y + size.cy;
    }
    CRect(POINT ptTopLeft, POINT ptBottomRight)
    {
        left = ptTopLeft.x;
        top = ptTopLeft.y;
        right = ptBottomRight.x;
        bottom = ptBottomRight.y;
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // The middle point, each coordinate (a + b) / 2 rounded toward zero.
    CPoint CenterPoint() const;

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

    void SetRect(int nLeft, int nTop, int nRight, int nBottom)
    {
        left = nLeft;
        top = nTop;
        right = nRight;
        bottom = nBottom;
    }
    void SetRect(POINT ptTopLeft, POINT ptBottomRight)
    {
        SetRect(ptTopLeft.x, ptTopLeft.y, ptBottomRight.x, ptBottomRight.y);
    }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void CopyRect(const RECT* pSrc);
    BOOL EqualRect(const RECT* pRect) const;

    void InflateRect(int dx, int dy);
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    void InflateRect(const RECT* pRect);
    void InflateRect(int nLeft, int nTop, int nRight, int nBottom);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(const RECT* pRect);
    void DeflateRect(int nLeft, int nTop, int nRight, int nBottom)
    {
        InflateRect(-nLeft, -nTop, -nRight, -nBottom);
    }
    // Swaps left/right and top/bottom where needed so that left <= right and top <= bottom.
    void NormalizeRect();

    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }

    // Set this rectangle to the intersection / union of the two (see win32/Rect.h).
    BOOL IntersectRect(const RECT* pRect1, const RECT* pRect2);
    BOOL UnionRect(const RECT* pRect1, const RECT* pRect2);

    CRect& operator=(const RECT& src)
    {
        *static_cast<RECT*>(this) = src;
        return *this;
    }
    // Overloads for CRect itself keep C++20's reversed comparisons unambiguous.
    bool operator==(const RECT& rect) const
    {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    bool operator==(const CRect& rect) const { return *this == static_cast<const RECT&>(rect); }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    bool operator!=(const CRect& rect) const { return !(*this == rect); }

    void operator+=(POINT pt) { OffsetRect(pt.x, pt.y); }
    void operator+=(SIZE size) { OffsetRect(size.cx, size.cy); }
    void operator+=(const RECT* pRect) { InflateRect(pRect); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
    void operator-=(const RECT* pRect) { DeflateRect(pRect); }
    void operator&=(const RECT& rect);
    void operator|=(const RECT& rect);

    CRect operator+(POINT pt) const;
    CRect operator+(SIZE size) const;
    CRect operator+(const RECT* pRect) const;
    CRect operator-(POINT pt) const;
    CRect operator-(SIZE size) const;
    CRect operator-(const RECT* pRect) const;
    CRect operator&(const RECT& rect) const;
    CRect operator|(const RECT& rect) const;
};
