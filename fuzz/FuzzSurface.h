// What the drawing fuzz targets share: system-memory off-screen surfaces of the platform's
// DirectDraw, a DirectDraw object per depth, a 2D display mode drawing on them as the active
// engine's, and the canary pattern that shows a write outside what a draw may touch. A target
// that cannot make its surfaces cannot run, so a refusal ends the process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CEngine.h"
#include "CVidOmn.h"
#include "CVideo.h"
#include "FuzzTessel.h"
#include "dx/DDraw.h"

// Byte i of a surface row y starts as FUZZ_CANARY + 7 (i + y) (mod 256).
const BYTE FUZZ_CANARY = 0xC5;

inline LPDIRECTDRAWSURFACE FuzzMakeSurface(LPDIRECTDRAW pDraw, DWORD w, DWORD h)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = w;
    desc.dwHeight = h;
    LPDIRECTDRAWSURFACE p = nullptr;
    if (pDraw->CreateSurface(&desc, &p, nullptr) != DD_OK) {
        fprintf(stderr, "CreateSurface failed\n");
        std::abort();
    }
    return p;
}

// A DirectDraw object whose display mode is 640 x 480 at nBits bits.
inline LPDIRECTDRAW FuzzMakeDraw(DWORD nBits)
{
    LPDIRECTDRAW pDraw = nullptr;
    if (DirectDrawCreate(nullptr, &pDraw, nullptr) != DD_OK || pDraw->SetDisplayMode(640, 480, nBits) != DD_OK) {
        fprintf(stderr, "DirectDraw set-up failed\n");
        std::abort();
    }
    return pDraw;
}

// The top-left w x h pixels of nBytes each of the surface, row after row; with bFill each byte is
// first set to its canary value.
inline std::vector<BYTE> FuzzSurfaceBytes(LPDIRECTDRAWSURFACE pSurface, LONG w, LONG h, int nBytes, bool bFill)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (pSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
        fprintf(stderr, "Lock failed\n");
        std::abort();
    }
    const size_t nRow = static_cast<size_t>(w) * static_cast<size_t>(nBytes);
    std::vector<BYTE> a(nRow * static_cast<size_t>(h));
    for (LONG y = 0; y < h; y++) {
        BYTE* pRow = static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch;
        for (size_t i = 0; bFill && i < nRow; i++) {
            pRow[i] = static_cast<BYTE>(FUZZ_CANARY + 7 * (i + static_cast<size_t>(y)));
        }
        memcpy(&a[static_cast<size_t>(y) * nRow], pRow, nRow);
    }
    pSurface->Unlock(desc.lpSurface);
    return a;
}

// The surfaces of one depth: the target as the back surface, an FX surface where a target needs
// one.
struct SFuzzDepth {
    LPDIRECTDRAW pDraw = nullptr;
    LPDIRECTDRAWSURFACE aSurfaces[CVIDOMN_SURFACE_FX + 1] = {};
};

// The surfaces of one depth: a back surface of w x h, the FX surface and 64 x 64 surfaces between.
inline SFuzzDepth FuzzMakeDepth(int nBits, DWORD w, DWORD h)
{
    SFuzzDepth depth;
    depth.pDraw = FuzzMakeDraw(static_cast<DWORD>(nBits));
    depth.aSurfaces[CVIDOMN_SURFACE_BACK] = FuzzMakeSurface(depth.pDraw, w, h);
    for (INT n = CVIDOMN_SURFACE_BACK + 1; n <= CVIDOMN_SURFACE_FX; n++) {
        depth.aSurfaces[n] = n == CVIDOMN_SURFACE_FX ? FuzzMakeSurface(depth.pDraw, CVIDOMN_FX_WIDTH, CVIDOMN_FX_HEIGHT)
                                                     : FuzzMakeSurface(depth.pDraw, 64, 64);
    }
    return depth;
}

// The mode draws on the surfaces at nBits bits: 5-6-5 at 16 bits, 8-8-8 above, the colour key
// pure green (set on the FX surface when there is one).
inline void FuzzUseSurfaces(CTessel* pTessel, CVidOmn* pMode, SFuzzDepth& depth, int nBits)
{
    DDPIXELFORMAT format;
    memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
    format.dwRGBBitCount = static_cast<DWORD>(nBits);
    format.dwRBitMask = nBits == 16 ? 0xF800 : 0xFF0000;
    format.dwGBitMask = nBits == 16 ? 0x07E0 : 0x00FF00;
    format.dwBBitMask = nBits == 16 ? 0x001F : 0x0000FF;
    pMode->SetPixelFormat(format);
    pMode->m_dwColorKey = pMode->m_dwGBitMask;
    if (depth.aSurfaces[CVIDOMN_SURFACE_FX] != nullptr) {
        DDCOLORKEY key = { pMode->m_dwColorKey, pMode->m_dwColorKey };
        depth.aSurfaces[CVIDOMN_SURFACE_FX]->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    pMode->pSurfaces = depth.aSurfaces;
    pMode->m_nSurfaces = CVIDOMN_SURFACE_FX + 1;
    pTessel->cVideo.m_nBitsPerPixel = static_cast<WORD>(nBits);
}

// An application object of the base library with a 2D mode as its active engine's display. Made
// once and kept for the life of the process (never destroyed, so that the surfaces stay reachable
// and the leak check at exit passes over them).
struct SFuzzDrawWorld {
    CFuzzTessel* pTessel = nullptr;
    CEngine* pEngine = nullptr;
    CVidOmn* pMode = nullptr;
};

inline SFuzzDrawWorld& FuzzDrawWorld()
{
    static SFuzzDrawWorld* pWorld = [] {
        SFuzzDrawWorld* w = new SFuzzDrawWorld();
        w->pTessel = new CFuzzTessel();
        w->pMode = new CVidOmn();
        w->pEngine = new CEngine();
        w->pEngine->pVidMode = w->pMode;
        w->pTessel->m_pActiveEngine = w->pEngine;
        return w;
    }();
    return *pWorld;
}
