// CSnowFlake: one flake of a snow storm. It sinks at a steady speed (GRAVITY a tick) and sways:
// it drifts one way for its sway period, pauses for a period, drifts the other way, pauses, and
// so on.
#pragma once

#include "CParticle.h"
#include "afx/CRect.h"

class CVidMode;

class CSnowFlake : public CParticle {
public:
    // Steady fall, gravity GRAVITY, no bounce; two draws: the sway direction (an odd draw drifts
    // right), then the sway period (5 to 9 steps). The first drift is the sway speed.
    CSnowFlake();

    // One step between the view at the last update (rOld) and now (rNew), in area pixels, as
    // CRainDrop::AIUpdate; a step in the air counts towards the sway period.
    SHORT AIUpdate(const CRect& rOld, const CRect& rNew);
    // The same step with the world's motion given, as CRainDrop's.
    SHORT AIUpdate(const CRect& rOld, const CRect& rNew, BOOL bWorldMoves);
    // Stores the colour and draws the flake as dots into the locked back surface.
    BOOL Render(CVidMode* pMode, const CRect& rClip, COLORREF rgbColor);
    // Puts the flake back at (x, y) and height z (1/1024 pixel); its motion stays as it was.
    void Restart(INT x, INT y, INT z);

    static constexpr INT GRAVITY = 500;
    static constexpr INT SWAY_SPEED = 1024;

    INT m_nSwaySpeed; // the drift it takes up again after a pause (its sign flips each time)
    INT m_nSwayPeriod; // steps between changes of motion
    INT m_nSwayCounter;
};
