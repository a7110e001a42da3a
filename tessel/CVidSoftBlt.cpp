// CVidSoftBlt: routine selection, the blit entry points, locking and the display rebuild (see the
// header). The row routines are in CVidSoftBlt_Rows.cpp.
#include "CVidSoftBlt.h"

#include <cstring>
#include <vector>

#include "CEngine.h"
#include "CTessel.h"
#include "TsAssert.h"

namespace {

// The lock flags of the two sides.
const DWORD LOCK_DEST = DDLOCK_WAIT | DDLOCK_WRITEONLY;
const DWORD LOCK_SRC = DDLOCK_WAIT | DDLOCK_READONLY;

// DirectDraw checks dwSize before it fills a description, so this has to run before the structure
// is handed to GetSurfaceDesc or Lock.
void ClearDesc(DDSURFACEDESC& desc)
{
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
}

// The whole surface as a rectangle; FALSE when the layer cannot describe it.
BOOL SurfaceRect(LPDIRECTDRAWSURFACE pSurface, RECT& r)
{
    DDSURFACEDESC desc;
    ClearDesc(desc);
    if (pSurface->GetSurfaceDesc(&desc) != DD_OK) {
        return FALSE;
    }
    r = { 0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight) };
    return TRUE;
}

// Right and bottom lie outside a rectangle, hence the strict comparisons: { 0, 0, 10, 10 } and {
// 10, 0, 20, 10 } touch but do not overlap.
BOOL Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// The routine pointers start on the hardware paths, matching the cleared m_bSoft flags, so Blt and
// BltFast have a valid target even before SelectRoutines has run.
CVidSoftBlt::CVidSoftBlt()
    : m_bSoftSrcKeyBltFast(0)
    , m_bSoftBltFast(0)
    , m_bSoftSrcKeyBlt(0)
    , m_bSoftBlt(0)
    , m_bSoftMirrorBlt(0)
    , m_pSrcSurface(NULL)
    , m_pDestSurface(NULL)
    , m_bReinitialize(0)
    , m_bReInitRequested(m_bReinitialize)
    , m_pfnBlt(&CVidSoftBlt::HardwareBlt)
    , m_pfnBltSrcKey(&CVidSoftBlt::HardwareBlt)
    , m_pfnBltFx(&CVidSoftBlt::HardwareBlt)
    , m_pfnBltFxSrcKey(&CVidSoftBlt::HardwareBlt)
    , m_pfnBltFast(&CVidSoftBlt::HardwareBltFast)
    , m_pfnBltFastSrcKey(&CVidSoftBlt::HardwareBltFast)
{
    ClearDesc(m_ddsdDest);
    ClearDesc(m_ddsdSrc);
}

// Optional hook: while it is null, nothing is traced.
void (*CVidSoftBlt::s_pfnTrace)(const char* szLine) = nullptr;

// Turns the m_bSoft flags and the display depth into the six routine pointers. Blt and BltFast
// follow only these pointers, so a change to a flag or to the depth has no effect until this runs
// again.
void CVidSoftBlt::SelectRoutines()
{
    if (s_pfnTrace != nullptr) {
        s_pfnTrace("CVidSoftBlt::Init");
    }
    // The software rows handle 16-bit pixels only. At another depth, or with no application
    // object, the flags are ignored and everything goes to the hardware.
    const BOOL b16 = g_pTessel != NULL && g_pTessel->cVideo.GetBitsPerPixels() == 16;
    if (!b16) {
        m_pfnBlt = &CVidSoftBlt::HardwareBlt;
        m_pfnBltSrcKey = &CVidSoftBlt::HardwareBlt;
        m_pfnBltFx = &CVidSoftBlt::HardwareBlt;
        m_pfnBltFxSrcKey = &CVidSoftBlt::HardwareBlt;
        m_pfnBltFast = &CVidSoftBlt::HardwareBltFast;
        m_pfnBltFastSrcKey = &CVidSoftBlt::HardwareBltFast;
        return;
    }
    m_pfnBlt = m_bSoftBlt ? &CVidSoftBlt::SoftwareBlt : &CVidSoftBlt::HardwareBlt;
    m_pfnBltSrcKey = m_bSoftSrcKeyBlt ? &CVidSoftBlt::SoftwareSrcKeyBlt : &CVidSoftBlt::HardwareBlt;
    m_pfnBltFx = m_bSoftMirrorBlt ? &CVidSoftBlt::SoftwareBlt : &CVidSoftBlt::HardwareBlt;
    // Either flag is enough here, since SoftwareSrcKeyBlt handles the key and the mirroring in one
    // pass. With only m_bSoftSrcKeyBlt set, a keyed mirrored blit runs in software while an
    // unkeyed mirrored one stays on the hardware.
    m_pfnBltFxSrcKey = (m_bSoftMirrorBlt || m_bSoftSrcKeyBlt) ? &CVidSoftBlt::SoftwareSrcKeyBlt
                                                              : &CVidSoftBlt::HardwareBlt;
    m_pfnBltFast = m_bSoftBltFast ? &CVidSoftBlt::SoftwareBlt : &CVidSoftBlt::HardwareBltFast;
    m_pfnBltFastSrcKey
        = m_bSoftSrcKeyBltFast ? &CVidSoftBlt::SoftwareSrcKeyBlt : &CVidSoftBlt::HardwareBltFast;
}

// Tears the display down and builds it again around the active engine: the engine is deactivated
// while the old surfaces still exist and activated only once Initialize2d has succeeded. Keep that
// order, or the engine would run its handlers against a display that is half torn down.
void CVidSoftBlt::Reinitialize()
{
    if (s_pfnTrace != nullptr) {
        s_pfnTrace("CVidSoftBlt::ReInitialize");
    }
    CTessel* pTessel = g_pTessel;
    if (pTessel == NULL) {
        // With no application there is nothing to rebuild, but the request still counts as
        // handled.
        m_bReinitialize = 0;
        return;
    }
    if (pTessel->m_pActiveEngine != NULL) {
        pTessel->m_pActiveEngine->EngineDeactivated();
    }
    pTessel->m_bSuspended = 1;
    // CleanUp forgets the current mode; the rebuild activates it again.
    CVidMode* pCurrent = pTessel->cVideo.m_pCurrentVidMode;
    pTessel->cVideo.CleanUp();
    pTessel->cVideo.m_pCurrentVidMode = pCurrent;
    if (!pTessel->cVideo.Initialize2d(pTessel->GetWnd()->GetSafeHwnd(), pTessel->m_bFullScreen)) {
        // The assertion shuts the application down and does not come back.
        AssertionFailed(__LINE__, __FILE__, "FALSE", "Software Blitter re-initialization failed.");
    }
    // Input state gathered before the rebuild is dropped before the engine resumes.
    pTessel->ClearInputState();
    if (pTessel->m_pActiveEngine != NULL) {
        pTessel->m_pActiveEngine->EngineActivated();
    }
    // Cleared last, so the flag stays set for the whole rebuild.
    m_bReinitialize = 0;
}

// Picks one of four routines from two flag bits, effects and source key. DDBLT_DDFX with
// DDBLT_KEYSRC takes m_pfnBltFxSrcKey; a plain colour fill has neither bit and takes m_pfnBlt. A
// null pSrc is let through because a fill has no source.
HRESULT CVidSoftBlt::Blt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx)
{
    if (pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    const BOOL bFx = (dwFlags & DDBLT_DDFX) != 0;
    const BOOL bKey = (dwFlags & DDBLT_KEYSRC) != 0;
    PFN_BLT pfn = bFx ? (bKey ? m_pfnBltFxSrcKey : m_pfnBltFx) : (bKey ? m_pfnBltSrcKey : m_pfnBlt);
    return (this->*pfn)(pDest, pDestRect, pSrc, pSrcRect, dwFlags, pFx);
}

// Rebuilds a destination rectangle from the position and the source size, so that the fast
// routines can share the signature of the others. A 32 x 16 source at x = 10, y = 20 gives { 10,
// 20, 42, 36 }.
HRESULT CVidSoftBlt::BltFast(
    LPDIRECTDRAWSURFACE pDest, DWORD x, DWORD y, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect, DWORD dwTrans)
{
    if (pDest == NULL || pSrc == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    RECT rSrc;
    if (pSrcRect != NULL) {
        rSrc = *pSrcRect;
    } else if (!SurfaceRect(pSrc, rSrc)) {
        return DDERR_INVALIDPARAMS;
    }
    // In DWORD arithmetic as the layer takes x and y; the layer refuses what lies outside.
    RECT rDest = { static_cast<LONG>(x), static_cast<LONG>(y),
        static_cast<LONG>(x + static_cast<DWORD>(rSrc.right - rSrc.left)),
        static_cast<LONG>(y + static_cast<DWORD>(rSrc.bottom - rSrc.top)) };
    PFN_BLT pfn = (dwTrans & DDBLTFAST_SRCCOLORKEY) != 0 ? m_pfnBltFastSrcKey : m_pfnBltFast;
    // The caller's pSrcRect is passed on, not rSrc, so a null still means the whole surface to the
    // routine. The null last argument tells the software routines that dwTrans holds transfer
    // bits.
    return (this->*pfn)(pDest, &rDest, pSrc, pSrcRect, dwTrans, NULL);
}

HRESULT CVidSoftBlt::HardwareBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx)
{
    if (pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    return pDest->Blt(pDestRect, pSrc, pSrcRect, dwFlags, pFx);
}

HRESULT CVidSoftBlt::HardwareBltFast(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX /*pFx*/)
{
    if (pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    // Only the top-left corner goes back to the layer, which takes the size from the source
    // rectangle. No rectangle means the origin.
    DWORD x = pDestRect != NULL ? static_cast<DWORD>(pDestRect->left) : 0;
    DWORD y = pDestRect != NULL ? static_cast<DWORD>(pDestRect->top) : 0;
    return pDest->BltFast(x, y, pSrc, pSrcRect, dwFlags);
}

HRESULT CVidSoftBlt::SoftwareBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx)
{
    if (pDest == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    // Without a DDBLTFX (a BltFast passes none) the flag bits are transfer bits of BltFast, and
    // only the key bit of those has a meaning.
    if ((dwFlags & DDBLT_COLORFILL) != 0 && pFx != NULL) {
        // Decided before pSrc is looked at, so a fill works with a null source; a copy without one
        // is refused in SoftwareCopy.
        return ColorFill(pDest, pDestRect, pFx);
    }
    return SoftwareCopy(pDest, pDestRect, pSrc, pSrcRect, dwFlags, pFx, FALSE, 0);
}

HRESULT CVidSoftBlt::SoftwareSrcKeyBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx)
{
    if (pDest == NULL || pSrc == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    DDCOLORKEY key = { 0, 0 };
    // A source that has no key set makes this call fail, and its result is returned with nothing
    // copied.
    HRESULT hr = pSrc->GetColorKey(DDCKEY_SRCBLT, &key);
    if (hr != DD_OK) {
        return hr;
    }
    // Only the low end of the key range is used, cut to the 16 bits of a pixel; the high value
    // plays no part.
    return SoftwareCopy(pDest, pDestRect, pSrc, pSrcRect, dwFlags, pFx, TRUE,
        static_cast<WORD>(key.dwColorSpaceLowValue & 0xFFFF));
}

// Common body of the software copies: works out both rectangles, locks both surfaces, copies row
// by row and unlocks. wKey matters only when bKeyed is set.
HRESULT CVidSoftBlt::SoftwareCopy(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc,
    LPRECT pSrcRect, DWORD dwFlags, LPDDBLTFX pFx, BOOL bKeyed, WORD wKey)
{
    if (pSrc == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    // Mirroring needs the DDBLTFX; without one (a BltFast) the bit is not looked at.
    const BOOL bFx = (dwFlags & DDBLT_DDFX) != 0 && pFx != NULL;
    RECT rSrc;
    if (pSrcRect != NULL) {
        rSrc = *pSrcRect;
    } else if (!SurfaceRect(pSrc, rSrc)) {
        return DDERR_INVALIDPARAMS;
    }
    // The source's size at the destination's top-left corner: never stretched.
    const LONG w = rSrc.right - rSrc.left;
    const LONG h = rSrc.bottom - rSrc.top;
    // Only the corner of pDestRect is read; its right and bottom are ignored.
    const LONG nLeft = pDestRect != NULL ? pDestRect->left : 0;
    const LONG nTop = pDestRect != NULL ? pDestRect->top : 0;
    RECT rDest = { nLeft, nTop, nLeft + w, nTop + h };

    // Each surface is locked by rectangle, so lpSurface already points at that rectangle's first
    // pixel. The row arithmetic below therefore starts at zero and must not add left or top again.
    HRESULT hr = LockSurfaces(pDest, &rDest, pSrc, &rSrc);
    if (hr != DD_OK) {
        return hr;
    }
    TESSEL_ASSERT(m_pSrcSurface != NULL);
    TESSEL_ASSERT(m_pDestSurface != NULL);
    // The depth is known only from the descriptions that the lock fills in, so this test cannot
    // come earlier, and leaving here must release both locks.
    if (m_ddsdDest.ddpfPixelFormat.dwRGBBitCount != 16 || m_ddsdSrc.ddpfPixelFormat.dwRGBBitCount != 16) {
        // The routines copy 16-bit pixels only; other surfaces are left alone.
        UnlockSurfaces(pDest, pSrc);
        return E_FAIL;
    }

    // Two bytes per pixel: a row 100 pixels wide takes 200 bytes. The pitch is the distance
    // between rows and can be larger, so it is used for stepping and never as the length to copy.
    const DWORD nRowBytes = static_cast<DWORD>(w) * 2;
    BYTE* pDestRows = reinterpret_cast<BYTE*>(m_ddsdDest.lpSurface);
    const BYTE* pSrcRows = reinterpret_cast<const BYTE*>(m_ddsdSrc.lpSurface);
    const ptrdiff_t nDestPitch = m_ddsdDest.lPitch;
    ptrdiff_t nSrcPitch = m_ddsdSrc.lPitch;
    // Overlapping rectangles of one surface: the source is read whole before anything is
    // written, as the layer's own blit does.
    std::vector<BYTE> aCopy;
    // Without the copy, moving a rectangle down by one row would write row 0 over row 1 before row
    // 1 had been read, and the first row would repeat all the way down.
    if (pSrc == pDest && Overlap(rSrc, rDest) && w > 0 && h > 0) {
        aCopy.resize(static_cast<size_t>(nRowBytes) * static_cast<size_t>(h));
        for (LONG j = 0; j < h; ++j) {
            std::memcpy(aCopy.data() + static_cast<size_t>(nRowBytes) * static_cast<size_t>(j),
                pSrcRows + nSrcPitch * j, nRowBytes);
        }
        pSrcRows = aCopy.data();
        // The copied rows are packed without gaps, so the source step shrinks from the surface
        // pitch to the row length.
        nSrcPitch = static_cast<ptrdiff_t>(nRowBytes);
    }

    const DWORD dwDDFX = bFx ? pFx->dwDDFX : 0;
    const BOOL bMirrorUpDown = (dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
    const BOOL bMirrorLeftRight = (dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
    for (LONG j = 0; j < h; ++j) {
        BYTE* pDestRow = pDestRows + nDestPitch * j;
        // Upside down, the source rows are taken from the end: with h = 4, destination row 0 reads
        // row 3 and row 3 reads row 0.
        const BYTE* pSrcRow = pSrcRows + nSrcPitch * (bMirrorUpDown ? h - 1 - j : j);
        // The members follow the current row; UnlockSurfaces sets them back to NULL.
        m_pDestSurface = reinterpret_cast<WORD*>(pDestRow);
        m_pSrcSurface = reinterpret_cast<WORD*>(const_cast<BYTE*>(pSrcRow));
        if (bKeyed) {
            if (bMirrorLeftRight) {
                CopyRowKeyedMirrored(pDestRow, pSrcRow, nRowBytes, wKey);
            } else {
                CopyRowKeyed(pDestRow, pSrcRow, nRowBytes, wKey);
            }
        } else if (bMirrorLeftRight) {
            CopyRowMirrored(pDestRow, pSrcRow, nRowBytes);
        } else {
            std::memcpy(pDestRow, pSrcRow, nRowBytes);
        }
    }
    UnlockSurfaces(pDest, pSrc);
    return DD_OK;
}

// Keeps trying while the surface is busy or lost, so neither result reaches the caller; success
// and other errors are returned as they are.
HRESULT CVidSoftBlt::LockWithRetry(
    LPDIRECTDRAWSURFACE pSurface, LPRECT pRect, LPDDSURFACEDESC pDesc, DWORD dwFlags)
{
    for (;;) {
        // Repeated for each attempt, so that every Lock gets a fresh description with dwSize set.
        ClearDesc(*pDesc);
        HRESULT hr = pSurface->Lock(pRect, pDesc, dwFlags, NULL);
        if (hr == DDERR_SURFACEBUSY) {
            continue;
        }
        if (hr == DDERR_SURFACELOST) {
            CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
            if (pMode != NULL) {
                // A lost surface cannot be locked until it is restored. Restoring brings back its
                // memory, not its former pixels.
                pMode->RestoreSurfaces();
            }
            continue;
        }
        return hr;
    }
}

// Locks both surfaces or neither. The descriptions and row pointers are kept in members, so one
// pair can be held at a time and each success needs a matching UnlockSurfaces.
HRESULT CVidSoftBlt::LockSurfaces(
    LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect)
{
    HRESULT hr = LockWithRetry(pDest, pDestRect, &m_ddsdDest, LOCK_DEST);
    if (hr != DD_OK) {
        return MapResult(hr);
    }
    hr = LockWithRetry(pSrc, pSrcRect, &m_ddsdSrc, LOCK_SRC);
    if (hr != DD_OK) {
        // The destination is already locked here and the caller will not unlock after a failure,
        // so it is released first.
        pDest->Unlock(m_ddsdDest.lpSurface);
        return MapResult(hr);
    }
    m_pSrcSurface = reinterpret_cast<WORD*>(m_ddsdSrc.lpSurface);
    m_pDestSurface = reinterpret_cast<WORD*>(m_ddsdDest.lpSurface);
    return DD_OK;
}

// Both surfaces are unlocked even if the first call fails. When both fail, the destination's error
// is the one reported.
HRESULT CVidSoftBlt::UnlockSurfaces(LPDIRECTDRAWSURFACE pDest, LPDIRECTDRAWSURFACE pSrc)
{
    HRESULT hrDest = pDest->Unlock(m_ddsdDest.lpSurface);
    HRESULT hrSrc = pSrc->Unlock(m_ddsdSrc.lpSurface);
    m_pSrcSurface = NULL;
    m_pDestSurface = NULL;
    return MapResult(hrDest != DD_OK ? hrDest : hrSrc);
}

// Works with a description of its own and leaves m_ddsdDest and the row pointers of the copy
// routines untouched.
HRESULT CVidSoftBlt::ColorFill(LPDIRECTDRAWSURFACE pDest, LPRECT pRect, LPDDBLTFX pFx)
{
    if (pFx == NULL) {
        return DDERR_INVALIDPARAMS;
    }
    RECT r;
    if (pRect != NULL) {
        r = *pRect;
    } else if (!SurfaceRect(pDest, r)) {
        return DDERR_INVALIDPARAMS;
    }
    DDSURFACEDESC desc;
    HRESULT hr = LockWithRetry(pDest, &r, &desc, LOCK_DEST);
    if (hr != DD_OK) {
        return MapResult(hr);
    }
    if (desc.ddpfPixelFormat.dwRGBBitCount != 16) {
        // The routine fills 16-bit pixels only; other surfaces are left alone.
        pDest->Unlock(desc.lpSurface);
        return E_FAIL;
    }
    // The fill value is taken as a finished 16-bit pixel; its upper half is dropped and no colour
    // conversion takes place.
    const WORD wColor = static_cast<WORD>(pFx->dwFillColor & 0xFFFF);
    // Counted in pixels for FillRow, while memcpy below needs bytes: a width of 10 gives 10 here
    // and 20 there.
    const DWORD nCount = static_cast<DWORD>(r.right - r.left);
    BYTE* pRows = reinterpret_cast<BYTE*>(desc.lpSurface);
    const LONG h = r.bottom - r.top;
    // The first row is filled, the others are copies of it (the same pixels, faster).
    if (h > 0) {
        FillRow(pRows, wColor, nCount);
    }
    // Starts at row 1 because row 0 is the pattern being copied. A height of 1 skips the loop, and
    // a height of 0 writes nothing at all.
    for (LONG j = 1; j < h; ++j) {
        std::memcpy(pRows + static_cast<ptrdiff_t>(desc.lPitch) * j, pRows, static_cast<size_t>(nCount) * 2);
    }
    return MapResult(pDest->Unlock(desc.lpSurface));
}

// Narrows the results of Lock and Unlock to a small set. The hardware routines do not pass through
// here and return the layer's codes unchanged.
HRESULT CVidSoftBlt::MapResult(HRESULT hr)
{
    switch (hr) {
    case DD_OK:
        return DD_OK;
    case E_OUTOFMEMORY:
        return DDERR_EXCEPTION;
    // DDERR_INVALIDPARAMS is the same value as E_INVALIDARG, so it passes through this case too.
    case E_INVALIDARG:
    case DDERR_INVALIDOBJECT:
    case DDERR_SURFACEBUSY:
    case DDERR_SURFACELOST:
    case DDERR_WASSTILLDRAWING:
        return hr;
    // Anything not listed loses its detail: DDERR_INVALIDRECT, for example, comes out as E_FAIL.
    default:
        return E_FAIL;
    }
}
