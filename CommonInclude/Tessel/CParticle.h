// CParticle: a point that flies over an area with a velocity and a height above the ground, falls
// under gravity, lands, rests while its trail shrinks away and dies. Owners (particle clouds and
// effects, rain and snow) keep lists of particles, advance each once per game tick with Update and
// draw it through CVidMode::FXRenderParticle or BKRenderParticle, which call Render on a locked
// surface. Positions are fixed-point with 10 fractional bits (1/1024 pixel) in area coordinates;
// drawing projects them with the area's 3/4 vertical foreshortening and lifts them by their height.
// The trail is recomputed from the current state at each draw, so a particle is one fixed-size
// record whatever its trail length.
//
// Arithmetic is done in 64 bits and stored back saturated to 32 bits, so no speed or counter
// overflows (large values only stop growing). A particle is used by one thread at a time.
#pragma once

#include "PlTypes.h"
#include "afx/CRect.h"

// m_wFlags: the height drops by the gravity value each tick, without acceleration.
#define CPARTICLE_FLAG_STEADY_FALL 0x1

// Update's answers.
#define CPARTICLE_STATE_FLYING 0
#define CPARTICLE_STATE_RESTING 1
#define CPARTICLE_STATE_DEAD 2

// Render's draw types.
#define CPARTICLE_DRAW_LINES 0
#define CPARTICLE_DRAW_DOTS 1
#define CPARTICLE_DRAW_BLOBS 2

// m_nLife of a particle that lives until it has landed and its trail has gone.
#define CPARTICLE_LIFE_UNLIMITED 0x7FFFFFFF

class CParticle {
public:
    // At (0, 0), height -1, still, age 0, no trail, black, gravity 1024, flags 2, unlimited life:
    // it lands on its first Update and answers DEAD then.
    CParticle();
    // The given values; age 0, unlimited life.
    CParticle(INT x, INT y, INT z, INT vx, INT vy, INT vz, COLORREF rgbColor, WORD nTrailLength, INT nGravity,
        WORD wFlags);
    CParticle(const CParticle& other);
    // Copies position, velocity, colour, age, trail length, the reserved word, gravity, flags and
    // life; the reserved byte is cleared.
    CParticle& operator=(const CParticle& other);
    ~CParticle();

    // One game tick: the life runs down (DEAD when it was 0); the height falls by the gravity
    // (CPARTICLE_FLAG_STEADY_FALL) or by the vertical speed after gravity, not below 0. Still in the
    // air: one tick older, moved by the velocity, FLYING. Landed (position and vertical speed kept):
    // RESTING while the trail shrinks by one each tick, then DEAD.
    SHORT Update();
    // Draws the particle and its trail into a locked surface: pSurface addresses the pixel at
    // (rClip.left, rClip.top), lPitch is in bytes. The trail has min(age, trail length) + 1 points,
    // walking back one tick at a time (velocity reversed, vertical speed rising by 1024 per tick
    // back); a point projects to (x >> 10, ((3 y >> 2) - height) >> 10). CPARTICLE_DRAW_LINES: a line
    // per step back through the mode's line writer, clipped to rClip (right and bottom exclusive;
    // at 32 bits only the first line); CPARTICLE_DRAW_DOTS: the points inside rClip;
    // CPARTICLE_DRAW_BLOBS: a blob of nSize (1 to 5: centre, above, left, right, below; 32 bits:
    // always the full plus) per point, each pixel inside rClip. A size outside 1 to 5 is an
    // assertion. The colour is the mode's ConvertToSurfaceColor value at the current depth (32 on
    // the OpenGL path). FALSE without a display mode or at another depth.
    BOOL Render(void* pSurface, LONG lPitch, const CRect& rClip, INT nDrawType, INT nSize);
    // The OpenGL form (tessel/CParticle3d.cpp), in the space of the mode's drawing offset: every
    // position moves by (-ox, -oy), (ox, oy) = (rClip.left - ptOffset.x, rClip.top - ptOffset.y).
    // CPARTICLE_DRAW_LINES: the line from one tick back to the current position through the
    // mode's DrawLine3d, clipped to rClip moved the same way. CPARTICLE_DRAW_DOTS and
    // CPARTICLE_DRAW_BLOBS: one GL_POINTS batch, unblended and untextured, in the particle's
    // colour, of size 1 or GetPointSize(nKind), holding the trail points inside rClip (right and
    // bottom exclusive) at (x + 0.2, y + 0.2). TRUE (nothing drawn for other draw types).
    BOOL Render3d(const RECT& rClip, const POINT& ptOffset, INT nDrawType, INT nKind);
    // The OpenGL point size of a particle kind (the size argument of the draws): kinds 3 and 4
    // 2.0, kind 5 3.0, any other 1.0.
    static FLOAT GetPointSize(INT nKind);

    // One blob centred on (x, y) (relative to pSurface, which addresses rClip's top-left), each
    // pixel only inside (0, 0, rClip width, rClip height). dwColor is a surface value.
    void RenderBlob16(
        void* pSurface, LONG lPitch, INT x, INT y, const CRect& rClip, DWORD dwColor, INT nSize);
    void RenderBlob24(
        void* pSurface, LONG lPitch, INT x, INT y, const CRect& rClip, DWORD dwColor, INT nSize);
    void RenderBlob32(void* pSurface, LONG lPitch, INT x, INT y, const CRect& rClip, DWORD dwColor);

    WORD m_nAge; // ticks spent in the air
    WORD m_nTrailLength; // the most trail points drawn; counts down while resting
    WORD m_wReserved; // kept for the owners; not read here
    COLORREF m_rgbColor;
    WORD m_wFlags; // CPARTICLE_FLAG_*
    INT m_nLife; // ticks left; CPARTICLE_LIFE_UNLIMITED for ever
    BYTE m_bReserved; // cleared by construction and assignment; not read here
    INT m_nX; // position, 1/1024 pixel
    INT m_nY;
    INT m_nZ; // height above the ground
    INT m_nVX; // velocity, 1/1024 pixel per tick
    INT m_nVY;
    INT m_nVZ;
    INT m_nGravity; // downward acceleration, 1/1024 pixel per tick per tick
};
