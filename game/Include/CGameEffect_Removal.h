// The removal opcodes (CGameEffect_Removal.cpp): they end other effects of the same creature,
// by school or secondary type up to a spell level, the effects of the strongest such spell, or
// every effect of one opcode, and then end themselves (279 with a button outside 0 to 13 does
// nothing and lasts). The effect being processed in either list is never removed.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 220: dispels the effects of school m_param2 up to spell level m_param1.
class CGameEffectOp220 : public CGameEffect {
public:
    CGameEffectOp220() = default;
    CGameEffectOp220(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 221: dispels the effects of secondary type m_param2 up to spell level m_param1.
class CGameEffectOp221 : public CGameEffect {
public:
    CGameEffectOp221() = default;
    CGameEffectOp221(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 229: dispels the strongest spell of school m_param2 up to spell level m_param1.
class CGameEffectOp229 : public CGameEffect {
public:
    CGameEffectOp229() = default;
    CGameEffectOp229(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 230: dispels the strongest spell of secondary type m_param2 up to level m_param1.
class CGameEffectOp230 : public CGameEffect {
public:
    CGameEffectOp230() = default;
    CGameEffectOp230(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 240: removes the portrait-icon effects (142) of icon m_param2.
class CGameEffectOp240 : public CGameEffect {
public:
    CGameEffectOp240() = default;
    CGameEffectOp240(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 266: removes the effects 206 of spell m_resource.
class CGameEffectRemoveEffect206 : public CGameEffect {
public:
    CGameEffectRemoveEffect206() = default;
    CGameEffectRemoveEffect206(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 270: clears statistic 70 and removes the effects 165.
class CGameEffectOp270 : public CGameEffect {
public:
    CGameEffectOp270() = default;
    CGameEffectOp270(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 279: enables button m_param2 (0 to 13) again and removes its effects 144.
class CGameEffectOp279 : public CGameEffect {
public:
    CGameEffectOp279() = default;
    CGameEffectOp279(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
