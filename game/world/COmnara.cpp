// COmnara: data, WED attachment, the viewport rectangle, coordinates, view position, scrolling and
// screen shake.
#include "COmnara.h"

#include <climits>
#include <cstdlib>

#include "CEngine.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnTileSet.h"
#include "CResVRamTile.h"
#include "COmnVRamPool.h"
#include "CResWED.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

// The values of a 640 x 480 screen; the application rewrites them for its resolution.
RECT COmnara::VIEWPORT_RECT_1 = { 64, 6, 576, 390 };
RECT COmnara::VIEWPORT_RECT_2 = { 64, 6, 576, 198 };
RECT COmnara::VIEWPORT_RECT_3 = { 64, 6, 576, 326 };
RECT COmnara::VIEWPORT_RECT_4 = { 64, 6, 576, 341 };
RECT COmnara::VIEWPORT_RECT_5 = { 64, 6, 576, 370 };
RECT COmnara::VIEWPORT_RECT_6 = { 64, 6, 576, 234 };
RECT COmnara::VIEWPORT_RECT_7 = { 64, 6, 576, 390 };
// Right and bottom are the last pixels of a 640 x 480 screen here, not one past them.
RECT COmnara::VIEWPORT_RECT_FULL = { 0, 0, 639, 479 };
// Equal to the size of VIEWPORT_RECT_1: 576 - 64 = 512 and 390 - 6 = 384, or 8 x 6 tiles.
const SIZE COmnara::AREA_SIZE_MIN = { 512, 384 };
const SIZE COmnara::AREA_SIZE_MAX = { 5120, 3840 };

namespace {

// An attached area decides which game's clocks count, and the application's object game is used
// only without an area. The result can be null, which the three tick readers below turn into 0.
COmnGame* OmnaraTimeGame(const CGameArea* pArea)
{
    if (pArea != nullptr) {
        return pArea->GetGame();
    }
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

// Relaxed order is enough here, as the counter is read by itself and no other data depends on it.
LONG COmnara::TimeStopTicks() const
{
    COmnGame* pGame = OmnaraTimeGame(pArea);
    return pGame != nullptr ? pGame->m_nTimeStopTicks.load(std::memory_order_relaxed) : 0;
}

LONG COmnara::GreyTicks() const
{
    COmnGame* pGame = OmnaraTimeGame(pArea);
    return pGame != nullptr ? pGame->m_nTimeStopGreyTicks.load(std::memory_order_relaxed) : 0;
}

LONG COmnara::SepiaTicks() const
{
    COmnGame* pGame = OmnaraTimeGame(pArea);
    return pGame != nullptr ? pGame->m_nSepiaTicks.load(std::memory_order_relaxed) : 0;
}

namespace {

constexpr DWORD TILE_SET_NOT_FOUND = 0xFFFFFFFF;
constexpr INT TILE_PIXELS = 64;
constexpr LONGLONG SCROLL_UNIT = 10000; // scroll positions are in 1/10000 pixel
// A longer gap between two scroll steps counts as this much, so the view does not leap after a
// pause.
constexpr DWORD SCROLL_STEP_MAX = 500; // ms
constexpr DWORD TICKS_PER_DAY = 108000;

// The largest overlay map the loader can accept, in tiles.
constexpr LONG MAX_TILES_X = 5120 / TILE_PIXELS;
constexpr LONG MAX_TILES_Y = 3840 / TILE_PIXELS;

// Scroll positions are pixels times 10000. The largest area needs only 5120 * 10000 = 51200000,
// but a caller's x of 300000 would give 3000000000, more than an INT holds, and is cut to INT_MAX.
INT Saturate32(LONGLONG v)
{
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<INT>(v);
}

void LogViewportFault(const CResWED* pWED, const char* szWhat)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s WED: %s\n", pWED->GetResRef().GetTerminated().c_str(), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// An empty name counts as not found without a lookup.
DWORD FindTileSet(const CResRef& name)
{
    if (g_pTessel == nullptr || name.IsEmpty()) {
        return TILE_SET_NOT_FOUND;
    }
    return g_pTessel->cDimm.GetResID(name, CResTile::TILE_RES_TYPE);
}

} // namespace

std::atomic<LONG> COmnara::m_nWaterAlpha { 128 };

// Several fields start with a marker instead of a real value: tile rectangles of -1 mean that no
// tiles are held or requested, and a scroll target of (-1, -1) means none. The scroll clock starts
// at the current tick, so the first step does not count the time since system start.
COmnara::COmnara()
    : pResWED(nullptr)
    , pVRamPool(nullptr)
    , pVidMode(nullptr)
    , bForceRedraw(FALSE)
    , bViewReady(FALSE)
    , bWEDAttached(FALSE)
    , nTileOffsetX(0)
    , nTileOffsetY(0)
    , nTilesX(0)
    , nTilesY(0)
    , nNewX(0)
    , nNewY(0)
    , rViewPort(0, 0, 0, 0)
    , rVRamTiles(-1, -1, -1, -1)
    , rRequestedTiles(-1, -1, -1, -1)
    , nVisibleTilesX(0)
    , nVisibleTilesY(0)
    , nAreaX(0)
    , nAreaY(0)
    , nFirstTileX(0)
    , nFirstTileY(0)
    , nCurrentX(0)
    , nCurrentY(0)
    , nLightningFrequency(0)
    , nRainLevel(0)
    , nNewRainLevel(0)
    , nSnowLevel(0)
    , nLightningCountdown(-1)
    , nFlashTicks(0)
    , bBoltVisible(0)
    , nBoltTicks(-1)
    , ptBolt(-1, -1)
    , wAreaFlags(0)
    , nDayNight(1)
    , nLoadedDayNight(1)
    , nDayNightLevel(0xFF)
    , nTileVariants(1)
    , nRequestMask(0)
    , bViewPortChanged(0)
    , dwLastScrollTick(GetTickCount())
    , nScrollX(0)
    , nScrollY(0)
    , nScrollSpeed(0)
    , ptScrollDest(-1, -1)
    , nRequestScrollDir(0)
    , nScrollSlowdown(0)
    , bTransitionMoviePlayed(0)
    , bFlashPending(FALSE)
    , bFlashEnd(FALSE)
    , nLightningStrikeChance(1)
    , rgbRain(RGB(110, 110, 110))
    , rgbFlash(0)
    , rgbWeatherTint(0xFFFFFF)
    , rgbGlobalLighting(0xFFFFFF)
    , rgbDayNightTint(0xFFFFFF)
    , rgbRainBase(RGB(110, 110, 110))
    , bViewMoved(TRUE)
    , pArea(nullptr)
    , strTextScreen(static_cast<STRREF>(-1))
    , bTextScreen(0)
    , nTextScreenRequests(0)
    , dwTextScreenEnd(0xFFFFFFFF)
    , bShaking(0)
    , nShakeX(0)
    , nShakeY(0)
    , nShakeDecayX(0)
    , nShakeDecayY(0)
{
    // AttachWED, FreeWED and SetVRamPool tell existing sets from missing ones by these pointers.
    for (COmnTileSet*& pSet : pTileSets) {
        pSet = nullptr;
    }
}

COmnara::~COmnara()
{
    if (bWEDAttached) {
        FreeWED();
    }
}

// ---- WED ----------------------------------------------------------------------------------------

BOOL COmnara::AttachWED(CResWED* pWED, WORD wFlags, BYTE /*nDayNightWanted*/)
{
    if (pWED == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    // The old tile sets must go first, since their pointers are overwritten below.
    if (bWEDAttached) {
        FreeWED();
    }
    pResWED = pWED;
    wAreaFlags = wFlags;
    // Set before the checks that can return FALSE, so that FreeWED still gives back the Demand
    // made below.
    bWEDAttached = TRUE;
    if (pWED->Demand() == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "Demand for WED file failed.");
    }

    const CWedOverlay overlay0 = pWED->GetOverlay(0);
    if (!overlay0 || overlay0.GetWidth() > MAX_TILES_X || overlay0.GetHeight() > MAX_TILES_Y) {
        // A map the loader could never accept: requesting or walking it would take for ever.
        LogViewportFault(pWED, overlay0 ? "overlay 0 is larger than the largest area" : "no overlay 0");
        // With a size of 0 there are no tiles to request or walk. The tile sets stay null.
        nTilesX = nTilesY = 0;
        nAreaX = nAreaY = 0;
        return FALSE;
    }
    nTilesX = overlay0.GetWidth();
    nTilesY = overlay0.GetHeight();
    nAreaX = nTilesX * TILE_PIXELS;
    nAreaY = nTilesY * TILE_PIXELS;

    // Sets start without a pool, so SetVRamPool has to be called after the attachment for tiles to
    // get VRAM slots.
    pTileSets[0] = new COmnTileSet(nullptr);
    const CResRef baseName = overlay0.GetTileSet();
    const DWORD nBase = FindTileSet(baseName);
    // Only the base layer insists on its tile set. The overlays below stay empty when theirs is
    // missing.
    if (nBase == TILE_SET_NOT_FOUND) {
        const CString sMessage = "Tile set " + baseName.GetResRefStr() + " not found";
        AssertionFailed(__LINE__, __FILE__, "FALSE", sMessage);
    }
    pTileSets[0]->Load(nBase, baseName, 0, CResRef());

    // Each overlay gets a set object even when it has no usable data; such a set has a null pTiles
    // and no tiles.
    for (LONG n = 1; n < 5; n++) {
        pTileSets[n] = new COmnTileSet(nullptr);
        const CWedOverlay overlay = pWED->GetOverlay(n);
        if (!overlay || overlay.GetWidth() > MAX_TILES_X || overlay.GetHeight() > MAX_TILES_Y) {
            if (overlay) {
                LogViewportFault(pWED, "an overlay is larger than the largest area");
            }
            continue;
        }
        const CResRef name = overlay.GetTileSet();
        const DWORD nLocator = FindTileSet(name);
        if (nLocator == TILE_SET_NOT_FOUND) {
            continue;
        }
        // In an area with weather each overlay tile is paired with its rain tile, whose set has
        // the same name plus one suffix letter.
        if ((wAreaFlags & AREA_WEATHER) != 0) {
            CResRef rainName = name;
            const char szSuffix[2] = { RAIN_RESREF_SUFFIX, 0 };
            rainName.Append(szSuffix);
            pTileSets[n]->Load(nLocator, name, FindTileSet(rainName), rainName);
        } else {
            pTileSets[n]->Load(nLocator, name, 0, CResRef());
        }
    }
    return TRUE;
}

// Undoes AttachWED; FALSE means that nothing was attached. Requests are cancelled and VRAM uses
// returned while the tile sets still exist, because both belong to tiles that are deleted further
// down.
BOOL COmnara::FreeWED()
{
    if (!bWEDAttached) {
        return FALSE;
    }
    // The view stops counting as ready before anything it draws from is taken away.
    bViewReady = FALSE;
    CancelRequestedTiles(nRequestMask);
    ReleaseVRamTiles();
    if (pResWED != nullptr) {
        pResWED->Release();
        pResWED->CancelRequest();
    }
    for (COmnTileSet*& pSet : pTileSets) {
        if (pSet != nullptr) {
            // FreeTiles pauses now and then during the work; the destructor that follows finds the
            // set already empty.
            pSet->FreeTiles();
            delete pSet;
            pSet = nullptr;
        }
    }
    bWEDAttached = FALSE;
    nTilesX = 0;
    nTilesY = 0;
    return TRUE;
}

// Hands the pool to the sets that exist now. Sets made by a later AttachWED start with none and
// need another call. A null pool is refused and the current one kept.
BOOL COmnara::SetVRamPool(COmnVRamPool* pPool)
{
    if (pPool == nullptr) {
        return FALSE;
    }
    pVRamPool = pPool;
    for (COmnTileSet* pSet : pTileSets) {
        if (pSet != nullptr) {
            pSet->pVRamPool = pPool;
        }
    }
    return TRUE;
}

// Loads a share of the tiles ahead of use: Demand brings a tile in and the Release right after it
// leaves no hold on it. Nothing is loaded during a session.
void COmnara::PrecacheTiles()
{
    if (SessionServices::InSession()) {
        return;
    }
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : nullptr;
    if (pGame == nullptr && g_pTavrelTessel != nullptr) {
        pGame = g_pTavrelTessel->GetObjectGame();
    }
    DWORD nPercent = 100;
    DWORD nTimeOfDay = 0;
    if (pGame != nullptr) {
        nPercent = pGame->GetOptions().m_nTilesPrecachePercent;
        nTimeOfDay = pGame->m_worldTime.m_gameTime.load() % TICKS_PER_DAY;
    }
    if (nPercent > 100) {
        nPercent = 100;
    }
    // The time is taken within one day: a game time of 110000 leaves 2000, below 29250 and so
    // night. Areas without night tiles are treated as day.
    const BOOL bNight = (nTimeOfDay < 29250 || nTimeOfDay > 96749) && (wAreaFlags & AREA_NIGHTTILES) != 0;
    const BOOL bRain = (wAreaFlags & AREA_WEATHER) != 0 && nRainLevel.load() != 0;
    // The percentage is rounded to tenths, and that many of each ten neighbouring tiles are
    // loaded. 25 gives (25 + 5) / 10 = 3, so tiles 0, 1, 2, 10, 11, 12 and so on; 4 gives 0 and
    // loads none.
    const DWORD nShare = (nPercent + 5) / 10;
    for (COmnTileSet* pSet : pTileSets) {
        if (pSet == nullptr || pSet->pTiles == nullptr) {
            continue;
        }
        for (INT i = 0; i < pSet->nTiles; i++) {
            if (static_cast<DWORD>(i % 10) >= nShare || pSet->pTiles[i] == nullptr) {
                continue;
            }
            CResTile* pTile = pSet->pTiles[i];
            if ((bNight || bRain) && pSet->pTiles[i]->pSecondary != nullptr) {
                pTile = pSet->pTiles[i]->pSecondary;
            }
            pTile->Demand();
            pTile->Release();
        }
    }
}

// ---- viewport rectangle -------------------------------------------------------------------------

BOOL COmnara::SetViewPort(const RECT& rect)
{
    // The tile counts used below come from the WED, so it has to be attached first.
    if (!bWEDAttached) {
        return FALSE;
    }
    rViewPort = rect;
    if (pArea != nullptr) {
        CSingleLock lock(&pArea->m_critSect, TRUE);
        bViewPortChanged = 1;
    } else {
        bViewPortChanged = 1;
    }
    // One more than fits exactly, because a view that does not start on a tile edge shows part of
    // another column. A width of 512 gives 512 / 64 + 1 = 9.
    nVisibleTilesX = (rViewPort.right - rViewPort.left) / TILE_PIXELS + 1;
    nVisibleTilesY = (rViewPort.bottom - rViewPort.top) / TILE_PIXELS + 1;
    {
        // The new position and the scroll position change together under the lock, so no reader
        // sees one without the other.
        CSingleLock lock(&cViewLock, TRUE);
        nNewX = nNewY = 0;
        nScrollX = nScrollY = 0;
    }
    nCurrentX = nCurrentY = 0;
    nTileOffsetX = nTileOffsetY = 0;
    // The working sets of a previous rectangle are given back before they are forgotten.
    CancelRequestedTiles(nRequestMask);
    ReleaseVRamTiles();
    rVRamTiles.SetRect(-1, -1, -1, -1);
    rRequestedTiles.SetRect(-1, -1, -1, -1);
    nFirstTileX = nFirstTileY = 0;
    CVidMode* pMode = ActiveVidMode();
    // With more than 100 VRAM surfaces the whole area is requested at once. Otherwise it is the
    // visible tiles and a margin: 9 visible columns from column 0 give the range -3 to 11.
    if (pMode != nullptr && pMode->GetNumVRamSurfaces() > 100) {
        RequestTiles(0, 0, nTilesX, nTilesY);
    } else {
        RequestTiles(nFirstTileX - 3, nFirstTileY - 3, nFirstTileX + nVisibleTilesX + 2,
            nFirstTileY + nVisibleTilesY + 2);
    }
    bForceRedraw = TRUE;
    // Set last, when the rectangle, position and requests all belong to the new viewport.
    bViewReady = TRUE;
    return TRUE;
}

// Moves the rectangle on the screen and shifts the view by the same amount, so the world stays
// where it was on the screen. If left goes from 64 to 100 and the view from 200 to 236, world x
// 300 stays at 300 - 236 + 100 = 164. Near the area's edge SetViewPosition may limit the shift.
BOOL COmnara::MoveViewPort(const RECT& rect)
{
    if (!bWEDAttached) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    // Without an area there is nothing to lock. The area lock is taken before the view lock; other
    // code that needs both must keep this order.
    CSingleLock areaLock(pArea != nullptr ? &pArea->m_critSect : nullptr, pArea != nullptr);
    const INT dx = rect.left - rViewPort.left;
    const INT dy = rect.top - rViewPort.top;
    rViewPort = rect;
    {
        CSingleLock lock(&cViewLock, TRUE);
        // A scroll still on its way gets its target shifted too, else it would end at a different
        // place on the screen.
        if (ptScrollDest.x != -1 && ptScrollDest.y != -1
            && (ptScrollDest.x != nCurrentX || ptScrollDest.y != nCurrentY)) {
            ptScrollDest.x += dx;
            ptScrollDest.y += dy;
        }
        // SetViewPosition takes cViewLock again on the same thread, so that lock must allow nested
        // entry.
        SetViewPosition(nCurrentX + dx, nCurrentY + dy, TRUE);
    }
    bViewPortChanged = 1;
    return TRUE;
}

// ---- coordinates --------------------------------------------------------------------------------

void COmnara::WorldToScreen(CPoint& ptOut, INT x, INT y)
{
    INT viewX;
    INT viewY;
    GetViewPosition(viewX, viewY);
    // Worked out in 64 bits, so that far coordinates cannot wrap round and seem to be inside the
    // viewport.
    const LONGLONG sx = static_cast<LONGLONG>(x) - viewX + rViewPort.left;
    const LONGLONG sy = static_cast<LONGLONG>(y) - viewY + rViewPort.top;
    // The right and bottom edges count as inside. (-1, -1) is the mark for a point that is not
    // visible.
    if (sx < rViewPort.left || sx > rViewPort.right || sy < rViewPort.top || sy > rViewPort.bottom) {
        ptOut = CPoint(-1, -1);
        return;
    }
    ptOut = CPoint(static_cast<INT>(sx), static_cast<INT>(sy));
}

// Reverse of WorldToScreen: with the viewport at 64 and the view at 200, screen x 164 is world x
// 300. Only the viewport is checked, so beside an area narrower than the viewport the result can
// lie outside the area.
void COmnara::ScreenToWorld(CPoint& ptOut, const CPoint& pt)
{
    if (pt.x < rViewPort.left || pt.x > rViewPort.right || pt.y < rViewPort.top || pt.y > rViewPort.bottom) {
        ptOut = CPoint(-1, -1);
        return;
    }
    INT viewX;
    INT viewY;
    GetViewPosition(viewX, viewY);
    ptOut = CPoint(pt.x - rViewPort.left + viewX, pt.y - rViewPort.top + viewY);
}

// Both halves are read under one lock, so they belong to the same move.
void COmnara::GetViewPosition(INT& x, INT& y)
{
    CSingleLock lock(&cViewLock, TRUE);
    x = nNewX;
    y = nNewY;
}

// ---- view position and scrolling ----------------------------------------------------------------

BOOL COmnara::SetViewPosition(INT x, INT y, BOOL bSetScrollPosition)
{
    CSingleLock lock(&cViewLock, TRUE);
    const INT w = rViewPort.right - rViewPort.left;
    const INT h = rViewPort.bottom - rViewPort.top;
    // The lower limit is tested first, so that for a narrow area the second test has the last
    // word. An area 400 wide in a viewport of 512 gives 400 - 512 = -112, halved to -56: a margin
    // of 56 pixels on each side.
    if (x < 0) {
        x = 0;
        nScrollX = 0;
    }
    if (x > nAreaX - w) {
        x = nAreaX - w;
        if (x < 0) {
            x >>= 1; // an area narrower than the viewport sits in its middle
        }
        // The scroll position is pulled back with the pixel position. Otherwise scrolling against
        // the edge would pile up and have to be undone before the view moved the other way.
        nScrollX = Saturate32(static_cast<LONGLONG>(x) * SCROLL_UNIT);
    }
    if (y < 0) {
        y = 0;
        nScrollY = 0;
    }
    if (y > nAreaY - h) {
        y = nAreaY - h;
        if (y < 0) {
            y >>= 1;
        }
        nScrollY = Saturate32(static_cast<LONGLONG>(y) * SCROLL_UNIT);
    }
    nNewX = x;
    nNewY = y;
    // A jump drops any fraction of a pixel. Scroll steps pass FALSE to keep it, since slow
    // scrolling moves less than a pixel at a time.
    if (bSetScrollPosition) {
        nScrollX = Saturate32(static_cast<LONGLONG>(x) * SCROLL_UNIT);
        nScrollY = Saturate32(static_cast<LONGLONG>(y) * SCROLL_UNIT);
    }
    bViewMoved = TRUE;
    return TRUE;
}

// Speed s means s pixels in 50 ms: 100 ms at speed 10 give 100 * 10 * 10000 / 50 = 200000, or 20
// pixels. Dividing last keeps the fraction.
ULONGLONG COmnara::StraightMove(ULONGLONG elapsed, ULONGLONG s) { return elapsed * s * 10000 / 50; }

// Three quarters of the straight step, 15 pixels in the same example. It also serves as the x part
// of a diagonal step.
ULONGLONG COmnara::VerticalMove(ULONGLONG elapsed, ULONGLONG s) { return elapsed * (s * 30000 / 4) / 50; }

// Half of the straight step, 10 pixels in the same example.
ULONGLONG COmnara::DiagonalMoveY(ULONGLONG elapsed, ULONGLONG s) { return elapsed * (s * 10000 / 2) / 50; }

// Returns the milliseconds since the last call, at most SCROLL_STEP_MAX, and restarts the clock.
// Callers hold cViewLock. A tick count that has gone back to 0 counts as a long gap.
DWORD COmnara::TakeScrollTime()
{
    const DWORD now = GetTickCount();
    DWORD elapsed = now - dwLastScrollTick;
    if (now < dwLastScrollTick || elapsed > SCROLL_STEP_MAX) {
        elapsed = SCROLL_STEP_MAX;
    }
    dwLastScrollTick = now;
    return elapsed;
}

// Keeps the exact position and shows its whole pixels: 1005000 puts the view at pixel 100, and the
// remaining 5000 counts towards the next step.
void COmnara::ApplyScrollPosition(LONGLONG x, LONGLONG y)
{
    nScrollX = Saturate32(x);
    nScrollY = Saturate32(y);
    SetViewPosition(nScrollX / static_cast<INT>(SCROLL_UNIT), nScrollY / static_cast<INT>(SCROLL_UNIT), FALSE);
}

// Directions run clockwise from 1 for up, with 3 right, 5 down and 7 left; the even ones are
// diagonals. 0 and 9 do not move. Without a game the speed is 0.
void COmnara::Scroll(BYTE nDirection)
{
    if (nDirection > 9) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    ULONGLONG s = 0;
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : nullptr;
    if (pGame != nullptr) {
        s = pGame->GetScrollSpeed();
    }
    const BYTE nSlowdown = nScrollSlowdown.load();
    if (nSlowdown > 0) {
        // Each level takes a fifteenth off the speed: speed 30 at level 5 becomes 30 * 10 / 15 =
        // 20, and from level 15 on the view stands still.
        s = s * (15 - (nSlowdown < 15 ? nSlowdown : 15)) / 15;
    }
    CSingleLock lock(&cViewLock, TRUE);
    const ULONGLONG elapsed = TakeScrollTime();
    // Tested after the clock was restarted, so that idle time is not added to the first real step.
    if (nDirection == 0 || nDirection == 9) {
        return;
    }
    // Scrolling by direction gives up any scroll towards a point.
    ptScrollDest = CPoint(-1, -1);
    const LONGLONG straight = static_cast<LONGLONG>(StraightMove(elapsed, s));
    const LONGLONG vertical = static_cast<LONGLONG>(VerticalMove(elapsed, s));
    const LONGLONG diagX = vertical;
    const LONGLONG diagY = static_cast<LONGLONG>(DiagonalMoveY(elapsed, s));
    LONGLONG x = nScrollX;
    LONGLONG y = nScrollY;
    switch (nDirection) {
    case 1:
        y -= vertical;
        break;
    case 2:
        x += diagX;
        y -= diagY;
        break;
    case 3:
        x += straight;
        break;
    case 4:
        x += diagX;
        y += diagY;
        break;
    case 5:
        y += vertical;
        break;
    case 6:
        x -= diagX;
        y += diagY;
        break;
    case 7:
        x -= straight;
        break;
    default: // 8
        x -= diagX;
        y -= diagY;
        break;
    }
    ApplyScrollPosition(x, y);
}

// Takes one timed step towards (x, y); callers repeat it until ptScrollDest is back at (-1, -1). A
// speed of 0 or less jumps there at once.
void COmnara::ScrollToward(INT x, INT y, SHORT nSpeed)
{
    CSingleLock lock(&cViewLock, TRUE);
    if (nSpeed <= 0) {
        SetViewPosition(x, y, TRUE);
        ptScrollDest = CPoint(-1, -1);
        return;
    }
    const ULONGLONG elapsed = TakeScrollTime();
    const ULONGLONG s = static_cast<ULONGLONG>(nSpeed);
    const LONGLONG mx = static_cast<LONGLONG>(StraightMove(elapsed, s));
    const LONGLONG my = static_cast<LONGLONG>(VerticalMove(elapsed, s));
    const LONGLONG diagX = my;
    const LONGLONG diagY = static_cast<LONGLONG>(DiagonalMoveY(elapsed, s));
    const LONGLONG destX = static_cast<LONGLONG>(x) * SCROLL_UNIT;
    const LONGLONG destY = static_cast<LONGLONG>(y) * SCROLL_UNIT;
    const LONGLONG dx = destX - nScrollX;
    const LONGLONG dy = destY - nScrollY;
    const LONGLONG adx = dx < 0 ? -dx : dx;
    const LONGLONG ady = dy < 0 ? -dy : dy;

    // What is left on both axes fits in this step, so the view lands exactly on the target and
    // does not swing past it.
    if (adx <= mx && ady <= my) {
        nScrollX = Saturate32(destX);
        nScrollY = Saturate32(destY);
        SetViewPosition(x, y, FALSE);
        ptScrollDest = CPoint(-1, -1);
        return;
    }
    LONGLONG nx = nScrollX;
    LONGLONG ny = nScrollY;
    // x is snapped and only y still has a full step to go.
    if (adx <= mx) {
        nx = destX;
        ny += dy >= 1 ? my : -my;
    } else if (dy >= -my && dy <= 6) {
        // The upper bound is 6 (1/10000 pixel), not my: a small positive dy takes the diagonal
        // step below, which overshoots in y, and the next step snaps y.
        ny = destY;
        nx += dx >= 1 ? mx : -mx;
    } else {
        // Both axes are still far off, so this is a diagonal step, with the same proportions as in
        // Scroll.
        nx += dx > 0 ? diagX : -diagX;
        ny += dy > 0 ? diagY : -diagY;
    }
    ApplyScrollPosition(nx, ny);
}

// ---- screen shake -------------------------------------------------------------------------------

void COmnara::SetScreenShake(INT bShake, WORD nDecaySteps, const CPoint& amplitude)
{
    CSingleLock lock(pArea != nullptr ? &pArea->m_critSect : nullptr, pArea != nullptr);
    // Amplitudes are kept with 10 fraction bits, so they are limited to 2097151, which still fits
    // an INT after the multiplication by 1024.
    const LONGLONG limit = INT_MAX / 1024;
    const LONGLONG ax = amplitude.x > limit ? limit : (amplitude.x < -limit ? -limit : amplitude.x);
    const LONGLONG ay = amplitude.y > limit ? limit : (amplitude.y < -limit ? -limit : amplitude.y);
    // A step count of 0 counts as 1; a shake that moves decays by at least 1, else it would swing
    // for ever.
    const INT nSteps = nDecaySteps == 0 ? 1 : nDecaySteps;
    bShaking = bShake;
    if (bShake) {
        nShakesStarted.fetch_add(1);
    }
    nShakeX = static_cast<INT>(ax * 1024);
    nShakeY = static_cast<INT>(ay * 1024);
    // The offset is taken off in nSteps equal parts: amplitude 10 over 5 steps is 10240 with a
    // decay of 2048. An axis without amplitude has no decay.
    nShakeDecayX = ax == 0 ? 0 : (std::abs(nShakeX) / nSteps > 0 ? std::abs(nShakeX) / nSteps : 1);
    nShakeDecayY = ay == 0 ? 0 : (std::abs(nShakeY) / nSteps > 0 ? std::abs(nShakeY) / nSteps : 1);
}

// Moves the view off its place for one frame and prepares the next offset. After TRUE the caller
// must pass ptSaved to RestoreScreenShake; after FALSE nothing was moved or saved.
BOOL COmnara::ApplyScreenShake(CPoint& ptSaved)
{
    if (!bShaking) {
        return FALSE;
    }
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : nullptr;
    // While the world clock or time itself is stopped the shake waits, with its offsets unchanged.
    if (pGame == nullptr || pGame->m_worldTime.m_active.load() == 0 || TimeStopTicks() != 0) {
        return FALSE;
    }
    const DWORD nTime = pGame->m_worldTime.m_gameTime.load();
    INT x;
    INT y;
    GetViewPosition(x, y);
    ptSaved = CPoint(x, y);
    // The shift by 10 drops the fraction bits. The move goes through the usual limits, so at the
    // area's edge the view cannot shake outwards.
    SetViewPosition(x + (nShakeX >> 10), y + (nShakeY >> 10), TRUE);
    // The offset swings from side to side and shrinks only when it is positive and the game time
    // is in the first half of an 8-tick cycle. 2048 with decay 512 becomes 512 - 2048 = -1536, or
    // +1536 when the random bit is clear. The smaller of the two is used, so the last step ends
    // exactly at 0.
    auto step = [nTime](INT& nOffset, INT nDecay) {
        if (nOffset < 1 || nTime % 8 > 3) {
            nOffset = -nOffset;
        } else {
            nOffset = (nDecay < nOffset ? nDecay : nOffset) - nOffset;
            if ((rand() & 0x4000) == 0) {
                nOffset = -nOffset;
            }
        }
    };
    step(nShakeX, nShakeDecayX);
    step(nShakeY, nShakeDecayY);
    return TRUE;
}

void COmnara::RestoreScreenShake(const CPoint& ptSaved)
{
    SetViewPosition(ptSaved.x, ptSaved.y, TRUE);
    // The shake ends only here, once both offsets are 0 and the view is back in place.
    if (nShakeX == 0 && nShakeY == 0) {
        bShaking = 0;
    }
}

// ---- helpers ------------------------------------------------------------------------------------

CVidMode* COmnara::ActiveVidMode() const
{
    // Also called on the main thread (the effects of a frame's objects) while the game loop may
    // switch screens: the active screen is read with the switch's ordering.
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    // Falls back on the mode stored in the viewport when no screen is active; the result can still
    // be null.
    return pMode != nullptr ? pMode : pVidMode;
}

// Uses nCurrentX and nCurrentY, not the newer position GetViewPosition returns. Nothing is
// clipped, so the point may lie outside the viewport.
CPoint COmnara::FrameToScreen(INT x, INT y) const
{
    return CPoint(x - nCurrentX + rViewPort.left, y - nCurrentY + rViewPort.top);
}
