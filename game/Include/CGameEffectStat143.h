// CGameEffectStat143: effect 246, statistic 143.
//
// TEMPORARY stand-in (effect opcode classes I and II): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectStat143::ApplyEffect <creature id> <parameter 1>
// <parameter 2>".
#pragma once

#include "CGameEffect.h"

class CGameEffectStat143 : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 246;
    CGameEffectStat143() = default;
    // The class constructor (CGameEffectOpcodes.cpp).
    CGameEffectStat143(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
