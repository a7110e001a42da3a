// CGameEffectForceVisible: effect 136, end of invisibility.
//
// TEMPORARY stand-in (effect opcode classes I and II): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectForceVisible::ApplyEffect <creature id> <parameter 1>
// <parameter 2>".
#pragma once

#include "CGameEffect.h"

class CGameEffectForceVisible : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 136;
    CGameEffectForceVisible() = default;
    // The class constructor (CGameEffectOpcodes.cpp).
    CGameEffectForceVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
