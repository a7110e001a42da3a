// CGameStatic: drawing a static animation through the viewport's FX surface.
#include "CGameStatic.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"

namespace {

// White leaves colours unchanged, and RenderCell also compares against it to see whether a cell
// needs its tint reset.
constexpr COLORREF STATIC_NO_TINT = 0xFFFFFF;

} // namespace

// Passes through the options, flags, schedule, exploration and combat tests before it draws
// anything, then draws the main cell and any extra cells with one shared fog state.
void CGameStatic::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    if (pVidMode == nullptr) {
        TESSEL_ASSERT_MSG(FALSE, "pVidMode != NULL");
        return;
    }
    // The object's own area wins over the argument, which serves only when the object has none.
    pArea = m_pArea != nullptr ? m_pArea : pArea;
    const DWORD dwFlags = m_staticObject.m_dwFlags;
    if (pArea == nullptr || IsHiddenForLowPerformance() || IsHiddenWithoutBrightening()
        || IsLeftOutForVeryLowPerformance() || (dwFlags & FLAG_SHOWN) == 0 || !m_bAnimating) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (!IsScheduled(
            m_staticObject.m_schedule, pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0)) {
        return;
    }
    // The image's anchor is the ground point lifted by the height: Y 250 with m_posZ 50 gives 200.
    // The tile tests use this lifted point, not the ground point.
    const CPoint base(m_pos.x, m_pos.y - m_posZ);
    const LONG nTileX = base.x / CVisibilityMap::TILE_SIZE;
    const LONG nTileY = base.y / CVisibilityMap::TILE_SIZE;
    if (!pArea->m_visibility.IsTileExplored(nTileX, nTileY)) {
        return;
    }
    // FLAG_ALWAYS keeps a static visible in combat even when the option hides the others.
    if (pGame != nullptr && pGame->m_cOptions.m_bDisableStaticsDuringCombat != 0
        && pArea->m_nBattleCountdown > 0 && (dwFlags & FLAG_ALWAYS) == 0) {
        return;
    }
    // A tile that is explored but not seen at present is still drawn, only darkened.
    const BOOL bFogged = !pArea->m_visibility.IsTileSeen(nTileX, nTileY);
    // A cell with no frame or outside the view still returns TRUE, so the extra cells get their
    // turn; only a failed FX surface ends the drawing.
    if (!RenderCell(pArea, &m_vidCell, nSurface, bFogged) || (dwFlags & FLAG_ALL_SEQUENCES) == 0) {
        return;
    }
    for (CVidCell* pCell : m_lExtraCells) {
        if (!RenderCell(pArea, pCell, nSurface, bFogged)) {
            return;
        }
    }
}

// Draws one cell on the FX surface and copies it to the target. It returns FALSE only when the
// surface could not be prepared or locked. The cell outlives the call, so its tint and palette are
// put back before the end.
BOOL CGameStatic::RenderCell(CGameArea* pArea, CVidCell* pCell, INT nSurface, BOOL bFogged)
{
    const DWORD dwStatic = m_staticObject.m_dwFlags;
    CPoint c;
    CSize size;
    if (!pCell->GetCurrentCenterPoint(c, FALSE) || !pCell->GetCurrentFrameSize(size, FALSE)) {
        return TRUE; // a cell without a frame draws nothing
    }
    const CPoint base(m_pos.x, m_pos.y - m_posZ);
    RECT rFx = { 0, 0, size.cx, size.cy };
    // Mirroring reflects the centre point within the frame. With base.x 300, c.x 10 and width 40,
    // the plain image spans 290 to 330 and the mirrored one 270 to 310.
    const LONG nLeft = (dwStatic & FLAG_MIRRORED) != 0 ? base.x + c.x - size.cx : base.x - c.x;
    const LONG nTop = m_pos.y - c.y - m_posZ;
    const CRect rScreen(nLeft, nTop, nLeft + size.cx, nTop + size.cy);
    COmnara& view = pArea->m_cOmnara;
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    if (!rMeet.IntersectRect(&rScreen, &rVisible)) {
        return TRUE;
    }

    DWORD dwFlags = 0;
    COLORREF rgbTint = STATIC_NO_TINT;
    if ((dwStatic & FLAG_AREA_TINT) != 0) {
        rgbTint = pArea->GetTintColor(base, m_listType);
        dwFlags |= COmnara::FX_LIGHTING | COmnara::FX_TINT;
    }
    // Set only while the bitmap's demand is held, so a non-null value at the end means there are
    // colours to restore and a demand to release.
    CResBitmap* pPalette = nullptr;
    if (m_bPalette) {
        CResBitmap* pRes = m_paletteBitmap.m_resBitmap.GetRes();
        if (pRes != nullptr && pRes->Demand() != nullptr && pRes->GetPalette() != nullptr) {
            pPalette = pRes;
            pCell->SetPaletteData(reinterpret_cast<RGBQUAD*>(pRes->GetPalette()), pRes->GetColorCount(),
                CVidPalette::TYPE_RESOURCE);
        } else if (pRes != nullptr) {
            pRes->Release();
        }
    }
    BOOL bShade2d = FALSE;
    // With 3D acceleration, fog halves the tint: the shift halves each channel and the mask drops
    // the bits that slid in from the neighbour, so 0xFFFFFF becomes 0x7F7F7F. Otherwise the
    // shading is left to FXUnlock.
    if (bFogged) {
        if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()) {
            dwFlags |= COmnara::FX_TINT;
            rgbTint = (rgbTint >> 1) & 0x7F7F7F;
        } else {
            bShade2d = TRUE;
        }
    }
    pCell->SetTintColor(rgbTint);
    if ((dwStatic & FLAG_MIRRORED) != 0) {
        dwFlags |= CVIDIMG_MIRROR_X;
    }
    const BOOL bBlended = (dwStatic & FLAG_BLENDED) != 0;
    if (bBlended) {
        dwFlags |= CVIDCELL_BRIGHTEST;
    }
    // Translucency and brightening together are more than the video layer draws: a blended
    // static is drawn blended only.
    const BOOL bTranslucent = m_staticObject.m_translucency != 0 && !bBlended;
    // Blended and translucent drawing mix with what lies behind, so the background is copied in
    // first. An opaque image starts from a cleared surface and relies on transparent pixels
    // instead.
    if (m_staticObject.m_translucency != 0 || bBlended) {
        dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK;
    } else {
        dwFlags |= CVIDIMG_TRANSPARENT | CVIDCELL_FXPREP_CLEARFILL;
    }
    if (bTranslucent) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }

    // The order is fixed: prepare, lock, draw, unlock, then blit. The lock is tried only after a
    // successful prepare, and a failure skips straight to the clean-up below.
    BOOL bLocked = FALSE;
    if (view.FXPrep(&rFx, dwFlags, nSurface, &base, &c)) {
        bLocked = view.FXLock(&rFx, dwFlags);
    }
    if (bLocked) {
        view.FXRender(pCell, c.x, c.y, dwFlags, bTranslucent ? (m_staticObject.m_translucency & 0xFF) : 0);
        if ((dwStatic & FLAG_NO_WALL_CLIP) == 0) {
            // Adding m_posZ undoes the lift in rScreen, so the clip rectangle lies at ground
            // level: a top of 150 with height 50 becomes 200.
            const RECT rClip = { rScreen.left, rScreen.top + m_posZ, rScreen.right, rScreen.bottom + m_posZ };
            view.FXRenderClippingPolys(base.x, m_pos.y + m_posZ, -m_posZ, &c, &rClip, 0, dwFlags);
        }
        const CPoint ptShade(base.x + c.x, m_pos.y + c.y);
        view.FXUnlock(dwFlags, bShade2d ? &rFx : nullptr, bShade2d ? &ptShade : nullptr);
        view.BltFromFX(nSurface, &rFx, base.x, base.y, c.x, c.y, dwFlags);
    }
    // Without this reset, the area or fog tint would remain on the cell after this draw.
    if ((dwFlags & COmnara::FX_TINT) != 0 || rgbTint != STATIC_NO_TINT) {
        pCell->SetTintColor(STATIC_NO_TINT);
    }
    if (pPalette != nullptr) {
        // The bitmap's colours go with its demand: the cell takes its BAM's colours back.
        pCell->SetPaletteData(nullptr, 0, CVidPalette::TYPE_RESOURCE);
        pPalette->Release();
    }
    return bLocked;
}
