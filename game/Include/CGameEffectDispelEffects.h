// CGameEffectDispelEffects: effect 58, dispelling: the dispellable effects leave the creature,
// all of them or by a roll against their caster levels, and its equipment is put on again without
// a created weapon. Built by the factory (CGameEffect::CreateEffect); it lives in a creature's
// effect lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 58.
class CGameEffectDispelEffects : public CGameEffect {
public:
    CGameEffectDispelEffects() = default;
    CGameEffectDispelEffects(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
