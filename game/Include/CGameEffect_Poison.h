// The poison, disease and regeneration opcodes: 11 cure poison, 25 poison, 78 disease, 79 cure
// disease, 98 regeneration. Poison, disease and regeneration do not hurt or heal by themselves:
// at every effect pass each puts a periodic object (CPersistentEffect) into the live statistics,
// which hands out its strokes between passes. Built by the factory (CGameEffect::CreateEffect);
// they live in a creature's effect lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 11.
class CGameEffectCurePoison : public CGameEffect {
public:
    CGameEffectCurePoison() = default;
    CGameEffectCurePoison(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 25.
class CGameEffectPoison : public CGameEffect {
public:
    CGameEffectPoison() = default;
    CGameEffectPoison(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 78.
class CGameEffectDisease : public CGameEffect {
public:
    CGameEffectDisease() = default;
    CGameEffectDisease(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 79.
class CGameEffectCureDisease : public CGameEffect {
public:
    CGameEffectCureDisease() = default;
    CGameEffectCureDisease(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 98.
class CGameEffectRegeneration : public CGameEffect {
public:
    CGameEffectRegeneration() = default;
    CGameEffectRegeneration(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};
