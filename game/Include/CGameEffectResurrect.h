// CGameEffectResurrect: effect 32, raise dead. Clears the dead state, takes back the death
// counters, stands the creature up where it lies (or, a party member in no area, beside the
// character of slot 0) with 1 hit point, and ends. Built by the factory; it lives in a creature's
// effect lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

class CGameEffectResurrect : public CGameEffect {
public:
    CGameEffectResurrect() = default;
    CGameEffectResurrect(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // FALSE while the character of slot 0 cannot be reached: the effect stays to try again.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
