// CGameEffectRemoveSanctuary: effect 160, end of sanctuary.
//
// TEMPORARY stand-in (effect opcode classes I and II): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectRemoveSanctuary::ApplyEffect <creature id> <parameter
// 1> <parameter 2>".
#pragma once

#include "CGameEffect.h"

class CGameEffectRemoveSanctuary : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 160;
    CGameEffectRemoveSanctuary() = default;
    // The class constructor (CGameEffectOpcodes.cpp).
    CGameEffectRemoveSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
