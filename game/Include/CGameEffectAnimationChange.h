// CGameEffectAnimationChange: effect 53, change of animation.
//
// TEMPORARY stand-in (the effects-and-projectiles issue): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectAnimationChange::ApplyEffect <creature id> <parameter
// 1> <parameter 2>".
#pragma once

#include "CGameEffect.h"

class CGameEffectAnimationChange : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 53;
    using CGameEffect::CGameEffect;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
