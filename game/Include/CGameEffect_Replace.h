// The opcodes that take a creature out of play: 151 replace self (the creature of a file takes
// its place), 168 destroy self, 211 imprisonment (a death in an arena game), 213 a hold out of
// play that ends through the release 212 it schedules, and 212 the release. None deletes the
// creature itself: it is asked to leave its area, which it does at its next update. Built by the
// factory (CGameEffect::CreateEffect); they live in a creature's effect lists on the game-loop
// thread.
#pragma once

#include "CGameEffect.h"

// Effect 151.
class CGameEffectReplaceSelf : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 151;
    CGameEffectReplaceSelf() = default;
    CGameEffectReplaceSelf(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 168.
class CGameEffectDestroySelf : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 168;
    CGameEffectDestroySelf() = default;
    CGameEffectDestroySelf(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 211.
class CGameEffectOp211 : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 211;
    CGameEffectOp211() = default;
    CGameEffectOp211(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 212.
class CGameEffectOp212 : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 212;
    // A release is held back while the battle music plays and more than this many releases of
    // the two periods before, less the postponements of this one, were made in the area.
    static constexpr LONG RELEASES_BEFORE_POSTPONING = 3;
    CGameEffectOp212() = default;
    CGameEffectOp212(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 213.
class CGameEffectOp213 : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 213;
    static constexpr SHORT ICON_HELD = 79;
    CGameEffectOp213() = default;
    CGameEffectOp213(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Parameter 2 of 0: the hold lasts the INTMOD dice of the creature's intelligence, in tens of
    // seconds; the end tick goes into m_duration.
    void OnAddSpecific(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};
