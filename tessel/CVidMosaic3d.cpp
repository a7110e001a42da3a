// CVidMosaic's OpenGL form: each block the source rectangle touches is written by the 32-bit
// block writer into the staging buffer, bound from the texture cache at its real size (uploaded
// only when its texels are new) and drawn as a blended quad cut to the clip. The walk is the 2D form's: rSrc
// cut to the mosaic first, columns up to ceil(rSrc.right / block) (exclusive), the pointer given its chance
// before each block.
#include "CVidMosaic.h"

#include <algorithm>

#include "CTessel.h"
#include "CVidMode.h"
#include "Video3d.h"

BOOL CVidMosaic::Render3d(INT x, INT y, const RECT& rSrc, const RECT& rClip, DWORD dwFlags, BOOL bDemanded)
{
    CResMosaic* pRes = m_cResMosaic.GetRes();
    if (pRes == nullptr) {
        return FALSE;
    }
    // The demand of this call, given back on every way out.
    struct SDemand {
        CResMosaic* pRes;
        BOOL bHeld;
        ~SDemand()
        {
            if (bHeld) {
                pRes->Release();
            }
        }
    } demand { pRes, FALSE };
    if (!bDemanded) {
        demand.bHeld = TRUE;
        if (pRes->Demand() == nullptr) {
            return FALSE;
        }
    }
    if (!pRes->m_bParsed) {
        return FALSE;
    }
    const LONG nBlock = pRes->GetBlockSize(m_bDoubleSize);
    const LONG nWidth = pRes->GetWidth(m_bDoubleSize);
    const LONG nHeight = pRes->GetHeight(m_bDoubleSize);
    if (nBlock <= 0) {
        return FALSE;
    }
    const LONG nSrcLeft = std::clamp<LONG>(rSrc.left, 0, nWidth);
    const LONG nSrcTop = std::clamp<LONG>(rSrc.top, 0, nHeight);
    const LONG nSrcRight = std::clamp<LONG>(rSrc.right, 0, nWidth);
    const LONG nSrcBottom = std::clamp<LONG>(rSrc.bottom, 0, nHeight);
    if (nSrcRight <= nSrcLeft || nSrcBottom <= nSrcTop) {
        return TRUE;
    }
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;

    const LONG nColumns = (nWidth + nBlock - 1) / nBlock;
    const LONG nEndColumn = (nSrcRight + nBlock - 1) / nBlock;
    const LONG nEndRow = (nSrcBottom + nBlock - 1) / nBlock;
    DWORD nTile = GetTileIndex(nSrcLeft, nSrcTop);
    LONG nRow = static_cast<LONG>(nTile) / nColumns;
    const LONG nFirstColumn = static_cast<LONG>(nTile) % nColumns;
    LONGLONG yBlock = static_cast<LONGLONG>(y) + static_cast<LONGLONG>(nRow) * nBlock;

    CVidMode::SetStagingTexture3d(FALSE);
    DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    while (nRow < nEndRow && yBlock < rClip.bottom) {
        LONG nColumn = nFirstColumn;
        for (; nColumn < nEndColumn; nColumn++, nTile++) {
            const LONGLONG xBlock = static_cast<LONGLONG>(x) + static_cast<LONGLONG>(nColumn) * nBlock;
            const LONG w = std::min(nBlock, nWidth - nColumn * nBlock);
            const LONG h = std::min(nBlock, nHeight - nRow * nBlock);
            if (w <= 0 || h <= 0) {
                break;
            }
            if (pMode != nullptr) {
                pMode->RenderPointerFront();
            }
            if (xBlock + nBlock >= rClip.left && xBlock < rClip.right && yBlock + nBlock >= rClip.top) {
                // The block writer refuses blocks larger than the buffer can hold at their pitch.
                const LONG lPitch = CVidMode::GetFXStagingPitch(w);
                const RECT rBlock = { 0, 0, w, h };
                const RECT rFit = CVidMode::FitToFXStaging(rBlock, lPitch, POINT { 0, 0 });
                if (rFit.right != w || rFit.bottom != h) {
                    return FALSE;
                }
                if (!RenderTile32(pBuffer, lPitch, nTile, rBlock, dwFlags)) {
                    return FALSE;
                }
                UploadStagingBlock3d(w, h, pRes);
                const SIZE size = { w, h };
                DrawClippedBlockQuad(
                    static_cast<INT>(xBlock), static_cast<INT>(yBlock), size, rClip, dwFlags);
            }
        }
        nTile += static_cast<DWORD>(nColumns + nFirstColumn - nColumn);
        nRow++;
        yBlock += nBlock;
    }
    return TRUE;
}
