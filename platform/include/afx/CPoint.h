// CPoint: a point (POINT) with arithmetic.
//
// A default-constructed CPoint is (0, 0). point - point gives the CSize between them;
// point +/- size moves the point.
#pragma once

#include "PlTypes.h"
#include "afx/CSize.h"

class CRect;

class CPoint : public POINT {
public:
    CPoint()
    {
        x = 0;
        y = 0;
    }
    CPoint(int nX, int nY)
    {
        x = nX;
        y = nY;
    }
    CPoint(POINT pt)
    {
        x = pt.x;
        y = pt.y;
    }
    CPoint(SIZE size)
    {
        x = size.cx;
        y = size.cy;
    }
    // Low word is x, high word y, both signed 16-bit (the layout of a mouse message's lParam).
    explicit CPoint(DWORD dwPoint);

    void SetPoint(int nX, int nY)
    {
        x = nX;
        y = nY;
    }
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE size) { Offset(size.cx, size.cy); }

    // Overloads for CPoint itself keep C++20's reversed comparisons unambiguous.
    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator==(const CPoint& pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    bool operator!=(const CPoint& pt) const { return !(*this == pt); }
    void operator+=(SIZE size) { Offset(size.cx, size.cy); }
    void operator-=(SIZE size) { Offset(-size.cx, -size.cy); }
    void operator+=(POINT pt) { Offset(pt.x, pt.y); }
    void operator-=(POINT pt) { Offset(-pt.x, -pt.y); }

    CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    CSize operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }
    CRect operator+(const RECT* pRect) const;
    CRect operator-(const RECT* pRect) const;
};
