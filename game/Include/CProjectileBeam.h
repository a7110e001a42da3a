// CProjectileBeam: a beam instead of a flying missile: a row of frames of one BAM from the
// source's launch point to the target, kept up for a number of ticks while the source turns to
// face the target. The plain beam delivers its effects the moment it is fired and then only
// shows itself for 30 ticks; CProjectileBeamSweep hits what the beam touches.
//
// Threads: as CProjectileBAM.
#pragma once

#include "CProjectileBAM.h"

class CProjectileBeam : public CProjectileBAM {
public:
    static constexpr BYTE BEAM_TICKS = 30;

    // From the animation name; nTicks: how long the beam is shown.
    CProjectileBeam(const CResRef& animation, BYTE nTicks = BEAM_TICKS);

    void AIUpdate() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;

    BYTE m_nTicksLeftBeam;
    BYTE m_nStepCount;
    LONG m_nHeightDifference;
    BYTE m_bBright;
    // The step from one frame to the next, in 1/1024 pixel (y scaled by 4/3).
    CPoint m_step;

protected:
    // Per-tick hooks of the sweep: at the tick's start, and after the beam followed its source.
    virtual void OnTickStart() { }
    virtual void OnBeamTick() { }
    // The tick's beginning: FALSE when the beam is gone or the tick is held.
    BOOL BeginTick();
};
