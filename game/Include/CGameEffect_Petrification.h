// The stone and ice opcodes: 134 petrification, 43 stone to flesh, 14 defrost. Each acts once on
// the creature's base record and ends in the same call. Built by the factory
// (CGameEffect::CreateEffect); they live in a creature's effect lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 14.
class CGameEffectDefrost : public CGameEffect {
public:
    CGameEffectDefrost() = default;
    CGameEffectDefrost(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 43.
class CGameEffectStoneToFlesh : public CGameEffect {
public:
    CGameEffectStoneToFlesh() = default;
    CGameEffectStoneToFlesh(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 134.
class CGameEffectPetrification : public CGameEffect {
public:
    CGameEffectPetrification() = default;
    CGameEffectPetrification(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
