// The cone projectiles: an animation at the caster that turns with its target.
//   - CProjectileColorSpray (sprite "COLRSPRY"): 55 updates;
//   - CProjectileBurningHands (sprite "SPBRNHND"): 30 updates;
//   - CProjectileFlameCone (sprite "SPBRNHND"): 55 updates.
// Each is built with its sprite, palette, glow values, lifetime and the cone's side and length
// extensions (m_ptSpecial: x the side, y the length, pixels per step).
//
// TEMPORARY (the projectile-family issue): the cones' own Fire, update, lattice and triangle
// strike are not built yet; a cone flies to its target as a BAM projectile and delivers there.
#pragma once

#include "CProjectileBAM.h"

class CProjectileColorSpray : public CProjectileBAM {
public:
    CProjectileColorSpray();
    ~CProjectileColorSpray() override;

    // Updates left.
    SHORT m_nLifetime;
};

class CProjectileBurningHands : public CProjectileBAM {
public:
    CProjectileBurningHands();
    ~CProjectileBurningHands() override;

    SHORT m_nLifetime;
};

class CProjectileFlameCone : public CProjectileBAM {
public:
    CProjectileFlameCone();
    ~CProjectileFlameCone() override;

    SHORT m_nLifetime;
};
