// CVidPoly: a polygon filled into locked surface memory (the wall polygons the sprite drawing
// cuts out of a creature, area highlights).
//
// TEMPORARY stand-in until issue 16: SetPoly keeps the vertices, and FillPoly and
// FillComplexPoly fill axis-aligned rectangles given as 4 vertices only: rows top..bottom and
// columns left..right inclusive, cut to rClip (right and bottom exclusive); solid, or a
// checkerboard (offset x written when x + origin x + the row's absolute y is odd; with
// CVIDPOLY_MIRROR column (rClip.right - 1 - rClip.left) - x, written when column + origin x + y
// is even); CVIDPOLY_BOTTOMUP puts the clip's last row first in memory. 2, 3 or 4 bytes per pixel
// (the current depth). Any other polygon answers FALSE.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

#define CVIDPOLY_SOLID 0x1
#define CVIDPOLY_STIPPLE3D 0x2
#define CVIDPOLY_MIRROR 0x4
#define CVIDPOLY_BOTTOMUP 0x8
#define CVIDPOLY_BLEND 0x10

// A vertex: x then y, unsigned 16-bit surface coordinates.
struct CVIDPOLY_VERTEX {
    WORD x;
    WORD y;
};

class CVidPoly {
public:
    CVidPoly();

    void SetPoly(CVIDPOLY_VERTEX* pVertices, SHORT nVertices);
    void SetPoly(CVIDPOLY_VERTEX* pVertices, WORD nVertices);

    // pSurface addresses the pixel at (rClip.left, rClip.top) of a surface locked for rClip, lPitch
    // its row pitch in bytes, dwColor a pixel value of the surface format, ptOrigin the surface
    // position of that pixel (the pattern origin).
    BOOL FillPoly(void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags,
        const CPoint& ptOrigin);
    BOOL FillComplexPoly(void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags,
        const CPoint& ptOrigin);

    CVIDPOLY_VERTEX* m_pVertices; // owned by the caller
    INT m_nVertices; // -1 after construction
};
