// CVidOmn: loading the visibility cells (see the header).
#include "CVidOmn.h"

#include <cstring>

#include "CResCell.h"
#include "CResHelper.h"
#include "CTessel.h"
#include "VidFrameWriter.h"

namespace {

const WORD BAM_TYPE = 1000;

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
        const RECT rSurface = { 0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight) };
        for (INT nCell = 0; nCell < 4; nCell++) {
            RECT rCell;
            GetVisibilityCellRect(nCell, &rCell);
            DrawCellFrame(*this, *pCell, static_cast<WORD>(nHalf * 4 + nCell), rCell.left, rCell.top,
                pCell->GetPalette(), desc, rSurface);
        }
        UnLockSurface(SURFACES[nHalf], desc.lpSurface);
    }
    pCell->Release();
}
