// The naive reference drawing of one frame for the projectile drawing tests: the frame written
// with its centre on the area point into a copy of the screen, and every changed pixel that is
// not the colour key copied back inside the viewport.
#pragma once

#include "COmnara.h"
#include "VidRef.h"
#include "afx/CPoint.h"

namespace ProjectileDrawingReference {

inline VidRef::Image Draw(const VidRef::Image& before, const COmnara& view, const CPoint& ptArea,
    const VidRef::Cell& cell, const VidRef::Display& d, DWORD dwFlags, int nTransVal)
{
    VidRef::Image want = before;
    VidRef::Image fx = before;
    VidRef::FxRender(fx, ptArea.x - view.nCurrentX + view.rViewPort.left,
        ptArea.y - view.nCurrentY + view.rViewPort.top, cell, d, dwFlags, nTransVal);
    for (int y = view.rViewPort.top; y < view.rViewPort.bottom; y++) {
        for (int x = view.rViewPort.left; x < view.rViewPort.right; x++) {
            if (fx.Get(x, y) != before.Get(x, y) && fx.Get(x, y) != d.Key()) {
                want.Set(x, y, fx.Get(x, y));
            }
        }
    }
    return want;
}

} // namespace ProjectileDrawingReference
