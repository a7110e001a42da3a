// The object type, script and movement opcodes: 72 rewrites one byte of the creature's object type,
// 82 installs a script at one of its levels, 124 moves it to a point, 222 to a random point near
// one, and 186 to another area. All are built by the factory (CGameEffect::CreateEffect) and live
// in a creature's effect lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 72.
class CGameEffectAIChange : public CGameEffect {
public:
    // The bytes m_param2 selects: EA, GENERAL, RACE, CLASS, SPECIFIC, GENDER, ALIGN.
    static constexpr LONG NUM_TYPE_BYTES = 7;

    CGameEffectAIChange() = default;
    CGameEffectAIChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The byte of m_param2 (0-6) takes the low byte of m_param1 in the current and the live type;
    // the start type becomes the live type as it stood before, with the change only when the
    // effect is permanent (which then ends). Another m_param2 changes no byte but still sets the
    // three types.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 82.
class CGameEffectSetAIScript : public CGameEffect {
public:
    CGameEffectSetAIScript() = default;
    CGameEffectSetAIScript(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The script of m_resRef at the level of the low 16 bits of m_param2 (nothing for an empty
    // name); the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 124.
class CGameEffectTeleport : public CGameEffect {
public:
    CGameEffectTeleport() = default;
    CGameEffectTeleport(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // A jump to the target point; the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 186.
class CGameEffectMoveToArea : public CGameEffect {
public:
    CGameEffectMoveToArea() = default;
    CGameEffectMoveToArea(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The move to the area m_resRef at the source point (facing the low 16 bits of m_param2,
    // delay the low 16 bits of m_param1); the effect ends once the creature stands in that area,
    // and repeats the move at every application until then.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 222.
class CGameEffectOp222 : public CGameEffect {
public:
    // The random points tried before the creature stays where it is.
    static constexpr INT NUM_ATTEMPTS = 5;

    CGameEffectOp222() = default;
    CGameEffectOp222(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // A jump to a random point within m_param1 of the target point: a creature outside the party
    // takes the first, a party member the first of five it can walk to straight; the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // One random coordinate: centre + (nRandom x 2 x nRange) / 32768 - nRange, computed in 64 bits
    // (a range from data must not overflow) and held within the 32-bit range.
    static LONG RandomCoordinate(LONG nCentre, LONG nRange, int nRandom);
};
