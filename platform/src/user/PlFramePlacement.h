// Where a picture of a fixed size is shown in a window of another size (internal to the user
// area): scaled by nearest pixel, its aspect kept, centred between black bars. The rule is the
// one the 2D presenter gets from SDL's logical size, so both output paths place a frame alike:
// the picture fills the axis on which it is relatively larger, its other extent is rounded down
// and centred (the odd pixel of the bars goes to the right or bottom one).
#pragma once

#include "PlTypes.h"

// The picture's rectangle in the window, top-left origin.
struct PlFramePlacement {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Where a nFrameWidth x nFrameHeight picture goes in a nWindowWidth x nWindowHeight window. Every
// size must be above 0 (else the placement is empty).
PlFramePlacement PlPlaceFrame(int nFrameWidth, int nFrameHeight, int nWindowWidth, int nWindowHeight);

// The picture pixel that window pixel (x, y) shows under the placement, by the nearest-pixel
// rule: frame x = floor((x - left + 0.5) * frame width / shown width), and likewise for y.
// Points over the bars give positions outside the picture (negative, or at least its size).
POINT PlWindowToFrame(const PlFramePlacement& place, int nFrameWidth, int nFrameHeight, int x, int y);

// A picture rectangle in window coordinates under the placement (each edge scaled and rounded,
// then moved by the bar).
RECT PlFrameToWindow(const PlFramePlacement& place, int nFrameWidth, int nFrameHeight, const RECT& r);
