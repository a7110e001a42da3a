// CGameEffectUnsummon: effect 68, the end of a summoned creature. A creature outside the party
// vanishes with a flash (m_resource, "SPGFLSH1" when empty) shown here and on the other machines,
// and leaves its area on its next update. A party member stays and the effect ends; a creature in
// no area keeps the effect until it is in an area again. Its text shows only with m_param1 1.
//
// Threads: the game-loop thread, inside the creature's effect pass (the creature held by the
// caller).
#pragma once

#include "CGameEffect.h"

class CGameEffectUnsummon : public CGameEffect {
public:
    CGameEffectUnsummon() = default;
    CGameEffectUnsummon(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void DisplayFeedback(CGameSprite* pSprite) override;
};
