// CPersistentEffect: a periodic effect object that an effect leaves on a creature and that acts at
// every creature update apart from the effect lists: damage over time (poison, disease), healing
// over time (regeneration) and an EFF resource applied again and again. Kinds (m_type): 3 poison,
// 4 disease, 5 regeneration and the repeated effect, (1 burning deaths, 2 colour pulse and 6
// forced movement are built with their opcodes).
//
// Ownership: one list holds each object and deletes it through the virtual destructor: the
// creature's own list (CPersistentEffectVisualList) or its derived statistics' list
// (CPersistentEffectList). Objects step on the game-loop thread inside the creature's update; the
// effects they make go to the creature's AddEffect.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CGameEffect;
class CGameSprite;

class CPersistentEffect {
public:
    static constexpr SHORT TYPE_BURN = 1;
    static constexpr SHORT TYPE_COLOR_PULSE = 2;
    static constexpr SHORT TYPE_POISON = 3;
    static constexpr SHORT TYPE_DISEASE = 4;
    static constexpr SHORT TYPE_REGENERATION = 5;
    static constexpr SHORT TYPE_REPEAT_EFFECT = 5;
    static constexpr SHORT TYPE_MOVE = 6;

    CPersistentEffect() = default;
    virtual ~CPersistentEffect() = default;
    CPersistentEffect(const CPersistentEffect&) = default;
    CPersistentEffect& operator=(const CPersistentEffect&) = delete;

    // One step; nTicks is the number of game ticks since the previous step (1 in a normal update).
    // The object reports its end through m_done.
    virtual void Update(CGameSprite* pSprite, LONG nTicks) = 0;
    // A new object of the same kind whose fields all equal this one's.
    virtual CPersistentEffect* Copy() const = 0;

    // Set by the object's own step when it has finished.
    BOOL m_done = FALSE;
    // Set from outside (RemoveByType) to cancel the object.
    BOOL m_removed = FALSE;
    // Remaining flicker pairs of the burn kinds.
    SHORT m_repeats = 0;
    SHORT m_type = 0;
    // Object id of the source of the effect that built it.
    LONG m_sourceId = -1;
    // Step counter; the statistics list writes its pass counter here before each step.
    LONG m_tick = 0;
};

// The timed kinds: they act once per due game second for m_ticksLeft ticks. m_mode 0 acts while
// m_amount is above 0 (one point a second), 2 gives m_perStep a second, 3 gives m_perStep every
// m_interval seconds.
class CPersistentEffectTimed : public CPersistentEffect {
public:
    static constexpr SHORT MODE_AMOUNT = 0;
    static constexpr SHORT MODE_PER_SECOND = 2;
    static constexpr SHORT MODE_INTERVAL = 3;

    // The timed step: the time-stop gate (and the cut-scene gate for the kinds that have it),
    // then the kind's work once per due second, at most nMaxDue of them.
    void Update(CGameSprite* pSprite, LONG nTicks) override;

    SHORT m_mode = 0;
    SHORT m_amount = -1;
    SHORT m_perStep = 1;
    SHORT m_interval = 1;
    LONG m_ticksLeft = 0;
    SHORT m_intervalCounter = 0;

protected:
    // The work of one due second; FALSE ends the step.
    virtual BOOL DoSecond(CGameSprite* pSprite) = 0;
    // The work after the due seconds (the repeated effect applies there).
    virtual void AfterSeconds(CGameSprite* /*pSprite*/) { }
    // Ticks the step adds to m_tick (the poison kind 2), the cut-scene gate and the most due
    // seconds of one step.
    LONG m_nTickIncrement = 1;
    BOOL m_bCutSceneGate = TRUE;
    LONG m_nMaxDue = 1000;
    // One due second of damage (poison, disease): a damage effect of the points; FALSE once the
    // creature has no hit points left.
    BOOL DamageSecond(CGameSprite* pSprite);
};

class CPersistentEffectPoison : public CPersistentEffectTimed {
public:
    CPersistentEffectPoison();
    CPersistentEffect* Copy() const override { return new CPersistentEffectPoison(*this); }

protected:
    BOOL DoSecond(CGameSprite* pSprite) override { return DamageSecond(pSprite); }
};

class CPersistentEffectDisease : public CPersistentEffectTimed {
public:
    CPersistentEffectDisease();
    CPersistentEffect* Copy() const override { return new CPersistentEffectDisease(*this); }

protected:
    BOOL DoSecond(CGameSprite* pSprite) override { return DamageSecond(pSprite); }
};

class CPersistentEffectRegeneration : public CPersistentEffectTimed {
public:
    CPersistentEffectRegeneration();
    CPersistentEffect* Copy() const override { return new CPersistentEffectRegeneration(*this); }

protected:
    BOOL DoSecond(CGameSprite* pSprite) override;
};

// An EFF resource applied again and again. It keeps the source fields of the effect that built it
// (that effect may leave the creature before this object does).
class CPersistentEffectRepeatEffect : public CPersistentEffectTimed {
public:
    CPersistentEffectRepeatEffect();
    CPersistentEffect* Copy() const override { return new CPersistentEffectRepeatEffect(*this); }
    // Takes the source point, source id, second id and target point of the building effect.
    void SetSourceEffect(const CGameEffect& effect);

    CResRef m_resourceName;
    LONG m_sourceX = -1;
    LONG m_sourceY = -1;
    LONG m_effectSourceId = -1;
    LONG m_sourceTarget = -1;
    LONG m_targetX = -1;
    LONG m_targetY = -1;

protected:
    BOOL DoSecond(CGameSprite* pSprite) override;
    void AfterSeconds(CGameSprite* pSprite) override;

private:
    // Applications chosen by the due seconds of the current step.
    LONG m_nCount = 0;
};
