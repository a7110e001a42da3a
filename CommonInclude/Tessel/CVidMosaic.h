// CVidMosaic: a mosaic image (MOS resource, CResMosaic): a large picture stored as a grid of square
// blocks, each with its own 256-colour palette. Screen backgrounds, panels and the input-method
// window are mosaics.
//
// A draw names the part of the mosaic to show (rSrc, in mosaic pixels) and where the mosaic's
// top-left pixel lies on a surface of the current display mode. Every block that rSrc touches is
// written, whole, into the FX work surface by the writer of the display's depth (the block's
// palette realized with CVIDPALETTE_KEY_IF_GREEN, so a pure-green entry 0 stays the colour key),
// then copied onto the surface inside rClip, colour-keyed with CVIDIMG_TRANSPARENT. Blocks are
// numbered row by row from the top-left, columns first.
//
// Input the mosaic kind refuses (a block size of 0, header column or row counts that are not
// ceil(width / block) and ceil(height / block)) makes the demand fail and the draw answer FALSE.
// rSrc is cut to the mosaic first. A block whose pixels or palette the resource cannot give makes
// its writer, and so the draw, answer FALSE. The writers count width and height in full, so a
// 256-pixel block is written whole; a block larger than the FX surface fails its lock.
//
// Pixels are stored with byte copies: the 24-bit writer never touches the byte after a row's last
// pixel.
//
// Threads: drawing runs on the rendering thread (the realized palette table is shared by every
// image); the FX surface is locked once per block, so a mosaic is not drawn while an FX lock is
// held.
#pragma once

#include "CResHelper.h"
#include "CResMosaic.h"
#include "CResRef.h"
#include "CVidImage.h"
#include "afx/CSize.h"
#include "dx/DDraw.h"

class CVidMosaic : public CVidImage {
public:
    static const WORD RES_TYPE_MOS = 1004;

    // An empty holder, single size.
    CVidMosaic();
    // The holder set to the name (requested, with the missing-name warning).
    CVidMosaic(CResRef name, BOOL bDoubleSize);
    // The holder gives its request and object back.
    ~CVidMosaic();

    // Stores the pointer in the holder without touching its name or request.
    void SetRes(CResMosaic* pRes);
    // The mosaic's width and height (doubled at double size), demanding around the read unless
    // bDemanded. Asserts that a resource is held.
    void GetSize(CSize& size, BOOL bDemanded);
    // The number of the block holding mosaic pixel (x, y): x / block + columns x (y / block),
    // the block size doubled at double size; 0 while the block size is 0 (nothing parsed).
    DWORD GetTileIndex(INT x, INT y);

    // Draws the blocks rSrc touches with the mosaic's top-left at (x, y) of surface nSurface,
    // writing only inside rClip. TRUE at once for a clip of four zeros; FALSE with no resource,
    // no FX surface, a refused mosaic, a failed lock or a failed block write. The demand is taken
    // and given back here unless bDemanded.
    BOOL Render(
        INT nSurface, INT x, INT y, const RECT& rSrc, const RECT& rClip, DWORD dwFlags, BOOL bDemanded);

    // The block writers: block nBlock into locked memory at pDest (rows lPitch bytes apart);
    // rBlock is (0, 0, w, h), the block's drawn size. Every pixel is stored as its realized value.
    // TRUE for a width of 0; FALSE when the block's pixels or palette are missing or smaller
    // than rBlock.
    BOOL RenderTile16(void* pDest, LONG lPitch, DWORD nBlock, const RECT& rBlock, DWORD dwFlags);
    BOOL RenderTile24(void* pDest, LONG lPitch, DWORD nBlock, const RECT& rBlock, DWORD dwFlags);
    BOOL RenderTile32(void* pDest, LONG lPitch, DWORD nBlock, const RECT& rBlock, DWORD dwFlags);

    // Copies the block just written, (0, 0, size) of the FX surface, to (x, y) of pSurface, cut to
    // rClip (and to the surface), keyed with CVIDIMG_TRANSPARENT; retried while the surface is
    // lost or still drawing unless the application is shutting down. TRUE.
    BOOL BltTileFromFX(
        LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const CSize* pSize, const RECT& rClip, DWORD dwFlags);

    // The OpenGL form (CVidMosaic3d.cpp).
    BOOL Render3d(INT x, INT y, const RECT& rSrc, const RECT& rClip, DWORD dwFlags, BOOL bDemanded);

    // ---- members, in declaration order -----------------------------------------------------------
    CResHelper<CResMosaic, RES_TYPE_MOS> m_cResMosaic;
    BOOL m_bDoubleSize;

private:
    typedef BOOL (CVidMosaic::*PFN_RENDERTILE)(void*, LONG, DWORD, const RECT&, DWORD);
    // Points the palette at the block's colours and realizes them at the depth; the block's
    // pixels, or null when the pixels or palette are missing or smaller than w x h.
    const BYTE* PrepareBlock(DWORD nBlock, LONG w, LONG h, INT nBitsPerPixel, DWORD dwFlags);
};
