// CRect (see CRect.h). The set operations go through the rectangle functions of win32/Rect.h,
// so both give the same answers.
#include "afx/CRect.h"

#include "win32/Rect.h"

// Gives RECT its arithmetic. Several methods forward to the global Win32 rectangle functions and
// need the :: prefix, because the member of the same name hides the global one. Adding or
// subtracting a point or size moves a copy, while a RECT pointer is read as four per-side amounts
// that grow or shrink it. A null pSrc here gives an all-zero rectangle.
CRect::CRect(const RECT* pSrc)
{
    if (pSrc != nullptr) {
        *static_cast<RECT*>(this) = *pSrc;
    } else {
        left = top = right = bottom = 0;
    }
}

// The division rounds towards zero: edges 10 and 15 give 12, edges -3 and 0 give -1.
CPoint CRect::CenterPoint() const
{
    // Summed in 64 bits: the sum of two coordinates may not fit in 32.
    return CPoint(static_cast<int>((static_cast<int64_t>(left) + right) / 2),
        static_cast<int>((static_cast<int64_t>(top) + bottom) / 2));
}

void CRect::CopyRect(const RECT* pSrc)
{
    ::CopyRect(this, pSrc);
}

BOOL CRect::EqualRect(const RECT* pRect) const
{
    return ::EqualRect(this, pRect);
}

void CRect::InflateRect(int dx, int dy)
{
    ::InflateRect(this, dx, dy);
}

// The fields are amounts for each side, not coordinates. Null changes nothing.
void CRect::InflateRect(const RECT* pRect)
{
    if (pRect != nullptr) {
        InflateRect(pRect->left, pRect->top, pRect->right, pRect->bottom);
    }
}

void CRect::InflateRect(int nLeft, int nTop, int nRight, int nBottom)
{
    left -= nLeft;
    top -= nTop;
    right += nRight;
    bottom += nBottom;
}

// Negates the amounts and reuses InflateRect: {1, 2, 3, 4} turns (0, 0, 10, 10) into (1, 2, 7, 6).
void CRect::DeflateRect(const RECT* pRect)
{
    if (pRect != nullptr) {
        InflateRect(-pRect->left, -pRect->top, -pRect->right, -pRect->bottom);
    }
}

// Swaps each pair of edges on its own, so that left <= right and top <= bottom afterwards.
void CRect::NormalizeRect()
{
    if (left > right) {
        LONG n = left;
        left = right;
        right = n;
    }
    if (top > bottom) {
        LONG n = top;
        top = bottom;
        bottom = n;
    }
}

BOOL CRect::IntersectRect(const RECT* pRect1, const RECT* pRect2)
{
    return ::IntersectRect(this, pRect1, pRect2);
}

BOOL CRect::UnionRect(const RECT* pRect1, const RECT* pRect2)
{
    return ::UnionRect(this, pRect1, pRect2);
}

void CRect::operator&=(const RECT& rect)
{
    ::IntersectRect(this, this, &rect);
}

void CRect::operator|=(const RECT& rect)
{
    ::UnionRect(this, this, &rect);
}

CRect CRect::operator+(POINT pt) const
{
    CRect result(*this);
    result.OffsetRect(pt.x, pt.y);
    return result;
}

CRect CRect::operator+(SIZE size) const
{
    CRect result(*this);
    result.OffsetRect(size.cx, size.cy);
    return result;
}

// Grows each side instead of moving the rectangle; a null pRect returns a plain copy.
CRect CRect::operator+(const RECT* pRect) const
{
    CRect result(*this);
    result.InflateRect(pRect);
    return result;
}

CRect CRect::operator-(POINT pt) const
{
    CRect result(*this);
    result.OffsetRect(-pt.x, -pt.y);
    return result;
}

CRect CRect::operator-(SIZE size) const
{
    CRect result(*this);
    result.OffsetRect(-size.cx, -size.cy);
    return result;
}

CRect CRect::operator-(const RECT* pRect) const
{
    CRect result(*this);
    result.DeflateRect(pRect);
    return result;
}

// Works on a fresh rectangle, so neither operand changes; the function's BOOL answer is dropped.
CRect CRect::operator&(const RECT& rect) const
{
    CRect result;
    ::IntersectRect(&result, this, &rect);
    return result;
}

CRect CRect::operator|(const RECT& rect) const
{
    CRect result;
    ::UnionRect(&result, this, &rect);
    return result;
}
