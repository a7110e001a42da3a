// COmnara: day and night, weather and the per-tick update of the visible area's viewport.
#include "COmnara.h"

#include "CGameArea.h"
#include "CStandInLog.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "Video3d.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// The active mode is fading out (its fade direction is not 0).
BOOL FadingOut(const CVidMode* pMode)
{
    return pMode->m_nFadeDirection != 0;
}

} // namespace

// SetDay, SetNight, StartDawn and StartDusk are recorded in CStandInLog as "COmnara::<name>":
// TEMPORARY (until the world-screen-completion issue moves the world clock's tests onto the
// viewport's state), the clock's tests follow the time of day through these entries.

void COmnara::SetDay()
{
    CStandInLog::Add("COmnara::SetDay");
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
    CStandInLog::Add("COmnara::SetNight");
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
    CStandInLog::Add("COmnara::StartDawn");
}

void COmnara::StartDusk()
{
    CStandInLog::Add("COmnara::StartDusk");
}

// TEMPORARY (the world-screen-completion issue: the tint ramps, the tile switch and the transition
// movies): a dawn or dusk step only stores its level. Recorded ("COmnara::UpdateDawn <level>
// <movie>", "COmnara::UpdateDusk ...").
void COmnara::UpdateDawn(BYTE level, BOOL bMovie)
{
    CStandInLog::Add("COmnara::UpdateDawn %d %d", level, bMovie ? 1 : 0);
    nDayNightLevel = level;
}

void COmnara::UpdateDusk(BYTE level, BOOL bMovie)
{
    CStandInLog::Add("COmnara::UpdateDusk %d %d", level, bMovie ? 1 : 0);
    nDayNightLevel = level;
}

// TEMPORARY (the world-screen-completion issue: weather, lightning and bolts): nothing happens.
void COmnara::SetCurrentWeather(COLORREF /*rgbTint*/, SHORT /*nType*/, INT /*nLevel*/, INT /*nLightning*/) { }

// TEMPORARY (the world-screen-completion issue).
void COmnara::StartLightningBolt(INT /*x*/, INT /*y*/) { }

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

    // 5. TEMPORARY (the world-screen-completion issue): lightning, flashes and bolts.
}

// TEMPORARY (the world-screen-completion issue: rain, snow and the bolt): nothing of the weather is drawn;
// recorded as "COmnara::RenderWeather". On the OpenGL display the screen's fade is drawn over the
// frame while the fade is below its maximum.
BOOL COmnara::RenderWeather(CVidMode* pMode, INT /*nSurface*/)
{
    CStandInLog::Add("COmnara::RenderWeather");
    pVidMode = pMode;
    if (pMode == nullptr) {
        return FALSE;
    }
    if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()
        && pMode->m_nFade < CVidMode::FADE_MAXIMUM) {
        FadeScreen3d();
    }
    return TRUE;
}

void COmnara::ApplyLighting()
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode != nullptr) {
        pMode->SetLightingColor(GetGlobalLighting(FALSE));
    }
}
