// CGameEffectGold: effect 105, gold. On a party member it changes the party's shared gold and
// ends at once, whatever its timing: m_param2 0 takes up to m_param1 pieces from the party (with
// the gold feedback line), 1 sets the party gold to m_param1, 2 to a percentage of itself (the
// signed low word of m_param1). On any other creature it changes the creature's own gold (CRE
// offset 0x1C, statistic 45) as the statistic modifiers do (CGameEffect_StatModifiers.h), an
// increment being the signed low word of m_param1 and a set its low byte, never below 0. Any
// other m_param2 ends the effect with one line in the error log.
//
// Game-loop thread, inside the creature's effect pass, with the creature under exclusive access;
// the party gold is the game's, changed through its own calls and messages.
#pragma once

#include "CGameEffect.h"

class CGameEffectGold : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 105;

    CGameEffectGold() = default;
    CGameEffectGold(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Always TRUE.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
