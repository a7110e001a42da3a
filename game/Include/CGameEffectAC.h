// CGameEffectAC: effect 0, armour class. m_param2 picks the field: 0 the armour class (CRE offset
// 0x48, statistic 2), 1, 2, 4 and 8 its four modifiers (0x4A-0x50, statistics 3-6), each lowered
// by the signed low word of m_param1 (a lower armour class is better); 16 sets the armour class to
// the low word of m_param1 when that is lower. A permanent effect (timing 1) rewrites the record's
// field, held within -20..20, asks for another pass and ends; any other timing changes the
// statistics of the current pass. Any other m_param2 ends the effect with one line in the error
// log.
//
// Game-loop thread, inside the creature's effect pass, with the creature under exclusive access.
#pragma once

#include "CGameEffect.h"

class CGameEffectAC : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 0;

    CGameEffectAC() = default;
    CGameEffectAC(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Always TRUE.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
