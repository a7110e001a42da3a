// The colour opcodes: 7 colour change, 8 solid glow, 9 pulsing glow, 50 a single colour pulse of
// the whole body, 51 tint, 52 light. Built by the factory (CGameEffect::CreateEffect); they live
// in a creature's effect lists on the game-loop thread.
//
// Opcodes 7, 8, 9, 51 and 52 are applied again at every pass (the statistics rebuild resets the
// animation's ranges and effects through the creature's dirty flags first) and append a record
// to the live statistics, so they end by themselves when their effect ends.
#pragma once

#include "CGameEffect.h"

// Effect 7.
class CGameEffectColorChange : public CGameEffect {
public:
    CGameEffectColorChange() = default;
    CGameEffectColorChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 8.
class CGameEffectColorGlowSolid : public CGameEffect {
public:
    CGameEffectColorGlowSolid() = default;
    CGameEffectColorGlowSolid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 9.
class CGameEffectColorGlowPulse : public CGameEffect {
public:
    CGameEffectColorGlowPulse() = default;
    CGameEffectColorGlowPulse(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 50.
class CGameEffectSingleColorPulseAll : public CGameEffect {
public:
    CGameEffectSingleColorPulseAll() = default;
    CGameEffectSingleColorPulseAll(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 51.
class CGameEffectColorTintSolid : public CGameEffect {
public:
    CGameEffectColorTintSolid() = default;
    CGameEffectColorTintSolid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 52.
class CGameEffectColorLightSolid : public CGameEffect {
public:
    CGameEffectColorLightSolid() = default;
    CGameEffectColorLightSolid(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
