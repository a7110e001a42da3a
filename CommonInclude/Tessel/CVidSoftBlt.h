// CVidSoftBlt: the software blitter, embedded in the video object as cSoftBlt.
//
// TEMPORARY stand-in: the 2D-video issue replaces it with the blitter. It keeps the per-kind
// switches, the re-initialisation request, Init and ReInitialize with the real sequence, and
// records those two calls in CStandInLog. Blt and BltFast always go to the surface layer (what
// the blitter does at 24 and 32 bits, and at 16 bits with every switch off).
#pragma once

#include "PlTypes.h"
#include "dx/DDraw.h"

class CVidSoftBlt {
public:
    CVidSoftBlt();

    // Chooses, for the current colour depth, which routine serves each kind of blit.
    void Init();
    // Rebuilds the display around the blitter: the active engine's EngineDeactivated,
    // m_bSuspended = 1, CVideo::CleanUp keeping the current mode, CVideo::Initialize2d on the
    // main window with the current full-screen state, ClearInputState, the active engine's
    // EngineActivated, and the request cleared. A failed set-up is the assertion "FALSE" with
    // "Software Blitter re-initialization failed.".
    void ReInitialize();

    // A blit with the semantics of IDirectDrawSurface::Blt on pDest (colour fills and mirrored
    // copies included); the layer's result.
    HRESULT Blt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect,
        DWORD dwFlags, LPDDBLTFX pFx);
    // IDirectDrawSurface::BltFast of pSrcRect to (x, y) of pDest; the layer's result.
    HRESULT BltFast(LPDIRECTDRAWSURFACE pDest, DWORD x, DWORD y, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect,
        DWORD dwTrans);

    // The application's switches, in this order (TRUE = done by the processor at 16 bits).
    BYTE m_bSoftSrcKeyBltFast;
    BYTE m_bSoftBltFast;
    BYTE m_bSoftSrcKeyBlt;
    BYTE m_bSoftBlt;
    BYTE m_bSoftMirrorBlt;
    // A re-initialisation is wanted; SynchronousUpdate carries it out.
    BYTE m_bReInitRequested;
};
