// The walk along a particle's trail shared by its 2D and OpenGL drawing: 64-bit positions and
// speeds (no overflow for any 32-bit state and any trail length), projected with an arithmetic
// right shift.
#pragma once

#include "CVidModePrimitives.h"

// One point of the trail, walked back from the current state.
struct CParticleTrailWalk {
    VidPrim::Coord x, y, z, vx, vy, v;

    // The surface position of the current point.
    VidPrim::Coord ScreenX() const { return x >> 10; }
    VidPrim::Coord ScreenY() const { return (((3 * y) >> 2) - z) >> 10; }
    // One tick back in time: the velocity reversed, the vertical speed one gravity step higher.
    void Back()
    {
        x -= vx;
        y -= vy;
        z -= v;
        v += 1024;
    }
};
