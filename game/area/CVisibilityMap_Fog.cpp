// CVisibilityMap: drawing the fog into a tile, from the four tile codes of one 64 x 64 area tile.
//
// Each 32 x 32 quarter gets two layers: a not-seen layer by the mask n = code >> 4 (dims ground
// that nobody sees now) and an unexplored layer by the mask e = code & 0x0F (blackens ground never
// explored). The not-seen layer is skipped when n equals e: the unexplored piece covers the same
// corners. Mask bit k is corner k of the quarter: 0 top-left, 1 bottom-left, 2 bottom-right,
// 3 top-right.
#include <cstring>

#include "CTessel.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "Video3d.h"

namespace {

// The quarters of a block: codes[i] is drawn at this offset from the tile's top-left pixel.
const LONG kQuarterOffsets[4][2] = { { 0, 0 }, { 32, 0 }, { 0, 32 }, { 32, 32 } };

// The visibility surfaces of the 2D display mode: frames 0-3 and 4-7 of the fog pieces.
const INT kFogSurfaces[2] = { 6, 7 };

// The piece a mask asks for: a frame (-1 none, FILL the fog colour) and a mirror.
constexpr SHORT NONE = -1;
constexpr SHORT FILL = 8;
constexpr DWORD LR = DDBLTFX_MIRRORLEFTRIGHT;
constexpr DWORD UD = DDBLTFX_MIRRORUPDOWN;
constexpr DWORD BOTH = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;

struct SPiece {
    SHORT nFrame;
    DWORD dwMirror;
};

// By mask 0 to 15. None or one corner, or two diagonal corners, draw nothing.
const SPiece kNotSeenPieces[16] = {
    { NONE, 0 }, { NONE, 0 }, { NONE, 0 }, { 5, 0 }, // 0-3
    { NONE, 0 }, { NONE, 0 }, { 4, BOTH }, { 7, BOTH }, // 4-7
    { NONE, 0 }, { 4, 0 }, { NONE, 0 }, { 6, 0 }, // 8-11
    { 5, BOTH }, { 7, 0 }, { 6, BOTH }, { 3, 0 }, // 12-15
};
const SPiece kUnexploredPieces[16] = {
    { NONE, 0 }, { NONE, 0 }, { NONE, 0 }, { 1, 0 }, // 0-3
    { NONE, 0 }, { NONE, 0 }, { 0, BOTH }, { 2, UD }, // 4-7
    { NONE, 0 }, { 0, 0 }, { NONE, 0 }, { 2, 0 }, // 8-11
    { 1, BOTH }, { 2, LR }, { 2, BOTH }, { FILL, 0 }, // 12-15
};

// Blits are repeated while the display mode restores a lost surface; a few tries at most, so that
// a surface that cannot come back never holds the drawing up.
constexpr INT MAX_TRIES = 8;

void DrawPiece(CVidMode* pVidMode, LPDIRECTDRAWSURFACE pSurface, LONG qx, LONG qy, const SPiece& piece,
    DWORD dwFogValue)
{
    if (piece.nFrame == NONE) {
        return;
    }
    CVidSoftBlt& blitter = g_pTessel->cVideo.cSoftBlt;
    RECT rQuarter = { qx, qy, qx + 32, qy + 32 };
    if (piece.nFrame == FILL) {
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = dwFogValue;
        for (INT nTry = 0; nTry < MAX_TRIES; nTry++) {
            if (pVidMode->CheckResults(blitter.Blt(pSurface, &rQuarter, nullptr, nullptr, DDBLT_COLORFILL, &fx))) {
                break;
            }
        }
        return;
    }
    const INT nSurface = kFogSurfaces[piece.nFrame / 4];
    if (pVidMode->pSurfaces == nullptr || static_cast<DWORD>(nSurface) >= pVidMode->m_nSurfaces
        || pVidMode->pSurfaces[nSurface] == nullptr) {
        return;
    }
    LPDIRECTDRAWSURFACE pPieces = pVidMode->pSurfaces[nSurface];
    RECT rSource;
    CVidMode::GetVisibilityCellRect(piece.nFrame, &rSource);
    for (INT nTry = 0; nTry < MAX_TRIES; nTry++) {
        HRESULT hr;
        if (piece.dwMirror == 0) {
            hr = blitter.BltFast(pSurface, static_cast<DWORD>(qx), static_cast<DWORD>(qy), pPieces, &rSource,
                DDBLTFAST_SRCCOLORKEY);
        } else {
            DDBLTFX fx;
            std::memset(&fx, 0, sizeof(fx));
            fx.dwSize = sizeof(fx);
            fx.dwDDFX = piece.dwMirror;
            hr = blitter.Blt(pSurface, &rQuarter, pPieces, &rSource, DDBLT_KEYSRC | DDBLT_DDFX, &fx);
        }
        if (pVidMode->CheckResults(hr)) {
            break;
        }
    }
}

// The OpenGL colour sets: the fog colour with alpha 0.5 (not seen), 1.0 (unexplored) and 0.0
// (every other corner); red, green and blue rewritten at each call.
struct SColour3d {
    float red;
    float green;
    float blue;
    float alpha;
};
SColour3d s_half = { 0.0f, 0.0f, 0.0f, 0.5f };
SColour3d s_full = { 0.0f, 0.0f, 0.0f, 1.0f };
SColour3d s_clear = { 0.0f, 0.0f, 0.0f, 0.0f };

ShadedVertex Vertex(LONG x, LONG y, const SColour3d& colour)
{
    return ShadedVertex { static_cast<float>(x), static_cast<float>(y), colour.red, colour.green, colour.blue,
        colour.alpha };
}

void DrawLayer3d(LONG left, LONG top, BYTE mask, const SColour3d& set)
{
    const LONG right = left + 32;
    const LONG bottom = top + 32;
    auto corner = [&](INT k) -> const SColour3d& { return (mask & (1 << k)) ? set : s_clear; };
    const ShadedVertex topLeft = Vertex(left, top, corner(0));
    const ShadedVertex bottomLeft = Vertex(left, bottom, corner(1));
    const ShadedVertex bottomRight = Vertex(right, bottom, corner(2));
    const ShadedVertex topRight = Vertex(right, top, corner(3));
    INT nCorners = 0;
    for (INT k = 0; k < 4; k++) {
        nCorners += (mask >> k) & 1;
    }
    if (nCorners == 1 || nCorners == 3) {
        // A fan around the centre softens the edge toward the odd corner out.
        const ShadedVertex fan[6] = { Vertex(left + 16, top + 16, (nCorners == 3) ? set : s_clear), topLeft,
            bottomLeft, bottomRight, topRight, topLeft };
        DrawShadedFan3d(fan, 6);
    } else {
        const ShadedVertex quad[4] = { topLeft, bottomLeft, bottomRight, topRight };
        DrawShadedQuad3d(quad);
    }
}

} // namespace

void CVisibilityMap::RenderFogTile(CVidMode* pVidMode, LPDIRECTDRAWSURFACE pSurface, const BYTE codes[4])
{
    if (pVidMode == nullptr || pSurface == nullptr || g_pTessel == nullptr) {
        return;
    }
    const DWORD dwFogValue = pVidMode->ConvertToSurfaceRGB(pVidMode->ApplyBrightnessContrast(FOG_COLOUR));
    // First the not-seen layer of every quarter, then the unexplored layer over it.
    for (INT q = 0; q < 4; q++) {
        const BYTE n = static_cast<BYTE>(codes[q] >> 4);
        const BYTE e = static_cast<BYTE>(codes[q] & 0x0F);
        if (n != e) {
            DrawPiece(pVidMode, pSurface, kQuarterOffsets[q][0], kQuarterOffsets[q][1], kNotSeenPieces[n], dwFogValue);
        }
    }
    for (INT q = 0; q < 4; q++) {
        const BYTE e = static_cast<BYTE>(codes[q] & 0x0F);
        DrawPiece(pVidMode, pSurface, kQuarterOffsets[q][0], kQuarterOffsets[q][1], kUnexploredPieces[e], dwFogValue);
    }
}

void CVisibilityMap::RenderFogTile3d(CVidMode* pVidMode, LONG x, LONG y, const BYTE codes[4])
{
    if (pVidMode == nullptr) {
        return;
    }
    const COLORREF colour = pVidMode->ApplyBrightnessContrast(pVidMode->ApplyFadeAmount(FOG_COLOUR));
    const float red = static_cast<float>(colour & 0xFF) / 255.0f;
    const float green = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    for (SColour3d* pSet : { &s_half, &s_full, &s_clear }) {
        pSet->red = red;
        pSet->green = green;
        pSet->blue = blue;
    }
    for (INT q = 0; q < 4; q++) {
        const LONG left = x + kQuarterOffsets[q][0];
        const LONG top = y + kQuarterOffsets[q][1];
        const BYTE n = static_cast<BYTE>(codes[q] >> 4);
        const BYTE e = static_cast<BYTE>(codes[q] & 0x0F);
        if (n != e) {
            DrawLayer3d(left, top, n, s_half);
        }
        DrawLayer3d(left, top, e, s_full);
    }
}
