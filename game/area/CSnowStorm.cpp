// CSnowStorm and its flakes.
#include "CSnowStorm.h"

#include <cstdlib>

#include "CVidMode.h"
#include "TsAssert.h"

// Moves and draws snowflakes that fall steadily while swaying from side to side. Each update first
// wraps the flake into a moved view, then advances it if the world is running, and counts the
// flying updates toward the next change of sway. The random start direction and period of 5 to 9
// updates keep flakes out of step.
CSnowFlake::CSnowFlake()
{
    m_wFlags = CPARTICLE_FLAG_STEADY_FALL;
    m_nGravity = GRAVITY;
    m_nTrailLength = 0;
    m_nSwaySpeed = (rand() & 1) != 0 ? SWAY_SPEED : -SWAY_SPEED;
    m_nVX = m_nSwaySpeed;
    m_nSwayPeriod = 5 + rand() % 5;
    m_nSwayCounter = 0;
}

SHORT CSnowFlake::AIUpdate(const CRect& rOld, const CRect& rNew)
{
    return AIUpdate(rOld, rNew, WeatherParticles::WorldMoves());
}

SHORT CSnowFlake::AIUpdate(const CRect& rOld, const CRect& rNew, BOOL bWorldMoves)
{
    if (rOld != rNew) {
        WeatherParticles::WrapIntoView(*this, rOld, rNew);
    }
    // The wrap above has already been done, so flakes follow a scrolled view even while the world
    // stands still.
    if (!bWorldMoves) {
        return CPARTICLE_STATE_FLYING;
    }
    const SHORT nResult = Update();
    if (nResult == CPARTICLE_STATE_FLYING && ++m_nSwayCounter >= m_nSwayPeriod) {
        m_nSwayCounter = 0;
        // Drift, pause, drift the other way, pause.
        if (m_nVX == 0) {
            m_nVX = -m_nSwaySpeed;
        } else {
            // The speed is saved before the stop, so the next turn negates it: S, 0, -S, 0, S.
            m_nSwaySpeed = m_nVX;
            m_nVX = 0;
        }
        m_nVY = 0;
        m_nVZ = 0;
    }
    return nResult;
}

BOOL CSnowFlake::Render(CVidMode* pMode, const CRect& rClip, COLORREF rgbColor)
{
    m_rgbColor = rgbColor;
    return pMode->BKRenderParticle(this, rClip, CPARTICLE_DRAW_DOTS, 5);
}

// Velocity and sway state carry over; position and age are reset.
void CSnowFlake::Restart(INT x, INT y, INT z)
{
    m_nX = x;
    m_nY = y;
    m_nZ = z;
    m_nAge = 0;
}

COLORREF CSnowStorm::FlakeColor(COLORREF rgbColor)
{
    // Scales each channel by 230/256, so 255 becomes 229.
    const DWORD r = ((rgbColor & 0xFF) * 230) >> 8;
    const DWORD g = (((rgbColor >> 8) & 0xFF) * 230) >> 8;
    const DWORD b = (((rgbColor >> 16) & 0xFF) * 230) >> 8;
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

void CSnowStorm::OnReseedWithoutArray(BOOL bBuilt)
{
    if (!bBuilt) {
        AssertionFailed(__LINE__, "CWeather", "m_pSnowFlakes != NULL", nullptr);
    }
}
