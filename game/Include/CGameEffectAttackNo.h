// CGameEffectAttackNo: effect 1, attacks per round (CRE offset 0x53, statistic 8), by increment
// (m_param2 0), set (1) or percentage (2). The value has two scales, 0-5 and 6-10 (the upper one
// counts half attacks above 5); a change keeps the value on the scale it starts on. A permanent
// effect (timing 1) rewrites the record's byte, asks for another pass and ends; any other timing
// changes the statistics of the current pass. Any other m_param2 ends the effect with one line in
// the error log.
//
// Game-loop thread, inside the creature's effect pass, with the creature under exclusive access.
#pragma once

#include "CGameEffect.h"

class CGameEffectAttackNo : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 1;

    CGameEffectAttackNo() = default;
    CGameEffectAttackNo(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Always TRUE.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
