// Images: opcode 236 puts a copy of the creature that carries it next to it (a plain copy, a
// misleading image, a projected image or a simulacrum, by the second parameter); the named kinds
// link their copy to its source with opcode 237, which binds a creature to a party member as its
// puppet (the puppet-master statistics) and, in a session, hands the puppet to the master's
// player. Built by the factory (CGameEffect::CreateEffect); they live in a creature's effect
// lists on the game-loop thread. The copy is new and in no area until it is placed, so the effects
// it and its source receive are handed over directly.
#pragma once

#include "CGameEffect.h"

// Effect 236.
class CGameEffectCreateImage : public CGameEffect {
public:
    // The kinds of the second parameter; any other value makes a plain copy.
    static constexpr LONG KIND_MISLEADING = 1;
    static constexpr LONG KIND_PROJECTED = 2;
    static constexpr LONG KIND_SIMULACRUM = 3;

    CGameEffectCreateImage() = default;
    CGameEffectCreateImage(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 237.
class CGameEffectOp237 : public CGameEffect {
public:
    CGameEffectOp237() = default;
    CGameEffectOp237(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
