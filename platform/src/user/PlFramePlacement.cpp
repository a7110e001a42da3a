/*
 * Works out where a fixed-size picture lands in a window and converts between the two coordinate
 * systems. PlPlaceFrame makes the placement; the other two functions apply it, one from window to
 * picture and one back, and must be given the same frame size. No state is kept between calls.
 */
#include "PlFramePlacement.h"

#include <cmath>

PlFramePlacement PlPlaceFrame(int nFrameWidth, int nFrameHeight, int nWindowWidth, int nWindowHeight)
{
    PlFramePlacement place;
    if (nFrameWidth <= 0 || nFrameHeight <= 0 || nWindowWidth <= 0 || nWindowHeight <= 0) {
        return place;
    }
    const double dWantAspect = static_cast<double>(nFrameWidth) / nFrameHeight;
    const double dRealAspect = static_cast<double>(nWindowWidth) / nWindowHeight;
    place.w = nWindowWidth;
    place.h = nWindowHeight;
    // Nearly equal aspects fill the whole window, so a rounding error in the divisions cannot cost
    // a row or column.
    if (std::fabs(dWantAspect - dRealAspect) < 0.0001) {
        return place;
    }
    if (dWantAspect > dRealAspect) {
        const double dScale = static_cast<double>(nWindowWidth) / nFrameWidth;
        place.h = static_cast<int>(std::floor(nFrameHeight * dScale));
        place.y = (nWindowHeight - place.h) / 2;
    } else {
        // For 640 x 480 in 1920 x 1080 the scale is 2.25, so w is 1440 and x is 240.
        const double dScale = static_cast<double>(nWindowHeight) / nFrameHeight;
        place.w = static_cast<int>(std::floor(nFrameWidth * dScale));
        place.x = (nWindowWidth - place.w) / 2;
    }
    return place;
}

POINT PlWindowToFrame(const PlFramePlacement& place, int nFrameWidth, int nFrameHeight, int x, int y)
{
    if (place.w <= 0 || place.h <= 0) {
        return { x, y };
    }
    const double dX = (x - place.x + 0.5) * nFrameWidth / place.w;
    const double dY = (y - place.y + 0.5) * nFrameHeight / place.h;
    // Floor keeps points over the left bar negative: in that example window x 239 gives -0.22 and
    // so -1, where a plain cast would give 0, a picture pixel.
    return { static_cast<LONG>(std::floor(dX)), static_cast<LONG>(std::floor(dY)) };
}

RECT PlFrameToWindow(const PlFramePlacement& place, int nFrameWidth, int nFrameHeight, const RECT& r)
{
    if (nFrameWidth <= 0 || nFrameHeight <= 0) {
        return r;
    }
    const double dScaleX = static_cast<double>(place.w) / nFrameWidth;
    const double dScaleY = static_cast<double>(place.h) / nFrameHeight;
    auto map = [](LONG v, double dScale, int nOffset) {
        return static_cast<LONG>(std::lround(static_cast<double>(v) * dScale)) + nOffset;
    };
    return { map(r.left, dScaleX, place.x), map(r.top, dScaleY, place.y), map(r.right, dScaleX, place.x),
        map(r.bottom, dScaleY, place.y) };
}
