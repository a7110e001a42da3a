// The tile image's 24- and 32-bit writers (24 bits: blue, green, red bytes; 32 bits: X8R8G8B8 with
// the top byte 0 as the realize gives it).
//
// The plain writers refuse a width the packed stores cannot fill (24 bits: not a multiple of 4,
// which 4 pixels in three 32-bit words need; 32 bits: odd, for the pixel pairs): a warning,
// nothing drawn, FALSE. The viewport draws whole 64 x 64 tiles, which both rules allow.
#include <cstring>

#include "CResTile.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidTile.h"
#include "TsAssert.h"

namespace {

CVidMode* CurrentMode()
{
    return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

DWORD ColorKey()
{
    CVidMode* pMode = CurrentMode();
    return pMode != nullptr ? pMode->m_dwColorKey : 0;
}

inline void Store24(BYTE* d, DWORD v)
{
    d[0] = static_cast<BYTE>(v);
    d[1] = static_cast<BYTE>(v >> 8);
    d[2] = static_cast<BYTE>(v >> 16);
}

inline void Store32(BYTE* d, DWORD v)
{
    std::memcpy(d, &v, sizeof(v));
}

BOOL WidthAllowed(LONG w, INT nBits)
{
    if (nBits == 24 && (w & 3) != 0) {
        TESSEL_WARNING_MSG(FALSE, "CVidTiles must be power of 4.");
        return FALSE;
    }
    if (nBits == 32 && (w & 1) != 0) {
        TESSEL_WARNING_MSG(FALSE, "Odd width CVidTiles not supported.");
        return FALSE;
    }
    return TRUE;
}

// The plain and stencil writers: a pixel of the dither pattern ((column + row) odd) becomes the
// key when bDither is set and, with a stencil, only where the stencil byte is 0.
template <int BPP, class STORE>
BOOL WriteTile(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pStencil, const CSize& size,
    LONG nSkip, BOOL bDither, STORE store)
{
    const LONG w = size.cx & 0xFF;
    const LONG h = size.cy & 0xFF;
    if (!WidthAllowed(w, BPP * 8)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD dwKey = ColorKey();
    BYTE* pRow = static_cast<BYTE*>(pDest);
    for (LONG row = 0; row < h; row++) {
        if (!bDither) {
            BYTE* d = pRow;
            for (LONG col = 0; col < w; col++, d += BPP) {
                store(d, pal[pPixels[col]]);
            }
        } else {
            // The drawn columns have the row's parity, the dither columns the other; each set is
            // written in its own stride-2 pass.
            const LONG nDrawn = row & 1;
            for (LONG col = nDrawn; col < w; col += 2) {
                store(pRow + col * BPP, pal[pPixels[col]]);
            }
            if (pStencil == nullptr) {
                for (LONG col = nDrawn ^ 1; col < w; col += 2) {
                    store(pRow + col * BPP, dwKey);
                }
            } else {
                for (LONG col = nDrawn ^ 1; col < w; col += 2) {
                    store(pRow + col * BPP, pStencil[col] == 0 ? dwKey : pal[pPixels[col]]);
                }
                pStencil += w + nSkip;
            }
        }
        pPixels += w + nSkip;
        pRow += lPitch;
    }
    return TRUE;
}

// The blend writers: channel by channel (2L c + (64 - 2L) d) >> 6 on the 8-bit channel values.
template <int BPP, class STORE>
BOOL WriteBlend(CVidTile& tile, void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pOtherPixels,
    CResTile* pOther, BYTE nBlend, const CSize& size, LONG nSkip, DWORD dwFlags, STORE store)
{
    // The translucency table is the blend table of the 16-bit writers; it is built here too so
    // that every depth fails alike when it cannot be.
    if (CVidImage::m_pTransTable.load() == nullptr && !CVidImage::InitTransTable()) {
        return FALSE;
    }
    CVidMode* pMode = CurrentMode();
    if (pMode == nullptr || tile.m_pTileRes == nullptr || pOther == nullptr
        || tile.m_pTileRes->GetPalette() == nullptr || pOther->GetPalette() == nullptr) {
        return FALSE;
    }
    const DWORD L = nBlend >> 3;
    tile.RealizeBlendPalettes(pOther, BPP * 8, dwFlags);
    const INT aShift[3] = { pMode->m_nRShift, pMode->m_nGShift, pMode->m_nBShift };
    const LONG w = size.cx & 0xFF;
    const LONG h = size.cy & 0xFF;
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD* pal2 = CVidImage::m_realizedPalette2;
    BYTE* pRow = static_cast<BYTE*>(pDest);
    for (LONG row = 0; row < h; row++) {
        BYTE* d = pRow;
        for (LONG col = 0; col < w; col++, d += BPP) {
            const DWORD c = pal[pPixels[col]];
            const DWORD o = pal2[pOtherPixels[col]];
            DWORD v = 0;
            for (int k = 0; k < 3; k++) {
                const DWORD a = (c >> aShift[k]) & 0xFF;
                const DWORD b = (o >> aShift[k]) & 0xFF;
                v |= ((2 * L * a + (64 - 2 * L) * b) >> 6) << aShift[k];
            }
            store(d, v);
        }
        pPixels += w + nSkip;
        pOtherPixels += w + nSkip;
        pRow += lPitch;
    }
    return TRUE;
}

} // namespace

BOOL CVidTile::Render24(
    void* pDest, LONG lPitch, const BYTE* pPixels, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    return WriteTile<3>(
        pDest, lPitch, pPixels, nullptr, size, nSkip, (dwFlags & CVIDTILE_DITHER) != 0, Store24);
}

BOOL CVidTile::Render32(
    void* pDest, LONG lPitch, const BYTE* pPixels, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    return WriteTile<4>(
        pDest, lPitch, pPixels, nullptr, size, nSkip, (dwFlags & CVIDTILE_DITHER) != 0, Store32);
}

BOOL CVidTile::RenderStencil24(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pStencil,
    const CSize& size, LONG nSkip, DWORD /*dwUnused*/)
{
    return WriteTile<3>(pDest, lPitch, pPixels, pStencil, size, nSkip, TRUE, Store24);
}

BOOL CVidTile::RenderStencil32(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pStencil,
    const CSize& size, LONG nSkip, DWORD /*dwUnused*/)
{
    return WriteTile<4>(pDest, lPitch, pPixels, pStencil, size, nSkip, TRUE, Store32);
}

BOOL CVidTile::RenderBlend24(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pOtherPixels,
    CResTile* pOther, BYTE nBlend, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    return WriteBlend<3>(
        *this, pDest, lPitch, pPixels, pOtherPixels, pOther, nBlend, size, nSkip, dwFlags, Store24);
}

BOOL CVidTile::RenderBlend32(void* pDest, LONG lPitch, const BYTE* pPixels, const BYTE* pOtherPixels,
    CResTile* pOther, BYTE nBlend, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    return WriteBlend<4>(
        *this, pDest, lPitch, pPixels, pOtherPixels, pOther, nBlend, size, nSkip, dwFlags, Store32);
}
