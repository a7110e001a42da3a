// CVidOmn: loading the visibility cells (see the header).
#include "CVidOmn.h"

#include <cstring>

#include "CResCell.h"
#include "CResRef.h"
#include "CTessel.h"
#include "CVidCell.h"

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

    // A temporary cell on the BAM (and its BAH), sequence 0, demanded for the whole load, its
    // palette realized once for the eight frames.
    CVidCell cell;
    cell.SetResRef(CResRef(m_sVisibilityCells));
    cell.SetSequence(0);
    CResCell* pRes = cell.m_cResCell.GetRes();
    if (pRes == NULL) {
        return;
    }
    if (pRes->Demand() == NULL) {
        pRes->Release();
        return;
    }
    cell.RealizePalette(0);

    static const INT SURFACES[2] = { CVIDOMN_SURFACE_VISIBILITY0, CVIDOMN_SURFACE_VISIBILITY1 };
    const POINT ptSource = { 0, 0 };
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
            // Each frame is drawn with its centre on its quadrant's top-left corner, kept inside
            // the quadrant.
            RECT rCell;
            GetVisibilityCellRect(nCell, &rCell);
            cell.SetFrame(static_cast<SHORT>(nHalf * 4 + nCell));
            cell.Render(desc.lpSurface, desc.lPitch, static_cast<INT>(rCell.left),
                static_cast<INT>(rCell.top), &rCell, TRUE, 0, &ptSource);
        }
        UnLockSurface(SURFACES[nHalf], desc.lpSurface);
    }
    pRes->Release();
}
