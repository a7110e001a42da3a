// CVidMosaic's block writers at 16, 24 and 32 bits. Each points the image's palette at the block's
// 256 colours, realizes them for the depth with CVIDPALETTE_KEY_IF_GREEN added (a pure-green
// entry 0 stays the colour key; the keyed copy from the FX surface does the rest), then stores
// every pixel of the block as its realized value, rows moving down by the pitch.
//
// Width and height are counted in full, so a 256-pixel block is written whole. The block's pixels
// and palette come from the mosaic kind, which answers null when they lie outside the resource's
// bytes; a missing or too small block makes the writer answer FALSE with nothing written.
// 24-bit pixels are three byte stores: nothing past a row's last pixel is touched.
#include "CVidMosaic.h"

#include <cstdint>
#include <cstring>

const BYTE* CVidMosaic::PrepareBlock(DWORD nBlock, LONG w, LONG h, INT nBitsPerPixel, DWORD dwFlags)
{
    CResMosaic* pRes = m_cResMosaic.GetRes();
    if (pRes == nullptr || w < 0 || h < 0) {
        return nullptr;
    }
    DWORD nBlockWidth;
    DWORD nBlockHeight;
    if (!pRes->GetBlockExtent(nBlock, nBlockWidth, nBlockHeight, m_bDoubleSize)
        || static_cast<DWORD>(w) > nBlockWidth || static_cast<DWORD>(h) > nBlockHeight) {
        return nullptr;
    }
    const RGBQUAD* pPalette = pRes->GetPalette(nBlock);
    const BYTE* pPixels = pRes->GetTileData(nBlock, m_bDoubleSize);
    if (pPalette == nullptr || pPixels == nullptr) {
        return nullptr;
    }
    // The palette only reads the entries; its interface takes them writable.
    m_cPalette.SetPalette(const_cast<RGBQUAD*>(pPalette), 256, CVidPalette::TYPE_RESOURCE);
    m_cPalette.Realize(
        m_realizedPalette, nBitsPerPixel, dwFlags | CVIDPALETTE_KEY_IF_GREEN, this, 255, FALSE);
    return pPixels;
}

namespace {

// Writes w x h pixels (source rows of nSourcePitch bytes) as nBytes-byte realized values.
template <int nBytes>
void WriteBlock(
    BYTE* pDest, LONG lPitch, const BYTE* pSource, LONG w, LONG h, LONG nSourcePitch, const DWORD* pTable)
{
    for (LONG y = 0; y < h; y++) {
        const BYTE* pIn = pSource + static_cast<size_t>(y) * nSourcePitch;
        BYTE* pOut = pDest + static_cast<ptrdiff_t>(y) * lPitch;
        for (LONG x = 0; x < w; x++) {
            const DWORD dwValue = pTable[pIn[x]];
            if constexpr (nBytes == 2) {
                const uint16_t n = static_cast<uint16_t>(dwValue);
                std::memcpy(pOut + 2 * x, &n, 2);
            } else if constexpr (nBytes == 3) {
                pOut[3 * x] = static_cast<BYTE>(dwValue);
                pOut[3 * x + 1] = static_cast<BYTE>(dwValue >> 8);
                pOut[3 * x + 2] = static_cast<BYTE>(dwValue >> 16);
            } else {
                std::memcpy(pOut + 4 * x, &dwValue, 4);
            }
        }
    }
}

} // namespace

// The block's source rows are as wide as the block itself (doubled at double size), which may be
// wider than the drawn width.
#define MOSAIC_WRITER(NAME, BITS, BYTES)                                                                     \
    BOOL CVidMosaic::NAME(void* pDest, LONG lPitch, DWORD nBlock, const RECT& rBlock, DWORD dwFlags)         \
    {                                                                                                        \
        const LONG w = rBlock.right - rBlock.left;                                                           \
        const LONG h = rBlock.bottom - rBlock.top;                                                           \
        if (w == 0) {                                                                                        \
            return TRUE;                                                                                     \
        }                                                                                                    \
        const BYTE* pPixels = PrepareBlock(nBlock, w, h, BITS, dwFlags);                                     \
        if (pPixels == nullptr || pDest == nullptr) {                                                        \
            return FALSE;                                                                                    \
        }                                                                                                    \
        DWORD nBlockWidth;                                                                                   \
        DWORD nBlockHeight;                                                                                  \
        m_cResMosaic.GetRes()->GetBlockExtent(nBlock, nBlockWidth, nBlockHeight, m_bDoubleSize);             \
        WriteBlock<BYTES>(static_cast<BYTE*>(pDest), lPitch, pPixels, w, h, static_cast<LONG>(nBlockWidth),  \
            m_realizedPalette);                                                                              \
        return TRUE;                                                                                         \
    }

MOSAIC_WRITER(RenderTile16, 16, 2)
MOSAIC_WRITER(RenderTile24, 24, 3)
MOSAIC_WRITER(RenderTile32, 32, 4)
