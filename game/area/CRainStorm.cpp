// CRainStorm and its drops.
#include "CRainStorm.h"

#include "CVidMode.h"
#include "TsAssert.h"

CRainDrop::CRainDrop()
{
    m_nTrailLength = BOUNCES;
}

SHORT CRainDrop::AIUpdate(const CRect& rOld, const CRect& rNew)
{
    return AIUpdate(rOld, rNew, WeatherParticles::WorldMoves());
}

SHORT CRainDrop::AIUpdate(const CRect& rOld, const CRect& rNew, BOOL bWorldMoves)
{
    // A view that did not move wraps nothing.
    if (rOld != rNew) {
        WeatherParticles::WrapIntoView(*this, rOld, rNew);
    }
    if (m_nVX < MAX_SIDEWAYS) {
        m_nVX += ACCELERATION;
    }
    if (!bWorldMoves) {
        return CPARTICLE_STATE_FLYING;
    }
    return Update();
}

BOOL CRainDrop::Render(CVidMode* pMode, const CRect& rClip, COLORREF rgbColor)
{
    m_rgbColor = rgbColor;
    return pMode->BKRenderParticle(this, rClip, CPARTICLE_DRAW_LINES, 5);
}

void CRainDrop::Restart(INT x, INT y, INT z)
{
    m_nVX = 0;
    m_nVY = 0;
    m_nVZ = 0;
    m_nX = x;
    m_nY = y;
    m_nZ = z;
    // A fresh fall: its trail starts again and it rests once more when it lands.
    m_nAge = 0;
    m_nTrailLength = BOUNCES;
}

void CRainStorm::OnReseedWithoutArray(BOOL bBuilt)
{
    if (!bBuilt) {
        AssertionFailed(__LINE__, "CWeather", "m_pRainDrops != NULL", nullptr);
    }
}
