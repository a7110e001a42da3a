// CGameEffectMorale: effect 23, morale: the creature's morale is restored to 10, whatever the
// effect's parameters.
#pragma once

#include "CGameEffect.h"

class CGameEffectMorale : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 23;
    CGameEffectMorale() = default;
    CGameEffectMorale(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    // The effect's own parameters become 10 and 1 (a set to 10), the base record's morale byte 10;
    // the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
