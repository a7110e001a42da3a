// The cone projectiles: an animation at the caster that turns with its target.
//   - CProjectileColorSpray (sprite "COLRSPRY"): strikes every object in a triangle opening from
//     the caster toward the target when fired, then hands the carried effects to the target; it
//     stays 55 updates, turning the caster toward the target, and leaves as soon as the target is
//     gone or in another area.
//   - CProjectileBurningHands (sprite "SPBRNHND"): hands the carried effects to the target when
//     fired and stays 30 updates, turning the caster while the target can be reached.
//   - CProjectileFlameCone (sprite "SPBRNHND"): starts just in front of the caster (at most 10
//     pixels away on either axis), fills the cone with a lattice of flame pieces, strikes every
//     object in its triangle, then hands the carried effects to the target; it and its pieces stay
//     55 updates.
//   - CProjectileFlamePiece: one flame of that lattice; it only animates and ends with its cone.
//
// The cone of n steps toward direction d: a step to the left or right moves 14 pixels sideways
// and 32 forward (forward for direction 0 is +y, 4 is -x, 8 is -y, 12 is +x); n is the distance
// to the target point over 32. The triangle's corners add the class's side and length extensions
// (m_ptSpecial: x the side, y the length, pixels per step) n times. The flame cone's n is held to
// MAX_FLAME_STEPS, so its lattice never exceeds 560 pieces.
//
// Threads: the game-loop thread only (Render: the BAM drawing, on the main thread).
#pragma once

#include "CProjectileBAM.h"

class CProjectileColorSpray : public CProjectileBAM {
public:
    static constexpr SHORT LIFETIME = 55;

    CProjectileColorSpray();
    ~CProjectileColorSpray() override;

    void AIUpdate() override;
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;

    // Updates left.
    SHORT m_nLifetime;
};

class CProjectileBurningHands : public CProjectileBAM {
public:
    static constexpr SHORT LIFETIME = 30;

    CProjectileBurningHands();
    ~CProjectileBurningHands() override;

    void AIUpdate() override;
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;

    SHORT m_nLifetime;
};

class CProjectileFlameCone : public CProjectileBAM {
public:
    static constexpr SHORT LIFETIME = 55;
    // The most steps a cone's lattice and triangle take.
    static constexpr WORD MAX_FLAME_STEPS = 32;

    CProjectileFlameCone();
    ~CProjectileFlameCone() override;

    void AIUpdate() override;
    // The cone stands at the start point beside sourceId's launch point and aims at (targetX,
    // targetY); targetId only receives the carried effects. extra1 is the height.
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;
    // Places the pieces one step left and (unless bLeftOnly) one step right of pt and goes on from
    // them for n - 1 more steps: n(n + 3) / 2 pieces in all (two for n of 0 or 1).
    void SpawnLattice(CPoint pt, WORD n, WORD nDirection, BOOL bLeftOnly);

    SHORT m_nLifetime;
};

class CProjectileFlamePiece : public CProjectileBAM {
public:
    // The cone's sprite, a copy of its palette, its direction and its lifetime counter.
    explicit CProjectileFlamePiece(const CProjectileFlameCone& cone);
    ~CProjectileFlamePiece() override;

    void AIUpdate() override;
    // Registers the piece and places it; the piece is deleted when the object table is full.
    void PlaceAt(CGameArea* pArea, const CPoint& pt, LONG nHeight);

    SHORT m_nLifetime;
};
