// CPersistentEffect: a periodic effect object that an effect leaves on a creature and that acts at
// every creature update apart from the effect lists: damage over time (poison, disease), healing
// over time (regeneration), an EFF resource applied again and again, a forced movement toward or
// away from a point, and two visual animations (the flicker of a creature burning or being
// electrocuted to death, and a colour pulse). Kinds (m_type): 1 burning deaths, 2 colour pulse,
// 3 poison, 4 disease, 5 regeneration and the repeated effect, 6 forced movement.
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

protected:
    // A time stop holds the creature: one runs, the creature did not stop time and its stat 197
    // (read from its current statistics) is 0.
    static BOOL IsHeldByTimeStop(CGameSprite* pSprite);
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

// The burning deaths (kept in the creature's own list): the creature flickers from bright to dark
// for 4 to 9 pairs of steps with its hurt sequence, then stays dark in its dying sequence. A
// creature already dying (sequence 5) or twitching (9) keeps its sequence. The nKind-specific
// sound and sprite effect come from the two subclasses.
class CPersistentEffectBurn : public CPersistentEffect {
public:
    CPersistentEffectBurn();

    BYTE m_brightness = 255;
    BYTE m_brightnessStep = 0;

protected:
    // The burn step with the kind's sound and sprite effect kind.
    void Burn(CGameSprite* pSprite, const char* szSound, BYTE nSpriteEffect);
    // Plays the sound at the creature on channel 14, here and on the other machines.
    static void PlaySound(const CResRef& sound, CGameSprite* pSprite);
};

class CPersistentEffectFire : public CPersistentEffectBurn {
public:
    static constexpr const char* SOUND = "FIRE";
    static constexpr BYTE SPRITE_EFFECT = 1;

    CPersistentEffectFire() = default;
    void Update(CGameSprite* pSprite, LONG nTicks) override;
    CPersistentEffect* Copy() const override { return new CPersistentEffectFire(*this); }
};

class CPersistentEffectElectric : public CPersistentEffectBurn {
public:
    static constexpr const char* SOUND = "ELEC2";
    static constexpr BYTE SPRITE_EFFECT = 2;

    CPersistentEffectElectric() = default;
    void Update(CGameSprite* pSprite, LONG nTicks) override;
    CPersistentEffect* Copy() const override { return new CPersistentEffectElectric(*this); }
};

// A colour pulse (kept in the creature's own list): each step sets the colour effect of kind
// m_colorEffectKind on all colour ranges to the current colour, then moves each channel by its
// step; kind 1 rises for m_period steps and falls for m_period steps, kind 0 the other way round.
// After 2 x m_period + 1 steps it ends, clearing the colour effects when m_restoreColors is set.
class CPersistentEffectColorPulse : public CPersistentEffect {
public:
    static constexpr INT CHANNELS = 3;

    CPersistentEffectColorPulse();
    void Update(CGameSprite* pSprite, LONG nTicks) override;
    CPersistentEffect* Copy() const override { return new CPersistentEffectColorPulse(*this); }

    // Steps per half pulse (the creator gives at least 1; 0 counts as 1).
    WORD m_period = 1;
    BOOL m_restoreColors = FALSE;
    // Channel 0 is the low byte of the colour, channel 2 the third byte.
    BYTE m_colorTarget[CHANNELS] = { 0, 0, 0 };
    BYTE m_colorCurrent[CHANNELS] = { 255, 255, 255 };
    BYTE m_colorStep[CHANNELS] = { 0, 0, 0 };
    BYTE m_colorEffectKind = 0;
};

// A forced movement (kept in the statistics list): every other pass (or once per two ticks of a
// compressed step) the creature jumps m_speed pixels toward (m_direction 2) or away from
// (m_direction 1) the reference object m_referenceId or, without one, the point (m_pointX,
// m_pointY), staying 33 pixels from the area's sides and 25 from its top and bottom. It never ends
// by itself: the next evaluation of the creature's effects empties the list, and the effect that
// built it builds it again while it lasts.
class CPersistentEffectMove : public CPersistentEffect {
public:
    static constexpr SHORT DIRECTION_AWAY = 1;
    static constexpr SHORT DIRECTION_TOWARD = 2;
    static constexpr LONG MARGIN_X = 33;
    static constexpr LONG MARGIN_Y = 25;

    CPersistentEffectMove();
    void Update(CGameSprite* pSprite, LONG nTicks) override;
    CPersistentEffect* Copy() const override { return new CPersistentEffectMove(*this); }

    SHORT m_direction = DIRECTION_AWAY;
    LONG m_speed = 6;
    LONG m_pointX = -1;
    LONG m_pointY = -1;
    LONG m_referenceId = -1;
};
