// CGameEffectMorale: effect 23, morale.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffectMorale.h"

#include "CGameSprite.h"

namespace {

// The morale the effect restores.
constexpr BYTE MORALE_RESTORED = 10;
// The set mode of the statistic changes.
constexpr LONG MORALE_MODE_SET = 1;

} // namespace

CGameEffectMorale::CGameEffectMorale(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectMorale::Copy()
{
    return CopyAs<CGameEffectMorale>();
}

BOOL CGameEffectMorale::ApplyEffect(CGameSprite* pSprite)
{
    m_param1 = MORALE_RESTORED;
    m_param2 = MORALE_MODE_SET;
    pSprite->m_baseStats.m_morale = MORALE_RESTORED;
    m_done = TRUE;
    return TRUE;
}
