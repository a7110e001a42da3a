// The sprite cell's 24-bit writers (packed pixels B, G, R).
//
// The FX writers (RenderFX24 .. RenderFXBrightest24) realize the cell's palette and draw the whole
// current frame from pDest; the direct writer draws it clipped into locked memory from the table
// the caller realized. Pixel rules, s the realized entry of the pixel's index and d the pixel
// under it (byte-wise: each of the three bytes on its own):
//
//   writer        encoded frame                          plain frame
//   plain         d = s                                  d = s (the run-length index too)
//   shadow        index 1, shadow on: (d + e1) >> 1       index 0 left; index 1 as encoded;
//                 byte-wise (e1 = entry 1); else d = s     else d = s
//   translucent   s = key left; else byte-wise           the run-length index left; else
//                 (t d + (256 - t) s) >> 8                as encoded
//   half          s = key left; else (d + s) >> 1         the run-length index left; else as encoded
//
// (The translucent writers test for the key in plain frames too, so that shadow pixels of a cell
// drawing no shadow, whose entry is the key, stay transparent in both storage forms.)
//   brightest     byte-wise max(d, s)                    the run-length index left; else as encoded
//
// Each byte of a shadow pixel is mixed with the same byte of entry 1, so a coloured shadow keeps
// its hue whatever the order of the channels in the pixel.
#include "CVidCellWriters24.h"
#include "TsAssert.h"

using namespace VidCellWriters;

namespace {

const DWORD BPP = 3;
const DWORD LOW24 = 0xFFFFFF;

} // namespace

BOOL CVidCell::RenderFX24(void* pDest, LONG lPitch, DWORD dwFlags)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 24, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    auto store = [pal](BYTE* d, BYTE i) { Store24(d, pal[i]); };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, store, store);
    return TRUE;
}

BOOL CVidCell::RenderFXShadow24(void* pDest, LONG lPitch, DWORD dwFlags)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 24, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD dwShadow = pal[1];
    const BOOL bShadow = m_bShadowOn;
    auto rle = [pal, dwShadow, bShadow](BYTE* d, BYTE i) {
        if (i == 1 && bShadow) {
            Store24(d, HalfBytes(Load24(d), dwShadow));
        } else {
            Store24(d, pal[i]);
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

BOOL CVidCell::RenderFXTranslucent24(void* pDest, LONG lPitch, DWORD dwFlags, INT nTransVal)
{
    TESSEL_ASSERT(nTransVal <= 256);
    if (g_bForce50PercentTransparent || nTransVal == 128) {
        return RenderFXHalf24(pDest, lPitch, dwFlags);
    }
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 24, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD dwKey24 = dwKey & LOW24;
    const DWORD t = TransLevel(nTransVal);
    const BYTE nRle = src.nRleIndex;
    auto rle = [pal, dwKey24, t](BYTE* d, BYTE i) {
        const DWORD s = pal[i] & LOW24;
        if (s != dwKey24) {
            Store24(d, BlendBytes(Load24(d), s, t));
        }
    };
    auto plain = [&rle, nRle](BYTE* d, BYTE i) {
        if (i != nRle) {
            rle(d, i);
        }
    };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, rle, plain);
    return TRUE;
}

BOOL CVidCell::RenderFXHalf24(void* pDest, LONG lPitch, DWORD dwFlags)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 24, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const DWORD dwKey24 = dwKey & LOW24;
    const BYTE nRle = src.nRleIndex;
    auto rle = [pal, dwKey24](BYTE* d, BYTE i) {
        const DWORD s = pal[i] & LOW24;
        if (s != dwKey24) {
            Store24(d, HalfBytes(Load24(d), s));
        }
    };
    auto plain = [&rle, nRle](BYTE* d, BYTE i) {
        if (i != nRle) {
            rle(d, i);
        }
    };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, rle, plain);
    return TRUE;
}

BOOL CVidCell::RenderFXBrightest24(void* pDest, LONG lPitch, DWORD dwFlags)
{
    SFrameSource src;
    DWORD dwKey = 0;
    if (!PrepareFX(*this, 24, dwFlags, 255, src, &dwKey)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const BYTE nRle = src.nRleIndex;
    auto rle = [pal](BYTE* d, BYTE i) { Store24(d, MaxBytes(Load24(d), pal[i])); };
    auto plain = [pal, nRle](BYTE* d, BYTE i) {
        if (i != nRle) {
            Store24(d, MaxBytes(Load24(d), pal[i]));
        }
    };
    DecodeFX(src, static_cast<BYTE*>(pDest), lPitch, BPP, rle, plain);
    return TRUE;
}

BOOL CVidCell::RenderDirect24(void* pSurface, LONG lPitch, const POINT* pptPos, const RECT* prClip,
    void* /*pUnused*/, const POINT* pptSource)
{
    const POINT& ptSource = *pptSource;
    const RECT& rClip = *prClip;
    TESSEL_ASSERT(ptSource.x >= 0 && ptSource.y >= 0);
    TESSEL_ASSERT(
        rClip.top >= 0 && rClip.top <= rClip.bottom && rClip.left >= 0 && rClip.left <= rClip.right);
    SFrameSource src;
    if (!GetFrameSource(*this, src)) {
        return FALSE;
    }
    const DWORD* pal = CVidImage::m_realizedPalette;
    const BYTE nRle = src.nRleIndex;
    DecodeDirect(src, static_cast<BYTE*>(pSurface), lPitch, *pptPos, rClip, ptSource, BPP,
        [pal, nRle](BYTE* d, BYTE i) {
            if (i != nRle) {
                Store24(d, pal[i]);
            }
        });
    return TRUE;
}
