// The sprite cell's drawing forms, frame rectangle and background copies.
//
// The surface form composes the frame on the FX work surface: the frame rectangle (0, 0, width,
// height) of the FX surface starts as the colour key (opaque drawing) or as a copy of the
// background under the frame (translucent and shadow drawing), the writer of the depth and flags
// draws into it, wall polygons punch key-coloured holes into it, and the rectangle goes back
// onto the target surface with the key as source colour key.
//
// Mirrored drawing keeps the frame unmirrored on the FX surface and mirrors the copy back. The
// background copy into the FX surface is mirrored the same way, over the whole frame rectangle,
// so that every background pixel comes back to its own place. A frame cut by the clip rectangle
// is cut on the side of the FX rectangle that the mirror puts outside the clip: the visible part
// of a mirrored sprite is the part a full mirrored copy would show there. Both copies are also
// cut to the target surface, which the surface layer would refuse to leave.
//
// The FX form writes the whole frame unclipped. When it draws into the display mode's own FX or
// BK lock (m_SurfaceDesc), a frame whose box does not lie inside the locked surface is refused
// (FALSE, nothing drawn).
#include "CVidCell.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidPoly.h"
#include "TsAssert.h"

namespace {

CVidMode* CurrentMode()
{
    return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

WORD CurrentDepth()
{
    return g_pTessel != nullptr ? g_pTessel->cVideo.GetBitsPerPixels() : 0;
}

BOOL ShuttingDown()
{
    return g_pTessel != nullptr && g_pTessel->m_bShutDown;
}

BOOL IsEmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Gives back the demand of the draw and forgets the frame.
void ReleaseFrame(CVidCell& cell)
{
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pRes != nullptr) {
        pRes->Release();
    }
    cell.m_pFrame = nullptr;
}

// The mirror effects of the render flags.
DWORD MirrorEffects(DWORD dwFlags)
{
    DWORD dwFx = 0;
    if (dwFlags & CVIDIMG_MIRROR_X) {
        dwFx |= DDBLTFX_MIRRORLEFTRIGHT;
    }
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        dwFx |= DDBLTFX_MIRRORUPDOWN;
    }
    return dwFx;
}

// BltFast through the software blitter, repeated while the surface is lost or still drawing and
// the application is not quitting; every result goes through CheckResults.
HRESULT RetryBltFast(CVidMode* pMode, LPDIRECTDRAWSURFACE pDest, DWORD x, DWORD y, LPDIRECTDRAWSURFACE pSrc,
    RECT* pSrcRect, DWORD dwTrans)
{
    if (g_pTessel == nullptr || pDest == nullptr || pSrc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr;
    do {
        hr = g_pTessel->cVideo.cSoftBlt.BltFast(pDest, x, y, pSrc, pSrcRect, dwTrans);
        if (pMode != nullptr) {
            pMode->CheckResults(hr);
        }
    } while ((hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING) && !ShuttingDown());
    return hr;
}

// A mirrored Blt through the software blitter, repeated while the surface is lost or still
// drawing (without looking at the quit flag); every result goes through CheckResults.
HRESULT RetryMirrorBlt(CVidMode* pMode, LPDIRECTDRAWSURFACE pDest, RECT* pDestRect, LPDIRECTDRAWSURFACE pSrc,
    RECT* pSrcRect, DWORD dwFlags, DWORD dwMirror)
{
    if (g_pTessel == nullptr || pDest == nullptr || pSrc == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwDDFX = dwMirror;
    HRESULT hr;
    do {
        hr = g_pTessel->cVideo.cSoftBlt.Blt(pDest, pDestRect, pSrc, pSrcRect, dwFlags, &fx);
        if (pMode != nullptr) {
            pMode->CheckResults(hr);
        }
    } while (hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING);
    return hr;
}

// The columns [nFrom, nTo) of a frame nSize wide after a mirror: [nSize - nTo, nSize - nFrom).
void MirrorSpan(LONG nSize, LONG& nFrom, LONG& nTo)
{
    const LONG nOldFrom = nFrom;
    nFrom = nSize - nTo;
    nTo = nSize - nOldFrom;
}

// The part of the frame rectangle at (x, y) (nWidth x nHeight) inside rClip, in frame
// coordinates (0..width, 0..height); empty when nothing is inside.
RECT VisiblePart(LONG x, LONG y, LONG nWidth, LONG nHeight, const RECT& rClip)
{
    RECT r;
    r.left = std::max<LONG>(x, rClip.left) - x;
    r.top = std::max<LONG>(y, rClip.top) - y;
    r.right = std::min<LONG>(x + nWidth, rClip.right) - x;
    r.bottom = std::min<LONG>(y + nHeight, rClip.bottom) - y;
    return r;
}

// The frame part rVisible (frame coordinates) as it lies on the FX surface when the copies
// between the FX surface and the target are mirrored by dwFlags.
RECT FxPart(const RECT& rVisible, LONG nWidth, LONG nHeight, DWORD dwFlags)
{
    RECT r = rVisible;
    if (dwFlags & CVIDIMG_MIRROR_X) {
        MirrorSpan(nWidth, r.left, r.right);
    }
    if (dwFlags & CVIDIMG_MIRROR_Y) {
        MirrorSpan(nHeight, r.top, r.bottom);
    }
    return r;
}

// rClip cut to the surface's own rectangle: the layer refuses a copy that leaves the surface,
// and no pixel outside it can be drawn anyway.
RECT ClipToSurface(LPDIRECTDRAWSURFACE pSurface, const RECT& rClip)
{
    RECT r = rClip;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (pSurface != nullptr && pSurface->GetSurfaceDesc(&desc) == DD_OK) {
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, static_cast<LONG>(desc.dwWidth));
        r.bottom = std::min<LONG>(r.bottom, static_cast<LONG>(desc.dwHeight));
    }
    return r;
}

// The bytes of one pixel at a depth; 0 for another depth.
LONG BytesPerPixel(WORD nDepth)
{
    switch (nDepth) {
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// The rectangle of frame f with its centre at (x, y) (with bExtend at least 16 pixels right of and
// below (x, y)), cut to rClip.
RECT FrameRect(const BAMFRAMEENTRY& f, INT x, INT y, const RECT& rClip, BOOL bExtend)
{
    RECT r;
    r.left = static_cast<LONG>(x) - f.nCenterX;
    r.top = static_cast<LONG>(y) - f.nCenterY;
    r.right = r.left + f.nWidth;
    r.bottom = r.top + f.nHeight;
    if (bExtend) {
        r.right = std::max<LONG>(r.right, static_cast<LONG>(x) + 16);
        r.bottom = std::max<LONG>(r.bottom, static_cast<LONG>(y) + 16);
    }
    r.left = std::max<LONG>(r.left, rClip.left);
    r.top = std::max<LONG>(r.top, rClip.top);
    r.right = std::min<LONG>(r.right, rClip.right);
    r.bottom = std::min<LONG>(r.bottom, rClip.bottom);
    return r;
}

// The FX writers by kind.
enum EFXWriter { FXWRITER_PLAIN, FXWRITER_SHADOW, FXWRITER_BRIGHTEST, FXWRITER_TRANSLUCENT };

// The application's limit-transparency switch (set from the debugging console on another thread):
// while it is non-zero every translucent image draws at the half level.
BOOL LimitTransparency()
{
    return g_pTessel != nullptr && g_pTessel->m_nLimitTransparency.load(std::memory_order_relaxed) != 0;
}

// Runs the writer of the kind for the colour depth (at 32 bits translucency at 128, or with
// "Force 50 Percent Transparent", takes the half writer); FALSE for another depth. While the
// limit-transparency switch is on, the translucent writer draws at the half level: the half writer
// at 24 and 32 bits, as "Force 50 Percent Transparent" selects it, the graded writer at level 128
// at 16 bits.
BOOL RunFXWriter(CVidCell& cell, EFXWriter eWriter, WORD nDepth, void* pDest, LONG lPitch, DWORD dwFlags, INT nTransVal)
{
    const BOOL bHalf = eWriter == FXWRITER_TRANSLUCENT && LimitTransparency();
    switch (nDepth) {
    case 16:
        switch (eWriter) {
        case FXWRITER_PLAIN:
            return cell.Render16(pDest, lPitch, dwFlags);
        case FXWRITER_SHADOW:
            return cell.RenderShadow16(pDest, lPitch, dwFlags);
        case FXWRITER_BRIGHTEST:
            return cell.RenderBrightest16(pDest, lPitch, dwFlags);
        case FXWRITER_TRANSLUCENT:
            return cell.RenderTranslucent16(pDest, lPitch, dwFlags, bHalf ? 128 : nTransVal);
        }
        break;
    case 24:
        switch (eWriter) {
        case FXWRITER_PLAIN:
            return cell.RenderFX24(pDest, lPitch, dwFlags);
        case FXWRITER_SHADOW:
            return cell.RenderFXShadow24(pDest, lPitch, dwFlags);
        case FXWRITER_BRIGHTEST:
            return cell.RenderFXBrightest24(pDest, lPitch, dwFlags);
        case FXWRITER_TRANSLUCENT:
            if (bHalf) {
                return cell.RenderFXHalf24(pDest, lPitch, dwFlags);
            }
            return cell.RenderFXTranslucent24(pDest, lPitch, dwFlags, nTransVal);
        }
        break;
    case 32:
        switch (eWriter) {
        case FXWRITER_PLAIN:
            return cell.RenderFX32(pDest, lPitch, dwFlags, 255);
        case FXWRITER_SHADOW:
            return cell.RenderFXShadow32(pDest, lPitch, dwFlags);
        case FXWRITER_BRIGHTEST:
            return cell.RenderFXBrightest32(pDest, lPitch, dwFlags);
        case FXWRITER_TRANSLUCENT:
            if (g_bForce50PercentTransparent || bHalf || nTransVal == 128) {
                return cell.RenderFXHalf32(pDest, lPitch, dwFlags);
            }
            return cell.RenderFXTranslucent32(pDest, lPitch, dwFlags, nTransVal);
        }
        break;
    default:
        break;
    }
    return FALSE;
}


} // namespace

// ---- the memory form ------------------------------------------------------------------------------

BOOL CVidCell::Render(void* pSurface, LONG lPitch, INT x, INT y, const RECT* rClip, BOOL bDemanded,
    DWORD dwFlags, const POINT* ptSource)
{
    if (m_pFrame == nullptr && !GetFrame(bDemanded)) {
        return FALSE;
    }
    if (m_cResCell.GetRes() == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "CVidCell::Render m_pFrame = GARBAGE");
    }

    POINT ptPos;
    ptPos.x = static_cast<LONG>(x) - m_pFrame->nCenterX;
    ptPos.y = static_cast<LONG>(y) - m_pFrame->nCenterY;
    BOOL bResult;
    switch (CurrentDepth()) {
    case 16:
        bResult = RenderClipped16(pSurface, lPitch, &ptPos, rClip, dwFlags, ptSource);
        break;
    case 24:
        bResult = RenderDirect24(pSurface, lPitch, &ptPos, rClip, nullptr, ptSource);
        break;
    case 32:
        bResult = RenderDirect32(pSurface, lPitch, &ptPos, rClip, nullptr, ptSource, FALSE);
        break;
    default:
        bResult = FALSE;
        break;
    }

    m_pFrame = nullptr;
    if (!(bDemanded & 0xFF)) {
        CResCell* pRes = m_cResCell.GetRes();
        if (pRes != nullptr) {
            pRes->Release();
        }
    }
    TESSEL_ASSERT(bResult);
    return bResult;
}

// ---- the surface form -----------------------------------------------------------------------------

BOOL CVidCell::Render(INT nSurface, INT x, INT y, const RECT& rClip, CVidPoly* pPolygons, INT nPolygons,
    DWORD dwFlags, INT nTransVal)
{
    if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()) {
        return Render3d(
            x, y, rClip, pPolygons, nPolygons, dwFlags | CVIDIMG_TRANSPARENT, nTransVal, 0);
    }

    CVidMode* pMode = CurrentMode();
    if (pMode == nullptr || nSurface < 0 || static_cast<DWORD>(nSurface) >= pMode->GetNumSurfaces()
        || pMode->pSurfaces == nullptr || pMode->pSurfaces[nSurface] == nullptr) {
        AssertionFailed(__LINE__, __FILE__,
            "nSurface < g_pTessel->GetCurrentVideoMode()->GetNumSurfaces() && "
            "g_pTessel->GetCurrentVideoMode()->pSurfaces[nSurface] != NULL",
            nullptr);
    }
    LPDIRECTDRAWSURFACE pTarget = pMode->pSurfaces[nSurface];

    INT nFx = -1;
    if (!pMode->GetFXSurface(nFx, dwFlags)) {
        return FALSE;
    }
    LPDIRECTDRAWSURFACE pFx = pMode->pSurfaces[nFx];

    DDCOLORKEY key;
    std::memset(&key, 0, sizeof(key));
    pFx->GetColorKey(DDCKEY_SRCBLT, &key);
    const DWORD dwKey = key.dwColorSpaceLowValue;

    if (m_pFrame == nullptr && !GetFrame(FALSE)) {
        return FALSE;
    }
    const LONG nWidth = m_pFrame->nWidth;
    const LONG nHeight = m_pFrame->nHeight;
    if (nWidth == 0 || nHeight == 0) {
        ReleaseFrame(*this);
        return TRUE;
    }

    RECT rFrame = { 0, 0, nWidth, nHeight };
    const LONG nLeft = static_cast<LONG>(x) - m_pFrame->nCenterX;
    const LONG nTop = static_cast<LONG>(y) - m_pFrame->nCenterY;
    const RECT rDest = { nLeft, nTop, nLeft + nWidth, nTop + nHeight };
    const WORD nDepth = CurrentDepth();

    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    BOOL bResult = FALSE;
    const BOOL bBlend = (dwFlags & CVIDIMG_TRANSLUCENT)
        || ((dwFlags & CVIDCELL_TRANSLUCENT_SHADOW) && g_bTranslucentShadows);
    if (bBlend) {
        // A translucent draw needs a level, also when the shadow writer takes it over below.
        if (dwFlags & CVIDIMG_TRANSLUCENT) {
            TESSEL_ASSERT(nTransVal >= 0);
        }
        CopyBackgroundToFX(pTarget, rDest, rClip, dwFlags);
        if (!pMode->LockSurface(nFx, &desc, &rFrame)) {
            ReleaseFrame(*this);
            return FALSE;
        }
        // With the shadow flag the shadow writer, also when "Translucent Shadows" is off: the path
        // was entered through translucency.
        const BOOL bShadow = (dwFlags & CVIDCELL_TRANSLUCENT_SHADOW) != 0;
        bResult = RunFXWriter(*this, bShadow ? FXWRITER_SHADOW : FXWRITER_TRANSLUCENT, nDepth, desc.lpSurface,
            desc.lPitch, dwFlags, nTransVal);
    } else {
        // The frame rectangle starts transparent; the fill is made once.
        if (g_pTessel != nullptr) {
            DDBLTFX fx;
            std::memset(&fx, 0, sizeof(fx));
            fx.dwSize = sizeof(fx);
            fx.dwFillColor = dwKey;
            g_pTessel->cVideo.cSoftBlt.Blt(pFx, &rFrame, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        }
        if (!pMode->LockSurface(nFx, &desc, &rFrame)) {
            ReleaseFrame(*this);
            return FALSE;
        }
        bResult = RunFXWriter(*this, FXWRITER_PLAIN, nDepth, desc.lpSurface, desc.lPitch, dwFlags, nTransVal);
    }

    if (pPolygons != nullptr && nPolygons > 0) {
        // The polygons are in surface coordinates: the frame rectangle on the FX surface stands
        // for rDest. Under a mirror the holes are mirrored too, so that after the mirrored copy
        // back each lies under its wall.
        const CRect rPoly(rDest);
        const CPoint ptOrigin(nLeft, nTop);
        DWORD dwPolyFlags = CVIDPOLY_SOLID;
        if (dwFlags & CVIDIMG_MIRROR_X) {
            dwPolyFlags |= CVIDPOLY_MIRROR;
        }
        if (dwFlags & CVIDIMG_MIRROR_Y) {
            dwPolyFlags |= CVIDPOLY_BOTTOMUP;
        }
        for (INT i = 0; i < nPolygons; i++) {
            pPolygons[i].FillComplexPoly(desc.lpSurface, desc.lPitch, rPoly, dwKey, dwPolyFlags, ptOrigin);
        }
    }

    pMode->UnLockSurface(nFx, desc.lpSurface);
    if (bResult) {
        BltFromFX(pTarget, nLeft, nTop, rClip, dwFlags);
    }
    ReleaseFrame(*this);
    return bResult;
}

// ---- the FX form ----------------------------------------------------------------------------------

BOOL CVidCell::FXRender(void* pSurface, LONG lPitch, INT x, INT y, DWORD dwFlags, INT nTransVal)
{
    TESSEL_ASSERT(!((dwFlags & CVIDIMG_TRANSLUCENT) && (dwFlags & CVIDCELL_BRIGHTEST)));
    if (m_pFrame == nullptr && !GetFrame(FALSE)) {
        const std::string sMessage
            = std::string(static_cast<const char*>(m_cResCell.GetResRef().GetResRefStr()))
            + ".BAM is corrupted (GetFrame() failed)";
        AssertionFailed(__LINE__, __FILE__, "FALSE", sMessage.c_str());
    }

    const WORD nDepth = CurrentDepth();
    const LONG nBytes = BytesPerPixel(nDepth);
    const LONG nLeft = static_cast<LONG>(x) - m_pFrame->nCenterX;
    const LONG nTop = static_cast<LONG>(y) - m_pFrame->nCenterY;

    // When the memory is the mode's own FX or BK lock, the frame's box must lie inside the
    // locked surface: a writer draws the whole frame unclipped.
    CVidMode* pMode = CurrentMode();
    if (pMode != nullptr && pSurface != nullptr && pMode->m_SurfaceDesc.lpSurface == pSurface) {
        const DDSURFACEDESC& lock = pMode->m_SurfaceDesc;
        const LONGLONG nBoxLeft = static_cast<LONGLONG>(lock.rcLocked.left) + nLeft;
        const LONGLONG nBoxTop = static_cast<LONGLONG>(lock.rcLocked.top) + nTop;
        if (nBoxLeft < 0 || nBoxTop < 0 || nBoxLeft + m_pFrame->nWidth > static_cast<LONGLONG>(lock.dwWidth)
            || nBoxTop + m_pFrame->nHeight > static_cast<LONGLONG>(lock.dwHeight)) {
            ReleaseFrame(*this);
            return FALSE;
        }
    }

    // The address is formed as an integer: a position outside the memory is the caller's fault,
    // not undefined behaviour here.
    const LONGLONG nOffset = static_cast<LONGLONG>(nTop) * lPitch + static_cast<LONGLONG>(nLeft) * nBytes;
    void* pDest
        = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(pSurface) + static_cast<uintptr_t>(nOffset));

    EFXWriter eWriter = FXWRITER_PLAIN;
    if (dwFlags & CVIDIMG_TRANSLUCENT) {
        TESSEL_ASSERT(nTransVal >= 0);
        eWriter = FXWRITER_TRANSLUCENT;
    } else if (!g_bDisableBrighten && (dwFlags & CVIDCELL_BRIGHTEST)) {
        eWriter = FXWRITER_BRIGHTEST;
    } else if ((dwFlags & CVIDCELL_TRANSLUCENT_SHADOW) && g_bTranslucentShadows) {
        eWriter = FXWRITER_SHADOW;
    }
    const BOOL bResult = RunFXWriter(*this, eWriter, nDepth, pDest, lPitch, dwFlags, nTransVal);

    ReleaseFrame(*this);
    return bResult;
}

// ---- rectangles and background copies -------------------------------------------------------------

void CVidCell::GetFrameRect(INT x, INT y, const RECT& rClip, RECT* pRect, BOOL bExtend)
{
    if (!GetFrame(FALSE)) {
        *pRect = { 0, 0, 0, 0 };
        return;
    }
    *pRect = FrameRect(*m_pFrame, x, y, rClip, bExtend);
}

void CVidCell::SaveBackground(
    INT nSrcSurface, INT nDestSurface, INT x, INT y, const RECT& rClip, RECT* pRect, BOOL bExtend)
{
    if (!GetFrame(FALSE)) {
        return;
    }
    RECT r = FrameRect(*m_pFrame, x, y, rClip, bExtend);
    if (!IsEmptyRect(r)) {
        CVidMode* pMode = CurrentMode();
        if (pMode != nullptr && pMode->pSurfaces != nullptr && nSrcSurface >= 0 && nDestSurface >= 0
            && static_cast<DWORD>(nSrcSurface) < pMode->GetNumSurfaces()
            && static_cast<DWORD>(nDestSurface) < pMode->GetNumSurfaces()) {
            RetryBltFast(pMode, pMode->pSurfaces[nDestSurface], 0, 0, pMode->pSurfaces[nSrcSurface], &r,
                DDBLTFAST_WAIT);
        }
    }
    *pRect = r;
}

void CVidCell::RestoreBackground(INT nSrcSurface, INT nDestSurface, RECT* pRect)
{
    CVidMode* pMode = CurrentMode();
    if (pMode == nullptr || pRect == nullptr || pMode->pSurfaces == nullptr || nSrcSurface < 0
        || nDestSurface < 0 || static_cast<DWORD>(nSrcSurface) >= pMode->GetNumSurfaces()
        || static_cast<DWORD>(nDestSurface) >= pMode->GetNumSurfaces()) {
        return;
    }
    RECT rSource = { 0, 0, pRect->right - pRect->left, pRect->bottom - pRect->top };
    RetryBltFast(pMode, pMode->pSurfaces[nDestSurface], static_cast<DWORD>(pRect->left),
        static_cast<DWORD>(pRect->top), pMode->pSurfaces[nSrcSurface], &rSource, DDBLTFAST_WAIT);
}

void CVidCell::CopyBackgroundToFX(
    LPDIRECTDRAWSURFACE pSurface, const RECT& rDest, const RECT& rClip, DWORD dwFlags)
{
    CVidMode* pMode = CurrentMode();
    INT nFxSurface = -1;
    if (pMode == nullptr || !pMode->GetFXSurface(nFxSurface, dwFlags)) {
        nFxSurface = -1;
    }
    TESSEL_ASSERT(nFxSurface != -1);
    LPDIRECTDRAWSURFACE pFx = pMode->pSurfaces[nFxSurface];

    const LONG nWidth = rDest.right - rDest.left;
    const LONG nHeight = rDest.bottom - rDest.top;
    const RECT rVisible = VisiblePart(rDest.left, rDest.top, nWidth, nHeight, ClipToSurface(pSurface, rClip));
    if (IsEmptyRect(rVisible)) {
        return;
    }
    RECT rSource = { rDest.left + rVisible.left, rDest.top + rVisible.top, rDest.left + rVisible.right,
        rDest.top + rVisible.bottom };
    const DWORD dwMirror = MirrorEffects(dwFlags);
    if (dwMirror == 0) {
        RetryBltFast(pMode, pFx, static_cast<DWORD>(rVisible.left), static_cast<DWORD>(rVisible.top),
            pSurface, &rSource, DDBLTFAST_WAIT);
        return;
    }
    // FX pixel (i, j) receives the background of rDest's mirrored pixel, so that the mirrored
    // copy back puts every background pixel in its own place.
    RECT rFx = FxPart(rVisible, nWidth, nHeight, dwFlags);
    RetryMirrorBlt(pMode, pFx, &rFx, pSurface, &rSource, DDBLT_DDFX | DDBLT_WAIT, dwMirror);
}

BOOL CVidCell::BltFromFX(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rClip, DWORD dwFlags)
{
    CVidMode* pMode = CurrentMode();
    INT nFxSurface = -1;
    if (pMode == nullptr || !pMode->GetFXSurface(nFxSurface, dwFlags)) {
        nFxSurface = -1;
    }
    TESSEL_ASSERT(nFxSurface != -1);
    LPDIRECTDRAWSURFACE pFx = pMode->pSurfaces[nFxSurface];
    if (m_pFrame == nullptr) {
        return TRUE;
    }

    const LONG nWidth = m_pFrame->nWidth;
    const LONG nHeight = m_pFrame->nHeight;
    const RECT rVisible = VisiblePart(x, y, nWidth, nHeight, ClipToSurface(pSurface, rClip));
    if (IsEmptyRect(rVisible)) {
        return TRUE;
    }
    const LONG nDestX = static_cast<LONG>(x) + rVisible.left;
    const LONG nDestY = static_cast<LONG>(y) + rVisible.top;
    const DWORD dwMirror = MirrorEffects(dwFlags);
    if (dwMirror == 0) {
        RECT rSource = rVisible;
        RetryBltFast(pMode, pSurface, static_cast<DWORD>(nDestX), static_cast<DWORD>(nDestY), pFx, &rSource,
            DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        return TRUE;
    }
    RECT rSource = FxPart(rVisible, nWidth, nHeight, dwFlags);
    RECT rTarget = { nDestX, nDestY, nDestX + (rVisible.right - rVisible.left),
        nDestY + (rVisible.bottom - rVisible.top) };
    RetryMirrorBlt(
        pMode, pSurface, &rTarget, pFx, &rSource, DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_WAIT, dwMirror);
    return TRUE;
}
