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
    m_nViewX = x;
    m_nViewY = y;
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
