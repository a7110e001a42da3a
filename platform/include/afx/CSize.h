// CSize: a width and height (SIZE) with arithmetic.
//
// A default-constructed CSize is (0, 0). Operators mixing a CSize with points and rectangles
// are declared here and need CPoint.h / CRect.h at the call site.
#pragma once

#include "PlTypes.h"

class CPoint;
class CRect;

class CSize : public SIZE {
public:
    CSize()
    {
        cx = 0;
        cy = 0;
    }
    CSize(int nX, int nY)
    {
        cx = nX;
        cy = nY;
    }
    CSize(SIZE size)
    {
        cx = size.cx;
        cy = size.cy;
    }
    CSize(POINT pt)
    {
        cx = pt.x;
        cy = pt.y;
    }
    // Low word is cx, high word cy, both signed 16-bit.
    explicit CSize(DWORD dwSize);

    void SetSize(int nX, int nY)
    {
        cx = nX;
        cy = nY;
    }

    // Overloads for CSize itself keep C++20's reversed comparisons unambiguous.
    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator==(const CSize& size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    bool operator!=(const CSize& size) const { return !(*this == size); }
    void operator+=(SIZE size)
    {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size)
    {
        cx -= size.cx;
        cy -= size.cy;
    }

    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const;
    CPoint operator-(POINT pt) const;
    CRect operator+(const RECT* pRect) const;
    CRect operator-(const RECT* pRect) const;
};
