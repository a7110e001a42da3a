// TEMPORARY (replaced by issue 23: the creature's animation and its drawing): a creature's frame
// in the area, drawn as the demo's walker through the viewport's FX surface.
#include "CGameSprite.h"

#include "CGameArea.h"
#include "COmnara.h"
#include "CVidCell.h"
#include "CVidOmn.h"

void CGameSprite::Render(CGameArea* pArea, CVidMode* /*pVidMode*/, INT /*nSurface*/)
{
    if (pArea == nullptr || !m_bActive) {
        return;
    }
    if (m_pStandInCell == nullptr) {
        m_pStandInCell = std::make_unique<CVidCell>(CResRef("DMWALK"), FALSE);
    }
    CVidCell& cell = *m_pStandInCell;
    CSize size;
    CPoint centre;
    if (!cell.GetCurrentFrameSize(size, FALSE) || !cell.GetCurrentCenterPoint(centre, FALSE)) {
        return;
    }
    COmnara& view = pArea->m_cOmnara;
    const CPoint pt = m_pos;
    // The FX rectangle holds the frame with its top-left at the FX surface's origin; the area
    // rectangle it covers is the frame's, placed by its centre at the creature's position.
    RECT rFx = { 0, 0, size.cx, size.cy };
    const RECT rArea = { pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + size.cx, pt.y - centre.y + size.cy };
    const DWORD dwFlags = 0;
    if (!view.FXPrep(&rFx, CVIDCELL_FXPREP_COPYFROMBACK, CVIDOMN_SURFACE_BACK, &pt, &centre)) {
        return;
    }
    if (!view.FXLock(&rFx, dwFlags)) {
        return;
    }
    view.FXRender(&cell, centre.x, centre.y, dwFlags, 0);
    view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rArea, 0, dwFlags);
    view.FXUnlock(dwFlags, nullptr, &centre);
    view.BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pt.x, pt.y, centre.x, centre.y, dwFlags);
}
