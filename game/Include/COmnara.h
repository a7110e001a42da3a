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

#include <atomic>

#include "CResRef.h"
#include "CVidBitmap.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

class CSearchBitmap;
class CVidMode;
class CVisibilityMap;

class CResWED;
class CGameArea;
class COmnTileSet;
class COmnVRamPool;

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
    // ---- drawing and tile requests ----
    // Drawing a frame of the ground (COmnara_Render.cpp) and the two working sets of tiles and
    // the text screen (COmnara_Requests.cpp). Main thread, inside the area's render under the
    // area's lock; SetTextScreen, SetTextScreenText and EndTextScreen take the area's lock
    // themselves (the game loop calls them while the main thread may draw the picture).

    // Draws the ground into surface nSurface: TRUE, 2 when the text screen was drawn in its
    // place, FALSE when nothing could be drawn (no mode, no viewport yet, the text screen
    // failed). nScrollDirection: 0 none, 1 to 8 a directional scroll, 9 no scroll at all.
    INT Render(CVidMode* pVidMode, INT nSurface, BYTE nScrollDirection, CVisibilityMap* pVisibilityMap);
    // The lighting colour of the tiles: the time of day's tint (white for a night WED, whose tiles
    // are dark already) under the weather's, plus the flash, through the mode's fade.
    COLORREF GetGlobalLighting(BOOL bNightTiles);
    // Has layers 1 to 4 drawn again (their rain variants come or go).
    void InvalidateRainTiles();

    // The VRAM working set: the tiles of the cells (x1, y1)..(x2, y2) (inclusive, clamped to the
    // map) hold pool slots; cells leaving the rectangle give theirs back.
    void SetVRamTileRect(INT x1, INT y1, INT x2, INT y2);
    // Gives back the slots of every cell of the working set; FALSE when there was none.
    BOOL ReleaseVRamTiles();

    // The request working set: the interior of (x1, y1, x2, y2) at priority 2, a ring three cells
    // deep at priority 1; or, while scrolling in a direction, the interior and the leading strip.
    void RequestTiles(INT x1, INT y1, INT x2, INT y2);
    void RequestScrolledTiles(INT x1, INT y1, INT x2, INT y2, BYTE nDirection);
    // Cancels what the last request asked for; FALSE when nothing is requested.
    BOOL CancelRequestedTiles(BYTE mask);
    void CancelScrolledTiles(BYTE mask);
    // Requests or cancels every tile drawn at cell (x, y).
    void RequestTile(INT x, INT y, BYTE mask, INT nPriority);
    void CancelTileRequest(INT x, INT y, BYTE mask);

    // The text screen shown in the area's place: a picture (BMP) and a text, for duration
    // milliseconds (-1: until EndTextScreen).
    void SetTextScreen(const CResRef& picture, STRREF text, INT duration);
    void SetTextScreenText(STRREF text, INT duration);
    void EndTextScreen();
    INT RenderTextScreen(CVidMode* pVidMode, INT nSurface);

    // TEMPORARY (a later issue: the game's time-stop, greyscale and warm-tone counters of the
    // effect opcodes): the counters the drawing reads, until the game object has them.
    static std::atomic<LONG> s_nTimeStopCounter;
    static std::atomic<LONG> s_nGreyscaleCounter;
    static std::atomic<LONG> s_nWarmToneCounter;

    // What the working sets do with each tile drawn at a cell.
    enum ECellAction { CELL_ACQUIRE, CELL_RELEASE, CELL_REQUEST, CELL_CANCEL };
    void CellTiles(INT x, INT y, ECellAction eAction, BYTE mask, INT nPriority);
    // The requests of RequestScrolledTiles for its rectangle and direction (bCancel: cancelled).
    void ScrolledTiles(INT x1, INT y1, INT x2, INT y2, BYTE nDirection, BYTE mask, BOOL bCancel);
    // Rectangle (x1, y1)..(x2, y2), half-open, requested at nPriority or cancelled.
    void RequestRange(INT x1, INT x2, INT y1, INT y2, BYTE mask, INT nPriority, BOOL bCancel);
    // The day or night WED named by the time of day replaces the one attached.
    void SwapDayNightWED();
    // The frame's shake: the view moved by the shake offset (restored by EndShake).
    void BeginShake(INT& nSavedX, INT& nSavedY);
    void EndShake(INT nSavedX, INT nSavedY);
    // The time of day whose WED could not be attached (its name, its data): no new attempt,
    // and no new log line, until another time of day is asked for.
    BYTE nDayNightSwapRefused = 0;

    // merge: declared by Viewport (the viewport's data the drawing uses, with their names and
    // starting values; the world screen's scroll and shake state).
    COmnTileSet* pTileSets[5] = { nullptr, nullptr, nullptr, nullptr, nullptr };
    CResWED* pResWED = nullptr;
    COmnVRamPool* pVRamPool = nullptr;
    CVidMode* pVidMode = nullptr;
    BOOL bForceRedraw = FALSE;
    BOOL bViewReady = FALSE;
    BOOL bWEDAttached = FALSE;
    INT nTileOffsetX = 0;
    INT nTileOffsetY = 0;
    INT nTilesX = 0;
    INT nTilesY = 0;
    INT nNewX = 0;
    INT nNewY = 0;
    RECT rViewPort { 64, 6, 576, 390 };
    RECT rVRamTiles { -1, -1, -1, -1 };
    RECT rRequestedTiles { -1, -1, -1, -1 };
    INT nVisibleTilesX = 0;
    INT nVisibleTilesY = 0;
    INT nFirstTileX = 0;
    INT nFirstTileY = 0;
    INT nCurrentX = 0;
    INT nCurrentY = 0;
    std::atomic<INT> nRainLevel { 0 };
    std::atomic<INT> nNewRainLevel { 0 };
    WORD wAreaFlags = 0;
    std::atomic<BYTE> nDayNight { 1 };
    BYTE nLoadedDayNight = 1;
    BYTE nTileVariants = 1;
    BYTE nRequestMask = 0;
    BYTE bViewPortChanged = 0;
    INT nScrollX = 0;
    INT nScrollY = 0;
    CCriticalSection cViewLock;
    SHORT nScrollSpeed = 0;
    POINT ptScrollDest { -1, -1 };
    INT nRequestScrollDir = 0;
    std::atomic<COLORREF> rgbFlash { 0 };
    std::atomic<COLORREF> rgbWeatherTint { 0xFFFFFF };
    COLORREF rgbGlobalLighting = 0xFFFFFF;
    std::atomic<COLORREF> rgbDayNightTint { 0xFFFFFF };
    CGameArea* pArea = nullptr;
    CVidBitmap cTextScreenPicture;
    STRREF strTextScreen = static_cast<STRREF>(-1);
    BYTE bTextScreen = 0;
    WORD nTextScreenRequests = 0;
    DWORD dwTextScreenEnd = 0xFFFFFFFF;
    INT bShaking = 0;
    INT nShakeX = 0;
    INT nShakeY = 0;
    INT nShakeDecayX = 0;
    INT nShakeDecayY = 0;
    // merge: replaced by Viewport (COmnara_Shim.cpp): the WED's release and the scroll steps.
    BOOL FreeWED();
    void ScrollToward(INT x, INT y, SHORT nSpeed);
    void Scroll(BYTE nDirection);
    // ---- end drawing and tile requests ----
};
