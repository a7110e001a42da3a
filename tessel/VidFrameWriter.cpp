// The display mode's temporary frame writer (see the header).
#include "VidFrameWriter.h"

#include <algorithm>
#include <cstring>

#include "CResCell.h"

// A position in the frame is counted as one running pixel number, from which row and column are
// derived, so runs and clipping share one counter.
BOOL DrawCellFrame(CVidOmn& mode, CResCell& cell, WORD nFrame, LONG x, LONG y, const RGBQUAD* pPalette,
    const DDSURFACEDESC& desc, const RECT& rClip)
{
    const BAMFRAMEENTRY* pFrame = cell.GetFrame(0, nFrame);
    if (pFrame == NULL || pPalette == NULL) {
        return FALSE;
    }
    const BYTE* pData = cell.GetFrameData(pFrame, FALSE);
    if (pData == NULL) {
        return FALSE;
    }
    const BOOL bRle = cell.IsFrameCompressed(pFrame, FALSE);
    const BYTE nKeyIndex = cell.GetCompressedColor();
    const LONG nWidth = pFrame->nWidth;
    const LONG nHeight = pFrame->nHeight;
    // The frame's centre point lands on (x, y): with x = 100 and nCenterX = 12 the left edge is at
    // 88.
    const LONG nLeft = x - pFrame->nCenterX;
    const LONG nTop = y - pFrame->nCenterY;
    const LONG nClipLeft = std::max<LONG>(rClip.left, 0);
    const LONG nClipTop = std::max<LONG>(rClip.top, 0);
    const LONG nClipRight = std::min<LONG>(rClip.right, static_cast<LONG>(desc.dwWidth));
    const LONG nClipBottom = std::min<LONG>(rClip.bottom, static_cast<LONG>(desc.dwHeight));
    const DWORD nBytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
    BYTE* pBits = static_cast<BYTE*>(desc.lpSurface);

    // The palette is converted once per call, so the pixel loop only looks values up.
    DWORD values[256];
    for (int i = 0; i < 256; i++) {
        values[i]
            = mode.ConvertToSurfaceRGB(RGB(pPalette[i].rgbRed, pPalette[i].rgbGreen, pPalette[i].rgbBlue));
    }

    const LONG nPixels = nWidth * nHeight;
    LONG nPixel = 0;
    const BYTE* p = pData;
    while (nPixel < nPixels) {
        const BYTE nIndex = *p++;
        LONG nRun = 1;
        // In a compressed frame the key index is followed by a count of further pixels: a count of
        // 4 stands for five transparent pixels.
        if (bRle && nIndex == nKeyIndex) {
            nRun = static_cast<LONG>(*p++) + 1;
        }
        // A run may cross row ends; the second condition drops whatever would pass the last pixel.
        for (LONG i = 0; i < nRun && nPixel < nPixels; i++, nPixel++) {
            if (nIndex == nKeyIndex) {
                continue;
            }
            // With nWidth 10, pixel 23 is column 3 of row 2.
            const LONG px = nLeft + nPixel % nWidth;
            const LONG py = nTop + nPixel / nWidth;
            if (px < nClipLeft || py < nClipTop || px >= nClipRight || py >= nClipBottom) {
                continue;
            }
            std::memcpy(
                pBits + static_cast<ptrdiff_t>(py) * desc.lPitch + static_cast<ptrdiff_t>(px) * nBytes,
                &values[nIndex], nBytes);
        }
    }
    return TRUE;
}
