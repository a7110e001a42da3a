// CGameEffectMorale: effect 23, morale.
//
// TEMPORARY stand-in (effect opcode classes I and II): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectMorale::ApplyEffect <creature id> <parameter 1>
// <parameter 2>".
#pragma once

#include "CGameEffect.h"

class CGameEffectMorale : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 23;
    CGameEffectMorale() = default;
    // The class constructor (CGameEffectOpcodes.cpp).
    CGameEffectMorale(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
