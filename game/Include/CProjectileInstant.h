// CProjectileInstant: the projectile that arrives the moment it is fired: Fire stores the area,
// source and target, delivers and deletes the projectile. Every type without a record of its own
// falls back to it.
#pragma once

#include "CProjectile.h"

class CProjectileInstant : public CProjectile {
public:
    CProjectileInstant() = default;

    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;

    // Stores the area, source and target in pProjectile (which is never placed), plays its
    // arrival sound, delivers its effects and deletes it.
    static void ArriveAtOnce(CProjectile* pProjectile, CGameArea* pArea, LONG sourceId, LONG targetId);
};
