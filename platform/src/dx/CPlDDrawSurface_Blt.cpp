// CPlDDrawSurface: blits and colour fills.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "CPlDDrawDevice.h"
#include "CPlDDrawHooks.h"
#include "CPlDDrawSurface.h"

namespace {

bool IsWellFormed(const RECT& rc)
{
    return rc.left <= rc.right && rc.top <= rc.bottom;
}

bool IsInside(const RECT& rc, const RECT& rcOuter)
{
    return IsWellFormed(rc) && rc.left >= rcOuter.left && rc.top >= rcOuter.top && rc.right <= rcOuter.right
        && rc.bottom <= rcOuter.bottom;
}

// One row of w pixels of N bytes: source pixel i (or w - 1 - i mirrored) to destination pixel
// i, skipping key pixels when bKey. Pixels are moved with memcpy: rows need not be aligned.
template <int N>
void CopyRow(
    BYTE* pDst, const BYTE* pSrc, int w, bool bMirrorX, bool bKey, DWORD dwMask, DWORD dwLow, DWORD dwHigh)
{
    if (!bMirrorX && !bKey) {
        std::memmove(pDst, pSrc, static_cast<size_t>(w) * N);
        return;
    }
    for (int i = 0; i < w; ++i) {
        const BYTE* p = pSrc + static_cast<ptrdiff_t>(bMirrorX ? w - 1 - i : i) * N;
        if (bKey) {
            DWORD dwPixel = 0;
            std::memcpy(&dwPixel, p, N); // little-endian host: the low N bytes
            dwPixel &= dwMask;
            if (dwPixel >= dwLow && dwPixel <= dwHigh) {
                continue;
            }
        }
        std::memcpy(pDst + static_cast<ptrdiff_t>(i) * N, p, N);
    }
}

typedef void (*CopyRowFn)(BYTE*, const BYTE*, int, bool, bool, DWORD, DWORD, DWORD);

CopyRowFn CopyRowFor(int nBytes)
{
    return nBytes == 2 ? CopyRow<2> : nBytes == 3 ? CopyRow<3> : CopyRow<4>;
}

} // namespace

HRESULT CPlDDrawSurface::ColorFill(const RECT* pRect, DWORD dwColor)
{
    RECT rcExtent = Extent();
    RECT rc = pRect != nullptr ? *pRect : rcExtent;
    if (!IsWellFormed(rc)) {
        return DDERR_INVALIDRECT;
    }
    if (m_pClipper != nullptr) {
        rc = { std::max(rc.left, rcExtent.left), std::max(rc.top, rcExtent.top),
            std::min(rc.right, rcExtent.right), std::min(rc.bottom, rcExtent.bottom) };
        if (rc.right <= rc.left || rc.bottom <= rc.top) {
            return DD_OK;
        }
    } else if (!IsInside(rc, rcExtent)) {
        return DDERR_INVALIDRECT;
    }
    int nBytes = m_format.BytesPerPixel();
    int w = rc.right - rc.left;
    if (w <= 0) {
        return DD_OK;
    }
    BYTE aPixel[4];
    m_format.Write(aPixel, dwColor);
    // The first row is written pixel by pixel, the others are copies of it.
    BYTE* pFirst = nullptr;
    for (LONG y = rc.top; y < rc.bottom; ++y) {
        BYTE* pRow = PixelPtr(rc.left, y);
        if (pFirst == nullptr) {
            for (int i = 0; i < w; ++i) {
                std::memcpy(pRow + static_cast<ptrdiff_t>(i) * nBytes, aPixel, static_cast<size_t>(nBytes));
            }
            pFirst = pRow;
        } else {
            std::memcpy(pRow, pFirst, static_cast<size_t>(w) * static_cast<size_t>(nBytes));
        }
    }
    return DD_OK;
}

HRESULT CPlDDrawSurface::CopyFrom(CPlDDrawSurface* pSrc, RECT rcSrc, LONG x, LONG y, bool bClip,
    const DDCOLORKEY* pKey, bool bMirrorX, bool bMirrorY, bool* pbCopied)
{
    *pbCopied = false;
    if (!IsInside(rcSrc, pSrc->Extent())) {
        return DDERR_INVALIDRECT;
    }
    if (pSrc->m_format.BytesPerPixel() != m_format.BytesPerPixel()) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    LONG w = rcSrc.right - rcSrc.left;
    LONG h = rcSrc.bottom - rcSrc.top;
    // In 64 bits: the position may be anywhere.
    int64_t nLeft = x;
    int64_t nTop = y;
    int64_t nRight = nLeft + w;
    int64_t nBottom = nTop + h;
    RECT rcExtent = Extent();
    if (bClip) {
        // Cut the destination to the surface and the source by as much on the matching side.
        int64_t nCutLeft = std::max<int64_t>(rcExtent.left - nLeft, 0);
        int64_t nCutTop = std::max<int64_t>(rcExtent.top - nTop, 0);
        int64_t nCutRight = std::max<int64_t>(nRight - rcExtent.right, 0);
        int64_t nCutBottom = std::max<int64_t>(nBottom - rcExtent.bottom, 0);
        if (nCutLeft + nCutRight >= w || nCutTop + nCutBottom >= h) {
            return DD_OK;
        }
        nLeft += nCutLeft;
        nTop += nCutTop;
        rcSrc.left += static_cast<LONG>(bMirrorX ? nCutRight : nCutLeft);
        rcSrc.right -= static_cast<LONG>(bMirrorX ? nCutLeft : nCutRight);
        rcSrc.top += static_cast<LONG>(bMirrorY ? nCutBottom : nCutTop);
        rcSrc.bottom -= static_cast<LONG>(bMirrorY ? nCutTop : nCutBottom);
        w = rcSrc.right - rcSrc.left;
        h = rcSrc.bottom - rcSrc.top;
    } else if (nLeft < rcExtent.left || nTop < rcExtent.top || nRight > rcExtent.right
        || nBottom > rcExtent.bottom) {
        return DDERR_INVALIDRECT;
    }
    RECT rcDst = { static_cast<LONG>(nLeft), static_cast<LONG>(nTop), static_cast<LONG>(nLeft) + w,
        static_cast<LONG>(nTop) + h };
    if (w == 0 || h == 0) {
        return DD_OK;
    }

    int nBytes = m_format.BytesPerPixel();
    size_t nRowBytes = static_cast<size_t>(w) * static_cast<size_t>(nBytes);
    const BYTE* pSrcRows = pSrc->PixelPtr(rcSrc.left, rcSrc.top);
    ptrdiff_t nSrcPitch = pSrc->m_lPitch;
    // Overlapping rectangles of one surface: the source is read whole before anything is
    // written, as memmove does.
    std::vector<BYTE> copy;
    if (pSrc->m_pixels.data() == m_pixels.data() && rcSrc.left < rcDst.right && rcDst.left < rcSrc.right
        && rcSrc.top < rcDst.bottom && rcDst.top < rcSrc.bottom) {
        copy.resize(nRowBytes * static_cast<size_t>(h));
        for (LONG j = 0; j < h; ++j) {
            std::memcpy(
                copy.data() + nRowBytes * static_cast<size_t>(j), pSrcRows + nSrcPitch * j, nRowBytes);
        }
        pSrcRows = copy.data();
        nSrcPitch = static_cast<ptrdiff_t>(nRowBytes);
    }

    DWORD dwMask = m_format.ColorMask();
    DWORD dwLow = pKey != nullptr ? pKey->dwColorSpaceLowValue & dwMask : 0;
    DWORD dwHigh = pKey != nullptr ? pKey->dwColorSpaceHighValue & dwMask : 0;
    if (dwHigh < dwLow) {
        dwHigh = dwLow;
    }
    CopyRowFn pfnCopy = CopyRowFor(nBytes);
    for (LONG j = 0; j < h; ++j) {
        const BYTE* pSrcRow = pSrcRows + nSrcPitch * (bMirrorY ? h - 1 - j : j);
        pfnCopy(PixelPtr(rcDst.left, rcDst.top + j), pSrcRow, w, bMirrorX, pKey != nullptr, dwMask, dwLow,
            dwHigh);
    }
    *pbCopied = true;
    return DD_OK;
}

HRESULT CPlDDrawSurface::Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect,
    DWORD dwFlags, LPDDBLTFX lpDDBltFx)
{
    bool bFill = (dwFlags & DDBLT_COLORFILL) != 0;
    bool bFx = (dwFlags & DDBLT_DDFX) != 0;
    bool bKeyOverride = (dwFlags & DDBLT_KEYSRCOVERRIDE) != 0;
    if ((bFill || bFx || bKeyOverride) && (lpDDBltFx == nullptr || lpDDBltFx->dwSize != sizeof(DDBLTFX))) {
        return DDERR_INVALIDPARAMS;
    }
    if (!bFill && lpDDSrcSurface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr = DD_OK;
    if (CPlDDrawHooks::TakeInjection(PLDDRAW_CALL_BLT, &hr)) {
        return hr;
    }
    FollowWindow();
    if (bFill) {
        hr = ColorFill(lpDestRect, lpDDBltFx->dwFillColor);
        if (SUCCEEDED(hr) && IsShownDirectly()) {
            Present();
        }
        return hr;
    }
    // Every surface is one of the layer's own.
    CPlDDrawSurface* pSrc = static_cast<CPlDDrawSurface*>(lpDDSrcSurface);
    pSrc->FollowWindow();
    const DDCOLORKEY* pKey = nullptr;
    if (bKeyOverride) {
        pKey = &lpDDBltFx->ddckSrcColorkey;
    } else if ((dwFlags & DDBLT_KEYSRC) != 0) {
        if (!pSrc->m_bSrcKey) {
            return DDERR_NOCOLORKEY;
        }
        pKey = &pSrc->m_srcKey;
    }
    RECT rcSrc = lpSrcRect != nullptr ? *lpSrcRect : pSrc->Extent();
    RECT rcExtent = Extent();
    LONG x = lpDestRect != nullptr ? lpDestRect->left : rcExtent.left;
    LONG y = lpDestRect != nullptr ? lpDestRect->top : rcExtent.top;
    bool bMirrorX = bFx && (lpDDBltFx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
    bool bMirrorY = bFx && (lpDDBltFx->dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
    bool bCopied = false;
    hr = CopyFrom(pSrc, rcSrc, x, y, m_pClipper != nullptr, pKey, bMirrorX, bMirrorY, &bCopied);
    if (bCopied && IsShownDirectly()) {
        Present();
    }
    return hr;
}

HRESULT CPlDDrawSurface::BltFast(
    DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwTrans)
{
    if (lpDDSrcSurface == nullptr) {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT hr = DD_OK;
    if (CPlDDrawHooks::TakeInjection(PLDDRAW_CALL_BLTFAST, &hr)) {
        return hr;
    }
    FollowWindow();
    CPlDDrawSurface* pSrc = static_cast<CPlDDrawSurface*>(lpDDSrcSurface);
    pSrc->FollowWindow();
    const DDCOLORKEY* pKey = nullptr;
    if ((dwTrans & DDBLTFAST_SRCCOLORKEY) != 0) {
        if (!pSrc->m_bSrcKey) {
            return DDERR_NOCOLORKEY;
        }
        pKey = &pSrc->m_srcKey;
    }
    RECT rcSrc = lpSrcRect != nullptr ? *lpSrcRect : pSrc->Extent();
    bool bCopied = false;
    hr = CopyFrom(
        pSrc, rcSrc, static_cast<LONG>(dwX), static_cast<LONG>(dwY), false, pKey, false, false, &bCopied);
    if (bCopied && IsShownDirectly()) {
        Present();
    }
    return hr;
}
