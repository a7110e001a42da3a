// COmnara: the viewport of one area (the member m_cOmnara of every CGameArea, built and destroyed
// with it).
//
// It knows which part of the area is on the screen (the view position nNewX, nNewY and the
// viewport rectangle rViewPort), turns area points into screen points and back, owns the five tile
// layers of the area's WED (one COmnTileSet per overlay), scrolls (set, toward a point, in a
// direction), shakes, and offers every object of the area the FX-surface helpers through which
// sprites are drawn behind the WED's walls. Its drawing of the ground and its tile working sets
// are the drawing block at the end of the class.
//
// Names used elsewhere for the same things: SetViewPort (SetViewportRect), PrecacheTiles
// (PreloadTiles), FreeWED (DetachWED), bViewMoved (m_bUpdateListener), nScrollSlowdown (the scroll
// hold), nTileVariants (the light-map mask), nDayNightLevel (the day level), rgbDayNightTint (the
// tint), wAreaFlags (the area type), nDayNight / nLoadedDayNight (the tile-set bytes), rgbRain (the
// light value), bForceRedraw (the tile refresh flag); VIEWPORT_RECT_1 ... _7 and VIEWPORT_RECT_FULL
// (VIEWPORT_PANEL90, _PANEL282, _PANEL154, _PANEL139, _PANEL110, _PANEL246, VIEWPORT_WINDOW512,
// VIEWPORT_FULL).
//
// Threads. The tick, scripts and messages (game-loop thread) and the render and shake (main thread)
// both move the view: the view and scroll state (nNewX/Y, nScrollX/Y, ptScrollDest, nScrollSpeed,
// dwLastScrollTick, bViewMoved) is written and read as one unit under cViewLock, the innermost
// lock but the world screen's pending-viewport lock (world lock -> area lock -> area list lock ->
// cViewLock). SetViewPort, SetScreenShake, and AttachWED / FreeWED of a shown area run under the
// owning area's lock (pArea->m_critSect), which the area's render holds while it draws. The
// members the render reads while the tick writes them (weather tints, flash, rain levels,
// nDayNight, the light-map mask and day level, nScrollSlowdown) are atomics. Everything else
// belongs to the thread that holds the area's lock.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "CSound.h"
#include "CVidBitmap.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "afx/CSize.h"

class CGameArea;
class COmnTileSet;
class COmnVRamPool;
class CResWED;
class CSearchBitmap;
class CVidCell;
class CVidFont;
class CVidMode;
class CVisibilityMap;
class CString;

// Last letter of the name of a night WED; letter appended to an overlay's tile-set name for its
// rain tile set.
constexpr char NIGHT_RESREF_SUFFIX = 'N';
constexpr char RAIN_RESREF_SUFFIX = 'R';

// Weather types of SetCurrentWeather.
constexpr SHORT COMNARA_WEATHER_TYPE_NOWEATHER = 0;
constexpr SHORT COMNARA_WEATHER_TYPE_RAIN = 1;
constexpr SHORT COMNARA_WEATHER_TYPE_SNOW = 2;

class COmnara {
public:
    // The alpha (out of 255) of the OpenGL viewport's translucent water pass: 128 until the
    // console sets it (written on the game-loop thread, read by the renderer).
    static std::atomic<LONG> m_nWaterAlpha;
    // Render flags the FX helpers test or add (the others pass through to the video layer).
    static constexpr DWORD FX_COPYFROMBACK = 0x80;
    static constexpr DWORD FX_CLEARFILL = 0x100;
    static constexpr DWORD FX_NOWALLBASELINE = 0x400; // walls with a base line do not hide it
    static constexpr DWORD FX_KEEPGREY = 0x800; // keeps its colours in a grey world
    static constexpr DWORD FX_KEEPWARM = 0x1000; // keeps its colours in a warm world
    static constexpr DWORD FX_LIGHTING = 0x10000; // lit by the video mode's lighting colour
    static constexpr DWORD FX_TINT = 0x20000; // tinted by its tint colour
    static constexpr DWORD FX_GREY = 0x80000;
    static constexpr DWORD FX_WARM = 0x2000000;

    // Wall polygon flags of the WED.
    static constexpr BYTE WALL_BASELINE = 0x1; // hides a sprite only behind its base line
    static constexpr BYTE WALL_INACTIVE = 0x2;
    static constexpr BYTE WALL_BASELINE_ONLY = 0x4; // the first two vertices are not outline
    static constexpr BYTE WALL_SIMPLE = 0x8; // filled by the simple filler

    // Area type flags read here.
    static constexpr WORD AREA_DAYNIGHT = 0x2;
    static constexpr WORD AREA_WEATHER = 0x4;
    static constexpr WORD AREA_NIGHTTILES = 0x40;

    // The viewport rectangles (left, top, right, bottom), program-wide: they start as those of a
    // 640 x 480 screen and the application rewrites all eight when it lays the screen out. The
    // world screen chooses among them as its bottom panels change; every area gets RECT_1 when it
    // loads, RECT_7 is the game object's, RECT_FULL the whole screen while the interface is hidden.
    static RECT VIEWPORT_RECT_1;
    static RECT VIEWPORT_RECT_2;
    static RECT VIEWPORT_RECT_3;
    static RECT VIEWPORT_RECT_4;
    static RECT VIEWPORT_RECT_5;
    static RECT VIEWPORT_RECT_6;
    static RECT VIEWPORT_RECT_7;
    static RECT VIEWPORT_RECT_FULL;
    // The area sizes the loader accepts, in pixels.
    static const SIZE AREA_SIZE_MIN;
    static const SIZE AREA_SIZE_MAX;

    // ---- construction and the WED ----
    COmnara();
    // Detaches a WED that is still attached.
    ~COmnara();
    COmnara(const COmnara&) = delete;
    COmnara& operator=(const COmnara&) = delete;

    // Attaches pWED: demands it, takes the map size from overlay 0 and loads the five layers (the
    // rain tile sets of overlays 1 to 4 in a weather area). A WED already attached is detached
    // first. FALSE (one log line) for an overlay 0 larger than AREA_SIZE_MAX; an overlay 1 to 4
    // that large leaves its layer empty. nDayNight selects nothing: a night WED names its own
    // night tile sets.
    BOOL AttachWED(CResWED* pWED, WORD wAreaFlags, BYTE nDayNight);
    // Detaches the WED: requests cancelled, VRAM uses released, the WED released, the layers
    // freed. FALSE when none is attached.
    BOOL FreeWED();
    // Stores the game's pool and gives it to the five layers; FALSE for null. After AttachWED.
    BOOL SetVRamPool(COmnVRamPool* pPool);
    // Reads tiles into the resource cache ahead of drawing: the share [Game Options] "Tiles
    // Precache Percent" of every layer (index mod 10 below (P + 5) / 10), the secondary tile at
    // night in a night-tiles area or in rain. Nothing while a multiplayer session is open.
    void PrecacheTiles();

    // ---- the viewport rectangle ----
    // For a freshly attached WED: the rectangle, the view at (0, 0), the working sets reset and
    // the tiles requested. FALSE without an attached WED.
    BOOL SetViewPort(const RECT& rect);
    // For a viewport that changes size while shown: the area stays where it was on the screen.
    BOOL MoveViewPort(const RECT& rect);

    // ---- coordinates ----
    // Area point to screen point; (-1, -1) outside rViewPort (its edges count as inside).
    void WorldToScreen(CPoint& ptOut, INT x, INT y);
    // Screen point to area point; (-1, -1) outside rViewPort (its edges count as inside, so the
    // right and bottom edges can name the pixel just past the area: callers bound-check).
    void ScreenToWorld(CPoint& ptOut, const CPoint& pt);
    // The view position (nNewX, nNewY), read under the view lock.
    void GetViewPosition(INT& x, INT& y);

    // ---- view position and scrolling ----
    // Clamps (x, y) into the area (an area narrower or lower than the viewport is centred) and
    // makes it the view position; with bSetScrollPosition also the scroll position. Sets
    // bViewMoved. TRUE.
    BOOL SetViewPosition(INT x, INT y, BOOL bSetScrollPosition);
    // One timed step toward (x, y) at speed nSpeed (0 jumps); the destination is cleared on
    // arrival.
    void ScrollToward(INT x, INT y, SHORT nSpeed);
    // One timed step in direction 1 (up) ... 8 (up-left), clockwise; 0 and 9 only take the time.
    // Cancels a scroll toward a point.
    void Scroll(BYTE nDirection);
    // Starts (bShake non-zero) a shake of amplitude pixels that shrinks over nDecaySteps frames.
    void SetScreenShake(INT bShake, WORD nDecaySteps, const CPoint& amplitude);
    // The shake of one frame, for the ground's drawing: while bShaking, the world clock runs and
    // time does not stand still, the view is moved by the offset (ptSaved receives the position to
    // restore, TRUE) and the offsets step; FALSE when nothing moved.
    BOOL ApplyScreenShake(CPoint& ptSaved);
    // Puts the view back after the frame's tiles; clears bShaking once both offsets are 0.
    void RestoreScreenShake(const CPoint& ptSaved);

    // ---- objects through the FX surface ----
    // The sequence by which an object draws itself: FXPrep, FXLock, FXRender / FXTextOut /
    // FXRender3d any number of times, FXRenderClippingPolys, FXUnlock, BltFromFX. Area points are
    // moved to the screen with the view position of the frame being drawn (nCurrentX, nCurrentY).
    BOOL FXPrep(RECT* pFxRect, DWORD dwFlags, INT nSurface, const CPoint* pPos, const CPoint* pCenter);
    BOOL FXLock(RECT* pFxRect, DWORD dwFlags);
    void* GetFXSurfacePtr();
    LONG GetFXSurfacePitch();
    BOOL FXRender(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransparency);
    BOOL FXTextOut(CVidFont* pFont, const CString& sText, INT x, INT y, const RECT& rClip, DWORD dwFlags,
        BOOL bDemanded);
    BOOL FXRender3d(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransparency);
    // Stamps the walls in front of a sprite standing at (x, y) out of the locked FX surface with
    // the transparent colour. TRUE when at least one wall was filled.
    BOOL FXRenderClippingPolys(
        INT x, INT y, INT nHeight, const CPoint* pCenter, const RECT* pRect, BYTE nFillMode, DWORD dwFlags);
    void FXUnlock(DWORD dwFlags, const RECT* pFxRect, const CPoint* pCenter);
    BOOL BltFromFX(
        INT nDestSurface, const RECT* pFxRect, INT x, INT y, INT nCenterX, INT nCenterY, DWORD dwFlags);
    // FXPrep and FXLock with copy from the back surface, then the ground glow into the FX surface.
    // On the OpenGL display FXPrepGroundGlow3d instead.
    BOOL FXPrepGroundGlow(RECT* pFxRect, INT nSurface, const CPoint* pPos, const CPoint* pCenter,
        const INT* pSize, COLORREF rgbGlow, COLORREF rgbLight, DWORD dwFlags);
    // The OpenGL ground glow: the sprite GROUND_GLOW_BAM (sequence 0, frame (*pSize - 3) / 5) in
    // the glow's colour (GroundGlowColor) around *pPos, through the FX steps with the caller's
    // flags plus GROUND_GLOW_BLEND; nothing when the colour is black. Then FXPrep and FXLock with
    // copy from the back surface, as on the 2D path; the lock's result.
    BOOL FXPrepGroundGlow3d(RECT* pFxRect, INT nSurface, const CPoint* pPos, const CPoint* pCenter,
        const INT* pSize, COLORREF rgbGlow, COLORREF rgbLight, DWORD dwFlags);
    // The colour of the glow sprite: the light dimmed by the mode's lighting colour rgbLighting
    // (unless white), each channel of the glow raised by half of what the light lacks (at most
    // 255), a channel below GROUND_GLOW_THRESHOLD left out.
    static COLORREF GroundGlowColor(COLORREF rgbGlow, COLORREF rgbLight, COLORREF rgbLighting);
    static constexpr const char* GROUND_GLOW_BAM = "GRNDGLOW";
    static constexpr DWORD GROUND_GLOW_BLEND = 0x200; // the sprite brightens what lies under it
    static constexpr DWORD GROUND_GLOW_THRESHOLD = 65;
    // The glow sprite, made on the first OpenGL ground glow.
    std::unique_ptr<CVidCell> pGroundGlow;
    // Outlines in area coordinates, clipped to the viewport, in colour after fade, brightness and
    // contrast.
    void DrawEllipse(const CPoint& center, const CSize& axes, COLORREF rgbColor);
    void DrawRect(const RECT& rect, COLORREF rgbColor);
    // A filled polygon with its outline (doors, containers, trigger regions); FALSE for fewer
    // than 2 vertices.
    BOOL DrawLines(const CPoint* pVertices, SHORT nVertices, const RECT& rect, COLORREF rgbColor);
    BOOL DrawPolygon(const CPoint* pVertices, SHORT nVertices, const RECT& rect, COLORREF rgbColor);
    // Fills rViewPort of the surface with colour; nothing for nLevel 0xFF.
    void FillViewPort(CVidMode* pMode, INT nSurface, COLORREF rgbColor, BYTE nLevel);

    // ---- day and night, weather, per-tick update ----
    // Test hook: when set, SetDay, SetNight, StartDawn, StartDusk, UpdateDawn, UpdateDusk and
    // RenderWeather pass it one line on entry ("COmnara::<name>", a step with its level and movie
    // flag: "COmnara::UpdateDawn 128 1"), so that the world clock's and the areas' tests can
    // follow the time of day. Production code never sets it; called on the thread of the call.
    static void (*s_pfnTrace)(const char* szLine);
    // Full day / full night of an area with day and night; both clear bTransitionMoviePlayed.
    void SetDay();
    void SetNight();
    // The preparations of a dawn and a dusk: nothing to do.
    void StartDawn();
    void StartDusk();
    // One step of a dawn or dusk transition.
    void UpdateDawn(BYTE level, BOOL bMovie);
    void UpdateDusk(BYTE level, BOOL bMovie);
    void SetCurrentWeather(COLORREF rgbTint, SHORT nType, INT nLevel, INT nLightning);
    void StartLightningBolt(INT x, INT y);
    // Once a game tick for the visible area: text screen time-out, scroll slowdown, the view-moved
    // notice, the fade step, lightning.
    void AIUpdate();
    // Rain and snow (while the weather object's storms run), then the bolt, then the OpenGL fade.
    // Main thread; FALSE without a video mode.
    BOOL RenderWeather(CVidMode* pMode, INT nSurface);
    // The transition movie of an area without day and night, played by the host of a session once
    // per transition (bTransitionMoviePlayed): dawn's above level 0x7F, dusk's below 0x80.
    void PlayDawnMovie(BYTE level);
    void PlayDuskMovie(BYTE level);
    // The lightning of one tick of running world clock: the flash and bolt time-outs, the
    // countdown to the next flash by nLightningFrequency, a pending flash, a flash's end.
    void UpdateLightning();
    // One flash: the grey added to the lighting, the rain turned white, the thunder (loud by
    // nNewRainLevel) and, when this machine decides, the "Weather" option is on and the thunder is
    // louder than 85, a strike with the chance nLightningStrikeChance; the flash lasts 1 to 15 ticks.
    void Flash();
    // A bolt from (x1, y1) to (x2, y2) in three passes (rgbOuter 5 pixels thick, rgbMiddle 3,
    // rgbCore 1) within pClip; with no video mode yet the active one. FALSE without a mode or clip.
    BOOL DrawLightningBolt(INT nSurface, const RECT* pClip, INT x1, INT y1, INT x2, INT y2, COLORREF rgbCore,
        COLORREF rgbMiddle, COLORREF rgbOuter);
    // The bolt's four jagged segments: five points a quarter of the remaining way apart, the
    // middle three moved by up to half of d = |dx / 4| + |dy / 4| (no jitter when d is 0).
    static std::vector<std::vector<CPoint>> BuildLightningBolt(INT x1, INT y1, INT x2, INT y2);
    // The points of one jagged segment into a new array (the caller deletes it with delete[]);
    // the count, dx / 10 + 2 or dy / 10 + 2 along the longer axis.
    static INT BuildJaggedLine(CPoint** ppPoints, INT x1, INT y1, INT x2, INT y2);
    static void JaggedLineXMajor(CPoint* pPoints, INT nCount, INT x1, INT y1, INT x2, INT y2, INT dx, INT dy, INT sx);
    static void JaggedLineYMajor(CPoint* pPoints, INT nCount, INT x1, INT y1, INT x2, INT y2, INT dx, INT dy, INT sx);
    // The transition movies (each name twice; one of the pair is picked at random) and the
    // thunder sounds.
    static const char* const NIGHT_TO_DAY_MOVIES[2];
    static const char* const DAY_TO_NIGHT_MOVIES[2];
    static const char* const THUNDER_SOUNDS[3];
    // The volume of the last thunder, percent (kept here: the sound does not keep it while
    // sound is off).
    INT nThunderVolume = 100;

    // ---- data ----
    COmnTileSet* pTileSets[5];
    CResWED* pResWED;
    COmnVRamPool* pVRamPool;
    CVidMode* pVidMode;
    BOOL bForceRedraw;
    BOOL bViewReady;
    BOOL bWEDAttached;
    INT nTileOffsetX;
    INT nTileOffsetY;
    INT nTilesX;
    INT nTilesY;
    INT nNewX;
    INT nNewY;
    CRect rViewPort;
    CRect rVRamTiles;
    CRect rRequestedTiles;
    INT nVisibleTilesX;
    INT nVisibleTilesY;
    INT nAreaX;
    INT nAreaY;
    INT nFirstTileX;
    INT nFirstTileY;
    INT nCurrentX;
    INT nCurrentY;
    CSound cThunderSound;
    INT nLightningFrequency;
    std::atomic<INT> nRainLevel;
    std::atomic<INT> nNewRainLevel;
    std::atomic<INT> nSnowLevel;
    INT nLightningCountdown;
    INT nFlashTicks;
    std::atomic<INT> bBoltVisible;
    INT nBoltTicks;
    CPoint ptBolt;
    // Written by the main thread's drawing when it swaps the day and night tile sets, read by
    // the game loop (the creatures' light and infravision).
    std::atomic<WORD> wAreaFlags;
    std::atomic<BYTE> nDayNight;
    BYTE nLoadedDayNight;
    std::atomic<BYTE> nDayNightLevel;
    std::atomic<BYTE> nTileVariants;
    BYTE nRequestMask;
    BYTE bViewPortChanged;
    DWORD dwLastScrollTick;
    INT nScrollX;
    INT nScrollY;
    CCriticalSection cViewLock;
    SHORT nScrollSpeed;
    CPoint ptScrollDest;
    INT nRequestScrollDir;
    std::atomic<BYTE> nScrollSlowdown;
    BYTE bTransitionMoviePlayed;
    BOOL bFlashPending;
    BOOL bFlashEnd;
    BYTE nLightningStrikeChance;
    std::atomic<COLORREF> rgbRain;
    std::atomic<COLORREF> rgbFlash;
    std::atomic<COLORREF> rgbWeatherTint;
    COLORREF rgbGlobalLighting;
    std::atomic<COLORREF> rgbDayNightTint;
    COLORREF rgbRainBase;
    BOOL bViewMoved;
    CGameArea* pArea;
    CVidBitmap cTextScreenPicture;
    STRREF strTextScreen;
    BYTE bTextScreen;
    WORD nTextScreenRequests;
    DWORD dwTextScreenEnd;
    INT bShaking;
    INT nShakeX;
    INT nShakeY;
    INT nShakeDecayX;
    INT nShakeDecayY;
    // The shakes started since the viewport was made (SetScreenShake with bShake non-zero), for a
    // watcher on another thread than the one that shakes.
    std::atomic<DWORD> nShakesStarted { 0 };

    // The time-stop countdown, the grey countdown and the warm-tone countdown of the game this
    // viewport's area belongs to (COmnGame::m_nTimeStopTicks, m_nTimeStopGreyTicks,
    // m_nSepiaTicks; the application's game for a viewport of no area); 0 without a game. Any
    // thread (relaxed atomics).
    LONG TimeStopTicks() const;
    LONG GreyTicks() const;
    LONG SepiaTicks() const;

private:
    // The scroll moves of one step of elapsed milliseconds at speed s, in 1/10000 pixel.
    static ULONGLONG StraightMove(ULONGLONG elapsed, ULONGLONG s);
    static ULONGLONG VerticalMove(ULONGLONG elapsed, ULONGLONG s);
    static ULONGLONG DiagonalMoveY(ULONGLONG elapsed, ULONGLONG s);
    // The milliseconds since the last scroll step (at most 500); takes the step time. Under
    // cViewLock.
    DWORD TakeScrollTime();
    // Sets the view from the scroll position (saturated to 32 bits); under cViewLock.
    void ApplyScrollPosition(LONGLONG x, LONGLONG y);
    // The active engine's video mode (pVidMode of the last render when there is none).
    CVidMode* ActiveVidMode() const;
    // Area point to screen point of the frame being drawn.
    CPoint FrameToScreen(INT x, INT y) const;
    // The glow sprite drawn through the FX steps with its frame's centre at pos.
    void DrawGroundGlowSprite(INT nSurface, const CPoint& pos, INT nSize, COLORREF rgb, DWORD dwFlags);

public:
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
    // The text screen's text: a label over the viewport, 1 pixel in from its top-left corner.
    void RenderTextScreenLabel();

    // What the working sets do with each tile drawn at a cell.
    enum ECellAction { CELL_ACQUIRE, CELL_RELEASE, CELL_REQUEST, CELL_CANCEL };
    void CellTiles(INT x, INT y, ECellAction eAction, BYTE mask, INT nPriority);
    // The requests of RequestScrolledTiles for its rectangle and direction (bCancel: cancelled).
    void ScrolledTiles(INT x1, INT y1, INT x2, INT y2, BYTE nDirection, BYTE mask, BOOL bCancel);
    // Rectangle (x1, y1)..(x2, y2), half-open, requested at nPriority or cancelled.
    void RequestRange(INT x1, INT x2, INT y1, INT y2, BYTE mask, INT nPriority, BOOL bCancel);
    // The day or night WED named by the time of day replaces the one attached.
    void SwapDayNightWED();
    // The time of day whose WED could not be attached (its name, its data): no new attempt,
    // and no new log line, until another time of day is asked for.
    BYTE nDayNightSwapRefused = 0;

    // Hands the area's lighting colour of the moment to the video mode.
    void ApplyLighting();
    // ---- end drawing and tile requests ----
};
