// CProjectileInstant: delivery at the moment of firing.
#include "CProjectileInstant.h"

void CProjectileInstant::ArriveAtOnce(CProjectile* pProjectile, CGameArea* pArea, LONG sourceId, LONG targetId)
{
    pProjectile->m_pArea = pArea;
    pProjectile->m_sourceId = sourceId;
    pProjectile->m_targetId = targetId;
    // Never in the object table: the arrival's removal would find no entry, so the projectile is
    // deleted here after its delivery.
    pProjectile->PlaySound(pProjectile->m_arrivalSound, pProjectile->m_bLoopArrivalSound, TRUE);
    pProjectile->DeliverEffects();
    pProjectile->m_pArea = nullptr;
    delete pProjectile;
}

void CProjectileInstant::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG /*targetX*/,
    LONG /*targetY*/, LONG /*extra1*/, WORD /*extra2*/)
{
    ArriveAtOnce(this, pArea, sourceId, targetId);
}
