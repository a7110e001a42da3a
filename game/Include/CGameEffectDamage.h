// CGameEffectDamage: effect 12, damage: the first parameter is the amount, the second the damage type word.
//
// TEMPORARY stand-in (the effects-and-projectiles issue): applying it changes nothing; each
// application is recorded in CStandInLog as "CGameEffectDamage::ApplyEffect <creature id> <parameter 1>
// <parameter 2>" and kept in the damage record.
#pragma once

#include <vector>

#include "CGameEffect.h"

class CGameEffectDamage : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 12;
    using CGameEffect::CGameEffect;

    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // One application: the creature's id, the amount and the damage type word.
    struct SRecord {
        LONG targetId;
        LONG amount;
        LONG type;
    };
    // The applications so far (any thread may read them), and forgetting them.
    static std::vector<SRecord> Records();
    static void ClearRecords();
};
