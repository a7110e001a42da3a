// CProjectileFalling: construction (see the header for what is not built yet).
#include "CProjectileFalling.h"

CProjectileFalling::CProjectileFalling(const CResRef& sprite, const CAIObjectType& targetType)
    : CProjectileBAM(sprite)
    , m_bSlanted(0)
    , m_nDrift(0)
    , m_bImpact(0)
    , m_nImpactRadius(0)
    , m_targetType(targetType)
{
}

CProjectileFalling::~CProjectileFalling() = default;
