// CProjectileFalling: the projectile that drops its sprite from the top of the view onto its
// target, optionally at a slant, and may strike everything around the impact point.
//
// TEMPORARY (the message-families-II issue): its fall and impact are not built yet; it flies to
// its target as a BAM projectile and delivers there.
#pragma once

#include "CAIObjectType.h"
#include "CProjectileBAM.h"

class CProjectileFalling : public CProjectileBAM {
public:
    CProjectileFalling(const CResRef& sprite, const CAIObjectType& targetType);
    ~CProjectileFalling() override;

    CAIObjectType GetTargetType() override { return m_targetType; }
    void SetTargetType(const CAIObjectType& type) override { m_targetType = type; }

    // Non-zero: drifts sideways while falling, m_nDrift pixels per update along x.
    LONG m_bSlanted;
    LONG m_nDrift;
    // Non-zero: the impact strikes what stands within m_nImpactRadius pixels.
    LONG m_bImpact;
    SHORT m_nImpactRadius;
    CAIObjectType m_targetType;
};
