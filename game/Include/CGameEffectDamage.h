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
    CGameEffectDamage() = default;
    // The class constructor (CGameEffectOpcodes.cpp).
    CGameEffectDamage(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    void OnAddSpecific(CGameSprite* pSprite) override;
    BOOL CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll) override;
    BOOL UsesDice() override;
    void DisplayFeedback(CGameSprite* pSprite) override;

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
