// The non-cumulative blessings: 129 aid, 130 bless, 131 chant, 132 draw upon holy might, 133 luck,
// 137 unfavourable chant. However many effects of one of them a creature carries, only the first
// applied in a pass counts: each has a bit in the live state word that records it. Built by the
// factory (CGameEffect::CreateEffect); they live in a creature's effect lists on the game-loop
// thread.
#pragma once

#include "CGameEffect.h"

// Effect 129.
class CGameEffectNonCumulativeAid : public CGameEffect {
public:
    CGameEffectNonCumulativeAid() = default;
    CGameEffectNonCumulativeAid(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 130.
class CGameEffectNonCumulativeBless : public CGameEffect {
public:
    CGameEffectNonCumulativeBless() = default;
    CGameEffectNonCumulativeBless(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 131.
class CGameEffectNonCumulativeChant : public CGameEffect {
public:
    CGameEffectNonCumulativeChant() = default;
    CGameEffectNonCumulativeChant(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 132.
class CGameEffectNonCumulativeDrawUponHolyMight : public CGameEffect {
public:
    CGameEffectNonCumulativeDrawUponHolyMight() = default;
    CGameEffectNonCumulativeDrawUponHolyMight(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 133.
class CGameEffectNonCumulativeLuck : public CGameEffect {
public:
    CGameEffectNonCumulativeLuck() = default;
    CGameEffectNonCumulativeLuck(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 137.
class CGameEffectNonCumulativeChantBad : public CGameEffect {
public:
    CGameEffectNonCumulativeChantBad() = default;
    CGameEffectNonCumulativeChantBad(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
