// CVidPoly: a polygon of integer vertices filled span by span into locked surface memory (the
// wall polygons the sprite drawing cuts out of a creature, the FX erase, area highlights), and
// the geometric tests the game makes on polygons without drawing them.
//
// A fill is solid, a one-pixel checkerboard or a blend of a quarter of the colour over three
// quarters of what lies below; each can be mirrored within the clip rectangle and drawn into
// bottom-up memory. FillPoly is the fast fill for polygons that every row crosses at most twice
// (GetPolyMonotony tells); FillComplexPoly is the even-odd scan-line fill of any simple polygon.
//
// Both fills are safe on any vertex list: a polygon whose vertices all lie on one row draws
// nothing and answers FALSE, an odd number of crossings on a row leaves the last edge without a
// span, edge positions are kept in 64 bits (a walker that leaves its edge on a polygon that is not
// y-monotone keeps stepping), spans are always cut to rClip and rows outside rClip are never
// addressed.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

#define CVIDPOLY_SOLID 0x1
#define CVIDPOLY_STIPPLE3D 0x2 // OpenGL only: the checkerboard stipple
#define CVIDPOLY_MIRROR 0x4 // spans at the mirrored column within rClip
#define CVIDPOLY_BOTTOMUP 0x8 // the first row in memory is rClip's last row
#define CVIDPOLY_BLEND 0x10 // blended spans (when CVIDPOLY_SOLID is not set)

// A vertex: x then y, unsigned 16-bit surface coordinates.
struct CVIDPOLY_VERTEX {
    WORD x;
    WORD y;
};

// An edge of the general fill, from its upper end down.
struct CVIDPOLY_EDGE {
    CVIDPOLY_EDGE* pNext;
    LONGLONG nX; // current x
    LONG nY; // y of the upper end
    LONG nSign; // x direction, +1 or -1
    LONGLONG nStep; // whole x step per row, signed
    LONGLONG nError; // error term
    LONG nRemainder; // |dx| mod dy
    LONG nDY;
    LONG nRows; // rows remaining
};

// A span routine: pRow addresses column 0 of the clip rectangle on the row; nFirst and nLast are
// the span's first and last column as offsets from rClip.left, inclusive (nothing is drawn when
// nLast < nFirst); dwColor is a pixel value of the surface format; ptOrigin is the pattern origin
// of the row: x is the surface column of offset 0, y the row's absolute y. Mirrored routines
// write offset x at (rClip.right - 1 - rClip.left) - x.
typedef void (*CVIDPOLY_SPAN)(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);

class CVidPoly {
public:
    CVidPoly();
    ~CVidPoly();
    CVidPoly(const CVidPoly&) = delete;
    CVidPoly& operator=(const CVidPoly&) = delete;

    void SetPoly(CVIDPOLY_VERTEX* pVertices, SHORT nVertices);
    void SetPoly(CVIDPOLY_VERTEX* pVertices, WORD nVertices);

    // pSurface addresses the pixel at (rClip.left, rClip.top) of a surface locked for rClip, lPitch
    // its row pitch in bytes, dwColor a pixel value of the surface format, ptOrigin the surface
    // position of that pixel (the pattern origin). Fewer than 3 vertices is an assertion.
    BOOL FillPoly(void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags,
        const CPoint& ptOrigin);
    BOOL FillComplexPoly(void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags,
        const CPoint& ptOrigin);
    // The OpenGL fill; dwColor is red, green, blue and alpha bytes (alpha on top). One untextured,
    // unblended GL_POLYGON whose vertices are both ends of each edge from vertex i to i + 1 (the
    // closing edge is not sent) clipped to rClip (edges inclusive), at (x + 0.2, y + 0.2);
    // CVIDPOLY_STIPPLE3D draws it through a one-pixel checkerboard stipple. Fewer than 3 vertices:
    // a warning and FALSE, no OpenGL call.
    BOOL FillPoly3d(const CRect& rClip, DWORD dwColor, DWORD dwFlags);

    // Chooses m_pfnSpan from the flags and the current colour depth.
    void SetSpanRoutine(DWORD dwFlags);

    // The 16-bit span routines.
    static void SpanSolid(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void SpanSolidMirror(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void SpanStipple(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void SpanStippleMirror(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void SpanBlend(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void SpanBlendMirror(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);

    // The 24- and 32-bit span routines (also known as SpanSolid24, SpanSolidMirror24,
    // SpanStipple24, SpanStippleMirror24, SpanBlend24, SpanBlendMirror24 and the same with 32).
    // 24-bit pixels are three bytes and nothing past a span's last pixel is touched. The blend
    // mixes each channel of the mode's masks as (colour + 3 x existing) / 4; at 32 bits the top
    // byte of the result is 0. While the OpenGL path is in use the 32-bit dither fillers halve the
    // alpha of every texel of the span instead (colour kept, the colour argument unused) and the
    // 32-bit blend fillers write (colour & 0xFFFFFF) | 0x4F000000 to every texel.
    static void FillSpanSolid24(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanSolidMirrored24(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanDither24(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanDitherMirrored24(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanBlend24(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanBlendMirrored24(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanSolid32(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanSolidMirrored32(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanDither32(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanDitherMirrored32(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanBlend32(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);
    static void FillSpanBlendMirrored32(
        BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin);

    CVIDPOLY_VERTEX* m_pVertices; // owned by the caller
    INT m_nVertices; // -1 after construction
    CVIDPOLY_EDGE* m_pEdgeTable; // general fill: edges not yet reached, by upper y, then x
    CVIDPOLY_EDGE* m_pActiveEdges; // general fill: edges crossing the current row, by x
    CVIDPOLY_SPAN m_pfnSpan;

private:
    // The general fill's steps.
    void BuildEdgeTable(CVIDPOLY_EDGE* pEdges);
    void AddActiveEdges(LONG y);
    void DrawActiveSpans(BYTE* pRow, const CRect& rClip, DWORD dwColor, const CPoint& ptOrigin);
    void AdvanceActiveEdges();
    void SortActiveEdges();
};

// TRUE when pt lies inside the polygon or on its outline (even-odd; a vertex where the outline
// turns back is not counted as a crossing).
BOOL IsPointInPoly(const CPoint* pPoly, short nPoly, const CPoint& pt);
// *pbY: every vertical sweep crosses the outline at most twice (the fast fill can take it);
// *pbBoth: the same holds for x too.
void GetPolyMonotony(const CPoint* pVertices, WORD nVertices, BOOL* pbBoth, BOOL* pbY);
// TRUE when v lies within nAngle degrees (at most 180) of the cone around dir: nAngle / 2 on
// each side.
BOOL IsWithinConeAngle(const CPoint& dir, WORD nAngle, const CPoint& v);
