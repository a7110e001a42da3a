// COmnara: the viewport of the visible area.
//
// The viewport rectangles below are program-wide and depend on the screen resolution; the
// application object sets them when it lays the screen out (one per arrangement of the world
// screen's panels: full screen, and the space left beside the panels of each height).
//
// TEMPORARY stand-in (replaced by issue 22): the viewport rectangles and the view position, kept
// as given (no clamping to an area); SetViewPosition is recorded in CStandInLog
// ("COmnara::SetViewPosition <x> <y> <force>").
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

class CSearchBitmap;
class CVidMode;
class CVisibilityMap;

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
    // The on-screen rectangle of the view.
    void SetViewportRect(const CRect& r) { m_rViewPort = r; }
    CRect m_rViewPort { 64, 6, 576, 390 };
    LONG m_nRenderAnswer = 0;
    // ---- end render pass and tick ----
    // ---- visibility ----
    // TEMPORARY (replaced by issue 22): the area's size in pixels (set when the area is built; the
    // visibility map sizes its grid from it) and the flag that has the next viewport update place
    // the sound listener again (set by the visibility map; nothing reads it here).
    LONG nAreaX = 0;
    LONG nAreaY = 0;
    BOOL m_bUpdateListener = TRUE;
    // ---- end visibility ----
};
