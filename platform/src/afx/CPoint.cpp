// CPoint (see CPoint.h).
#include "afx/CPoint.h"

#include "afx/CRect.h"

// Unpacks signed 16-bit halves (0xFFFF0005 gives x = 5, y = -1) and moves rectangles through
// CRect's own operators.
CPoint::CPoint(DWORD dwPoint)
{
    x = static_cast<SHORT>(LOWORD(dwPoint));
    y = static_cast<SHORT>(HIWORD(dwPoint));
}

CRect CPoint::operator+(const RECT* pRect) const
{
    return CRect(pRect) + *this;
}

CRect CPoint::operator-(const RECT* pRect) const
{
    return CRect(pRect) - *this;
}
