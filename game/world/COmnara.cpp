// COmnara (TEMPORARY stand-in, replaced by issue 22; see the header). The rectangles start as
// those of 640 x 480 until the application lays the screen out.
#include "COmnara.h"

#include "CResWED.h"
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
    if (nAreaX > 0 && nAreaY > 0) {
        LONG maxX = nAreaX - m_rViewPort.Width();
        LONG maxY = nAreaY - m_rViewPort.Height();
        x = x > maxX ? maxX : x;
        y = y > maxY ? maxY : y;
        x = x < 0 ? 0 : x;
        y = y < 0 ? 0 : y;
    }
    m_nViewX = x;
    m_nViewY = y;
}

void COmnara::RenderOverlays(CVidMode* /*pVidMode*/, INT /*nSurface*/, CSearchBitmap* /*pSearch*/)
{
    CStandInLog::Add("COmnara::RenderOverlays");
}

void COmnara::FadeFill(CVidMode* /*pVidMode*/, INT /*nSurface*/, DWORD colour, BYTE intensity)
{
    CStandInLog::Add("COmnara::FadeFill %06lX %d", static_cast<unsigned long>(colour), intensity);
}

void COmnara::ResetTileCache() { CStandInLog::Add("COmnara::ResetTileCache"); }

void COmnara::AIUpdate() { CStandInLog::Add("COmnara::AIUpdate"); }

void COmnara::DrawEllipse(const CPoint& ptCentre, LONG nRadiusX, LONG nRadiusY, DWORD colour)
{
    CStandInLog::Add("COmnara::DrawEllipse %ld %ld %ld %ld %06lX", static_cast<long>(ptCentre.x),
        static_cast<long>(ptCentre.y), static_cast<long>(nRadiusX), static_cast<long>(nRadiusY),
        static_cast<unsigned long>(colour));
}

void COmnara::DrawRect(const CPoint& pt1, const CPoint& pt2, DWORD colour)
{
    CStandInLog::Add("COmnara::DrawRect %ld %ld %ld %ld %06lX", static_cast<long>(pt1.x), static_cast<long>(pt1.y),
        static_cast<long>(pt2.x), static_cast<long>(pt2.y), static_cast<unsigned long>(colour));
}

CPoint COmnara::ScreenToWorld(const CPoint& screenPt) const
{
    if (!m_rViewPort.PtInRect(screenPt)) {
        return CPoint(-1, -1);
    }
    return CPoint(m_nViewX + screenPt.x - m_rViewPort.left, m_nViewY + screenPt.y - m_rViewPort.top);
}
const SIZE COmnara::AREA_SIZE_MIN = { 512, 384 };
const SIZE COmnara::AREA_SIZE_MAX = { 5120, 3840 };

void COmnara::AttachWED(CResWED* pResWED, WORD areaType, BYTE nTileSet)
{
    m_pResWED = pResWED;
    m_nTileSet[0] = nTileSet;
    m_nTileSet[1] = nTileSet;
    nAreaX = 0;
    nAreaY = 0;
    if (pResWED != nullptr && pResWED->Demand() != nullptr) {
        const CWedOverlay overlay = pResWED->GetOverlay(0);
        if (overlay) {
            nAreaX = static_cast<LONG>(overlay.GetWidth()) * 64;
            nAreaY = static_cast<LONG>(overlay.GetHeight()) * 64;
        }
        pResWED->Release();
    } else if (pResWED != nullptr) {
        pResWED->Release();
    }
    CStandInLog::Add("COmnara::AttachWED %u %u %ld %ld", static_cast<unsigned>(areaType),
        static_cast<unsigned>(nTileSet), static_cast<long>(nAreaX), static_cast<long>(nAreaY));
}

void COmnara::DetachWED()
{
    m_pResWED = nullptr;
    CStandInLog::Add("COmnara::DetachWED");
}

void COmnara::PreloadTiles() { CStandInLog::Add("COmnara::PreloadTiles"); }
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

void COmnara::StartDawn() { CStandInLog::Add("COmnara::StartDawn"); }

void COmnara::StartDusk() { CStandInLog::Add("COmnara::StartDusk"); }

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
