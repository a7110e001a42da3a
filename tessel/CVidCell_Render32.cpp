// The sprite cell's 32-bit writers (X8R8G8B8 pixels).
//
// The FX writers (RenderFX32 .. RenderFXBrightest32) realize the cell's palette and draw the whole
// current frame from pDest; the direct writer draws it clipped into locked memory from the table
// the caller realized. Pixel rules, s the realized entry of the pixel's index and d the pixel
// under it (byte-wise: each of the three low bytes on its own; "top 0" and "keeps top" say what
// becomes of the top byte):
//
//   writer        encoded frame                          plain frame
//   plain         d = s                                  d = s (the run-length index too)
//   shadow        index 1, shadow on: (d + e1) >> 1       index 0 left; index 1 as encoded;
//                 byte-wise, top 0 (e1 = entry 1);         else d = s
//                 else d = s
//   translucent   s = key: d = s; else byte-wise         the run-length index left; s = key:
//                 (t d + (256 - t) s) >> 8, top 0         d = s; else as encoded, keeps top
//   half          s = key: d = s; else (d + s) >> 1,      the run-length index left; s = key:
//                 top 0                                   d = s; else (d + s) >> 1, keeps top
//   brightest     byte-wise max(d, s), keeps top         s = key left; else as encoded
//
// (The translucent writers test for the key in plain frames too, so that shadow pixels of a cell
// drawing no shadow, whose entry is the key, stay transparent in both storage forms.)
//
// With "First Frame Outline" on, frame 0 of every sequence draws entries 2..255 in pure red.
#include "CVidCellWriters24.h"
#include "TsAssert.h"

using namespace VidCellWriters;

namespace {

const DWORD BPP = 4;
const DWORD TOP = 0xFF000000;

} // namespace

BOOL CVidCell::RenderFX32(void* pDest, LONG lPitch, DWORD dwFlags, BYTE nAlpha)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 32, dwFlags, nAlpha, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    auto store = [pal](BYTE* d, BYTE i) { Store32(d, pal[i]); };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, store, store);
    return TRUE;
}

BOOL CVidCell::RenderFXShadow32(void* pDest, LONG lPitch, DWORD dwFlags)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 32, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    if (src.nWidth == 0 || src.nHeight == 0) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD dwShadow = pal[1];
    const BOOL bShadow = m_bShadowOn;
    auto rle = [pal, dwShadow, bShadow](BYTE* d, BYTE i) {
        if (i == 1 && bShadow) {
            Store32(d, HalfBytes(Load32(d), dwShadow));
        } else {
            Store32(d, pal[i]);
        }
    };
    auto plain = [&rle](BYTE* d, BYTE i) {
        if (i != 0) {
            rle(d, i);
        }
    };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, rle, plain);
    return TRUE;
}

BOOL CVidCell::RenderFXTranslucent32(void* pDest, LONG lPitch, DWORD dwFlags, INT nTransVal)
{
    TESSEL_ASSERT(nTransVal <= 256);
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 32, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD t = TransLevel(nTransVal);
    const BYTE nRle = src.nRleIndex;
    auto rle = [pal, dwKey, t](BYTE* d, BYTE i) {
        const DWORD s = pal[i];
        Store32(d, s == dwKey ? s : BlendBytes(Load32(d), s, t));
    };
    auto plain = [pal, dwKey, nRle, t](BYTE* d, BYTE i) {
        if (i != nRle) {
            const DWORD s = pal[i];
            const DWORD dw = Load32(d);
            Store32(d, s == dwKey ? s : (dw & TOP) | BlendBytes(dw, s, t));
        }
    };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, rle, plain);
    return TRUE;
}

BOOL CVidCell::RenderFXHalf32(void* pDest, LONG lPitch, DWORD dwFlags)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 32, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const BYTE nRle = src.nRleIndex;
    auto rle = [pal, dwKey](BYTE* d, BYTE i) {
        const DWORD s = pal[i];
        Store32(d, s == dwKey ? s : HalfBytes(Load32(d), s));
    };
    auto plain = [pal, dwKey, nRle](BYTE* d, BYTE i) {
        if (i != nRle) {
            const DWORD s = pal[i];
            const DWORD dw = Load32(d);
            Store32(d, s == dwKey ? s : (dw & TOP) | HalfBytes(dw, s));
        }
    };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, rle, plain);
    return TRUE;
}

BOOL CVidCell::RenderFXBrightest32(void* pDest, LONG lPitch, DWORD dwFlags)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 32, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    auto rle = [pal](BYTE* d, BYTE i) {
        const DWORD dw = Load32(d);
        Store32(d, (dw & TOP) | MaxBytes(dw, pal[i]));
    };
    auto plain = [pal, dwKey, &rle](BYTE* d, BYTE i) {
        if (pal[i] != dwKey) {
            rle(d, i);
        }
    };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, rle, plain);
    return TRUE;
}

BOOL CVidCell::RenderDirect32(void* pSurface, LONG lPitch, const POINT* pptPos, const RECT* prClip,
    void* /*pUnused*/, const POINT* pptSource, BOOL bAlphaMode)
{
    SFrameSource src;
    if (!GetFrameSource(*this, src)) {
        return FALSE;
    }
    RenderSource32(src, pSurface, lPitch, *pptPos, *prClip, *pptSource, bAlphaMode);
    return TRUE;
}

void VidCellWriters::RenderSource32(const SFrameSource& src, void* pSurface, LONG lPitch, const POINT& ptPos,
    const RECT& rClip, const POINT& ptSource, BOOL bAlphaMode)
{
    TESSEL_ASSERT(ptSource.x >= 0 && ptSource.y >= 0);
    TESSEL_ASSERT(
        rClip.top >= 0 && rClip.top <= rClip.bottom && rClip.left >= 0 && rClip.left <= rClip.right);
    const BYTE nRle = src.nRleIndex;
    BYTE* pBits = static_cast<BYTE*>(pSurface);
    if (bAlphaMode) {
        // The indexes of a plain frame scale the alpha of what the buffer holds.
        if (src.bRle) {
            TESSEL_ASSERT(FALSE);
        }
        DecodeDirect(src, pBits, lPitch, ptPos, rClip, ptSource, BPP, [nRle](BYTE* d, BYTE i) {
            d[3] = (i == nRle) ? 0 : static_cast<BYTE>((static_cast<DWORD>(i) * d[3]) >> 8);
        });
        return;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    DecodeDirect(src, pBits, lPitch, ptPos, rClip, ptSource, BPP, [pal, nRle](BYTE* d, BYTE i) {
        if (i != nRle) {
            Store32(d, pal[i]);
        }
    });
}
