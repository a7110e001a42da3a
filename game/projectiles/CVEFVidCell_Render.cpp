// CVEFVidCell: the drawing rectangle and the drawing through the viewport's FX surface, with the
// shadow, light spot, palette bitmap, overlay and wall clipping.
#include "CVEFVidCell.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResBitmap.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"
#include "afx/CString.h"

namespace {

// Works out the rectangle an effect cell needs and draws the cell through the viewport's FX
// surface. Render first rejects cells that are switched off, out of bounds, unseen or without an
// animation, then settles orientation and draw flags and asks GetRenderRect for size and centre.
// It prepares the surface, draws shadow, animation and overlay in that order, applies wall
// clipping and copies the result to the target surface. Both methods must agree on whether there
// is a shadow or light spot, because that decides whether the cell's height lies inside the
// rectangle or in the draw position.
constexpr INT AUTOMATED_VEF_CELLS_OFF = 6;
constexpr INT AUTOMATED_MID_LEVEL_BRIGHTEN = 7;
constexpr INT AUTOMATED_HIGH_LEVEL_BRIGHTEN = 8;

// Centre and size of the cell's current frame; zeros and FALSE when it cannot be read.
BOOL FrameOf(CVidCell* pCell, CSize& size, CPoint& centre)
{
    size = CSize(0, 0);
    centre = CPoint(0, 0);
    return pCell != nullptr && pCell->m_cResCell.GetRes() != nullptr && pCell->GetCurrentFrameSize(size, FALSE)
        && pCell->GetCurrentCenterPoint(centre, FALSE);
}

CPoint Larger(const CPoint& a, const CPoint& b)
{
    return CPoint(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y);
}

// Without an engine object the answer is FALSE, so Render then takes its blending choice for
// output that is not accelerated.
BOOL Is3dOutput()
{
    return g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
}

} // namespace

void CVEFVidCell::GetRenderRect(CRect& rect, CPoint& ptCentre)
{
    CSize size;
    CPoint centre;
    // The result is not tested: a null cell leaves zeros, and the plain case below then yields an
    // empty rectangle.
    FrameOf(m_pMain.get(), size, centre);
    const BOOL bShadow = (m_body.m_dwDisplayFlags & DISPLAY_SHADOW) != 0 && m_pShadow != nullptr;
    const BOOL bSpot = (m_body.m_dwSequenceFlags & SEQ_LIGHT_SPOT) != 0;
    if (!bShadow && !bSpot) {
        ptCentre = centre;
        rect.SetRect(0, 0, size.cx, size.cy);
        return;
    }
    // The shadow or spot lies at ground level and the animation m_nHeight above it, so the
    // animation's centre is pushed down by the height to measure both from the same ground point.
    CPoint main(centre.x, centre.y + m_body.m_nHeight);
    CSize second;
    CPoint secondCentre;
    if (bShadow) {
        FrameOf(m_pShadow.get(), second, secondCentre);
    } else {
        const LONG o = m_body.m_nOrientation;
        // For orientations 5 to 11 with a spot, the frame's centre is measured from its bottom
        // edge: with a frame 60 high, centre 50 and height 30, main.y is 60 - 50 + 30 = 40.
        if (o > 4 && o < 12) {
            main.y = size.cy - centre.y + m_body.m_nHeight;
        }
        secondCentre = CPoint(m_body.m_nSpotWidth, m_body.m_nSpotHeight);
        second = CSize(2 * m_body.m_nSpotWidth, 2 * m_body.m_nSpotHeight);
    }
    // The larger centre leaves room left of and above the shared point for both images. A 40x60
    // frame with centre (20,50) at height 30 gives main (20,80); with a 50x20 shadow centred at
    // (25,10) the shared centre is (25,80), the right edges are 45 and 50, the bottoms 60 and 90,
    // and the rectangle is 50x90.
    ptCentre = Larger(main, secondCentre);
    const LONG right1 = ptCentre.x - main.x + size.cx;
    const LONG bottom1 = ptCentre.y - main.y + size.cy;
    const LONG right2 = ptCentre.x - secondCentre.x + second.cx;
    const LONG bottom2 = ptCentre.y - secondCentre.y + second.cy;
    rect.SetRect(0, 0, right1 > right2 ? right1 : right2, bottom1 > bottom2 ? bottom1 : bottom2);
}

void CVEFVidCell::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pVidMode == NULL || pArea == nullptr || pGame == nullptr) {
        return;
    }
    const CGameOptions& options = pGame->m_cOptions;
    if (options.m_bDisableVEFVidCells != 0 || options.m_aAutomatedState[AUTOMATED_VEF_CELLS_OFF] != 0
        || pGame->m_nMinEffectLevel > static_cast<LONG>(m_nLevel)) {
        return;
    }
    COmnara& view = pArea->m_cOmnara;
    if (m_pos.x < 0 || m_pos.y < 0 || m_pos.x >= view.nAreaX || m_pos.y >= view.nAreaY) {
        CString sWarning;
        sWarning.Format("%s VEFVidCell off of area at %d . %d", m_body.m_animation.GetTerminated().c_str(),
            static_cast<int>(m_pos.x), static_cast<int>(m_pos.y));
        WarningFailed(__LINE__, __FILE__, "FALSE", sWarning);
        return;
    }
    if (!HasAnimation()) {
        return;
    }
    // The position is turned into a visibility tile and into a 16x12 search square, so (100,50)
    // falls in square (6,4). A cost of 0xFF there hides the cell, as does an unseen tile or a
    // cleared SEQ_DRAW.
    if (!pArea->m_visibility.IsTileSeen(m_pos.x / CVisibilityMap::TILE_SIZE, m_pos.y / CVisibilityMap::TILE_SIZE)
        || pArea->m_search.GetDynamicCostLocked(CPoint(m_pos.x / 16, m_pos.y / 12), m_terrainTable, 3, TRUE) == 0xFF
        || (m_body.m_dwSequenceFlags & SEQ_DRAW) == 0) {
        return;
    }
    const DWORD dwDisplay = m_body.m_dwDisplayFlags;
    const DWORD dwSeq = m_body.m_dwSequenceFlags;
    // Mirror and flip are taken out here and put back further down only if the current orientation
    // calls for them.
    DWORD dwFlags = dwDisplay & ~(DISPLAY_MIRROR | DISPLAY_FLIP);
    if (!Is3dOutput()) {
        const BOOL bHigh = options.m_bHighLevelBrighten != 0 && options.m_aAutomatedState[AUTOMATED_HIGH_LEVEL_BRIGHTEN] != 0;
        const BOOL bMid = options.m_bMidLevelBrighten != 0 && options.m_aAutomatedState[AUTOMATED_MID_LEVEL_BRIGHTEN] != 0;
        // SEQ_KEEP_BRIGHTEST alone prevents the exchange; SEQ_EXCHANGE_ALWAYS overrides it unless
        // the mid or high level setting is active. Each setting needs both its option and its
        // automated state.
        const BOOL bExchange = ((dwSeq & SEQ_KEEP_BRIGHTEST) == 0 && !bHigh)
            || ((dwSeq & SEQ_EXCHANGE_ALWAYS) != 0 && !bMid && !bHigh);
        if (bExchange) {
            dwFlags = (dwFlags & ~RENDER_BRIGHTEST) | RENDER_BLEND;
        }
    }
    // This has to precede GetRenderRect and the mirror tests, which read the orientation set here.
    if (m_body.m_nOrientations > 1) {
        SetOrientation(m_nComputedOrientation);
    }
    const CRect rView(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rect;
    CPoint ptCentre;
    GetRenderRect(rect, ptCentre);
    const BOOL bSpot = (dwSeq & SEQ_LIGHT_SPOT) != 0;
    const BOOL bShadow = (dwDisplay & DISPLAY_SHADOW) != 0 && m_pShadow != nullptr;
    CPoint ptDraw = m_pos;
    LONG nShift = 0;
    // With a single image the height moves the draw position. With a shadow or spot the position
    // stays on the ground and nShift raises only the animation and overlay inside the surface.
    if (!bSpot && !bShadow) {
        ptDraw.y -= m_body.m_nHeight;
    } else {
        nShift = m_body.m_nHeight;
    }
    if ((dwSeq & SEQ_AREA_ADJUST) != 0) {
        ptDraw.y += pArea->GetHeightOffset(m_pos, m_listType);
    }
    const LONG o = m_body.m_nOrientation;
    // Orientations 9 to 15 can be mirrored and 5 to 11 flipped, so 10 can be both.
    const BOOL bMirrored = (dwDisplay & DISPLAY_MIRROR) != 0 && o > 8;
    const BOOL bFlipped = IsFlipped() && o > 4 && o < 12;
    // The video mode mirrors and flips the FX surface round the centre when it copies it out: the
    // centre handed to it stays the unmirrored one, the rectangle on the area is the mirrored one.
    LONG nLeft = ptDraw.x - ptCentre.x;
    LONG nTop = ptDraw.y - ptCentre.y;
    if (bMirrored) {
        // The distance right of the centre becomes the distance left of it: with width 50, centre
        // 20 and draw position 100, the left edge is 70 instead of 80.
        nLeft = ptDraw.x - (rect.Width() - ptCentre.x);
    }
    if (bFlipped) {
        nTop = ptDraw.y - (rect.Height() - ptCentre.y);
        // The copy turns the surface upside down, so a raised image has to be moved down within
        // it.
        nShift = -nShift;
    }
    const CRect rOnArea(nLeft, nTop, nLeft + rect.Width(), nTop + rect.Height());
    CRect rMeet;
    // A cell outside the viewport leaves here, before the FX surface is prepared.
    if (!rMeet.IntersectRect(&rOnArea, &rView)) {
        return;
    }
    const COLORREF rgbTint
        = ((dwDisplay & DISPLAY_TINT) != 0 || bSpot) ? pArea->GetTintColor(m_pos, m_listType) : RGB(255, 255, 255);
    if (bMirrored) {
        dwFlags |= DISPLAY_MIRROR;
    }
    if (bFlipped) {
        dwFlags |= DISPLAY_FLIP;
    }
    RECT rFx = { 0, 0, rect.Width(), rect.Height() };
    BOOL bReady;
    if (bSpot) {
        const BYTE b = static_cast<BYTE>(m_body.m_nSpotIntensity & 0xFF);
        const INT aSize[2] = { static_cast<INT>(m_body.m_nSpotWidth), static_cast<INT>(m_body.m_nSpotHeight) };
        bReady = view.FXPrepGroundGlow(&rFx, nSurface, &ptDraw, &ptCentre, aSize, RGB(b, b, b), rgbTint, dwFlags);
    } else {
        // FXLock is tried only once FXPrep has succeeded.
        bReady = view.FXPrep(&rFx, dwFlags | RENDER_COPYFROMBACK, nSurface, &ptDraw, &ptCentre)
            && view.FXLock(&rFx, dwFlags | RENDER_COPYFROMBACK);
    }
    if (!bReady) {
        return;
    }
    if ((dwDisplay & DISPLAY_TINT) != 0) {
        m_pMain->SetTintColor(rgbTint);
    }
    // The shadow goes first, so that the animation covers it, and is drawn without nShift because
    // it stays on the ground.
    if (bShadow) {
        view.FXRender(m_pShadow.get(), ptCentre.x, ptCentre.y, dwFlags, 0);
    }
    // The palette bitmap's colours replace the animation's for this drawing.
    CResBitmap* pPalette = nullptr;
    if ((dwSeq & SEQ_CUSTOM_PALETTE) != 0) {
        pPalette = m_paletteBitmap.m_resBitmap.GetRes();
        if (pPalette != nullptr && (pPalette->Demand() == nullptr || pPalette->GetColorCount() != 256
                                       || pPalette->GetPalette() == nullptr)) {
            pPalette->Release();
            pPalette = nullptr;
        }
        if (pPalette != nullptr) {
            m_pMain->SetPaletteData(reinterpret_cast<RGBQUAD*>(pPalette->GetPalette()), 256, 0);
        }
    }
    view.FXRender(m_pMain.get(), ptCentre.x, ptCentre.y - nShift, dwFlags, 128);
    // The replacement colours are taken off before the bitmap is released, and so do not apply to
    // the overlay.
    if (pPalette != nullptr) {
        m_pMain->SetPaletteData(nullptr, 0, 0);
        pPalette->Release();
    }
    if (m_pOverlay != nullptr) {
        view.FXRender(m_pOverlay.get(), ptCentre.x, ptCentre.y - nShift, dwFlags, 128);
    }
    if ((dwSeq & SEQ_NO_CLIPPING) == 0) {
        view.FXRenderClippingPolys(ptDraw.x, ptDraw.y, m_body.m_nHeight, &ptCentre, &rOnArea, 0, dwFlags);
    }
    // Drawing ends with the unlock, and only then is the surface copied out.
    view.FXUnlock(dwFlags, nullptr, nullptr);
    view.BltFromFX(nSurface, &rFx, ptDraw.x, ptDraw.y, ptCentre.x, ptCentre.y, dwFlags);
}
