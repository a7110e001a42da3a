// CVidBitmap: the image kind for bitmap resources (type 1, "BMP").
//
// Two uses. The game reads single pixels of 4- and 8-bit bitmaps as data (search, height and
// light maps, the gradient bitmap of the range palettes), and screens draw whole 8- and 24-bit
// bitmaps onto a display surface, clipped, with the colour key, the translucent shadow and the
// colour effects of CVidImage.
//
// The bitmap holds its resource through m_resBitmap: a constructor with a name takes the shared
// object of the name from the resource manager and requests it, so that it loads in the
// background; the destructor cancels the request and gives the object back. SetRes holds an
// object directly, without name or request (thumbnails loaded from saved-game folders). Queries
// and Render demand the resource around their work unless the caller says it holds a demand
// (bDemanded); every way out gives back what was demanded.
//
// With m_bDoubleSize the bitmap stands for an image of twice its stored size: pixel queries halve
// x and y and the dimensions are doubled (both except for 4-bit bitmaps), and Render draws the
// resource's doubled picture.
//
// Drawing (Render). The bitmap's top-left goes to (x, y) of the surface, cut to rClip; all the
// clip arithmetic is done in 64-bit, so far positions cannot wrap. An empty rClip answers FALSE;
// a bitmap wholly outside a non-empty rClip locks nothing and answers TRUE. The writers walk the
// stored rows bottom-up from the last row of the locked rectangle. The surface pitch is used as it
// is (the surface layer keeps pitches a multiple of 4; asserted).
//
// Writers, by source and display depth (the second names are those of the 24/32-bit list of the
// video services):
//   8 bits      BltFrom8To16, Render8To24 (BltFrom8To24), Render8To32 (BltFrom8To32): the colour
//               table realized with CVIDPALETTE_NO_KEY into CVidImage::m_realizedPalette, every
//               pixel written. At most 256 entries are realized; slots past the table's colour
//               count hold the realized value of black, so a pixel naming a missing entry never
//               shows a colour left by an earlier draw.
//   24 bits     plain (no flag of the upper half word and the display's corrections leave
//               RGB(128,128,128) unchanged): BltFrom24To16, Render24To24 (BltFrom24To24),
//               Render24To32 (BltFrom24To32); otherwise the effects forms BltFrom24To16Effects,
//               Render24To24Effects, Render24To32Effects (BltFrom24To24Effects, ...).
//   With CVIDIMG_TRANSPARENT pure green (0,255,0) source pixels are left out and, with
//   CVIDCELL_TRANSLUCENT_SHADOW too, black source pixels darken what lies under them: the plain
//   forms halve each channel of the destination, the effects forms average it with the display's
//   shadow colour (black after its corrections). The effects forms apply, per pixel, grey
//   ((r + g + b) >> 2), tint, lighten and add with the factors of the true-colour factor
//   operations of CVidImage; with CVIDIMG_TRANSPARENT a result of pure green becomes (0,254,0)
//   (at 16 bits when the add step is on). At 32 bits the top byte is 0 without
//   CVIDIMG_TRANSPARENT, else 255 for stored pixels and 128 for darkened ones.
//   Pixels are read and written byte-wise: a 24-bit row never touches the byte after its last
//   pixel.
//
// Threads: drawing runs on the rendering thread (the realized table is shared); queries may run
// on any thread that may demand resources.
#pragma once

#include "CResBitmap.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "CVidImage.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "afx/CSize.h"
#include "afx/CString.h"

// m_nBitCount values of the pixel-value queries.
#define CVIDBITMAP_8BIT 8
#define CVIDBITMAP_4BIT 4

class CVidBitmap : public CVidImage {
public:
    // 8 bits, no resource.
    CVidBitmap();
    // nBitCount for the pixel-value queries, no resource.
    explicit CVidBitmap(WORD nBitCount);
    // Holds the bitmap resource of the name (requested), 8 bits; an empty name, or a name the
    // manager does not know, leaves the bitmap without a resource.
    CVidBitmap(const CResRef& cResRef, BOOL bDoubleSize);
    CVidBitmap(const CResRef& cResRef, BOOL bDoubleSize, WORD nBitCount);
    // Cancels the request and gives the resource back (m_resBitmap).
    ~CVidBitmap();
    CVidBitmap(const CVidBitmap&) = delete;
    CVidBitmap& operator=(const CVidBitmap&) = delete;

    // Holds pRes directly (no request, no name); a named resource held before is given back.
    void SetRes(CResBitmap* pRes);

    // The resource's bits per pixel, 0xFFFF when its data are not loaded. A resource must be held
    // (assertion; 0xFFFF without one).
    WORD GetBitCount(BOOL bDemanded);
    // Width and height (doubled under m_bDoubleSize except for 4 bits); (0, 0) when the data are
    // not loaded. FALSE without a resource (assertion) or when the demand fails.
    BOOL GetImageDimensions(CSize& size, BOOL bDemanded);
    // The colour of pixel (x, y), y from the top (CResBitmap::GetPixelColor with m_bDoubleSize).
    // A resource must be held (assertion). FALSE without one or when its demand fails; otherwise
    // TRUE (for depths the resource cannot answer, colour is left unchanged).
    BOOL GetPixelColor(RGBQUAD& colour, int x, int y, BOOL bDemanded);
    BOOL GetPixelColor(RGBQUAD& colour, const CPoint& pt, BOOL bDemanded)
    {
        return GetPixelColor(colour, pt.x, pt.y, bDemanded);
    }
    // The palette index of pixel (x, y) (CResBitmap::GetPixelIndex with m_bDoubleSize): 0 outside
    // the picture and for resources of other depths. m_nBitCount must be 8 or 4 (assertion).
    // FALSE (or 0) without a resource, with another m_nBitCount or when the demand fails.
    BOOL GetPixelValue(BYTE& value, int x, int y, BOOL bDemanded);
    BOOL GetPixelValue(BYTE& value, const CPoint& pt, BOOL bDemanded)
    {
        return GetPixelValue(value, pt.x, pt.y, bDemanded);
    }
    BYTE GetPixelValue(int x, int y, BOOL bDemanded);
    BYTE GetPixelValue(const CPoint& pt, BOOL bDemanded) { return GetPixelValue(pt.x, pt.y, bDemanded); }

    // Draws the bitmap with its top-left at (x, y) on surface nSurface of the current mode,
    // inside rClip (see the header comment). Reads CVIDIMG_TRANSPARENT,
    // CVIDCELL_TRANSLUCENT_SHADOW and the palette-effect flags of the upper half word. FALSE
    // without a resource, with an empty rClip, when the demand fails, for a depth other than 8
    // and 24 (4-bit bitmaps are not drawn), a display depth other than 16, 24 and 32, or a failed
    // lock.
    BOOL Render(INT nSurface, INT x, INT y, const CRect& rClip, DWORD dwFlags, BOOL bDemanded);
    // The OpenGL form (the OpenGL output path); Render answers its result while that path is on.
    BOOL Render3d(INT x, INT y, const CRect& rClip, DWORD dwFlags, BOOL bDemanded);

    // ---- row writers ---------------------------------------------------------------------------
    // pDest: the first pixel of the destination's last (bottom) row; lPitch: bytes between rows;
    // pSrc: the first stored row (the bottom one) at the first drawn column; size: pixels per row
    // and rows; nSkip: bytes after each source row's size.cx pixels up to the next row. Each
    // answers TRUE.
    BOOL BltFrom8To16(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render8To24(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render8To32(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL BltFrom24To16(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render24To24(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render24To32(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL BltFrom24To16Effects(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render24To24Effects(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render24To32Effects(
        BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags);

    CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE> m_resBitmap;
    WORD m_nBitCount;
    CString m_strName;
    BOOL m_bDoubleSize;

private:
    // Points the palette at the resource's colour table and realizes it for nBits with dwFlags
    // | CVIDPALETTE_NO_KEY (see the header comment for the slots past the colour count).
    void RealizeColorTable(INT nBits, DWORD dwFlags);
    // The 8-bit and 24-bit writers at nBpp destination bytes per pixel.
    void Write8(BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, INT nBpp);
    void Write24(BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags,
        INT nBpp, BOOL bEffects);
};
