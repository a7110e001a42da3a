// CProjectileArea: the kind-3 projectile (TEMPORARY stand-in, see the header).
#include "CProjectileArea.h"

#include <cstring>

CProjectileArea::CProjectileArea(const BYTE* pData, CGameAIBase* /*pSource*/, const CResRef& resRef)
    : CProjectileBAM(pData)
    , m_resRef(resRef)
{
    memcpy(m_areaPart, pData + PRO_SIZE_KIND2, AREA_PART_SIZE);
}
