// CVidOmn: loading the visibility cells (see the header).
#include "CVidOmn.h"

#include <cstring>

#include "CResCell.h"
#include "CResHelper.h"
#include "CTessel.h"

namespace {

const WORD BAM_TYPE = 1000;

// TEMPORARY stand-in of the sprite cell's memory render (its writers come with the sprite
// drawing): draws frame nFrame of sequence 0 with its centre point at (x, y) into the locked
// memory of desc, clipped to the locked rectangle. Pixels of the run-length index are
// transparent; the others take the palette colour's surface value. Reads stop at the end of the
// frame's bytes as the kind reports them.
void DrawFrame(CVidOmn& mode, CResCell& cell, WORD nFrame, LONG x, LONG y, const DDSURFACEDESC& desc)
{
    const BAMFRAMEENTRY* pFrame = cell.GetFrame(0, nFrame);
    const RGBQUAD* pPalette = cell.GetPalette();
    if (pFrame == NULL || pPalette == NULL) {
        return;
    }
    const BYTE* pData = cell.GetFrameData(pFrame, FALSE);
    if (pData == NULL) {
        return;
    }
    const BOOL bRle = cell.IsFrameCompressed(pFrame, FALSE);
    const BYTE nKeyIndex = cell.GetCompressedColor();
    const LONG nWidth = pFrame->nWidth;
    const LONG nHeight = pFrame->nHeight;
    const LONG nLeft = x - pFrame->nCenterX;
    const LONG nTop = y - pFrame->nCenterY;
    const LONG nLockWidth = desc.rcLocked.right - desc.rcLocked.left;
    const LONG nLockHeight = desc.rcLocked.bottom - desc.rcLocked.top;
    const DWORD nBytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
    BYTE* pBits = static_cast<BYTE*>(desc.lpSurface);

    DWORD values[256];
    for (int i = 0; i < 256; i++) {
        values[i]
            = mode.ConvertToSurfaceRGB(RGB(pPalette[i].rgbRed, pPalette[i].rgbGreen, pPalette[i].rgbBlue));
    }

    const LONG nPixels = nWidth * nHeight;
    LONG nPixel = 0;
    const BYTE* p = pData;
    while (nPixel < nPixels) {
        BYTE nIndex = *p++;
        LONG nRun = 1;
        if (bRle && nIndex == nKeyIndex) {
            nRun = static_cast<LONG>(*p++) + 1;
        }
        for (LONG i = 0; i < nRun && nPixel < nPixels; i++, nPixel++) {
            if (nIndex == nKeyIndex) {
                continue;
            }
            const LONG px = nLeft + nPixel % nWidth;
            const LONG py = nTop + nPixel / nWidth;
            if (px < 0 || py < 0 || px >= nLockWidth || py >= nLockHeight) {
                continue;
            }
            std::memcpy(pBits + py * desc.lPitch + px * static_cast<LONG>(nBytes), &values[nIndex], nBytes);
        }
    }
}

} // namespace

void CVidOmn::LoadVisibilityCells(const CString& sName)
{
    CTessel* pApp = g_pTessel;
    if (pApp == NULL || pApp->cVideo.Is3dAccelerated() || pApp->m_bRebuildingWindow) {
        return;
    }
    if (!sName.IsEmpty()) {
        m_sVisibilityCells = sName;
    } else if (m_sVisibilityCells.IsEmpty()) {
        return;
    }

    CResHelper<CResCell, BAM_TYPE> cell;
    cell.SetResRef(CResRef(m_sVisibilityCells), TRUE, FALSE);
    CResCell* pCell = cell.GetRes();
    if (pCell == NULL) {
        return;
    }
    if (pCell->Demand() == NULL) {
        pCell->Release();
        return;
    }

    static const INT SURFACES[2] = { CVIDOMN_SURFACE_VISIBILITY0, CVIDOMN_SURFACE_VISIBILITY1 };
    for (INT nHalf = 0; nHalf < 2; nHalf++) {
        LPDIRECTDRAWSURFACE pSurface = SurfaceAt(SURFACES[nHalf]);
        if (pSurface == NULL) {
            continue;
        }
        RECT rAll = { 0, 0, CVIDOMN_VISIBILITY_SIZE, CVIDOMN_VISIBILITY_SIZE };
        ColorFill(pSurface, &rAll, m_dwColorKey, FALSE);
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        if (!LockSurface(SURFACES[nHalf], &desc, NULL)) {
            break;
        }
        for (INT nCell = 0; nCell < 4; nCell++) {
            RECT rCell;
            GetVisibilityCellRect(nCell, &rCell);
            DrawFrame(*this, *pCell, static_cast<WORD>(nHalf * 4 + nCell), rCell.left, rCell.top, desc);
        }
        UnLockSurface(SURFACES[nHalf], desc.lpSurface);
    }
    pCell->Release();
}
