// CProjectileFalling: the projectile that drops its sprite from the top of the view onto its
// target, optionally at a slant, and may strike everything around the impact point.
//
// Fire places it one viewport height (the world screen's view of the area) above the target's
// ground point; each update lowers it by its speed and, with a target, keeps it over the target,
// a slanted one drifting in so that its sideways offset is (height / speed) x drift and shrinks to
// 0 with the height. When the height is the speed or less it lands: with the impact switch, every
// scripted object matching the target specifier within the impact radius gets copies of the
// carried effects (those aimed at the source excepted) through an instant projectile, and the two
// impact visual effects are created; then it arrives like any projectile. The landing writes
// "TKMain: CProjectileFalling impact at <x> <y>" to the log (when logging is on).
//
// Threads: Fire and AIUpdate on the game-loop thread (THREAD_ASYNCH); Render is CProjectileBAM's.
#pragma once

#include "CAIObjectType.h"
#include "CProjectileBAM.h"

class CProjectileFalling : public CProjectileBAM {
public:
    // The visual effects the impact leaves, in order.
    static constexpr const char* IMPACT_EFFECT_1 = "SPCOMEX1";
    static constexpr const char* IMPACT_EFFECT_2 = "SPCOMEX2";
    // The projectile type that hands the copies to each struck object, and the height it is fired at.
    static constexpr WORD IMPACT_PROJECTILE_TYPE = 1;
    static constexpr LONG IMPACT_HEIGHT = 50;

    CProjectileFalling(const CResRef& sprite, const CAIObjectType& targetType);
    ~CProjectileFalling() override;

    // Height and value are not used.
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;
    void AIUpdate() override;

    CAIObjectType GetTargetType() override { return m_targetType; }
    void SetTargetType(const CAIObjectType& type) override { m_targetType = type; }

    // Non-zero: drifts sideways while falling, m_nDrift pixels per update along x.
    LONG m_bSlanted;
    LONG m_nDrift;
    // Non-zero: the impact strikes what stands within m_nImpactRadius pixels.
    LONG m_bImpact;
    SHORT m_nImpactRadius;
    CAIObjectType m_targetType;

private:
    // The landing: the area strike when the impact switch is set, then the arrival (which deletes
    // the projectile).
    void Impact();
    // Hands copies of the carried effects to one scripted object in an instant projectile.
    void StrikeAt(LONG id);
    // Moves to the pixel point (the fixed position follows).
    void PlaceAt(const CPoint& pt);
};
