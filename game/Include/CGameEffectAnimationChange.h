// CGameEffectAnimationChange: effect 53, change of animation.
//
// TEMPORARY stand-in (effect opcode classes I and II): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectAnimationChange::ApplyEffect <creature id> <parameter
// 1> <parameter 2>".
#pragma once

#include "CGameEffect.h"

class CGameEffectAnimationChange : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 53;
    CGameEffectAnimationChange() = default;
    // The class constructor (CGameEffectOpcodes.cpp).
    CGameEffectAnimationChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    void OnAddSpecific(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
