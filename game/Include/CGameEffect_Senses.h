// The senses, speed and lasting-condition opcodes: 16 haste, 40 slow, 60 casting failure, 63
// infravision, 64 infravision off, 66 translucency, 69 non-detection, 70 end of non-detection, 74
// blindness, 75 cure blindness, 76 feeble mind, 77 its cure, 80 deafness, 81 its cure, 114 dither,
// 163 remove movement rate, 164 clear intoxication. Built by the factory
// (CGameEffect::CreateEffect); they live in a creature's effect lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 16.
class CGameEffectHaste : public CGameEffect {
public:
    // Spelled out because the five-argument constructor below suppresses the implicit default one.
    // The class adds no data members, so the state of an object built this way is whatever
    // CGameEffect's own default construction leaves.
    CGameEffectHaste() = default;
    // None of the five arguments has a default. The source is a CPoint but the target is two loose
    // numbers, x before y; sourceId, targetX and targetY are all LONG, so swapping them still
    // compiles.
    CGameEffectHaste(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    // Every class in this header overrides this, since a duplicate built as another class would
    // run that class's ApplyEffect instead. The return type stays the base pointer, so a caller
    // that needs the concrete class has to cast.
    CGameEffect* Copy() override;
    // Unlike 200 or 213, no class of this header overrides OnRemove, so none of these opcodes has
    // end-of-effect code of its own; the class-specific work starts here.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 40.
class CGameEffectSlow : public CGameEffect {
public:
    CGameEffectSlow() = default;
    CGameEffectSlow(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Slow and haste are siblings under CGameEffect, so a change to the body of one is not
    // inherited by the other.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 60.
class CGameEffectCastingFailure : public CGameEffect {
public:
    CGameEffectCastingFailure() = default;
    // pEffect is a pointer to const, so the constructor cannot alter the item's record through it.
    CGameEffectCastingFailure(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The creature is the sole argument and the class has no fields, so whatever differs between
    // two casting-failure effects has to sit in members inherited from CGameEffect.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 63.
class CGameEffectInfravision : public CGameEffect {
public:
    CGameEffectInfravision() = default;
    CGameEffectInfravision(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 64.
class CGameEffectInfravisionOff : public CGameEffect {
public:
    CGameEffectInfravisionOff() = default;
    CGameEffectInfravisionOff(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Switching infravision off is a class of its own, not a flag on 63, so a type test for one
    // never matches the other.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 66.
class CGameEffectTranslucent : public CGameEffect {
public:
    CGameEffectTranslucent() = default;
    CGameEffectTranslucent(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    // Not a const method, so it cannot be called through a pointer to a const effect.
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 69.
class CGameEffectNonDetection : public CGameEffect {
public:
    CGameEffectNonDetection() = default;
    CGameEffectNonDetection(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 70.
class CGameEffectEndNonDetection : public CGameEffect {
public:
    CGameEffectEndNonDetection() = default;
    CGameEffectEndNonDetection(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The non-detection effect is not handed in; the creature is the only argument this opcode
    // gets to work on.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 74.
class CGameEffectBlindness : public CGameEffect {
public:
    CGameEffectBlindness() = default;
    CGameEffectBlindness(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The override keyword turns any drift from the base signature, such as bool for BOOL, into a
    // compile error instead of a silent second method.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 75.
class CGameEffectCureBlindness : public CGameEffect {
public:
    CGameEffectCureBlindness() = default;
    CGameEffectCureBlindness(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 76.
class CGameEffectFeeblemindedness : public CGameEffect {
public:
    CGameEffectFeeblemindedness() = default;
    CGameEffectFeeblemindedness(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 77.
class CGameEffectCureFeeblemindedness : public CGameEffect {
public:
    CGameEffectCureFeeblemindedness() = default;
    CGameEffectCureFeeblemindedness(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The cure does not derive from effect 76, so nothing added to that class reaches this one.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 80.
class CGameEffectDeafness : public CGameEffect {
public:
    CGameEffectDeafness() = default;
    CGameEffectDeafness(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 81.
class CGameEffectCureDeafness : public CGameEffect {
public:
    CGameEffectCureDeafness() = default;
    CGameEffectCureDeafness(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 114.
class CGameEffectDither : public CGameEffect {
public:
    CGameEffectDither() = default;
    CGameEffectDither(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 163.
class CGameEffectRemoveMovementRate : public CGameEffect {
public:
    CGameEffectRemoveMovementRate() = default;
    CGameEffectRemoveMovementRate(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 164.
class CGameEffectClearStat31 : public CGameEffect {
public:
    CGameEffectClearStat31() = default;
    CGameEffectClearStat31(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The class name carries a statistic number while the list at the top of the header says
    // intoxication, so search for both when tracing opcode 164.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
