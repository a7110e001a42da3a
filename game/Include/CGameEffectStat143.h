// CGameEffectStat143: effect 246. At every pass the maximum hit points (statistic 1) show 15
// more, statistic 50 one more and statistic 7 one less, statistic 143 takes m_param2 and icon 4
// shows; once per effect (its m_firstCall) the creature's current hit points in the base record
// rise by 15, held within the signed 16-bit range.
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

class CGameEffectStat143 : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 246;
    CGameEffectStat143() = default;
    CGameEffectStat143(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
