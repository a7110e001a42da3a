// CSize (see CSize.h).
#include "afx/CSize.h"

#include "afx/CPoint.h"
#include "afx/CRect.h"

// Unpacks signed 16-bit halves (0xFFFE0003 gives cx = 3, cy = -2) and offsets points and
// rectangles by the size, leaving the rectangle work to CRect.
CSize::CSize(DWORD dwSize)
{
    cx = static_cast<SHORT>(LOWORD(dwSize));
    cy = static_cast<SHORT>(HIWORD(dwSize));
}

CPoint CSize::operator+(POINT pt) const
{
    return CPoint(cx + pt.x, cy + pt.y);
}

// Computes size minus point, so the point is the part subtracted: (10, 8) - (3, 2) gives (7, 6).
CPoint CSize::operator-(POINT pt) const
{
    return CPoint(cx - pt.x, cy - pt.y);
}

CRect CSize::operator+(const RECT* pRect) const
{
    return CRect(pRect) + *this;
}

CRect CSize::operator-(const RECT* pRect) const
{
    return CRect(pRect) - *this;
}
