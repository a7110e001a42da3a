// The bouncing lightning: three built-in classes drawn from "SPLightB".
//
//   - CProjectileLightningBounce: the travelling bolt. It moves in a straight line at twice the
//     BAM speed, strikes on every even game time whatever stands within speed - 1 pixels of it
//     (the first even update after Fire strikes nothing), reflects off impassable cells, and ends
//     after its lifetime of updates, on leaving the area, or when its bounce limit (above 0) runs
//     out. A limit of -1 never ends it by bouncing.
//   - CProjectileLightningBolt: flies to its target like any BAM projectile; on arrival it hands
//     its effects to the target and releases a bounce bolt that goes on in the same direction.
//   - CProjectileLightningLauncher: never shown; its Fire releases a bounce bolt from the caster
//     toward the target point at once and discards itself.
//
// Effects aimed at the source (target type 9) go to the source when a bounce bolt is released;
// the bounce bolt carries copies of the others.
//
// Fixed-point positions as CProjectileBAM: x * 1024, y * 4096 / 3; distances in 64 bits.
// Threads: the game-loop thread only (Render: the BAM drawing, on the main thread).
#pragma once

#include "CProjectileBAM.h"

class CProjectileLightningBounce : public CProjectileBAM {
public:
    static constexpr const char* SPRITE = "SPLightB";
    static constexpr LONG LIFETIME = 60;
    static constexpr LONG NO_BOUNCE_LIMIT = -1;

    CProjectileLightningBounce();
    ~CProjectileLightningBounce() override;

    void AIUpdate() override;
    // The bolt starts at the launch point of launcherId, attributes its effects to sourceId and
    // flies toward (targetX, targetY); it has no target object. extra1 is its height.
    void Fire(CGameArea* pArea, LONG launcherId, LONG sourceId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;

    // Updates left.
    LONG m_nLifetime;
    // Wall hits after which the bolt ends when above 0; -1: no limit.
    LONG m_nBounceLimit;

private:
    // The position from the fixed-point position.
    void PositionFromExact();
    // One step back along an axis and the velocity turned round.
    void ReflectX();
    void ReflectY();
    // Whether the search-map cell of the pixel point is impassable for the terrain table.
    BOOL IsImpassable(LONG x, LONG y) const;
    // The wall rule of a blocked step.
    void Bounce();
    // Strikes everything within speed - 1 pixels.
    void StrikePass();
};

class CProjectileLightningBolt : public CProjectileBAM {
public:
    CProjectileLightningBolt();
    ~CProjectileLightningBolt() override;

    // Releases the bounce bolt from here, one step further along this bolt's path, then hands the
    // carried effects to the target as any projectile does.
    void DeliverEffects() override;
};

class CProjectileLightningLauncher : public CProjectileBAM {
public:
    CProjectileLightningLauncher();
    ~CProjectileLightningLauncher() override;

    // Releases a bounce bolt from the caster (sourceId) toward (targetX, targetY) with this
    // launcher's bounce limit and deletes the launcher; targetId is not used.
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;

    // The bounce limit given to the bolt.
    LONG m_nBounceLimit;
};
