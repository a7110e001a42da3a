// CVidBitmap's OpenGL form: the bitmap in blocks of at most 256 x 256, each written by the
// 32-bit row writers into the staging buffer (the stored rows run bottom-up, so each block is
// written upward from its last row), bound from the texture cache (uploaded only when its texels
// are new) and drawn upright at its place.
#include "CVidBitmap.h"

#include <algorithm>

#include "CTessel.h"
#include "CVidMode.h"
#include "TsLog.h"
#include "Video3d.h"

namespace {

// LONG, so that std::min deduces one type from it and the block arithmetic.
const LONG STAGING_EDGE = 256;

void LogUnsupportedDepth(const CVidBitmap& bitmap, int nBits)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: %s.BMP: %d bits per pixel cannot be drawn\n",
            static_cast<LPCTSTR>(bitmap.m_resBitmap.GetResRef().GetResRefStr()), nBits);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

} // namespace

// Returns FALSE with nothing drawn when there is no image, the clip is empty, no video mode is
// current, the demand fails or the depth is neither 8 nor 24. A caller that already holds the
// image passes bDemanded and keeps its own hold.
BOOL CVidBitmap::Render3d(INT x, INT y, const CRect& rClip, DWORD dwFlags, BOOL bDemanded)
{
    CResBitmap* pRes = m_resBitmap.GetRes();
    if (pRes == nullptr || rClip.right <= rClip.left || rClip.bottom <= rClip.top) {
        return FALSE;
    }
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    if (pMode == nullptr) {
        return FALSE;
    }
    struct SDemand {
        CResBitmap* pRes;
        BOOL bHeld;
        ~SDemand()
        {
            if (bHeld) {
                pRes->Release();
            }
        }
    } demand { pRes, FALSE };
    if (!bDemanded) {
        // Set before the call because a failed Demand is counted too; the destructor then gives it
        // back on every return path.
        demand.bHeld = TRUE;
        if (pRes->Demand() == nullptr) {
            return FALSE;
        }
    }
    const int nBits = pRes->GetBitCount();
    if (nBits != 8 && nBits != 24) {
        LogUnsupportedDepth(*this, nBits);
        return FALSE;
    }
    const BYTE* pData = pRes->GetPixelData(m_bDoubleSize);
    if (pData == nullptr) {
        return FALSE;
    }
    CSize size;
    pRes->GetImageSize(size, m_bDoubleSize);
    const LONG nWidth = size.cx;
    const LONG nHeight = size.cy;
    const LONGLONG nBpp = nBits / 8;
    // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes, so the stride is 16 and
    // the fill 1.
    const LONGLONG nStride = (nBpp * nWidth + 3) & ~3ll;
    const LONGLONG nRowFill = nStride - nBpp * nWidth;
    // Only 24-bit pixels need the effects writer, since 8-bit ones get their effects when the
    // colour table is realized. Mid grey serves as the probe for a brightness or contrast setting
    // that changes colours.
    const BOOL bEffects = nBits == 24
        && ((dwFlags & 0xFFFF0000u) != 0
            || pMode->ApplyBrightnessContrast(RGB(128, 128, 128)) != RGB(128, 128, 128));

    CVidMode::SetStagingTexture3d(FALSE);
    DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    for (LONG by = 0; by < nHeight; by += STAGING_EDGE) {
        for (LONG bx = 0; bx < nWidth; bx += STAGING_EDGE) {
            // The keyed 24-bit rows skip key pixels, so texels of the block before would show
            // through there without this clear.
            if (dwFlags & CVIDIMG_TRANSPARENT) {
                CVidMode::ClearPixelBuffer(pBuffer, STAGING_EDGE * STAGING_EDGE);
            }
            const LONG bw = std::min(STAGING_EDGE, nWidth - bx);
            const LONG bh = std::min(STAGING_EDGE, nHeight - by);
            const LONG lPitch = CVidMode::GetFXStagingPitch(bw);
            // What the writer must jump after bw pixels to reach the same column one row on. At
            // 300 pixels and 24 bits the first block reads 768 bytes and skips 132, the second
            // reads 132 and skips 768; both make the stride of 900.
            const LONG nSkip = static_cast<LONG>((nWidth - bw) * nBpp + nRowFill);
            const BYTE* pSrc = pData + by * nStride + bx * nBpp;
            BYTE* pDest = reinterpret_cast<BYTE*>(pBuffer) + static_cast<LONGLONG>(bh - 1) * lPitch;
            const CSize block(bw, bh);
            BOOL bWritten;
            if (nBits == 8) {
                bWritten = Render8To32(pDest, lPitch, pSrc, block, nSkip, dwFlags);
            } else if (bEffects) {
                bWritten = Render24To32Effects(pDest, lPitch, pSrc, block, nSkip, dwFlags);
            } else {
                bWritten = Render24To32(pDest, lPitch, pSrc, block, nSkip, dwFlags);
            }
            if (!bWritten) {
                return FALSE;
            }
            // Uploaded and drawn before the loop goes on, as the next block overwrites the same
            // buffer.
            UploadStagingBlock3d(bw, bh, pRes);
            const SIZE quad = { bw, bh };
            // by counts from the bottom of the picture, so the first block lands lowest: with a
            // height of 300 it goes to y + 44, and the remaining 44 rows go to y.
            DrawClippedBitmapQuad(x + bx, y + nHeight - by - bh, quad, rClip, dwFlags);
        }
    }
    return TRUE;
}
