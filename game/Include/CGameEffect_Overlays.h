// The overlay, state and movement opcodes (CGameEffect_Overlays.cpp): spell overlays drawn over
// the creature with the statistic that keeps them (154 to 158), the bright recolouring of 218,
// the haste of 317, the movement rate (126, 176), and the opcodes whose application does nothing
// (118, 313) or only ends them (125, 243). Opcode 246 has a header of its own
// (CGameEffectStat143.h).
//
// Each effect stays in its list and repeats its writes at every statistics pass while it lasts,
// except where a class says it ends. Overlays are switched through CMessageSetPortraitState.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 118: nothing; lasts its duration.
class CGameEffectShowCreatures : public CGameEffect {
public:
    CGameEffectShowCreatures() = default;
    CGameEffectShowCreatures(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 125: ends at once.
class CGameEffectKnock : public CGameEffect {
public:
    CGameEffectKnock() = default;
    CGameEffectKnock(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 126, 176: the animation's current movement rate, by m_param2: 0 raised by the signed
// low byte of m_param1, 1 set to its low byte, 2 the base rate times the signed low 16 bits of
// m_param1 per cent; the result held within 0 to 255. Nothing for an animation of base rate 0.
// Any other mode is logged once and ends the effect.
class CGameEffectMovementRate : public CGameEffect {
public:
    CGameEffectMovementRate() = default;
    CGameEffectMovementRate(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 154: statistic 66 and overlay 8 off, statistic 62 and overlay 1 on.
class CGameEffectStat62 : public CGameEffect {
public:
    CGameEffectStat62() = default;
    CGameEffectStat62(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 155: statistic 64 and overlay 5 on.
class CGameEffectStat64 : public CGameEffect {
public:
    CGameEffectStat64() = default;
    CGameEffectStat64(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 156: statistic 65 and overlay 6 on; ends on a dead creature.
class CGameEffectStat65 : public CGameEffect {
public:
    CGameEffectStat65() = default;
    CGameEffectStat65(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 157: statistic 67 and overlay 7 on, statistic 58 and the helpless state bit set.
class CGameEffectStat67 : public CGameEffect {
public:
    CGameEffectStat67() = default;
    CGameEffectStat67(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 158: statistic 62 and overlay 1 off, statistic 66 and overlay 8 on.
class CGameEffectStat66 : public CGameEffect {
public:
    CGameEffectStat66() = default;
    CGameEffectStat66(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 218: statistic 88 = m_param1, icon 80 and the seven colour ranges in colour 72; ends
// when m_param1 is 0 or the creature is dead. Its removal plays "EFF_E02" and has the colours
// put back.
class CGameEffectStat88 : public CGameEffect {
public:
    CGameEffectStat88() = default;
    CGameEffectStat88(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 243: ends at once.
class CGameEffectOp243 : public CGameEffect {
public:
    CGameEffectOp243() = default;
    CGameEffectOp243(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 313: nothing; lasts its duration.
class CGameEffectOp313 : public CGameEffect {
public:
    CGameEffectOp313() = default;
    CGameEffectOp313(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 317: the haste of opcode 16: on a slowed creature it only takes the slow away (state
// bit and icon 41); otherwise it sets the hasted bit and its icon (110 for m_param2 1, else 38).
// Statistics 155 and 185 follow m_param2 either way. A permanent one writes the base record too
// and ends.
class CGameEffectOp317 : public CGameEffect {
public:
    CGameEffectOp317() = default;
    CGameEffectOp317(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
