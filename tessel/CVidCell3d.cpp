// The sprite cell's OpenGL forms: the current frame is decoded by the 32-bit writers into the
// staging buffer (CVidMode::GetFXStagingBuffer) and drawn as a textured quad (DrawTexturedQuad)
// from the texture the cache holds those texels in (uploaded only when they are new); with flag 0x40 (FX
// composition) it is only decoded, at its place, and the video mode's FXBltToBack draws the buffer later.
// Frames larger than 256 x 256 go through RenderBlocks3d, block by block.
//
// Every write into the staging buffer is cut to the buffer (pitch / 4 columns, the rows that
// fit). Each form gives back the demand it took and leaves m_pFrame cleared.
#include "CVidCell.h"
#include "CVidCellWriters24.h"

#include <algorithm>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidPoly.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "Video3d.h"

namespace {

const LONG STAGING_EDGE = 256;
const LONG STAGING_WORDS = STAGING_EDGE * STAGING_EDGE;
// Colour of the wall polygons: only their alpha halving counts.
const DWORD WALL_POLYGON_COLOR = 0xFF00;

// The end of a draw: the frame cleared, the demand given back unless the caller holds it.
void EndDraw(CVidCell& cell, BOOL bDemanded)
{
    cell.m_pFrame = nullptr;
    if (!(bDemanded & 0xFF)) {
        CResCell* pRes = cell.m_cResCell.GetRes();
        if (pRes != nullptr) {
            pRes->Release();
        }
    }
}

void LogFrameTooLarge(CVidCell& cell, LONG nWidth, LONG nHeight)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: %s.BAM: frame %d of sequence %u is %ld x %ld, larger than 256 x 256\n",
            static_cast<LPCTSTR>(cell.m_cResCell.GetResRef().GetResRefStr()), cell.m_nCurrentFrame,
            cell.m_nCurrentSequence, nWidth, nHeight);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// The cell's palette realized for the OpenGL path (the BAM's colours unless a palette was set),
// with alpha 255 or 255 - nTransVal; without shadow entry 1 becomes transparent. FALSE when the
// BAM has no palette.
BOOL RealizeCellPalette3d(CVidCell& cell, DWORD dwFlags, INT nTransVal)
{
    if (!cell.m_bPaletteSet) {
        CResCell* pRes = cell.m_cResCell.GetRes();
        const RGBQUAD* pPalette = pRes != nullptr ? pRes->GetPalette() : nullptr;
        if (pPalette == nullptr) {
            return FALSE;
        }
        // The palette only reads the entries it is pointed at.
        cell.m_cPalette.SetPalette(const_cast<RGBQUAD*>(pPalette), 256, CVidPalette::TYPE_RESOURCE);
    }
    const BYTE nAlpha = (nTransVal == -1) ? 255 : static_cast<BYTE>(255 - std::clamp(nTransVal, 0, 255));
    cell.m_cPalette.Realize(CVidImage::m_realizedPalette, 32, dwFlags, &cell, nAlpha, FALSE);
    if (!cell.m_bShadowOn) {
        CVidImage::m_realizedPalette[1] = 0;
    }
    return TRUE;
}

RECT ScreenRect()
{
    return RECT { 0, 0, CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT };
}

} // namespace

BOOL CVidCell::Render3d(INT x, INT y, const RECT& rClip, CVidPoly* pPolygons, INT nPolygons, DWORD dwFlags,
    INT nTransVal, INT nOption)
{
    const BOOL bDemanded = nOption;
    const BYTE nAlpha = (nTransVal == -1) ? 255 : static_cast<BYTE>(255 - std::clamp(nTransVal, 0, 255));
    if (m_pFrame == nullptr && !GetFrame(bDemanded)) {
        return FALSE;
    }
    const LONG nWidth = m_pFrame->nWidth;
    const LONG nHeight = m_pFrame->nHeight;
    if (nWidth == 0 || nHeight == 0) {
        EndDraw(*this, bDemanded);
        return TRUE;
    }
    if (nWidth > STAGING_EDGE || nHeight > STAGING_EDGE) {
        // A data fault, not a program fault: the 2D path's FX lock refuses such a frame too.
        LogFrameTooLarge(*this, nWidth, nHeight);
        EndDraw(*this, bDemanded);
        return FALSE;
    }
    const LONG xLeft = static_cast<LONG>(x) - m_pFrame->nCenterX;
    const LONG yTop = static_cast<LONG>(y) - m_pFrame->nCenterY;
    const RECT rSource = { 0, 0, nWidth, nHeight };

    CVidMode::SetStagingTexture3d(TRUE);
    DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    const LONG lPitch = CVidMode::GetFXStagingPitch(nWidth);
    CVidMode::ClearPixelBuffer(pBuffer, std::min<LONG>(nHeight * (lPitch / 4), STAGING_WORDS));
    if (!RenderFX32(pBuffer, lPitch, dwFlags, nAlpha)) {
        EndDraw(*this, bDemanded);
        return FALSE;
    }
    if (pPolygons != nullptr && nPolygons > 0) {
        // The walls in front of the sprite, in screen coordinates: the buffer stands for the
        // frame's screen rectangle. The filler halves the alpha of the texels they cover. Under a
        // mirror the texels are drawn mirrored, so the covered ones are found mirrored too.
        const CRect rFrame(xLeft, yTop, xLeft + nWidth, yTop + nHeight);
        const CPoint ptOrigin(xLeft, yTop);
        DWORD dwPolyFlags = 0;
        if (dwFlags & CVIDIMG_MIRROR_X) {
            dwPolyFlags |= CVIDPOLY_MIRROR;
        }
        if (dwFlags & CVIDIMG_MIRROR_Y) {
            dwPolyFlags |= CVIDPOLY_BOTTOMUP;
        }
        for (INT i = 0; i < nPolygons; i++) {
            pPolygons[i].FillComplexPoly(pBuffer, lPitch, rFrame, WALL_POLYGON_COLOR, dwPolyFlags, ptOrigin);
        }
    }
    CVidMode::SetVertexColor3d();
    if (!(dwFlags & 0x40)) {
        DrawTexturedQuad(xLeft, yTop, rSource, nWidth, nHeight, rClip, dwFlags, m_cResCell.GetRes());
    }
    EndDraw(*this, bDemanded);
    return TRUE;
}

BOOL CVidCell::RenderBlocks3d(INT x, INT y, const RECT& rClip, BOOL bDemanded, DWORD dwFlags)
{
    if (m_pFrame == nullptr && !GetFrame(bDemanded)) {
        return FALSE;
    }
    const LONG nWidth = m_pFrame->nWidth;
    const LONG nHeight = m_pFrame->nHeight;
    const LONG xLeft = static_cast<LONG>(x) - m_pFrame->nCenterX;
    const LONG yTop = static_cast<LONG>(y) - m_pFrame->nCenterY;
    const BOOL bFX = (dwFlags & 0x40) != 0;
    const POINT ptDest = bFX ? POINT { xLeft, yTop } : POINT { 0, 0 };
    const POINT ptBase = { 0, 0 };

    // The frame is fetched, and its bytes checked, once for all its blocks: each check reads the
    // whole compressed frame, and a large frame has up to 65,536 blocks.
    VidCellWriters::SFrameSource src;
    if (!VidCellWriters::GetFrameSource(*this, src)) {
        EndDraw(*this, bDemanded);
        return FALSE;
    }

    CVidMode::SetStagingTexture3d(TRUE);
    DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    BOOL bFirst = TRUE;
    // The buffer is cleared between blocks; once cleared it stays so while the frame gives no
    // pixels to draw (a frame its bytes do not cover), and is not cleared again.
    BOOL bClean = FALSE;
    for (LONG by = 0; by < nHeight; by += STAGING_EDGE) {
        for (LONG bx = 0; bx < nWidth; bx += STAGING_EDGE) {
            if (!bFirst && !bClean) {
                CVidMode::ClearPixelBuffer(pBuffer, STAGING_WORDS);
                bClean = TRUE;
            }
            bFirst = FALSE;
            const LONG nBlockWidth = std::min(STAGING_EDGE, nWidth - bx);
            const LONG nBlockHeight = std::min(STAGING_EDGE, nHeight - by);
            const LONG lPitch = CVidMode::GetFXStagingPitch(nBlockWidth);
            const RECT rBlock = { 0, 0, nBlockWidth, nBlockHeight };
            const RECT rWrite = CVidMode::FitToFXStaging(rBlock, lPitch, ptBase);
            const POINT ptSource = { bx, by };
            VidCellWriters::RenderSource32(src, pBuffer, lPitch, ptDest, rWrite, ptSource, FALSE);
            if (src.pData != nullptr) {
                bClean = FALSE;
            }
            if (!bFX) {
                CVidMode::SetVertexColor3d();
                DrawTexturedQuad(xLeft + bx, yTop + by, rBlock, nBlockWidth, nBlockHeight, rClip, dwFlags,
                    m_cResCell.GetRes());
            }
        }
    }
    if (bFX) {
        CVidMode::SetVertexColor3d();
    }
    EndDraw(*this, bDemanded);
    return TRUE;
}

BOOL CVidCell::RenderScreen3d(INT x, INT y, DWORD dwFlags, INT nTransVal)
{
    if (!GetFrame(FALSE)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return FALSE;
    }
    BOOL bResult = FALSE;
    if (RealizeCellPalette3d(*this, dwFlags, nTransVal)) {
        bResult = RenderBlocks3d(x, y, ScreenRect(), TRUE, dwFlags);
    }
    EndDraw(*this, FALSE);
    return bResult;
}

BOOL CVidCell::FXRender3d(
    INT x, INT y, const RECT& rLock, const RECT& rClip, BOOL bDemanded, DWORD dwFlags, BOOL bPaletteReady)
{
    if (m_pFrame == nullptr && !GetFrame(bDemanded)) {
        return FALSE;
    }
    // A frame larger than the buffer is cut to its top-left 256 x 256.
    const LONG nBlockWidth = std::min<LONG>(m_pFrame->nWidth, STAGING_EDGE);
    const LONG nBlockHeight = std::min<LONG>(m_pFrame->nHeight, STAGING_EDGE);
    const LONG xLeft = static_cast<LONG>(x) - m_pFrame->nCenterX;
    const LONG yTop = static_cast<LONG>(y) - m_pFrame->nCenterY;
    const LONG nFXWidth = rLock.right - rLock.left;
    const LONG nFXHeight = rLock.bottom - rLock.top;
    const RECT rBlock = { 0, 0, nBlockWidth, nBlockHeight };

    RECT rSource = rBlock;
    POINT ptDest = { 0, 0 };
    if (dwFlags & 0x40) {
        // At the frame's place in the FX rectangle, cut to the clip.
        rSource.left = std::max<LONG>(xLeft, rClip.left);
        rSource.top = std::max<LONG>(yTop, rClip.top);
        rSource.right = std::min<LONG>(xLeft + nBlockWidth, rClip.right);
        rSource.bottom = std::min<LONG>(yTop + nBlockHeight, rClip.bottom);
        ptDest = POINT { xLeft, yTop };
    }

    CVidMode::SetStagingTexture3d(TRUE);
    DWORD* pBuffer = CVidMode::GetFXStagingBuffer();
    const LONG lPitch = CVidMode::GetFXStagingPitch(nFXWidth);
    const POINT ptBase = { 0, 0 };
    const RECT rWrite = CVidMode::FitToFXStaging(rSource, lPitch, ptBase);
    const POINT ptSource = { 0, 0 };
    if (!RenderDirect32(pBuffer, lPitch, &ptDest, &rWrite, nullptr, &ptSource, bPaletteReady)) {
        EndDraw(*this, bDemanded);
        return FALSE;
    }
    CVidMode::SetVertexColor3d();
    if (!(dwFlags & 0x40)) {
        DrawTexturedQuad(xLeft, yTop, rBlock, nFXWidth, nFXHeight, rClip, dwFlags, m_cResCell.GetRes());
    }
    EndDraw(*this, bDemanded);
    return TRUE;
}

BOOL CVidCell::FXRenderScreen3d(
    INT x, INT y, const RECT& rLock, DWORD dwFlags, INT nTransVal, BOOL bPaletteReady)
{
    if (!GetFrame(FALSE)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return FALSE;
    }
    BOOL bResult = FALSE;
    if (bPaletteReady || RealizeCellPalette3d(*this, dwFlags, nTransVal)) {
        bResult = FXRender3d(x, y, rLock, ScreenRect(), TRUE, dwFlags, bPaletteReady);
    }
    EndDraw(*this, FALSE);
    return bResult;
}
