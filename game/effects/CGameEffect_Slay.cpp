// Slay (55), death by type (238) and death below 60 hit points (209). They do not kill by
// themselves: on a match they hand a death effect (13) of the ordinary kind (slay, death below 60)
// or the collapsing kind (death by type) to the creature, which carries the death out, and end.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffect_Slay.h"

#include "CGameEffectDeath.h"
#include "CGameSprite.h"
#include "EffectStates.h"

namespace {

constexpr SHORT HIT_POINTS_SPARED = 60;

// Hands a death of the kind, from the effect's source, to the creature.
void HandDeath(CGameEffect& effect, CGameSprite& sprite, LONG nKind)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, static_cast<WORD>(CGameEffectDeath::EFFECT_ID));
    item.param2 = nKind;
    CGameEffect* pDeath = CGameEffect::CreateEffect(&item, CPoint(effect.m_sourceX, effect.m_sourceY),
        effect.m_sourceId, CPoint(effect.m_targetX, effect.m_targetY), effect.m_sourceTarget);
    if (pDeath != nullptr) {
        sprite.AddEffect(pDeath, 1, TRUE, TRUE);
    }
}

// The death of the kind when the creature's current object type matches the effect's field
// (m_param2) and value (m_param1); nothing for a field outside 2-8.
void SlayByType(CGameEffect& effect, CGameSprite& sprite, LONG nKind)
{
    if (EffectStates::MatchesObjectType(sprite.GetAIType(), effect.m_param1, effect.m_param2)) {
        HandDeath(effect, sprite, nKind);
    }
    effect.m_done = TRUE;
}

} // namespace

// ---- CGameEffectSlay (55) ----

CGameEffectSlay::CGameEffectSlay(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSlay::Copy()
{
    return CopyAs<CGameEffectSlay>();
}

BOOL CGameEffectSlay::ApplyEffect(CGameSprite* pSprite)
{
    SlayByType(*this, *pSprite, CGameEffectDeath::KIND_NORMAL);
    return TRUE;
}

// ---- CGameEffectDeathBelow60 (209) ----

CGameEffectDeathBelow60::CGameEffectDeathBelow60(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDeathBelow60::Copy()
{
    return CopyAs<CGameEffectDeathBelow60>();
}

BOOL CGameEffectDeathBelow60::ApplyEffect(CGameSprite* pSprite)
{
    if (pSprite->m_baseStats.m_hitPoints < HIT_POINTS_SPARED) {
        HandDeath(*this, *pSprite, CGameEffectDeath::KIND_NORMAL);
    }
    m_done = TRUE;
    return TRUE;
}

// ---- CGameEffectDeathByType (238) ----

CGameEffectDeathByType::CGameEffectDeathByType(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectDeathByType::Copy()
{
    return CopyAs<CGameEffectDeathByType>();
}

BOOL CGameEffectDeathByType::ApplyEffect(CGameSprite* pSprite)
{
    SlayByType(*this, *pSprite, CGameEffectDeath::KIND_COLLAPSING);
    return TRUE;
}
