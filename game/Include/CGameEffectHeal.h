// CGameEffectHeal: effect 17, healing. Raises or sets the creature's current hit points (those of
// its creature record, m_baseStats) once and ends.
//
// m_param1 is the amount; the dice are added to it when the effect applies, with the creature's
// luck as a bonus (the sum stays in m_param1). The low word of m_param2 is the mode: 0 adds the
// amount (never above the maximum hit points), 1 sets the hit points (at most to the maximum), 2
// adds a percentage of the maximum (the creature's next statistics pass then holds the hit points
// to the maximum); any other mode leaves the hit points as they are. Two flags in its high word:
// RAISE lets the effect first bring back a creature at 0 hit points or less (without it such a
// creature is left alone), CURE first removes the creature's other timed effects, its poison and
// disease, and rebuilds its equipment's effects.
//
// Game-loop thread, inside the creature's effect pass or its effect intake, with the creature
// under exclusive access. Nothing is sent to other machines: the refresh of the portrait and
// buttons is asked for only where the creature is controlled here.
#pragma once

#include "CGameEffect.h"

class CGameEffectHeal : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 17;
    static constexpr DWORD MODE_ADD = 0;
    static constexpr DWORD MODE_SET = 1;
    static constexpr DWORD MODE_PERCENT_MAXIMUM = 2;
    static constexpr DWORD FLAG_RAISE = 0x10000;
    static constexpr DWORD FLAG_CURE = 0x20000;

    CGameEffectHeal() = default;
    // The class constructor: the dice of the record land in the dice fields.
    CGameEffectHeal(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL UsesDice() override;

    // Dice, raise, cure and heal, in that order; the effect is done on every path. Always TRUE.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
