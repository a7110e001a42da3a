// CGameCarriedProjectile: the carried area record of an armed projectile (TEMPORARY, the
// area-of-effect issue; see the header).
#include "CGameCarriedProjectile.h"

#include "CAreaFile.h"

CGameCarriedProjectile::CGameCarriedProjectile(
    CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData)
    : CGameCarriedObject(TYPE_PROJECTILE, pRecord, AREA_FILE_PROJECTILE_SIZE, nullptr, 0, nullptr, 0)
{
    if (pEffectData != nullptr && nEffectData != 0) {
        m_effectData.assign(pEffectData, pEffectData + nEffectData);
    }
    Place(pArea, CPoint(0, 0), CGameObject::LIST_FRONT);
}

CGameCarriedProjectile::~CGameCarriedProjectile() = default;

CGameCarriedProjectile* CGameCarriedProjectile::CreateFromAreaRecord(
    CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData, DWORD /*nElapsed*/)
{
    return new CGameCarriedProjectile(pArea, pRecord, pEffectData, nEffectData);
}
