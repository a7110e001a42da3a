// CGameEffectHeal: effect 17, healing: the first parameter is the amount.
//
// TEMPORARY stand-in (effect opcode classes I and II): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectHeal::ApplyEffect <creature id> <parameter 1>
// <parameter 2>".
#pragma once

#include "CGameEffect.h"

class CGameEffectHeal : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 17;
    CGameEffectHeal() = default;
    // The class constructor (CGameEffectOpcodes.cpp).
    CGameEffectHeal(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL UsesDice() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
