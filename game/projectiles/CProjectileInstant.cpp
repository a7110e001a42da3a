// CProjectileInstant: delivery at the moment of firing.
#include "CProjectileInstant.h"

void CProjectileInstant::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG /*targetX*/,
    LONG /*targetY*/, LONG /*extra1*/, WORD /*extra2*/)
{
    m_pArea = pArea;
    m_sourceId = sourceId;
    m_targetId = targetId;
    // Never in the object table: the arrival's removal finds no entry, so the projectile is
    // deleted here after its delivery.
    PlaySound(m_arrivalSound, m_bLoopArrivalSound, TRUE);
    DeliverEffects();
    m_pArea = nullptr;
    delete this;
}
