// The incapacitating and mental-state opcodes: 2 awaken, 3 berserk, 4 calm, 24 panic, 38 silence,
// 39 sleep, 45 stun, 46 unstun, 48 vocalize, 106 morale break, 109 hold, 110 retreat, 128
// confusion, 161 remove panic, 162 remove hold, 175 and 185 hold by type, 210 stun by hit points,
// 217 sleep below 20 hit points, 242 remove confusion (23, morale, has a header of its own). Built
// by the factory (CGameEffect::CreateEffect); they live in a creature's effect lists on the
// game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 2.
class CGameEffectAwaken : public CGameEffect {
public:
    CGameEffectAwaken() = default;
    CGameEffectAwaken(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Waking, opcode 2, and the two sleeps, 39 and 217, are unrelated classes. Nothing in their
    // types links them, so a change to how sleep is kept must be checked against this override by
    // hand.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 3.
class CGameEffectBerserk : public CGameEffect {
public:
    CGameEffectBerserk() = default;
    CGameEffectBerserk(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Berserk and calm are neighbouring opcodes, 3 and 4, but two classes and not two modes of
    // one.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 4.
class CGameEffectCalm : public CGameEffect {
public:
    CGameEffectCalm() = default;
    CGameEffectCalm(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 24.
class CGameEffectPanic : public CGameEffect {
public:
    CGameEffectPanic() = default;
    CGameEffectPanic(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Panic, opcode 24, is answered by opcode 161, CGameEffectRemovePanic, further down.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 38.
class CGameEffectSilence : public CGameEffect {
public:
    CGameEffectSilence() = default;
    CGameEffectSilence(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Silence, 38, pairs with vocalize, 48.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 39.
class CGameEffectSleep : public CGameEffect {
public:
    CGameEffectSleep() = default;
    CGameEffectSleep(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // This class leaves OnRemove to the base, while CGameEffectSleepBelow20 overrides it, so the
    // two sleeps may end differently.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 45.
class CGameEffectStun : public CGameEffect {
public:
    CGameEffectStun() = default;
    CGameEffectStun(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Likewise leaves OnRemove to the base, unlike the stun by hit points, opcode 210.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 46.
class CGameEffectUnstun : public CGameEffect {
public:
    CGameEffectUnstun() = default;
    CGameEffectUnstun(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Opcode 46 is declared beside stun but does not derive from it, so it inherits none of its
    // behaviour.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 48.
class CGameEffectVocalize : public CGameEffect {
public:
    CGameEffectVocalize() = default;
    CGameEffectVocalize(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 106.
class CGameEffectMoraleBreak : public CGameEffect {
public:
    CGameEffectMoraleBreak() = default;
    CGameEffectMoraleBreak(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Separate from panic, 24, and from morale, 23, whose class is in another header.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 109.
class CGameEffectHoldCreature : public CGameEffect {
public:
    CGameEffectHoldCreature() = default;
    CGameEffectHoldCreature(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Plain hold has one opcode and the base's feedback; the hold by type below has two opcodes
    // and feedback of its own.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 110.
class CGameEffectRetreatFrom : public CGameEffect {
public:
    CGameEffectRetreatFrom() = default;
    CGameEffectRetreatFrom(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The target coordinates given to the constructor are not passed again here: the override
    // receives just the creature, so anything else it uses must come from the effect.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 128.
class CGameEffectConfusion : public CGameEffect {
public:
    CGameEffectConfusion() = default;
    CGameEffectConfusion(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Confusion, 128, and its removal, 242, stand at opposite ends of this header's later opcodes;
    // look at both when changing either.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 161.
class CGameEffectRemovePanic : public CGameEffect {
public:
    CGameEffectRemovePanic() = default;
    CGameEffectRemovePanic(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 162.
class CGameEffectRemoveHold : public CGameEffect {
public:
    CGameEffectRemoveHold() = default;
    CGameEffectRemoveHold(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Holds come from more than one class: opcode 109, and 175 and 185 through CGameEffectOp175.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 175, 185.
class CGameEffectOp175 : public CGameEffect {
public:
    CGameEffectOp175() = default;
    // The factory builds this class for both 175 and 185, so a new case for either must use this
    // constructor.
    CGameEffectOp175(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Both opcodes run the same override; whatever tells 175 from 185 must be read from the effect
    // and not from its type.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // No other class in this header overrides DisplayFeedback. The rest keep the base's version,
    // so a change to the base's feedback passes this class by unless this override calls it.
    void DisplayFeedback(CGameSprite* pSprite) override;
};

// Effect 210.
class CGameEffectStunByHitPoints : public CGameEffect {
public:
    CGameEffectStunByHitPoints() = default;
    CGameEffectStunByHitPoints(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The creature is passed in at each call, so its hit points can be looked at when the effect
    // is applied and need not be known at construction.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Called with the creature because this class stores no pointer to it. Both opcodes here whose
    // descriptions mention hit points, 210 and 217, have this hook.
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 217.
class CGameEffectSleepBelow20 : public CGameEffect {
public:
    CGameEffectSleepBelow20() = default;
    CGameEffectSleepBelow20(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The limit of 20 hit points belongs to opcode 217; plain sleep, 39, is a separate class, so
    // changing one leaves the other as it was.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // A removal step of its own, which CGameEffectSleep does not have. Keep it in mind before
    // merging the two sleep classes.
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 242.
class CGameEffectRemoveConfusion : public CGameEffect {
public:
    CGameEffectRemoveConfusion() = default;
    CGameEffectRemoveConfusion(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Answers opcode 128. Like the other removing opcodes here, it overrides no OnRemove of its
    // own.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
