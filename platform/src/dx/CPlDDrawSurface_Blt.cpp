// CPlDDrawSurface: blits and colour fills.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Pixels of N bytes as a DWORD (little-endian host: the low N bytes), read and written without
// casts of unaligned pointers. Three-byte pixels are assembled from byte loads in a register and
// stored byte by byte: a pixel put together in memory from partial stores and read back whole
// stalls on every pixel.
template <int N> inline DWORD LoadPixel(const BYTE* p)
{
    if constexpr (N == 3) {
        return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
    } else if constexpr (N == 2) {
        uint16_t v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    } else {
        uint32_t v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
}

template <int N> inline void StorePixel(BYTE* p, DWORD v)
{
    if constexpr (N == 3) {
        p[0] = static_cast<BYTE>(v);
        p[1] = static_cast<BYTE>(v >> 8);
        p[2] = static_cast<BYTE>(v >> 16);
    } else if constexpr (N == 2) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, sizeof(w));
    } else {
        const uint32_t w = v;
        std::memcpy(p, &w, sizeof(w));
    }
}

// The source colour key: a pixel is skipped when (pixel & dwMask) lies in [dwLow, dwHigh],
// tested as one unsigned comparison.
struct SKeyTest {
    DWORD dwMask;
    DWORD dwLow;
    DWORD dwSpan; // dwHigh - dwLow

    bool IsKey(DWORD dwPixel) const { return (dwPixel & dwMask) - dwLow <= dwSpan; }
};

// 16 bytes of pixels of N bytes (2 or 4) as one vector, for the rows of the mirrored and keyed
// copies: the compiler does not vectorise those loops at the release build's optimisation level,
// and pixel by pixel they run several times slower than a plain copy.
template <int N> struct SPixelVector;
template <> struct SPixelVector<2> {
    typedef uint16_t Lane;
    typedef uint16_t V __attribute__((vector_size(16)));
    static constexpr int LANES = 8;
    static V Reverse(V v)
    {
#if defined(__SSE2__)
        // The generic shuffle of eight 16-bit lanes compiles to lane-by-lane moves with SSE2.
        __m128i m = reinterpret_cast<__m128i>(v);
        m = _mm_shufflelo_epi16(m, 0x1B);
        m = _mm_shufflehi_epi16(m, 0x1B);
        return reinterpret_cast<V>(_mm_shuffle_epi32(m, 0x4E));
#elif defined(__clang__)
        return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
#else
        return __builtin_shuffle(v, V { 7, 6, 5, 4, 3, 2, 1, 0 });
#endif
    }
};
template <> struct SPixelVector<4> {
    typedef uint32_t Lane;
    typedef uint32_t V __attribute__((vector_size(16)));
    static constexpr int LANES = 4;
    static V Reverse(V v)
    {
#if defined(__clang__)
        return __builtin_shufflevector(v, v, 3, 2, 1, 0);
#else
        return __builtin_shuffle(v, V { 3, 2, 1, 0 });
#endif
    }
};

template <int N> inline typename SPixelVector<N>::V LoadVector(const BYTE* p)
{
    typename SPixelVector<N>::V v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

template <int N> inline void StoreVector(BYTE* p, typename SPixelVector<N>::V v)
{
    std::memcpy(p, &v, sizeof(v));
}

// Destination pixels [0, w - w % LANES) of a row whose source pixel i (or w - 1 - i mirrored)
// goes to destination pixel i, a vector at a time, skipping key pixels when pKey is set: a keyed
// vector keeps the destination's value in its key lanes (what is written there is what was
// there). Answers the number of pixels done.
template <int N, bool MIRROR> int CopyVectors(BYTE* pDst, const BYTE* pSrc, int w, const SKeyTest* pKey)
{
    typedef SPixelVector<N> Vec;
    typedef typename Vec::V V;
    typedef typename Vec::Lane Lane;
    constexpr int L = Vec::LANES;
    auto source = [pSrc, w](int i) {
        return MIRROR ? Vec::Reverse(LoadVector<N>(pSrc + static_cast<ptrdiff_t>(w - L - i) * N))
                      : LoadVector<N>(pSrc + static_cast<ptrdiff_t>(i) * N);
    };
    int i = 0;
    if (pKey == nullptr) {
        for (; i + L <= w; i += L) {
            StoreVector<N>(pDst + static_cast<ptrdiff_t>(i) * N, source(i));
        }
        return i;
    }
    const V vMask = V {} + static_cast<Lane>(pKey->dwMask);
    const V vLow = V {} + static_cast<Lane>(pKey->dwLow);
    const V vSpan = V {} + static_cast<Lane>(pKey->dwSpan);
    for (; i + L <= w; i += L) {
        const V vSrc = source(i);
        BYTE* d = pDst + static_cast<ptrdiff_t>(i) * N;
        const V vKey = reinterpret_cast<V>(((vSrc & vMask) - vLow) <= vSpan);
        StoreVector<N>(d, (LoadVector<N>(d) & vKey) | (vSrc & ~vKey));
    }
    return i;
}

// Four 3-byte pixels (12 bytes) as values in registers, read in two loads and written in two
// stores.
struct SGroup24 {
    DWORD v0, v1, v2, v3;
};

inline SGroup24 LoadGroup24(const BYTE* p)
{
    uint64_t a;
    uint32_t b;
    std::memcpy(&a, p, sizeof(a));
    std::memcpy(&b, p + 8, sizeof(b));
    return { static_cast<DWORD>(a) & 0xFFFFFF, static_cast<DWORD>(a >> 24) & 0xFFFFFF,
        static_cast<DWORD>((a >> 48) | (static_cast<uint64_t>(b) << 16)) & 0xFFFFFF, b >> 8 };
}

inline void StoreGroup24(BYTE* p, const SGroup24& g)
{
    const uint64_t a = g.v0 | (static_cast<uint64_t>(g.v1) << 24) | (static_cast<uint64_t>(g.v2) << 48);
    const uint32_t b = (g.v2 >> 16) | (g.v3 << 8);
    std::memcpy(p, &a, sizeof(a));
    std::memcpy(p + 8, &b, sizeof(b));
}

// The 24-bit counterpart of CopyVectors: groups of four pixels. A keyed group with no key pixel
// is written whole, one of key pixels only is skipped, others pixel by pixel.
template <bool MIRROR> int CopyGroups24(BYTE* pDst, const BYTE* pSrc, int w, const SKeyTest* pKey)
{
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        SGroup24 g = LoadGroup24(pSrc + static_cast<ptrdiff_t>(MIRROR ? w - 4 - i : i) * 3);
        if (MIRROR) {
            g = { g.v3, g.v2, g.v1, g.v0 };
        }
        BYTE* d = pDst + static_cast<ptrdiff_t>(i) * 3;
        if (pKey != nullptr) {
            const bool b0 = pKey->IsKey(g.v0);
            const bool b1 = pKey->IsKey(g.v1);
            const bool b2 = pKey->IsKey(g.v2);
            const bool b3 = pKey->IsKey(g.v3);
            if (b0 & b1 & b2 & b3) {
                continue;
            }
            if (b0 | b1 | b2 | b3) {
                if (!b0) {
                    StorePixel<3>(d, g.v0);
                }
                if (!b1) {
                    StorePixel<3>(d + 3, g.v1);
                }
                if (!b2) {
                    StorePixel<3>(d + 6, g.v2);
                }
                if (!b3) {
                    StorePixel<3>(d + 9, g.v3);
                }
                continue;
            }
        }
        StoreGroup24(d, g);
    }
    return i;
}

// One row of w pixels of N bytes: source pixel i (or w - 1 - i mirrored) to destination pixel
// i, skipping key pixels when pKey is set. Each case has a loop of its own, so that no test of
// the kind of copy is left inside a pixel loop; 2- and 4-byte pixels go a vector at a time,
// 3-byte pixels four at a time, the pixels left over one at a time.
template <int N> void CopyRow(BYTE* pDst, const BYTE* pSrc, int w, bool bMirrorX, const SKeyTest* pKey)
{
    if (!bMirrorX && pKey == nullptr) {
        // Rows of two surfaces never overlap: memcpy, which the address checker's runtime passes
        // to the C library where its memmove copies a byte at a time. Rows of one surface may.
        const size_t nBytes = static_cast<size_t>(w) * N;
        const uintptr_t nDst = reinterpret_cast<uintptr_t>(pDst);
        const uintptr_t nSrc = reinterpret_cast<uintptr_t>(pSrc);
        if (nDst + nBytes <= nSrc || nSrc + nBytes <= nDst) {
            std::memcpy(pDst, pSrc, nBytes);
        } else {
            std::memmove(pDst, pSrc, nBytes);
        }
        return;
    }
    int i = 0;
    if constexpr (N == 3) {
        i = bMirrorX ? CopyGroups24<true>(pDst, pSrc, w, pKey) : CopyGroups24<false>(pDst, pSrc, w, pKey);
    } else {
        i = bMirrorX ? CopyVectors<N, true>(pDst, pSrc, w, pKey) : CopyVectors<N, false>(pDst, pSrc, w, pKey);
    }
    const BYTE* s = pSrc + static_cast<ptrdiff_t>(bMirrorX ? w - 1 - i : i) * N;
    const ptrdiff_t nStep = bMirrorX ? -N : N;
    BYTE* d = pDst + static_cast<ptrdiff_t>(i) * N;
    if (pKey == nullptr) {
        for (; i < w; ++i, s += nStep, d += N) {
            StorePixel<N>(d, LoadPixel<N>(s));
        }
        return;
    }
    const SKeyTest key = *pKey;
    for (; i < w; ++i, s += nStep, d += N) {
        const DWORD dwPixel = LoadPixel<N>(s);
        if (!key.IsKey(dwPixel)) {
            StorePixel<N>(d, dwPixel);
        }
    }
}

typedef void (*CopyRowFn)(BYTE*, const BYTE*, int, bool, const SKeyTest*);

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
    const SKeyTest key = { dwMask, dwLow, dwHigh - dwLow };
    CopyRowFn pfnCopy = CopyRowFor(nBytes);
    for (LONG j = 0; j < h; ++j) {
        const BYTE* pSrcRow = pSrcRows + nSrcPitch * (bMirrorY ? h - 1 - j : j);
        pfnCopy(PixelPtr(rcDst.left, rcDst.top + j), pSrcRow, w, bMirrorX, pKey != nullptr ? &key : nullptr);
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
