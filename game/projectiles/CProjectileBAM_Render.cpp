// CProjectileBAM: drawing the travelling projectile through the viewport's FX surface, with its
// shadow and light spot.
#include "CProjectileBAM.h"

#include "CGameArea.h"
#include "COmnara.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"

namespace {

// Centre and size of the cell's current frame; FALSE when it cannot be read.
BOOL FrameOf(CVidCell* pCell, CSize& size, CPoint& centre)
{
    return pCell != nullptr && pCell->GetCurrentFrameSize(size, FALSE)
        && pCell->GetCurrentCenterPoint(centre, FALSE);
}

} // namespace

void CProjectileBAM::GetDrawRect(CRect& rect, CPoint& ptReference, LONG nHeight)
{
    CSize size(0, 0);
    CPoint centre(0, 0);
    if (!FrameOf(m_pAnimation.get(), size, centre)) {
        rect.SetRect(0, 0, 0, 0);
        ptReference = CPoint(0, 0);
        return;
    }
    if (!m_bShadow && !m_bLightSpot) {
        rect.SetRect(0, 0, size.cx, size.cy);
        ptReference = centre;
        return;
    }
    // The main frame lifted by the height, combined with the second frame (the shadow, or the
    // light spot whose centre is its width and height and whose extent is twice that).
    CPoint main(centre.x, centre.y + nHeight);
    if (m_bLightSpot && m_nDirections == 5 && m_nShownDirection >= 5 && m_nShownDirection <= 11) {
        main.y = size.cy - centre.y + nHeight;
    }
    CSize second(0, 0);
    CPoint secondCentre(0, 0);
    if (m_bShadow) {
        FrameOf(m_pShadow.get(), second, secondCentre);
    } else {
        second = CSize(2 * m_nLightSpotWidth, 2 * m_nLightSpotHeight);
        secondCentre = CPoint(m_nLightSpotWidth, m_nLightSpotHeight);
    }
    ptReference = CPoint(
        main.x > secondCentre.x ? main.x : secondCentre.x, main.y > secondCentre.y ? main.y : secondCentre.y);
    const LONG right1 = ptReference.x - main.x + size.cx;
    const LONG bottom1 = ptReference.y - main.y + size.cy;
    const LONG right2 = ptReference.x - secondCentre.x + second.cx;
    const LONG bottom2 = ptReference.y - secondCentre.y + second.cy;
    rect.SetRect(0, 0, right1 > right2 ? right1 : right2, bottom1 > bottom2 ? bottom1 : bottom2);
}

void CProjectileBAM::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (m_pArea == nullptr || pArea == nullptr || !m_bVisible || m_pAnimation == nullptr) {
        return;
    }
    COmnara& view = pArea->m_cOmnara;
    const LONG w = view.nAreaX;
    const LONG h = view.nAreaY;
    if (m_pos.x < 0 || m_pos.y < 0 || (w > 0 && m_pos.x >= w) || (h > 0 && m_pos.y >= h)) {
        return;
    }
    if (!pArea->m_visibility.IsTileSeen(
            m_pos.x / CVisibilityMap::TILE_SIZE, m_pos.y / CVisibilityMap::TILE_SIZE)) {
        return;
    }
    if (pArea->m_search.GetDynamicCostLocked(CPoint(m_pos.x / 16, m_pos.y / 12), m_terrainTable, 3, TRUE) == 0xFF) {
        return;
    }
    DWORD dwFlags = GetRenderFlags();
    if (m_bTintByLight) {
        dwFlags |= RENDER_TINT;
    }
    if (m_bShadow) {
        dwFlags |= RENDER_SHADOW;
    }
    if (m_nDirections > 1) {
        SetDirectionalSequence(nullptr);
        if (m_pShadow != nullptr) {
            SetDirectionalSequence(m_pShadow.get());
        }
    }
    LONG nHeight = m_posZ;
    CRect rect;
    CPoint ptReference;
    GetDrawRect(rect, ptReference, nHeight);
    CSize fxSize(0, 0);
    if (pVidMode->GetFXSize(fxSize) && rect.Height() > fxSize.cy && fxSize.cy > 0) {
        nHeight -= rect.Height() - fxSize.cy;
        GetDrawRect(rect, ptReference, nHeight);
    }
    CSize size(0, 0);
    CPoint centre(0, 0);
    FrameOf(m_pAnimation.get(), size, centre);
    // The main frame's centre inside the rectangle, and the point on the ground the rectangle's
    // reference point stands on.
    CPoint ptMain = centre;
    CPoint ptDraw(m_pos.x, m_pos.y);
    if (!m_bShadow && !m_bLightSpot) {
        ptDraw.y -= nHeight;
    } else {
        ptMain = CPoint(ptReference.x, ptReference.y - nHeight);
    }
    // With the shift by light level (BAM flag bit 4) the area's light level moves the drawing point.
    if (m_bLightShift) {
        ptDraw.y += pArea->GetHeightOffset(m_pos, m_listType);
    }
    const CRect rOnArea(ptDraw.x - ptReference.x, ptDraw.y - ptReference.y,
        ptDraw.x - ptReference.x + rect.Width(), ptDraw.y - ptReference.y + rect.Height());
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    if (!rMeet.IntersectRect(&rOnArea, &rVisible)) {
        return;
    }
    const COLORREF rgbTint
        = (m_bTintByLight || m_bLightSpot) ? pArea->GetTintColor(m_pos, m_listType) : RGB(255, 255, 255);
    DWORD dwDirection = 0;
    SequenceForDirection(m_nShownDirection, m_nDirections, &dwDirection);
    dwFlags |= dwDirection;
    RECT rFx = { 0, 0, rect.Width(), rect.Height() };
    BOOL bReady;
    if (!m_bLightSpot) {
        dwFlags |= RENDER_COPYFROMBACK;
        bReady = view.FXPrep(&rFx, dwFlags, nSurface, &ptDraw, &ptReference) && view.FXLock(&rFx, dwFlags);
    } else {
        const BYTE b = static_cast<BYTE>(m_wLightSpotBrightness & 0xFF);
        // The spot's two radii: the glow reads both (the OpenGL path only the first).
        const INT aSize[2] = { static_cast<INT>(m_nLightSpotWidth), static_cast<INT>(m_nLightSpotHeight) };
        bReady = view.FXPrepGroundGlow(
            &rFx, nSurface, &ptDraw, &ptReference, aSize, RGB(b, b, b), rgbTint, dwFlags);
    }
    if (!bReady) {
        return;
    }
    if (m_bTintByLight) {
        m_pAnimation->SetTintColor(rgbTint);
    }
    if (m_pShadow != nullptr && m_bShadow) {
        view.FXRender(m_pShadow.get(), ptReference.x, ptReference.y, dwFlags, 0);
    }
    // The record's palette bitmap colours the main cell for this drawing only.
    const BOOL bBitmap = m_bUsePaletteBitmap && BeginPaletteBitmap(*m_pAnimation, m_paletteBitmapHolder);
    view.FXRender(m_pAnimation.get(), ptMain.x, ptMain.y, dwFlags, 128);
    if (bBitmap) {
        EndPaletteBitmap(*m_pAnimation, m_paletteBitmapHolder);
    }
    view.FXRenderClippingPolys(ptDraw.x, ptDraw.y, nHeight, &ptReference, &rOnArea, 0, dwFlags);
    view.FXUnlock(dwFlags, nullptr, nullptr);
    view.BltFromFX(nSurface, &rFx, ptDraw.x, ptDraw.y, ptReference.x, ptReference.y, dwFlags);
}
