// CVidTile: draws one tile of a tile set (CResTile: 64 x 64 palette indexes with their own
// 256-colour palette).
//
// The area viewport fills its cache of 64 x 64 tile surfaces with it: each visible tile is
// written straight into a locked tile surface, plainly, dithered (every pixel whose column plus
// row, counted from the first drawn pixel, is odd becomes the mode's colour key, so the tile
// shows through by half once the surface is copied with the key), through a stencil tile (only
// the dither pixels whose stencil byte is 0 become the key) or mixed with a second tile. A form
// that draws through the FX surface onto a surface of the current mode, and a near-black fill,
// complete the class.
//
// Clipping: the tile's rectangle (x, y, x + 64, y + 64) is cut to rClip and to the target
// surface; the writers get the first visible pixel of every source, the drawn width and height
// and the row skip (the columns cut off left and right together), so that each source row still
// advances by the tile's width.
//
// Writers, one per depth and kind. The 16-bit ones draw any width (an odd width too, with the
// same dither rule) except the stencil writer, which refuses an odd width. The 24-bit plain and
// stencil writers need a width that is a multiple of 4 and the 32-bit ones an even width; a
// width they refuse gives a warning, nothing drawn and FALSE. Names: Render24/Render32 are also
// known as RenderTile24/RenderTile32, RenderStencil24/RenderStencil32 as
// RenderStencilTile24/RenderStencilTile32.
//
// Blending: level i = nBlend >> 3 (0..31); each channel becomes (2i t + (64 - 2i) o) >> 6, t this
// tile's channel and o the other's, as the surface stores them (5 or 6 bits at 16 bits, where the
// value comes from the translucency table CVidImage::m_pTransTable; 8 bits at 24 and 32 bits).
// Level 0 shows the other tile only; level 31 this tile at 62/64. The other tile's palette is
// realized into CVidImage::m_realizedPalette2.
//
// Demands: every form gives back what it demanded before it returns, on every way out. The tile
// objects are not owned.
//
// Threads: the rendering thread only (the realized tables are shared).
#pragma once

#include "CVidImage.h"
#include "PlTypes.h"
#include "afx/CSize.h"
#include "dx/DDraw.h"

class CResTile;

// Render flags as the tile code reads them (the same word as the other images; the palette flags
// go on to the realize).
#define CVIDTILE_KEYED 0x4 // the FX form copies with the source colour key
#define CVIDTILE_DITHER 0x8 // dither pixels become the colour key

class CVidTile : public CVidImage {
public:
    CVidTile();
    explicit CVidTile(CResTile* pRes);
    // The tile is not released.
    ~CVidTile();

    void SetRes(CResTile* pRes) { m_pTileRes = pRes; }

    // Draws the tile with its top-left pixel at (x, y) into pSurface, inside rClip. FALSE for no
    // tile, an empty clip, a failed lock, a depth other than 16, 24 or 32, or a writer's refusal.
    BOOL RenderToSurface(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rClip, DWORD dwFlags);
    // The same, where only the dither pixels whose stencil byte is 0 become the key.
    BOOL RenderStenciled(
        LPDIRECTDRAWSURFACE pSurface, INT x, INT y, CResTile* pStencil, const RECT& rClip, DWORD dwFlags);
    // The same, each pixel mixed with pOther's pixel at the same place by level nBlend >> 3.
    BOOL RenderBlended(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rClip, CResTile* pOther,
        BYTE nBlend, DWORD dwFlags);
    // Draws the whole tile into the FX surface, then copies its part inside rClip onto surface
    // nSurface of the current mode at (max(x, rClip.left), max(y, rClip.top)).
    BOOL Render(INT nSurface, INT x, INT y, const RECT& rClip, DWORD dwFlags);
    // Fills (x, y, x + nSize, y + nSize), cut to rClip, with near-black (3, 1, 3) after the mode's
    // corrections. TRUE.
    BOOL RenderDark(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, INT nSize, const RECT& rClip);
    // Copies rSrc of the FX surface to (x, y) of pSurface, with the source key under
    // CVIDTILE_KEYED. TRUE.
    BOOL BltFromFX(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rSrc, DWORD dwFlags);

    // ---- OpenGL forms (tessel/CVidTile3d.cpp) ---------------------------------------------------
    // Loads the tile into texture nTexture (2, or 8 and above) with alpha nAlpha (also known as
    // Upload3d).
    BOOL LoadTexture3d(DWORD nTexture, DWORD dwFlags, BYTE nAlpha);
    // The same, where the stencil's bytes choose which texels keep nAlpha (also known as
    // UploadStencil3d).
    BOOL LoadStencilTexture3d(DWORD nTexture, CResTile* pStencil, DWORD dwFlags, BYTE nAlpha);
    // Names are 2 and 8 ... 4807; another gives the warning "Invalide VRam tile tex id. " and
    // FALSE (nothing loaded or drawn). Missing tile or stencil data: one error-log line, FALSE.
    // Draws texture nTexture as a 64 x 64 quad at (x, y), blended under CVIDIMG_TRANSLUCENT or
    // CVIDIMG_TRANSPARENT; rClip is not read (the viewport draws only tiles that meet it).
    void RenderTexture3d(DWORD nTexture, const RECT& rClip, INT x, INT y, DWORD dwFlags);

    // Installs the tile's palette and realizes it into m_realizedPalette at the depth, with
    // CVIDPALETTE_KEY_IF_GREEN added (the drawing forms call it before the plain and stencil
    // writers).
    void RealizeTilePalette(INT nBits, DWORD dwFlags);
    // The same, then pOther's palette into m_realizedPalette2 (the blend writers call it).
    void RealizeBlendPalettes(CResTile* pOther, INT nBits, DWORD dwFlags);

    // ---- writers --------------------------------------------------------------------------------
    // pDest: the first drawn pixel; lPitch: bytes from one row to the next; size: drawn width and
    // height (their low 8 bits); nSkip: bytes skipped after each drawn source row. The plain and
    // stencil writers read CVidImage::m_realizedPalette as the caller realized it.
    BOOL RenderTile16(
        void* pDest, LONG lPitch, const BYTE* pPixels, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL RenderStencilTile16(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pStencil,
        const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL RenderBlendTile16(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pOtherPixels,
        CResTile* pOther, BYTE nBlend, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render24(
        void* pDest, LONG lPitch, const BYTE* pPixels, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL Render32(
        void* pDest, LONG lPitch, const BYTE* pPixels, const CSize& size, LONG nSkip, DWORD dwFlags);
    // dwUnused is not read.
    BOOL RenderStencil24(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pStencil,
        const CSize& size, LONG nSkip, DWORD dwUnused);
    BOOL RenderStencil32(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pStencil,
        const CSize& size, LONG nSkip, DWORD dwUnused);
    BOOL RenderBlend24(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pOtherPixels,
        CResTile* pOther, BYTE nBlend, const CSize& size, LONG nSkip, DWORD dwFlags);
    BOOL RenderBlend32(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pOtherPixels,
        CResTile* pOther, BYTE nBlend, const CSize& size, LONG nSkip, DWORD dwFlags);

    // ---- members, in declaration order -----------------------------------------------------------
    CResTile* m_pTileRes; // the tile to draw (not owned)
    CResTile* m_pTileRes2; // kept null; no operation reads it
};
