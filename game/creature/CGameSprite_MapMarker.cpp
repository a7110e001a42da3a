// CGameSprite: the creature's marker on the area map (TEMPORARY (the periphery-I issue: portrait
// and area-map dots): see the header).
#include "CGameSprite.h"
#include "CVidMode.h"

void CGameSprite::RenderMapMarker(CVidMode* pVidMode, const RECT& rClip, const POINT& ptMap)
{
    if (pVidMode == nullptr) {
        return;
    }
    POINT aDot[9];
    int n = 0;
    for (LONG dy = -1; dy <= 1; dy++) {
        for (LONG dx = -1; dx <= 1; dx++) {
            aDot[n++] = POINT { ptMap.x + dx, ptMap.y + dy };
        }
    }
    pVidMode->BKDrawPoints(aDot, n, rClip, RGB(0xFF, 0xFF, 0xFF), FALSE);
}
