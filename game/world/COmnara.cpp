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

LONG COmnara::Render(CVidMode* /*pVidMode*/, INT /*nSurface*/, LONG nScrollState, CVisibilityMap* /*pVisibility*/)
{
    CStandInLog::Add("COmnara::Render %ld", static_cast<long>(nScrollState));
    return m_nRenderAnswer;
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
