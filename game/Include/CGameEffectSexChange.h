// CGameEffectSexChange: effect 71, the other sex or a given one. For a creature that means the
// animation id with bit 0x10 flipped and the GENDER byte of its object types changed. Parameter 2
// of 0 toggles (statistic 193 keeps the toggle state), 1 sets the sex of parameter 1. Timing 1
// writes the base record and the start type and ends; any other timing lasts while the effect
// does, and the next statistics pass after it goes gives the creature its own animation back.
//
// Threads: the game-loop thread, inside the creature's effect pass with the creature held under
// its deny.
#pragma once

#include "CGameEffect.h"

class CGameEffectSexChange : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 71;

    CGameEffectSexChange() = default;
    CGameEffectSexChange(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;
};
