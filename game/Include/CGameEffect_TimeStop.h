// The time-stop and tracking opcodes 231, 273, 304 and 307. Built by the factory
// (CGameEffect::CreateEffect); they run on the game-loop thread inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 231.
class CGameEffectOp231 : public CGameEffect {
public:
    CGameEffectOp231() = default;
    CGameEffectOp231(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 273.
class CGameEffectOp273 : public CGameEffect {
public:
    CGameEffectOp273() = default;
    CGameEffectOp273(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 304.
class CGameEffectOp304 : public CGameEffect {
public:
    CGameEffectOp304() = default;
    CGameEffectOp304(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 307.
class CGameEffectOp307 : public CGameEffect {
public:
    CGameEffectOp307() = default;
    CGameEffectOp307(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
