// CGameEffectSummon: effect 67, the summon. It builds the creature of m_resource beside a point
// (m_targetX/Y, or the summoner for modes 3 and 4) in the summoner's area, gives it the allegiance
// of the mode m_param2 (0, 1, 3 follow the summoner; 2, 4 and any other keep their own; 5 turns
// against the summoner), an end timer (effect 68) unless the effect is permanent, and shows its
// arrival (CGameEffect::PlaySummonVisual with m_resource2). A party member is held to the party's
// summon limits. The effect acts once; a summoner in no area, a creature not made or one that
// stayed busy are tried again on the next pass, a creature file that does not exist or a creature
// the object table refuses for good end it (one log line).
//
// Threads: the game-loop thread, inside the summoner's effect pass (the summoner held by the
// caller); the new creature is held exclusively while it is set up.
#pragma once

#include "CGameEffect.h"

class CGameEffectSummon : public CGameEffect {
public:
    CGameEffectSummon() = default;
    CGameEffectSummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;

private:
    // The party's summon limits for a party member; FALSE (the feedback shown) when refused.
    BOOL WithinLimits(CGameSprite& summoner) const;
    // The allegiance of the mode, from the summoner's EA.
    void SetAllegiance(CGameSprite& creature, BYTE nSummonerEA) const;
};
