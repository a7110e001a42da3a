// CProjectile: the carried area record of a projectile.
#include "CProjectile.h"

#include "CGameArea.h"

CProjectile::CProjectile(CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData)
    : CGameCarriedObject(TYPE_PROJECTILE, pRecord, AREA_FILE_PROJECTILE_SIZE, nullptr, 0, nullptr, 0)
    , m_bStoredInArea(TRUE)
{
    if (pEffectData != nullptr && nEffectData != 0) {
        m_effectData.assign(pEffectData, pEffectData + nEffectData);
    }
    Place(pArea, CPoint(0, 0), CGameObject::LIST_FRONT);
}

CProjectile::~CProjectile() = default;

CProjectile* CProjectile::CreateFromAreaRecord(
    CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData, DWORD /*nElapsed*/)
{
    return new CProjectile(pArea, pRecord, pEffectData, nEffectData);
}
