// CVidMosaic: the mosaic image's holder, size queries, the block walk of a draw and the copy of each
// block from the FX surface. The block writers are in CVidMosaic_Render.cpp.
#include "CVidMosaic.h"

#include <cstring>

#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"

namespace {

CVidMode* CurrentMode()
{
    return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

BOOL ShuttingDown()
{
    return g_pTessel != nullptr && g_pTessel->m_bShutDown;
}

LONG Clamp(LONG n, LONG nLow, LONG nHigh)
{
    return n < nLow ? nLow : (n > nHigh ? nHigh : n);
}

} // namespace

CVidMosaic::CVidMosaic()
    : m_bDoubleSize(FALSE)
{
}

CVidMosaic::CVidMosaic(CResRef name, BOOL bDoubleSize)
    : m_bDoubleSize(bDoubleSize)
{
    m_cResMosaic.SetResRef(name, TRUE, TRUE);
}

CVidMosaic::~CVidMosaic() = default;

void CVidMosaic::SetRes(CResMosaic* pRes)
{
    m_cResMosaic.m_pRes = pRes;
}

void CVidMosaic::GetSize(CSize& size, BOOL bDemanded)
{
    CResMosaic* pRes = m_cResMosaic.GetRes();
    if (pRes == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pRes != NULL", nullptr);
    }
    if (!bDemanded) {
        pRes->Demand();
    }
    size.cx = static_cast<WORD>(pRes->GetWidth(m_bDoubleSize));
    size.cy = static_cast<WORD>(pRes->GetHeight(m_bDoubleSize));
    if (!bDemanded) {
        pRes->Release();
    }
}

DWORD CVidMosaic::GetTileIndex(INT x, INT y)
{
    CResMosaic* pRes = m_cResMosaic.GetRes();
    if (pRes == nullptr) {
        return 0;
    }
    const INT nBlock = pRes->GetBlockSize(m_bDoubleSize);
    if (nBlock <= 0) {
        return 0;
    }
    return static_cast<DWORD>(x / nBlock + static_cast<INT>(pRes->GetColumns()) * (y / nBlock));
}

BOOL CVidMosaic::Render(
    INT nSurface, INT x, INT y, const RECT& rSrc, const RECT& rClip, DWORD dwFlags, BOOL bDemanded)
{
    if (rClip.left == 0 && rClip.top == 0 && rClip.right == 0 && rClip.bottom == 0) {
        return TRUE;
    }
    if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()) {
        return Render3d(x, y, rSrc, rClip, dwFlags, bDemanded);
    }
    CVidMode* pMode = CurrentMode();
    INT nFx = -1;
    if (pMode == nullptr || !pMode->GetFXSurface(nFx, dwFlags)) {
        return FALSE;
    }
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

    if (nSurface < 0 || static_cast<DWORD>(nSurface) >= pMode->GetNumSurfaces() || pMode->pSurfaces == nullptr
        || pMode->pSurfaces[nSurface] == nullptr) {
        AssertionFailed(__LINE__, __FILE__,
            "nSurface < g_pTessel->GetCurrentVideoMode()->GetNumSurfaces() && "
            "g_pTessel->GetCurrentVideoMode()->pSurfaces[nSurface] != NULL",
            nullptr);
    }
    LPDIRECTDRAWSURFACE pTarget = pMode->pSurfaces[nSurface];

    PFN_RENDERTILE pfnWriter = nullptr;
    switch (g_pTessel->cVideo.GetBitsPerPixels()) {
    case 16:
        pfnWriter = &CVidMosaic::RenderTile16;
        break;
    case 24:
        pfnWriter = &CVidMosaic::RenderTile24;
        break;
    case 32:
        pfnWriter = &CVidMosaic::RenderTile32;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }

    const LONG nBlock = pRes->GetBlockSize(m_bDoubleSize);
    const LONG nWidth = pRes->GetWidth(m_bDoubleSize);
    const LONG nHeight = pRes->GetHeight(m_bDoubleSize);
    if (nBlock <= 0) {
        return FALSE;
    }
    // rSrc cut to the mosaic: an edge outside it would start the walk at a wrong block.
    const LONG nSrcLeft = Clamp(rSrc.left, 0, nWidth);
    const LONG nSrcTop = Clamp(rSrc.top, 0, nHeight);
    const LONG nSrcRight = Clamp(rSrc.right, 0, nWidth);
    const LONG nSrcBottom = Clamp(rSrc.bottom, 0, nHeight);
    if (nSrcRight <= nSrcLeft || nSrcBottom <= nSrcTop) {
        return TRUE;
    }

    const LONG nColumns = (nWidth + nBlock - 1) / nBlock;
    const LONG nEndColumn = (nSrcRight + nBlock - 1) / nBlock;
    const LONG nEndRow = (nSrcBottom + nBlock - 1) / nBlock;
    DWORD nTile = GetTileIndex(nSrcLeft, nSrcTop);
    LONG nRow = static_cast<LONG>(nTile) / nColumns;
    const LONG nFirstColumn = static_cast<LONG>(nTile) % nColumns;
    // Surface positions in 64 bits: far positions must not wrap into the clip.
    LONGLONG yBlock = static_cast<LONGLONG>(y) + static_cast<LONGLONG>(nRow) * nBlock;

    while (nRow < nEndRow && yBlock < rClip.bottom) {
        LONG nColumn = nFirstColumn;
        for (; nColumn < nEndColumn; nColumn++, nTile++) {
            const LONGLONG xBlock = static_cast<LONGLONG>(x) + static_cast<LONGLONG>(nColumn) * nBlock;
            const LONG w = nWidth - nColumn * nBlock < nBlock ? nWidth - nColumn * nBlock : nBlock;
            const LONG h = nHeight - nRow * nBlock < nBlock ? nHeight - nRow * nBlock : nBlock;
            if (w <= 0 || h <= 0) {
                break;
            }
            pMode->RenderPointerFront();
            if (xBlock + nBlock >= rClip.left && xBlock < rClip.right && yBlock + nBlock >= rClip.top) {
                const RECT rBlock = { 0, 0, w, h };
                DDSURFACEDESC desc;
                std::memset(&desc, 0, sizeof(desc));
                if (!pMode->LockSurface(nFx, &desc, &rBlock)) {
                    return FALSE;
                }
                const BOOL bWritten = (this->*pfnWriter)(desc.lpSurface, desc.lPitch, nTile, rBlock, dwFlags);
                pMode->UnLockSurface(nFx, desc.lpSurface);
                if (!bWritten) {
                    return FALSE;
                }
                const CSize size(w, h);
                BltTileFromFX(
                    pTarget, static_cast<INT>(xBlock), static_cast<INT>(yBlock), &size, rClip, dwFlags);
            }
        }
        nTile += static_cast<DWORD>(nColumns + nFirstColumn - nColumn);
        nRow++;
        yBlock += nBlock;
    }
    return TRUE;
}

BOOL CVidMosaic::BltTileFromFX(
    LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const CSize* pSize, const RECT& rClip, DWORD dwFlags)
{
    CVidMode* pMode = CurrentMode();
    INT nFxSurface = -1;
    if (pMode == nullptr || !pMode->GetFXSurface(nFxSurface, dwFlags)) {
        nFxSurface = -1;
    }
    TESSEL_ASSERT(nFxSurface != -1);
    LPDIRECTDRAWSURFACE pFx = pMode->pSurfaces[nFxSurface];
    if (pSurface == nullptr || pFx == nullptr || pSize == nullptr) {
        return TRUE;
    }

    // The clip cut to the surface too: the surface layer refuses a copy that leaves it.
    RECT rCut = rClip;
    DDSURFACEDESC surfaceDesc;
    std::memset(&surfaceDesc, 0, sizeof(surfaceDesc));
    surfaceDesc.dwSize = sizeof(surfaceDesc);
    if (pSurface->GetSurfaceDesc(&surfaceDesc) == DD_OK) {
        rCut.left = rCut.left < 0 ? 0 : rCut.left;
        rCut.top = rCut.top < 0 ? 0 : rCut.top;
        rCut.right = rCut.right > static_cast<LONG>(surfaceDesc.dwWidth)
            ? static_cast<LONG>(surfaceDesc.dwWidth)
            : rCut.right;
        rCut.bottom = rCut.bottom > static_cast<LONG>(surfaceDesc.dwHeight)
            ? static_cast<LONG>(surfaceDesc.dwHeight)
            : rCut.bottom;
    }

    // In 64 bits: positions far outside the clip must not wrap into it.
    LONGLONG nLeft = 0;
    LONGLONG nTop = 0;
    LONGLONG nRight = pSize->cx;
    LONGLONG nBottom = pSize->cy;
    LONGLONG xDest = x;
    LONGLONG yDest = y;
    if (xDest < rCut.left) {
        nLeft = rCut.left - xDest;
        xDest = rCut.left;
    }
    if (yDest < rCut.top) {
        nTop = rCut.top - yDest;
        yDest = rCut.top;
    }
    if (static_cast<LONGLONG>(x) + pSize->cx - 1 >= rCut.right) {
        nRight = rCut.right - static_cast<LONGLONG>(x);
    }
    if (static_cast<LONGLONG>(y) + pSize->cy - 1 >= rCut.bottom) {
        nBottom = rCut.bottom - static_cast<LONGLONG>(y);
    }
    if (nRight <= nLeft || nBottom <= nTop) {
        return TRUE;
    }

    RECT rSource = { static_cast<LONG>(nLeft), static_cast<LONG>(nTop), static_cast<LONG>(nRight),
        static_cast<LONG>(nBottom) };
    const DWORD dwTrans
        = (dwFlags & CVIDIMG_TRANSPARENT) ? (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) : DDBLTFAST_WAIT;
    HRESULT hr;
    do {
        hr = g_pTessel->cVideo.cSoftBlt.BltFast(
            pSurface, static_cast<DWORD>(xDest), static_cast<DWORD>(yDest), pFx, &rSource, dwTrans);
        pMode->CheckResults(hr);
    } while ((hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING) && !ShuttingDown());
    return TRUE;
}
