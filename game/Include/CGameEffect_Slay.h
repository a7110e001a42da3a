// The slaying opcodes: 55 slay and 238 death by type (by the creature's object type), 209 death
// below 60 hit points. They hand a death effect (13) to the creature, which does the killing, and
// end. Built by the factory (CGameEffect::CreateEffect); they live in a creature's effect lists on
// the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 55.
class CGameEffectSlay : public CGameEffect {
public:
    CGameEffectSlay() = default;
    CGameEffectSlay(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 209.
class CGameEffectDeathBelow60 : public CGameEffect {
public:
    CGameEffectDeathBelow60() = default;
    CGameEffectDeathBelow60(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 238.
class CGameEffectDeathByType : public CGameEffect {
public:
    CGameEffectDeathByType() = default;
    CGameEffectDeathByType(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
