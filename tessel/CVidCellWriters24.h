// What the sprite cell's 24- and 32-bit writers share (tessel/CVidCell_Render24.cpp and
// tessel/CVidCell_Render32.cpp, and the OpenGL path's block walk in tessel/CVidCell3d.cpp): the
// frame as the writers read it, the preparation of the FX writers, pixel loads and stores, and the
// stream decoders.
//
// Frame data. A run-length encoded frame is one byte stream over all rows: a byte equal to the
// BAM's run-length index is followed by a count n and stands for n + 1 pixels that are not drawn
// (a run may go on into the next rows); any other byte is one pixel of that index. A plain frame
// is width x height index bytes, row after row. Every decoder here reads at most the bytes the BAM
// kind reports for the frame (CResCell::GetFrameDataSize) and stops there, leaving the rest of the
// frame unwritten; it also stops after the frame's last row whatever the bytes say.
//
// Pixels are read and written byte by byte (24 bits: B, G, R; 32 bits: X8R8G8B8 little-endian),
// never through casts of unaligned pointers and never past the last byte of a pixel.
#pragma once

#include <algorithm>
#include <cstddef>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "PlTypes.h"

namespace VidCellWriters {

// The current frame of a cell as the writers read it.
struct SFrameSource {
    const BYTE* pData; // the frame's pixels; null when the BAM gives none
    DWORD nSize; // bytes that may be read from pData
    DWORD nWidth;
    DWORD nHeight;
    BOOL bRle; // run-length encoded (single size and the plain bit clear)
    BYTE nRleIndex; // the BAM's run-length index
};

// The frame of cell.m_pFrame. FALSE when no frame is current or the cell holds no BAM. A frame
// whose pixels the BAM kind does not deliver gives TRUE with pData null and nSize 0: the decoders
// then draw nothing.
inline BOOL GetFrameSource(CVidCell& cell, SFrameSource& src)
{
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (cell.m_pFrame == nullptr || pRes == nullptr) {
        return FALSE;
    }
    src.pData = pRes->GetFrameData(cell.m_pFrame, cell.m_bDoubleSize, &src.nSize);
    if (src.nSize == 0) {
        src.pData = nullptr;
    }
    src.nWidth = cell.m_pFrame->nWidth;
    src.nHeight = cell.m_pFrame->nHeight;
    src.bRle = pRes->IsFrameCompressed(cell.m_pFrame, cell.m_bDoubleSize);
    src.nRleIndex = pRes->GetCompressedColor();
    return TRUE;
}

// The steps every FX writer takes before decoding: the BAM's palette when the cell has none of its
// own; the realize into CVidImage::m_realizedPalette at nBits with the render flags (nAlpha for the
// OpenGL path's realize); entry 1 the colour key when the cell draws no shadow; at 32 bits with
// "First Frame Outline" on and the cell at frame 0, entries 2..255 the surface value of pure red;
// then the frame. *pdwKey receives the mode's colour key. FALSE, with nothing realized, when no
// display mode is current, no frame is current or the BAM's palette is missing.
inline BOOL PrepareFX(CVidCell& cell, INT nBits, DWORD dwFlags, BYTE nAlpha, SFrameSource& src, DWORD* pdwKey)
{
    CVidMode* pMode = (g_pTessel != nullptr) ? g_pTessel->GetCurrentVideoMode() : nullptr;
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pMode == nullptr || pRes == nullptr || cell.m_pFrame == nullptr) {
        return FALSE;
    }
    if (!cell.m_bPaletteSet) {
        const RGBQUAD* pPalette = pRes->GetPalette();
        if (pPalette == nullptr) {
            return FALSE;
        }
        // The palette only reads the entries it is pointed at.
        cell.m_cPalette.SetPalette(const_cast<RGBQUAD*>(pPalette), 256, CVidPalette::TYPE_RESOURCE);
    }
    cell.m_cPalette.Realize(CVidImage::m_realizedPalette, nBits, dwFlags, &cell, nAlpha, FALSE);
    *pdwKey = pMode->m_dwColorKey;
    if (!cell.m_bShadowOn) {
        CVidImage::m_realizedPalette[1] = pMode->m_dwColorKey;
    }
    if (nBits == 32 && g_bFirstFrameOutline && cell.m_nCurrentFrame == 0) {
        const DWORD dwRed = pMode->ConvertToSurfaceRGB(RGB(255, 0, 0));
        std::fill(CVidImage::m_realizedPalette + 2, CVidImage::m_realizedPalette + 256, dwRed);
    }
    return GetFrameSource(cell, src);
}

// ---- pixels ---------------------------------------------------------------------------------------

inline DWORD Load24(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
}

inline void Store24(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
}

inline DWORD Load32(const BYTE* p)
{
    return Load24(p) | (static_cast<DWORD>(p[3]) << 24);
}

inline void Store32(BYTE* p, DWORD v)
{
    Store24(p, v);
    p[3] = static_cast<BYTE>(v >> 24);
}

// Byte-wise over the three low bytes (the top byte of the result is 0):
// (d + s) >> 1 per byte.
inline DWORD HalfBytes(DWORD d, DWORD s)
{
    return ((d & 0xFEFEFE) >> 1) + ((s & 0xFEFEFE) >> 1) + (d & s & 0x010101);
}

// max(d, s) per byte.
inline DWORD MaxBytes(DWORD d, DWORD s)
{
    return std::max(d & 0xFF, s & 0xFF) | std::max(d & 0xFF00, s & 0xFF00)
        | std::max(d & 0xFF0000, s & 0xFF0000);
}

// (t * d + (256 - t) * s) >> 8 per byte, for t of 0..256.
inline DWORD BlendBytes(DWORD d, DWORD s, DWORD t)
{
    const DWORD u = 256 - t;
    const DWORD b0 = ((d & 0xFF) * t + (s & 0xFF) * u) >> 8;
    const DWORD b1 = (((d >> 8) & 0xFF) * t + ((s >> 8) & 0xFF) * u) >> 8;
    const DWORD b2 = (((d >> 16) & 0xFF) * t + ((s >> 16) & 0xFF) * u) >> 8;
    return b0 | (b1 << 8) | (b2 << 16);
}

// The translucency level a writer mixes with: values below 0 (which the drawing forms refuse
// before they call a writer) mix as 0, the opaque end.
inline DWORD TransLevel(INT nTransVal)
{
    return nTransVal < 0 ? 0 : static_cast<DWORD>(nTransVal);
}

// ---- FX decoders ------------------------------------------------------------------------------------
// The whole frame from pDest (its top-left pixel), lPitch bytes per row, nBpp bytes per pixel.
// fPixel(BYTE* pPixel, BYTE nIndex) is called for every pixel that is not part of a run (encoded)
// or for every pixel (plain); the frame's size counts in full 16 bits.

template <class FPixel>
void DecodeRleFX(const SFrameSource& src, BYTE* pDest, LONG lPitch, DWORD nBpp, FPixel fPixel)
{
    if (src.pData == nullptr || src.nWidth == 0 || src.nHeight == 0) {
        return;
    }
    const BYTE* p = src.pData;
    const BYTE* const pEnd = src.pData + src.nSize;
    const DWORD nWidth = src.nWidth;
    const BYTE nRle = src.nRleIndex;
    BYTE* pRow = pDest;
    DWORD x = 0;
    DWORD nRowsLeft = src.nHeight;
    while (p < pEnd) {
        const BYTE v = *p++;
        if (v == nRle) {
            if (p == pEnd) {
                return;
            }
            x += static_cast<DWORD>(*p++) + 1;
            while (x >= nWidth) {
                x -= nWidth;
                if (--nRowsLeft == 0) {
                    return;
                }
                pRow += lPitch;
            }
            continue;
        }
        fPixel(pRow + static_cast<std::ptrdiff_t>(x) * nBpp, v);
        if (++x == nWidth) {
            x = 0;
            if (--nRowsLeft == 0) {
                return;
            }
            pRow += lPitch;
        }
    }
}

template <class FPixel>
void DecodePlainFX(const SFrameSource& src, BYTE* pDest, LONG lPitch, DWORD nBpp, FPixel fPixel)
{
    if (src.pData == nullptr || src.nWidth == 0 || src.nHeight == 0) {
        return;
    }
    const BYTE* p = src.pData;
    DWORD nLeft = src.nSize;
    BYTE* pRow = pDest;
    for (DWORD y = 0; y < src.nHeight && nLeft > 0; y++) {
        const DWORD nCount = std::min(src.nWidth, nLeft);
        BYTE* d = pRow;
        for (DWORD x = 0; x < nCount; x++, d += nBpp) {
            fPixel(d, p[x]);
        }
        p += nCount;
        nLeft -= nCount;
        if (y + 1 < src.nHeight) {
            pRow += lPitch;
        }
    }
}

// Runs the decoder that fits the frame: fRle for an encoded frame, fPlain for a plain one.
template <class FRle, class FPlain>
void DecodeFX(const SFrameSource& src, BYTE* pDest, LONG lPitch, DWORD nBpp, FRle fRle, FPlain fPlain)
{
    if (src.bRle) {
        DecodeRleFX(src, pDest, lPitch, nBpp, fRle);
    } else {
        DecodePlainFX(src, pDest, lPitch, nBpp, fPlain);
    }
}

// ---- direct (clipped) decoder ---------------------------------------------------------------------------
// The frame's top-left at ptPos on the surface whose pixel (0, 0) is pSurface, source offset
// ptSource, clip rClip (right and bottom excluded; the caller checked that left and top are at
// least 0 and not past right and bottom): frame pixel (ptSource.x + i, ptSource.y + j) goes to
// (ptPos.x + i, ptPos.y + j) when that lies inside rClip. fPixel(BYTE* pPixel, BYTE nIndex) is
// called for each such pixel that is not part of a run (encoded frames) or for each such pixel
// (plain frames; the run-length index included, the caller decides).

template <class FPixel>
void DecodeDirect(const SFrameSource& src, BYTE* pSurface, LONG lPitch, const POINT& ptPos, const RECT& rClip,
    const POINT& ptSource, DWORD nBpp, FPixel fPixel)
{
    if (src.pData == nullptr) {
        return;
    }
    const LONGLONG nWidth = src.nWidth;
    const LONGLONG nHeight = src.nHeight;
    if (ptSource.x >= nWidth || ptSource.y >= nHeight) {
        return;
    }
    // The destination window, and the frame columns and rows it shows.
    const LONGLONG x0 = std::max<LONGLONG>(ptPos.x, rClip.left);
    const LONGLONG x1
        = std::min<LONGLONG>(static_cast<LONGLONG>(ptPos.x) + (nWidth - ptSource.x), rClip.right);
    const LONGLONG y0 = std::max<LONGLONG>(ptPos.y, rClip.top);
    const LONGLONG y1
        = std::min<LONGLONG>(static_cast<LONGLONG>(ptPos.y) + (nHeight - ptSource.y), rClip.bottom);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const LONGLONG fx0 = ptSource.x + (x0 - ptPos.x);
    const LONGLONG fx1 = ptSource.x + (x1 - ptPos.x);
    const LONGLONG fy0 = ptSource.y + (y0 - ptPos.y);
    const LONGLONG fy1 = ptSource.y + (y1 - ptPos.y);
    auto pixelAt = [&](LONGLONG y, LONGLONG x) {
        return pSurface + static_cast<std::ptrdiff_t>(y) * lPitch + static_cast<std::ptrdiff_t>(x) * nBpp;
    };

    if (!src.bRle) {
        const ULONGLONG nSize = src.nSize;
        for (LONGLONG fy = fy0; fy < fy1; fy++) {
            const ULONGLONG nRowStart = static_cast<ULONGLONG>(fy) * static_cast<ULONGLONG>(nWidth);
            if (nRowStart + static_cast<ULONGLONG>(fx0) >= nSize) {
                return;
            }
            const LONGLONG nEnd = std::min<LONGLONG>(fx1, static_cast<LONGLONG>(nSize - nRowStart));
            const BYTE* s = src.pData + nRowStart;
            BYTE* d = pixelAt(y0 + (fy - fy0), x0);
            for (LONGLONG fx = fx0; fx < nEnd; fx++, d += nBpp) {
                fPixel(d, s[fx]);
            }
            if (nEnd < fx1) {
                return;
            }
        }
        return;
    }

    // Encoded: one pass over the stream, (fx, fy) the frame position of the next pixel.
    const BYTE* p = src.pData;
    const BYTE* const pEnd = src.pData + src.nSize;
    const BYTE nRle = src.nRleIndex;
    LONGLONG fx = 0;
    LONGLONG fy = 0;
    while (p < pEnd && fy < fy1) {
        const BYTE v = *p++;
        if (v == nRle) {
            if (p == pEnd) {
                return;
            }
            const LONGLONG nPos = fx + static_cast<LONGLONG>(*p++) + 1;
            fy += nPos / nWidth;
            fx = nPos % nWidth;
            continue;
        }
        if (fy >= fy0 && fx >= fx0 && fx < fx1) {
            fPixel(pixelAt(y0 + (fy - fy0), x0 + (fx - fx0)), v);
        }
        if (++fx == nWidth) {
            fx = 0;
            fy++;
        }
    }
}

// CVidCell::RenderDirect32's drawing once the frame is fetched (GetFrameSource): the block walk of
// the OpenGL path fetches and checks the frame once and draws each of its blocks from it.
// Defined in tessel/CVidCell_Render32.cpp.
void RenderSource32(const SFrameSource& src, void* pSurface, LONG lPitch, const POINT& ptPos, const RECT& rClip,
    const POINT& ptSource, BOOL bAlphaMode);

} // namespace VidCellWriters
