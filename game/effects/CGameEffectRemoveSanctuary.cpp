// CGameEffectRemoveSanctuary: effect 160 (see the header).
#include "CGameEffectRemoveSanctuary.h"

#include "CGameSprite.h"
#include "EffectStates.h"

namespace {

constexpr WORD REMOVE_SANCTUARY_EFFECT_SANCTUARY = 153;

} // namespace

CGameEffectRemoveSanctuary::CGameEffectRemoveSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveSanctuary::Copy()
{
    return CopyAs<CGameEffectRemoveSanctuary>();
}

// The sanctuary effects leave both lists and statistic 63 falls to 0; the glow and the overlay go
// when the next pass rebuilds the colour effects and the looks.
BOOL CGameEffectRemoveSanctuary::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::RemoveAllOfType(*pSprite, REMOVE_SANCTUARY_EFFECT_SANCTUARY);
    pSprite->m_derivedStats.m_nStat63 = 0;
    m_done = TRUE;
    return TRUE;
}
