// COmnara (TEMPORARY stand-in, replaced by issue 22; see the header). The rectangles start as
// those of 640 x 480 until the application lays the screen out.
#include "COmnara.h"

#include "CStandInLog.h"

RECT COmnara::VIEWPORT_FULL = { 0, 0, 640, 480 };
RECT COmnara::VIEWPORT_PANEL90 = { 64, 0, 576, 390 };
RECT COmnara::VIEWPORT_PANEL282 = { 64, 0, 576, 198 };
RECT COmnara::VIEWPORT_PANEL154 = { 64, 0, 576, 326 };
RECT COmnara::VIEWPORT_PANEL139 = { 64, 0, 576, 341 };
RECT COmnara::VIEWPORT_PANEL110 = { 64, 0, 576, 370 };
RECT COmnara::VIEWPORT_PANEL246 = { 64, 0, 576, 234 };
RECT COmnara::VIEWPORT_WINDOW512 = { 64, 6, 576, 390 };

void COmnara::GetViewPosition(LONG* pX, LONG* pY) const
{
    if (pX != NULL) {
        *pX = m_nViewX;
    }
    if (pY != NULL) {
        *pY = m_nViewY;
    }
}

void COmnara::SetViewPosition(LONG x, LONG y, BOOL bForce)
{
    CStandInLog::Add(
        "COmnara::SetViewPosition %ld %ld %d", static_cast<long>(x), static_cast<long>(y), bForce ? 1 : 0);
    m_nViewX = x;
    m_nViewY = y;
}

void COmnara::SetDay()
{
    CStandInLog::Add("COmnara::SetDay");
    m_nLightMapMask = 1;
    m_nDayLevel = 255;
    m_dwTint = 0xFFFFFF;
}

void COmnara::SetNight()
{
    CStandInLog::Add("COmnara::SetNight");
    m_nLightMapMask = 2;
    m_nDayLevel = 0;
    m_dwTint = 0xC86464;
}

void COmnara::UpdateDawn(BYTE level, BOOL bTransitionEffect)
{
    CStandInLog::Add("COmnara::UpdateDawn %d %d", level, bTransitionEffect ? 1 : 0);
    m_nDayLevel = level;
}

void COmnara::UpdateDusk(BYTE level, BOOL bTransitionEffect)
{
    CStandInLog::Add("COmnara::UpdateDusk %d %d", level, bTransitionEffect ? 1 : 0);
    m_nDayLevel = level;
}

void COmnara::ApplyLighting() { CStandInLog::Add("COmnara::ApplyLighting"); }
