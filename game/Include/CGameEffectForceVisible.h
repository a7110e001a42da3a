// CGameEffectForceVisible: effect 136, the end of plain invisibility. Unlike opcodes 47 and 116
// (CGameEffect_Invisibility.h) it ignores non-detection and leaves improved invisibility alone.
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

class CGameEffectForceVisible : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 136;
    CGameEffectForceVisible() = default;
    CGameEffectForceVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
