// CGameEffectRandomSummon: effect 127, summons from a summon table. One row of the table of
// m_param2 (or of the 2DA named by m_resource) is drawn per application, and creatures of that
// row's creature file are made beside m_targetX/Y while the power budget m_param1 lasts (each takes
// its level, stat 44, from it; at least one is made). m_param2 5-9 invert the allegiance. A
// creature carries it through ApplyEffect (the party's limit of summoned allies holds for a party
// member); doors, containers and regions through ApplyToObject (traps summon this way). Every
// creature gets an end timer unless the effect is permanent and shows its arrival with
// m_resource2. The effect acts once; a carrier in no area keeps it.
//
// Threads: the game-loop thread, inside the carrier's update (the carrier held by the caller);
// each new creature is held exclusively while it is set up.
#pragma once

#include "CGameEffect.h"

class CGameAIBase;

class CGameEffectRandomSummon : public CGameEffect {
public:
    // Passes of the summoning loop in one application at most: a row whose creature takes nothing
    // from the budget (a level of 0 or less) or cannot be made would loop for ever.
    static constexpr INT MAX_PASSES = 20;

    CGameEffectRandomSummon() = default;
    CGameEffectRandomSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // The same for a door, a container or a region that received the effect; the object keeps or
    // frees the effect as its own intake decides. Answers TRUE.
    BOOL ApplyToObject(CGameAIBase* pCarrier);

private:
    // The application on carrier K; pSprite is K when it is a creature, else NULL.
    void Summon(CGameAIBase& carrier, CGameSprite* pSprite);
};
