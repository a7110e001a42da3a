// CRainDrop: one drop of a rain storm. It falls with growing speed (the base particle's gravity,
// 1024), drifts sideways ever faster up to a little above one pixel a tick, rests one tick on the
// ground and is then put back above the view by its storm.
#pragma once

#include "CParticle.h"
#include "afx/CRect.h"

class CVidMode;

class CRainDrop : public CParticle {
public:
    // Still, one bounce (one tick of rest on the ground), the base's gravity and flags.
    CRainDrop();

    // One step between the view at the last update (rOld) and now (rNew), both in area pixels:
    // a drop the view has left behind wraps to the opposite side, the sideways speed grows by
    // ACCELERATION while it is below MAX_SIDEWAYS, and the drop moves only while the world clock
    // runs and nothing holds the world. CPARTICLE_STATE_*: 0 moving, 1 landed, 2 finished.
    SHORT AIUpdate(const CRect& rOld, const CRect& rNew);
    // The same step with the world's motion given (WeatherParticles::WorldMoves, which a storm
    // asks once for all its drops of a tick).
    SHORT AIUpdate(const CRect& rOld, const CRect& rNew, BOOL bWorldMoves);
    // Stores the colour and draws the drop as a line into the locked back surface.
    BOOL Render(CVidMode* pMode, const CRect& rClip, COLORREF rgbColor);
    // Puts the drop back, still, at (x, y) and height z (1/1024 pixel), with its bounce back.
    void Restart(INT x, INT y, INT z);

    static constexpr INT ACCELERATION = 100;
    static constexpr INT MAX_SIDEWAYS = 1024;
    static constexpr WORD BOUNCES = 1;
};
