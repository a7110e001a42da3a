// CVidSoftBlt: the software blitter, embedded in the video object as cSoftBlt.
//
// Every 2D drawing path copies pixels between surfaces through Blt and BltFast of this object
// instead of the surface's own. For each kind of blit it holds one routine pointer: by default
// every kind goes to the surface layer; at 16 bits per pixel the five switches send single kinds
// to software routines that lock both surfaces and copy the pixels with the processor. At 24 and
// 32 bits the software routines are never used.
//
// Names: SelectRoutines is also known as Init, Reinitialize as ReInitialize and m_bReinitialize
// as m_bReInitRequested; the second names stay usable (Init, ReInitialize and the member alias
// m_bReInitRequested) for the callers that use them.
//
// Threads: main thread only (blits run inside rendering, Reinitialize from the synchronous
// update). The blitter holds no lock of its own.
#pragma once

#include "PlTypes.h"
#include "dx/DDraw.h"

class CVidSoftBlt {
public:
    // The shape of the six routines: (destination surface, destination rectangle, source surface,
    // source rectangle, flags, DDBLTFX or null) -> HRESULT.
    typedef HRESULT (CVidSoftBlt::*PFN_BLT)(
        LPDIRECTDRAWSURFACE, LPRECT, LPDIRECTDRAWSURFACE, LPRECT, DWORD, LPDDBLTFX);

    // Switches and the request cleared, no lock held, every kind routed to the layer.
    CVidSoftBlt();
    CVidSoftBlt(const CVidSoftBlt&) = delete;
    CVidSoftBlt& operator=(const CVidSoftBlt&) = delete;

    // Test hook: when set, SelectRoutines passes it "CVidSoftBlt::Init" and Reinitialize
    // "CVidSoftBlt::ReInitialize" on entry, so that the engine core's tests can see where they
    // happen among the display changes. Production code never sets it.
    static void (*s_pfnTrace)(const char* szLine);

    // Sets the six routine pointers from the five switches and the video object's current depth:
    // at 16 bits the switches decide, at any other depth every kind goes to the layer. Called by
    // CVideo::Initialize2d, CEngine::SelectVideoMode (active engine) and CTessel::SelectEngine.
    void SelectRoutines();
    // The other name of SelectRoutines.
    void Init() { SelectRoutines(); }
    // Rebuilds the 2D display after a switch changed: the active engine's EngineDeactivated,
    // input suspended, CVideo::CleanUp keeping the current mode, CVideo::Initialize2d on the main
    // window with the current full-screen state (which selects the routines again),
    // ClearInputState, the active engine's EngineActivated, and the request cleared. A failed
    // set-up is the assertion "Software Blitter re-initialization failed." (which shuts the
    // application down). Main thread, from CTessel::SynchronousUpdate.
    void Reinitialize();
    // The other name of Reinitialize.
    void ReInitialize() { Reinitialize(); }

    // A blit with the semantics of IDirectDrawSurface::Blt on pDest (colour fills and mirrored
    // copies included). The routine is chosen by DDBLT_DDFX and DDBLT_KEYSRC of dwFlags; every
    // argument goes through unchanged and the routine's result comes back. Callers rely on DD_OK,
    // DDERR_SURFACELOST and DDERR_WASSTILLDRAWING to decide whether to restore and retry.
    HRESULT Blt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect,
        DWORD dwFlags, LPDDBLTFX pFx);
    // IDirectDrawSurface::BltFast of pSrcRect (null: the whole source) to (x, y) of pDest: the
    // destination rectangle is (x, y) plus the source's size; DDBLTFAST_SRCCOLORKEY chooses the
    // keyed routine. Same result contract as Blt.
    HRESULT BltFast(LPDIRECTDRAWSURFACE pDest, DWORD x, DWORD y, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect,
        DWORD dwTrans);

    // ---- the routines the pointers choose from -------------------------------------------------
    // The layer's Blt with the five other arguments unchanged.
    HRESULT HardwareBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
        LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx);
    // The layer's BltFast to the destination rectangle's top-left corner (null: (0, 0)).
    HRESULT HardwareBltFast(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
        LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx);
    // 16-bit software copy: DDBLT_COLORFILL fills the destination rectangle (null: all) with the
    // low 16 bits of pFx->dwFillColor; otherwise the source rectangle's size is copied to the
    // destination rectangle's top-left corner (never stretched), mirrored by pFx->dwDDFX under
    // DDBLT_DDFX. Without a DDBLTFX (as from BltFast) DDBLT_COLORFILL and DDBLT_DDFX are not
    // looked at. Lock and fill failures come back mapped (MapResult); a copy answers 0.
    HRESULT SoftwareBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
        LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx);
    // The same copies (no fill) skipping source pixels equal to the low 16 bits of the source
    // surface's DDCKEY_SRCBLT key (its low value); a source without a key gives DDERR_NOCOLORKEY.
    HRESULT SoftwareSrcKeyBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
        LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx);

    // The result the blitter reports for a lock, unlock or fill result: 0 stays 0; E_OUTOFMEMORY
    // becomes DDERR_EXCEPTION (0x88760037); E_INVALIDARG, DDERR_INVALIDOBJECT, DDERR_SURFACEBUSY,
    // DDERR_SURFACELOST and DDERR_WASSTILLDRAWING stay; anything else becomes E_FAIL.
    static HRESULT MapResult(HRESULT hr);

    // ---- row routines on 16-bit pixels (n: row length in bytes, even) -----------------------------
    // Every destination row starts on an even address; an odd one is a warning, and in the three
    // copy routines with a row of four bytes or more the assertion "Error performing software Blt".
    // Pixels are moved with memcpy (in pairs), so the pointers need no alignment.
    // Destination pixel i receives source pixel n/2 - 1 - i.
    static void CopyRowMirrored(BYTE* pDest, const BYTE* pSrc, DWORD n);
    // Pixels in order; a destination pixel whose source pixel equals the key is left untouched.
    static void CopyRowKeyed(BYTE* pDest, const BYTE* pSrc, DWORD n, WORD wKey);
    // The mirrored order of CopyRowMirrored with the key test of CopyRowKeyed.
    static void CopyRowKeyedMirrored(BYTE* pDest, const BYTE* pSrc, DWORD n, WORD wKey);
    // nCount pixels of the colour.
    static void FillRow(BYTE* pDest, WORD wColor, DWORD nCount);

    // ---- members, in this order -------------------------------------------------------------------
    // The application's switches (TRUE = that kind is done by the processor at 16 bits).
    BYTE m_bSoftSrcKeyBltFast; // [Program Options] "SoftSrcKeyBltFast": keyed BltFast
    BYTE m_bSoftBltFast; // "SoftBltFast": plain BltFast
    BYTE m_bSoftSrcKeyBlt; // "SoftSrcKeyBlt": keyed Blt
    BYTE m_bSoftBlt; // "SoftBlt": plain Blt
    BYTE m_bSoftMirrorBlt; // "SoftMirrorBlt": mirrored (DDBLT_DDFX) Blt
    DDSURFACEDESC m_ddsdDest; // the locked destination rectangle of a software blit
    DDSURFACEDESC m_ddsdSrc; // the locked source rectangle
    WORD* m_pSrcSurface; // current source row while a software blit runs
    WORD* m_pDestSurface; // current destination row while a software blit runs
    BYTE m_bReinitialize; // a rebuild of the display was requested; SynchronousUpdate carries it out
    BYTE& m_bReInitRequested; // the other name of m_bReinitialize
    PFN_BLT m_pfnBlt; // Blt with neither DDBLT_DDFX nor DDBLT_KEYSRC
    PFN_BLT m_pfnBltSrcKey; // Blt with DDBLT_KEYSRC only
    PFN_BLT m_pfnBltFx; // Blt with DDBLT_DDFX only
    PFN_BLT m_pfnBltFxSrcKey; // Blt with both
    PFN_BLT m_pfnBltFast; // BltFast without DDBLTFAST_SRCCOLORKEY
    PFN_BLT m_pfnBltFastSrcKey; // BltFast with DDBLTFAST_SRCCOLORKEY

protected:
    // Locks the destination rectangle (write) into m_ddsdDest and the source rectangle (read)
    // into m_ddsdSrc, locking again while the layer answers busy and after restoring the active
    // mode's surfaces while it answers lost; sets both row pointers. A failure comes back mapped,
    // with nothing left locked.
    HRESULT LockSurfaces(
        LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect);
    // Unlocks the destination, then the source (also when the first failed); the first failure,
    // mapped. The row pointers are cleared.
    HRESULT UnlockSurfaces(LPDIRECTDRAWSURFACE pDest, LPDIRECTDRAWSURFACE pSrc);
    // Fills pRect (null: the whole surface) with the low 16 bits of pFx->dwFillColor; the mapped
    // unlock (or lock) result.
    HRESULT ColorFill(LPDIRECTDRAWSURFACE pDest, LPRECT pRect, LPDDBLTFX pFx);
    // The copy shared by both software routines (bKeyed: skip wKey pixels).
    HRESULT SoftwareCopy(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
        LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx, BOOL bKeyed, WORD wKey);
    // Lock with the busy/lost loop; the layer's last result (not mapped).
    static HRESULT LockWithRetry(
        LPDIRECTDRAWSURFACE pSurface, LPRECT pRect, LPDDSURFACEDESC pDesc, DWORD dwFlags);
};
