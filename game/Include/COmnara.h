// COmnara: the viewport of the visible area.
//
// The viewport rectangles below are program-wide and depend on the screen resolution; the
// application object sets them when it lays the screen out (one per arrangement of the world
// screen's panels: full screen, and the space left beside the panels of each height).
//
// TEMPORARY stand-in (replaced by issue 22): the viewport rectangles and the view position;
// SetViewPosition is recorded in CStandInLog ("COmnara::SetViewPosition <x> <y> <force>") and
// keeps the position as given while the area size is 0, else clamps it into the area. For the
// area's pointer it keeps the area size, its own on-screen rectangle, the screen-to-area mapping
// and the scroll hold.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

class CSearchBitmap;
class CVidMode;
class CVisibilityMap;

class CResWED;

class COmnara {
public:
    // The area point at the top left of the view.
    void GetViewPosition(LONG* pX, LONG* pY) const;
    // Moves the view (recorded).
    void SetViewPosition(LONG x, LONG y, BOOL bForce);

    static RECT VIEWPORT_FULL;
    static RECT VIEWPORT_PANEL90;
    static RECT VIEWPORT_PANEL282;
    static RECT VIEWPORT_PANEL154;
    static RECT VIEWPORT_PANEL139;
    static RECT VIEWPORT_PANEL110;
    static RECT VIEWPORT_PANEL246;
    static RECT VIEWPORT_WINDOW512;

    LONG m_nViewX = 0;
    LONG m_nViewY = 0;

    // ---- the area's render pass and tick ----
    // Stand-in: each call is recorded in CStandInLog as shown beside it.
    // Draws tiles, fog and overlays, scrolling by the scroll state; 2 when nothing was drawn.
    // Answers m_nRenderAnswer. "COmnara::Render <scroll state>"
    LONG Render(CVidMode* pVidMode, INT nSurface, LONG nScrollState, CVisibilityMap* pVisibility);
    // The overlays over the objects. "COmnara::RenderOverlays"
    void RenderOverlays(CVidMode* pVidMode, INT nSurface, CSearchBitmap* pSearch);
    // Fills the view with a colour at an intensity (0 to 255). "COmnara::FadeFill <colour %06X> <intensity>"
    void FadeFill(CVidMode* pVidMode, INT nSurface, DWORD colour, BYTE intensity);
    // Forgets the tiles cached for drawing. "COmnara::ResetTileCache"
    void ResetTileCache();
    // The per-tick update. "COmnara::AIUpdate"
    void AIUpdate();
    // An ellipse around an area point. "COmnara::DrawEllipse <x> <y> <rx> <ry> <colour %06X>"
    void DrawEllipse(const CPoint& ptCentre, LONG nRadiusX, LONG nRadiusY, DWORD colour);
    // A rectangle from one area corner to the other. "COmnara::DrawRect <x1> <y1> <x2> <y2> <colour %06X>"
    void DrawRect(const CPoint& pt1, const CPoint& pt2, DWORD colour);
    LONG m_nRenderAnswer = 0;
    // ---- end render pass and tick ----
    // ---- pointer and scrolling ----
    // The view's rectangle on the screen.
    void SetViewportRect(const CRect& r) { m_rViewPort = r; }
    const CRect& GetViewportRect() const { return m_rViewPort; }
    // The area point under a screen point: view position + (screen point - viewport origin);
    // (-1, -1) when the point lies outside the viewport (left and top inclusive).
    CPoint ScreenToWorld(const CPoint& screenPt) const;

    // The area's width and height in pixels (0 until an area is attached).
    LONG nAreaX = 0;
    LONG nAreaY = 0;
    // The viewport's on-screen rectangle; the area's default is (64, 6) to (576, 390).
    CRect m_rViewPort { 64, 6, 576, 390 };
    // Ticks during which the view does not scroll (the area sets 15 while its start delay runs).
    BYTE m_nScrollHold = 0;
    // ---- area record (load and unload of an area's tile map) ----
    // Area sizes accepted, in pixels.
    static const SIZE AREA_SIZE_MIN;
    static const SIZE AREA_SIZE_MAX;
    // Takes the tile map: the area size is overlay 0's width and height × 64 pixels (0 × 0 when the
    // WED cannot be read); the tile set (1 day, 2 night) goes into both tile-set bytes. Recorded
    // ("COmnara::AttachWED <area type> <tile set> <width> <height>").
    void AttachWED(CResWED* pResWED, WORD areaType, BYTE nTileSet);
    // Lets the tile map go (recorded: "COmnara::DetachWED").
    void DetachWED();
    void SetVRamPool(void* pPool) { m_pVRamPool = pPool; }
    // Loads the tiles of the attached map ahead of drawing (recorded: "COmnara::PreloadTiles").
    void PreloadTiles();

    CResWED* m_pResWED = nullptr;
    BYTE m_nTileSet[2] = { 0, 0 };
    // The light value of the tile set in use (0x6E6E6E day, 0x5A4646 night).
    DWORD m_dwLight = 0;
    void* m_pVRamPool = nullptr;
    // ---- end area record ----
    // ---- visibility ----
    // TEMPORARY (replaced by issue 22): the flag that has the next viewport update place the
    // sound listener again (set by the visibility map; nothing reads it here).
    BOOL m_bUpdateListener = TRUE;
    // ---- end visibility ----

    // ---- light state and day and night (area light owner) ----
    // Full day: mask day only, level 255, tint 0xFFFFFF. Recorded ("COmnara::SetDay").
    void SetDay();
    // Full night: mask night only, level 0, tint 0xC86464. Recorded ("COmnara::SetNight").
    void SetNight();
    // The preparations for a dawn and a dusk. Recorded ("COmnara::StartDawn", "COmnara::StartDusk").
    void StartDawn();
    void StartDusk();
    // Store the level (the stand-in does not ramp the tint). Recorded ("COmnara::UpdateDawn
    // <level> <transition>", "COmnara::UpdateDusk ...").
    void UpdateDawn(BYTE level, BOOL bTransitionEffect);
    void UpdateDusk(BYTE level, BOOL bTransitionEffect);
    // Gives the video mode the light colour. Recorded ("COmnara::ApplyLighting").
    void ApplyLighting();
    // A copy of the area-type flags, the light-map mask (bit 1 day map, bit 2 night map), the day
    // level and the tint.
    WORD m_areaType = 0;
    BYTE m_nLightMapMask = 1;
    BYTE m_nDayLevel = 255;
    DWORD m_dwTint = 0xFFFFFF;
    // The tile refresh flag.
    BOOL m_bRefreshTiles = FALSE;
    // ---- end light state ----
};
