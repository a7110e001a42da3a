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

    // ---- visibility ----
    // TEMPORARY (replaced by issue 22): the area's size in pixels (set when the area is built; the
    // visibility map sizes its grid from it) and the flag that has the next viewport update place
    // the sound listener again (set by the visibility map; nothing reads it here).
    LONG nAreaX = 0;
    LONG nAreaY = 0;
    BOOL m_bUpdateListener = TRUE;
    // ---- end visibility ----

    // ---- light state and day and night (area light owner) ----
    // Full day: mask day only, level 255, tint 0xFFFFFF. Recorded ("COmnara::SetDay").
    void SetDay();
    // Full night: mask night only, level 0, tint 0xC86464. Recorded ("COmnara::SetNight").
    void SetNight();
    // Empty.
    void StartDawn() { }
    void StartDusk() { }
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
    // The on-screen rectangle of the view (the default (64, 6) to (576, 390)), the scroll hold in
    // ticks and the tile refresh flag.
    RECT m_rViewport = { 64, 6, 576, 390 };
    BYTE m_nScrollHold = 0;
    BOOL m_bRefreshTiles = FALSE;
    // ---- end light state ----
};
