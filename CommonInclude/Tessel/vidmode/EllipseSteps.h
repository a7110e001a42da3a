// The step sequence of the first region of the midpoint ellipse algorithm for semi-axes a and b:
// one byte per step along x, 1 where y steps too, 0 where it does not. The ellipse outlines
// (CVidMode::CalculateArc) and the 3D fireball's ring of flame points are both laid out from it.
//
// The count of bytes written is returned: at least one, and for a = b > 0 at most a. Any thread.
#pragma once

#include "PlTypes.h"

namespace VidEllipse {

inline INT Steps(INT a, INT b, BYTE* pSteps)
{
    const LONGLONG a2 = static_cast<LONGLONG>(a) * a;
    const LONGLONG b2 = static_cast<LONGLONG>(b) * b;
    LONGLONG limit = 2 * a2 * b;
    LONGLONG d = (a2 >> 2) - a2 * b;
    LONGLONG t = 0;
    INT nCount = 0;
    do {
        d += b2 + t;
        if (d < 0) {
            pSteps[nCount] = 0;
        } else {
            pSteps[nCount] = 1;
            limit -= 2 * a2;
            d -= limit;
        }
        t += 2 * b2;
        nCount++;
    } while (t < limit);
    return nCount;
}

} // namespace VidEllipse
