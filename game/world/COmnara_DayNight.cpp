// COmnara: day and night, weather, lightning and the per-tick update of the visible area's
// viewport.
#include "COmnara.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "Video3d.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

// The transition movies. Each name is held twice, and a transition picks one of the pair at
// random: both name the same movie.
const char* const COmnara::NIGHT_TO_DAY_MOVIES[2] = { "NITEDAY", "NITEDAY" };
const char* const COmnara::DAY_TO_NIGHT_MOVIES[2] = { "DAYNITE", "DAYNITE" };
const char* const COmnara::THUNDER_SOUNDS[3] = { "Amb_E13a", "Amb_E13b", "Amb_E13f" };

namespace {

// The active mode is fading out (its fade direction is not 0).
BOOL FadingOut(const CVidMode* pMode)
{
    return pMode->m_nFadeDirection != 0;
}

// The game's input modes of a cut scene.
constexpr DWORD MODE_CUTSCENE = 0x1016E;
constexpr DWORD MODE_CUTSCENE_NOTALK = 0x3016E;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CScreenWorld* World()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorld : nullptr;
}

BOOL SessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

BOOL SessionHost()
{
    return SessionOpen() && g_pTessel->cNetwork.GetSessionHosting();
}

// The world screen is the active screen.
BOOL WorldActive()
{
    CScreenWorld* pWorld = World();
    return pWorld != nullptr && g_pTavrelTessel->m_pActiveEngine == pWorld;
}

BOOL CutSceneMode()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    const DWORD nMode = pGame->m_gameSave.m_mode;
    return nMode == MODE_CUTSCENE || nMode == MODE_CUTSCENE_NOTALK;
}

// Hands a transition movie to the world screen; TRUE when it started on this machine.
BOOL PlayTransitionMovie(const char* const aNames[2])
{
    const char* szName = aNames[rand() % 2];
    CScreenWorld* pWorld = World();
    if (pWorld == nullptr) {
        return FALSE;
    }
    return pWorld->PlayMovie(CResRef(szName), FALSE, FALSE);
}

// The host of a session plays the transition movies for areas without day and night while a
// loaded area has night tiles.
BOOL HostWithNightArea()
{
    COmnGame* pGame = Game();
    return SessionHost() && pGame != nullptr && pGame->IsExtendedNightAreaLoaded();
}

// The darkest half of a transition's rain base colour (night), shared by dawn and dusk.
COLORREF NightRainBase(DWORD u)
{
    return RGB((u * 40 >> 8) + 70, (u * 40 >> 8) + 70, (u * 20 >> 8) + 90);
}

COLORREF DayRainBase(DWORD v)
{
    return RGB((v * 20 >> 8) + 90, (v * 20 >> 8) + 90, (v * 10 >> 8) + 100);
}

} // namespace

void (*COmnara::s_pfnTrace)(const char* szLine) = nullptr;

namespace {

// One line for the test hook, when it is set.
void TraceDayNight(const char* szName)
{
    if (COmnara::s_pfnTrace != nullptr) {
        COmnara::s_pfnTrace(szName);
    }
}

void TraceDayNightStep(const char* szName, BYTE level, BOOL bMovie)
{
    if (COmnara::s_pfnTrace != nullptr) {
        char szLine[64];
        snprintf(szLine, sizeof(szLine), "%s %d %d", szName, static_cast<int>(level), bMovie ? 1 : 0);
        COmnara::s_pfnTrace(szLine);
    }
}

} // namespace

void COmnara::SetDay()
{
    TraceDayNight("COmnara::SetDay");
    if ((wAreaFlags & AREA_DAYNIGHT) != 0) {
        nTileVariants = static_cast<BYTE>((nTileVariants.load() | 1) & ~2);
        nDayNight = static_cast<BYTE>((nDayNight.load() | 1) & ~2);
        nDayNightLevel = 0xFF;
        rgbDayNightTint = RGB(255, 255, 255);
        rgbRainBase = RGB(110, 110, 110);
    }
    bTransitionMoviePlayed = 0;
}

void COmnara::SetNight()
{
    TraceDayNight("COmnara::SetNight");
    if ((wAreaFlags & AREA_DAYNIGHT) != 0) {
        nTileVariants = static_cast<BYTE>((nTileVariants.load() | 2) & ~1);
        nDayNight = static_cast<BYTE>((nDayNight.load() | 2) & ~1);
        nDayNightLevel = 0;
        rgbDayNightTint = RGB(100, 100, 200);
        rgbRainBase = RGB(70, 70, 90);
    }
    bTransitionMoviePlayed = 0;
}

void COmnara::StartDawn()
{
    TraceDayNight("COmnara::StartDawn");
}

void COmnara::StartDusk()
{
    TraceDayNight("COmnara::StartDusk");
}

void COmnara::UpdateDawn(BYTE level, BOOL bMovie)
{
    TraceDayNightStep("COmnara::UpdateDawn", level, bMovie);
    if ((wAreaFlags & AREA_DAYNIGHT) == 0) {
        if (HostWithNightArea()) {
            PlayDawnMovie(level);
        }
        return;
    }
    const BOOL bNightTiles = (wAreaFlags & AREA_NIGHTTILES) != 0;
    if (level < 0x80) {
        // The night half: the area is dark until the sun comes up (its last step, 0x7F, too).
        if (bNightTiles && (nDayNight.load() & 2) == 0) {
            SetNight();
        }
        const DWORD u = level & 0x7F;
        rgbDayNightTint = RGB((u * 160 >> 8) + 100, (u * 200 >> 8) + 100, ((u * 110 >> 8) + 200) & 0xFF);
        rgbRainBase = NightRainBase(u);
    } else {
        if (bNightTiles && (nTileVariants.load() & 1) == 0) {
            if (!bMovie || !WorldActive() || CutSceneMode()) {
                SetDay();
            } else if (PlayTransitionMovie(NIGHT_TO_DAY_MOVIES)) {
                // The world screen switches the tiles when it comes back after the movie.
                World()->m_bNightToDayPending = 1;
            }
        }
        const DWORD v = (static_cast<DWORD>(level) * 2) & 0xFF;
        rgbDayNightTint = RGB(((v * 75 >> 8) + 180) & 0xFF, ((v * 55 >> 8) + 200) & 0xFF, 255);
        rgbRainBase = DayRainBase(v);
    }
    nDayNightLevel = level;
}

void COmnara::UpdateDusk(BYTE level, BOOL bMovie)
{
    TraceDayNightStep("COmnara::UpdateDusk", level, bMovie);
    if ((wAreaFlags & AREA_DAYNIGHT) == 0) {
        if (HostWithNightArea()) {
            PlayDuskMovie(level);
        }
        return;
    }
    const BOOL bNightTiles = (wAreaFlags & AREA_NIGHTTILES) != 0;
    if (level < 0x80) {
        if (bNightTiles && (nTileVariants.load() & 2) == 0) {
            if (!bMovie || !WorldActive()) {
                SetNight();
            } else if (PlayTransitionMovie(DAY_TO_NIGHT_MOVIES)) {
                World()->m_bDayToNightPending = 1;
            }
        }
        const DWORD u = level & 0x7F;
        rgbDayNightTint = RGB(((u * 310 >> 8) + 100) & 0xFF, (u * 200 >> 8) + 100, 200);
        rgbRainBase = NightRainBase(u);
    } else {
        if (bNightTiles && (nDayNight.load() & 1) == 0 && level > 0x81) {
            SetDay();
        }
        const DWORD v = (static_cast<DWORD>(level) * 2) & 0xFF;
        rgbDayNightTint = RGB(255, ((v * 55 >> 8) + 200) & 0xFF, ((v * 55 >> 8) + 200) & 0xFF);
        rgbRainBase = DayRainBase(v);
    }
    nDayNightLevel = level;
}

void COmnara::PlayDawnMovie(BYTE level)
{
    if (level > 0x7F && !bTransitionMoviePlayed) {
        PlayTransitionMovie(NIGHT_TO_DAY_MOVIES);
        bTransitionMoviePlayed = 1;
    }
}

void COmnara::PlayDuskMovie(BYTE level)
{
    if (level < 0x80 && !bTransitionMoviePlayed) {
        PlayTransitionMovie(DAY_TO_NIGHT_MOVIES);
        bTransitionMoviePlayed = 1;
    }
}

void COmnara::SetCurrentWeather(COLORREF rgbTint, SHORT nType, INT nLevel, INT nLightning)
{
    rgbWeatherTint = rgbTint;
    switch (nType) {
    case COMNARA_WEATHER_TYPE_NOWEATHER:
        nLightningFrequency = 0;
        nLightningCountdown = -1;
        nNewRainLevel = nLevel;
        break;
    case COMNARA_WEATHER_TYPE_RAIN:
        if (nLightning == 0) {
            nLightningFrequency = 0;
            bFlashEnd = TRUE;
        } else {
            // The first flash comes on the next tick.
            nLightningCountdown = 0;
            nLightningFrequency = nLightning;
        }
        nNewRainLevel = nLevel;
        break;
    case COMNARA_WEATHER_TYPE_SNOW:
        nSnowLevel = nLevel;
        break;
    default:
        break;
    }
}

void COmnara::StartLightningBolt(INT x, INT y)
{
    bFlashPending = TRUE;
    {
        // The main thread draws the bolt from a copy of its point.
        CSingleLock lock(&cViewLock, TRUE);
        ptBolt = CPoint(x, y);
    }
    nBoltTicks = 30;
    bBoltVisible = TRUE;
}

void COmnara::AIUpdate()
{
    // 1. The text screen ends once its time has passed (a duration of -1 never ends).
    if (bTextScreen && dwTextScreenEnd != 0xFFFFFFFF
        && static_cast<LONG>(GetTickCount() - dwTextScreenEnd) > 0) {
        EndTextScreen();
    }

    // 2. The directional scroll's slowdown runs out.
    BYTE nSlowdown = nScrollSlowdown.load();
    while (nSlowdown > 0
        && !nScrollSlowdown.compare_exchange_weak(nSlowdown, static_cast<BYTE>(nSlowdown - 1))) { }

    // 3. The area hears that its view moved (it places the sound listener again).
    BOOL bMoved;
    {
        CSingleLock lock(&cViewLock, TRUE);
        bMoved = bViewMoved;
        bViewMoved = FALSE;
    }
    if (bMoved && pArea != nullptr) {
        pArea->UpdateListenerPosition();
    }

    // 4. One step of the screen fade; a fade-in stops at the present maximum (which the dark-screen
    // recovery may have lowered), so that no colour is scaled above its full value.
    CVidMode* pMode = ActiveVidMode();
    if (pMode != nullptr) {
        if (FadingOut(pMode)) {
            if (pMode->m_nFade > 0) {
                pMode->m_nFade--;
            }
        } else if (pMode->m_nFade < 30 && pMode->m_nFade < CVidMode::FADE_MAXIMUM) {
            pMode->m_nFade++;
        }
    }

    // 5. Lightning, only while the world clock runs and time does not stand still.
    COmnGame* pGame = Game();
    const BOOL bClockRuns = pGame == nullptr || pGame->m_worldTime.m_active;
    if (bClockRuns && TimeStopTicks() == 0) {
        UpdateLightning();
    }
}

void COmnara::UpdateLightning()
{
    if (nFlashTicks > 0 && --nFlashTicks == 0) {
        bFlashEnd = TRUE;
        nLightningCountdown = -1;
    }
    if (nBoltTicks >= 0) {
        nBoltTicks--;
        if (nBoltTicks < 1) {
            nBoltTicks = -1;
            bBoltVisible = FALSE;
        }
    }
    if (nLightningCountdown == -1) {
        const INT r = rand();
        switch (nLightningFrequency) {
        case 0x40:
            nLightningCountdown = (r * 1000 >> 15) + 150;
            break;
        case 0x80:
            nLightningCountdown = (r * 700 >> 15) + 100;
            break;
        case 0xC0:
            nLightningCountdown = (r * 200 >> 15) + 45;
            break;
        default:
            break;
        }
    } else {
        nLightningCountdown--;
        if (nLightningCountdown < 1) {
            nLightningCountdown = -1;
            bFlashPending = TRUE;
        }
    }
    if (bFlashPending) {
        bFlashPending = FALSE;
        Flash();
    }
    if (bFlashEnd) {
        bFlashEnd = FALSE;
        rgbFlash = 0;
        rgbRain = rgbRainBase;
        nLightningCountdown = -1;
    }
}

void COmnara::Flash()
{
    const DWORD g = static_cast<DWORD>(rand()) * 155 >> 15;
    rgbFlash = RGB(g, g, g);
    rgbRain = RGB(255, 255, 255);

    // The thunder: one of the three sounds, loud by the rain asked for.
    const CResRef thunder(THUNDER_SOUNDS[rand() % 3]);
    if (cThunderSound.m_cResRef.GetResRef() != thunder) {
        cThunderSound.m_cResRef.SetResRef(thunder, TRUE, TRUE);
    }
    cThunderSound.SetChannel(1, nullptr);
    switch (nNewRainLevel.load()) {
    case 0:
        nThunderVolume = 40 + rand() % 10;
        break;
    case 4:
        nThunderVolume = 50 + rand() % 10;
        break;
    case 8:
        nThunderVolume = 80 + rand() % 10;
        break;
    case 12:
        nThunderVolume = 90 + rand() % 10;
        break;
    default:
        break;
    }
    cThunderSound.SetVolume(nThunderVolume);

    // Only the machine that decides for the session lets the lightning strike.
    const BOOL bDecides = !SessionOpen() || SessionHost();
    COmnGame* pGame = Game();
    const BOOL bWeatherOn = pGame == nullptr || pGame->GetOptions().m_bWeatherEnabled != 0;
    if (bDecides && bWeatherOn && nThunderVolume > 85) {
        const INT nRoll = rand() * 100 >> 15;
        if (nRoll <= nLightningStrikeChance && pArea != nullptr) {
            pArea->LightningStrike();
        }
    }
    cThunderSound.Play(FALSE);
    nFlashTicks = (rand() * 15 >> 15) + 1;
}

BOOL COmnara::RenderWeather(CVidMode* pMode, INT nSurface)
{
    TraceDayNight("COmnara::RenderWeather");
    pVidMode = pMode;
    if (pMode == nullptr) {
        return FALSE;
    }
    // Rain and snow are drawn by the weather object's storms over the area in view.
    // The storms draw in area pixels over the part of the area in view, into the viewport's
    // rectangle of the back surface.
    CScreenWorld* pWorld = World();
    if (pWorld != nullptr) {
        const CRect rLock(rViewPort);
        const CRect rArea(nCurrentX, nCurrentY, nCurrentX + rLock.Width(), nCurrentY + rLock.Height());
        if (nRainLevel.load() != 0) {
            const COLORREF rgb = pMode->ApplyBrightnessContrast(pMode->ApplyFadeAmount(rgbRain.load()));
            pWorld->m_weather.m_cRainStorm.Render(pMode, rLock, rArea, rgb);
        }
        if (nSnowLevel.load() != 0) {
            const COLORREF rgb = CSnowStorm::FlakeColor(pMode->ApplyBrightnessContrast(rgbGlobalLighting));
            pWorld->m_weather.m_cSnowStorm.Render(pMode, rLock, rArea, rgb);
        }
    }
    if (bBoltVisible.load()) {
        CPoint bolt;
        {
            CSingleLock lock(&cViewLock, TRUE);
            bolt = ptBolt;
        }
        CPoint p;
        WorldToScreen(p, bolt.x, bolt.y);
        if (p.x != -1 || p.y != -1) {
            const RECT rClip = rViewPort;
            DrawLightningBolt(nSurface, &rClip, p.x, rViewPort.top, p.x, p.y, RGB(255, 255, 255), RGB(0, 200, 255),
                RGB(0, 50, 200));
        }
    }
    if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()
        && pMode->m_nFade < CVidMode::FADE_MAXIMUM) {
        FadeScreen3d();
    }
    return TRUE;
}

std::vector<std::vector<CPoint>> COmnara::BuildLightningBolt(INT x1, INT y1, INT x2, INT y2)
{
    CPoint p[5];
    p[0] = CPoint(x1, y1);
    p[4] = CPoint(x2, y2);
    for (INT n = 1; n <= 3; n++) {
        p[n].x = p[n - 1].x + (p[4].x - p[n - 1].x) / 4;
        p[n].y = p[n - 1].y + (p[4].y - p[n - 1].y) / 4;
    }
    const INT d = std::abs((x2 - x1) / 4) + std::abs((y2 - y1) / 4);
    if (d != 0) {
        for (INT n = 1; n <= 3; n++) {
            p[n].x += rand() % d - d / 2;
            p[n].y += rand() % d - d / 2;
        }
    }
    std::vector<std::vector<CPoint>> aSegments;
    for (INT n = 0; n < 4; n++) {
        CPoint* pPoints = nullptr;
        const INT nCount = BuildJaggedLine(&pPoints, p[n].x, p[n].y, p[n + 1].x, p[n + 1].y);
        aSegments.emplace_back(pPoints, pPoints + nCount);
        delete[] pPoints;
    }
    return aSegments;
}

BOOL COmnara::DrawLightningBolt(INT nSurface, const RECT* pClip, INT x1, INT y1, INT x2, INT y2, COLORREF rgbCore,
    COLORREF rgbMiddle, COLORREF rgbOuter)
{
    if (pVidMode == nullptr) {
        pVidMode = ActiveVidMode();
    }
    CVidMode* pMode = pVidMode;
    const std::vector<std::vector<CPoint>> aSegments = BuildLightningBolt(x1, y1, x2, y2);
    if (pMode == nullptr || pClip == nullptr) {
        return FALSE;
    }
    // Outer glow, then the middle band, then the core, each over the whole bolt.
    const struct {
        INT nThickness;
        COLORREF rgb;
    } aPasses[3] = { { 5, rgbOuter }, { 3, rgbMiddle }, { 1, rgbCore } };
    for (const auto& pass : aPasses) {
        for (const std::vector<CPoint>& segment : aSegments) {
            for (size_t n = 1; n < segment.size(); n++) {
                const CPoint& a = segment[n - 1];
                const CPoint& b = segment[n];
                if (pass.nThickness > 1) {
                    pMode->DrawThickLine(a.x, a.y, b.x, b.y, nSurface, *pClip, pass.nThickness, pass.rgb);
                } else {
                    pMode->DrawLine(a.x, a.y, b.x, b.y, nSurface, *pClip, pass.rgb);
                }
            }
        }
    }
    return TRUE;
}

INT COmnara::BuildJaggedLine(CPoint** ppPoints, INT x1, INT y1, INT x2, INT y2)
{
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const INT dx = std::abs(x2 - x1);
    const INT sx = x2 >= x1 ? 1 : -1;
    const INT dy = y2 - y1;
    const INT nCount = dy < dx ? dx / 10 + 2 : dy / 10 + 2;
    CPoint* pPoints = new CPoint[nCount];
    *ppPoints = pPoints;
    if (dy < dx) {
        JaggedLineXMajor(pPoints, nCount, x1, y1, x2, y2, dx, dy, sx);
    } else {
        JaggedLineYMajor(pPoints, nCount, x1, y1, x2, y2, dx, dy, sx);
    }
    return nCount;
}

// The walk along x: a point every 10th step; while more than 10 steps remain the point is jittered
// on both axes, in the last 10 steps on y only, by less than the steps remaining.
void COmnara::JaggedLineXMajor(CPoint* pPoints, INT nCount, INT x1, INT y1, INT x2, INT y2, INT dx, INT dy, INT sx)
{
    INT x = x1;
    INT y = y1;
    INT nError = 0;
    INT nPoint = 0;
    pPoints[nPoint++] = CPoint(x1, y1);
    for (INT nStep = 1; nStep <= dx && nPoint < nCount - 1; nStep++) {
        x += sx;
        nError += dy;
        if (2 * nError >= dx) {
            y++;
            nError -= dx;
        }
        if (nStep % 10 == 0) {
            const INT nLeft = dx - nStep;
            if (nLeft > 10) {
                pPoints[nPoint++] = CPoint(x + rand() % 10, y + rand() % 10);
            } else {
                pPoints[nPoint++] = CPoint(x, nLeft > 0 ? y + rand() % nLeft : y);
            }
        }
    }
    while (nPoint < nCount) {
        pPoints[nPoint++] = CPoint(x2, y2);
    }
}

// The walk along y, as along x with the axes exchanged.
void COmnara::JaggedLineYMajor(CPoint* pPoints, INT nCount, INT x1, INT y1, INT x2, INT y2, INT dx, INT dy, INT sx)
{
    INT x = x1;
    INT y = y1;
    INT nError = 0;
    INT nPoint = 0;
    pPoints[nPoint++] = CPoint(x1, y1);
    for (INT nStep = 1; nStep <= dy && nPoint < nCount - 1; nStep++) {
        y++;
        nError += dx;
        if (2 * nError >= dy) {
            x += sx;
            nError -= dy;
        }
        if (nStep % 10 == 0) {
            const INT nLeft = dy - nStep;
            if (nLeft > 10) {
                pPoints[nPoint++] = CPoint(x + rand() % 10, y + rand() % 10);
            } else {
                pPoints[nPoint++] = CPoint(nLeft > 0 ? x + rand() % nLeft : x, y);
            }
        }
    }
    while (nPoint < nCount) {
        pPoints[nPoint++] = CPoint(x2, y2);
    }
}

void COmnara::ApplyLighting()
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode != nullptr) {
        pMode->SetLightingColor(GetGlobalLighting(FALSE));
    }
}
