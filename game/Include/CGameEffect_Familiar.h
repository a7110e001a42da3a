// The familiar opcodes: 192 gives the protagonist (the party member of character slot 0) a
// familiar chosen by its mage level and alignment, with a hit-point bonus for the master and the
// two watches below on the familiar; 195 waits on the familiar for its death and then punishes the
// protagonist; 196 keeps the game's familiar flag up to date and, in the expansion campaign,
// swaps the familiar once for its stronger form. Built by the factory (CGameEffect::CreateEffect);
// they live in a creature's effect lists on the game-loop thread, and every effect they give
// another creature goes out as a message.
#pragma once

#include "CGameEffect.h"

// Effect 192.
class CGameEffectOp192 : public CGameEffect {
public:
    CGameEffectOp192() = default;
    CGameEffectOp192(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 195.
class CGameEffectOp195 : public CGameEffect {
public:
    CGameEffectOp195() = default;
    CGameEffectOp195(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 196.
class CGameEffectOp196 : public CGameEffect {
public:
    CGameEffectOp196() = default;
    CGameEffectOp196(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // A loaded game has its familiar flag right at once.
    BOOL OnLoad(CGameSprite* pSprite) override;
};
