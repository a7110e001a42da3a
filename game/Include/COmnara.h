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
    void SetViewportRect(const RECT& r) { m_rViewport = r; }
    // Loads the tiles of the attached map ahead of drawing (recorded: "COmnara::PreloadTiles").
    void PreloadTiles();

    LONG nAreaX = 0;
    LONG nAreaY = 0;
    CResWED* m_pResWED = nullptr;
    BYTE m_nTileSet[2] = { 0, 0 };
    // The light value of the tile set in use (0x6E6E6E day, 0x5A4646 night).
    DWORD m_dwLight = 0;
    void* m_pVRamPool = nullptr;
    RECT m_rViewport = { 0, 0, 0, 0 };
    // ---- end area record ----
    // ---- visibility ----
    // TEMPORARY (replaced by issue 22): the flag that has the next viewport update place the
    // sound listener again (set by the visibility map; nothing reads it here).
    BOOL m_bUpdateListener = TRUE;
    // ---- end visibility ----
};
