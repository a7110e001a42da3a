// TEMPORARY (a later issue: day and night, and the area's render of 7.103 in full): the lighting
// colour handed to the video mode and the old viewport calls of the area's render, each recorded
// in CStandInLog as "COmnara::<name> ...".
#include "COmnara.h"

#include "CStandInLog.h"

void COmnara::ApplyLighting() { CStandInLog::Add("COmnara::ApplyLighting"); }

void COmnara::RenderOverlays(CVidMode* /*pMode*/, INT /*nSurface*/, CSearchBitmap* /*pSearch*/)
{
    CStandInLog::Add("COmnara::RenderOverlays");
}

void COmnara::FadeFill(CVidMode* /*pMode*/, INT /*nSurface*/, DWORD colour, BYTE intensity)
{
    CStandInLog::Add("COmnara::FadeFill %06lX %d", static_cast<unsigned long>(colour), intensity);
}

void COmnara::ResetTileCache() { CStandInLog::Add("COmnara::ResetTileCache"); }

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
