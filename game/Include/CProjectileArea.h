// CProjectileArea: the area-of-effect projectile of a kind-3 PRO record.
//
// TEMPORARY stand-in (the area-of-effect issue): it flies as the BAM projectile of the record's
// first 512 bytes and delivers to its target on arrival; the area part of the record, the
// resource name and the target filter are kept for the real class. It is never written with its
// area (the area record's armed projectiles are carried by CGameCarriedProjectile).
#pragma once

#include "CProjectileBAM.h"

class CGameAIBase;

class CProjectileArea : public CProjectileBAM {
public:
    static constexpr DWORD AREA_PART_SIZE = 256;

    // pData: the whole kind-3 resource (PRO_SIZE_KIND3 bytes).
    CProjectileArea(const BYTE* pData, CGameAIBase* pSource, const CResRef& resRef);

    CAIObjectType GetTargetType() override { return m_targetType; }
    void SetTargetType(const CAIObjectType& type) override { m_targetType = type; }

    BYTE m_areaPart[AREA_PART_SIZE];
    CResRef m_resRef;
    CAIObjectType m_targetType;
};
