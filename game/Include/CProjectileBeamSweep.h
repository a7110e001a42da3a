// CProjectileBeamSweep: the sweeping beam: shown for 110 ticks, it hits its target and whatever
// lies in its band every 3 ticks, each object at most once per 60-tick window. The band's
// half-width per direction comes from the beam band table.
//
// Threads: as CProjectileBAM.
#pragma once

#include "CProjectileBeam.h"

class CProjectileBeamSweep : public CProjectileBeam {
public:
    static constexpr BYTE SWEEP_TICKS = 110;
    static constexpr INT MAX_HITS = 64;

    explicit CProjectileBeamSweep(const CResRef& animation);

    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;
    // Nothing: the sweep hands its effects over as it hits.
    void DeliverEffects() override { }
    // Hits the objects in the band (the area's polygon query over the band's four corners, with
    // the projectile's terrain table) that are neither the source nor in the hit list, and
    // records them; a full list records and hits no new object.
    virtual void CheckBeamHits();
    // Sends a copy of each carried effect to the object when it is scripted, with the source's
    // launch point read under shared access; nothing when either cannot be accessed.
    virtual void HitObject(LONG objectId, BOOL bTarget);

    // The band's offset for a direction 0-15.
    static CPoint GetBandOffset(SHORT nDirection);
    // The band's corners in this order: start + offset, start - offset, target - offset,
    // target + offset.
    static constexpr SHORT BAND_CORNERS = 4;
    static void GetBandCorners(
        const CPoint& start, const CPoint& target, const CPoint& offset, POINT corners[BAND_CORNERS]);

    LONG m_hitList[MAX_HITS];
    LONG m_nHitCount;
    LONG m_nTickCounter;
    LONG m_nHitPeriod;
    LONG m_nWindow;
    LONG m_beamTarget;
    // Objects hit so far (a count for tests and the log).
    LONG m_nHits;

protected:
    void OnTickStart() override { m_nTickCounter++; }
    void OnBeamTick() override;
    BOOL IsHit(LONG id) const;
    void AddHit(LONG id);
};
