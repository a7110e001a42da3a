// CGameEffectRemoveSanctuary: effect 160, the end of sanctuary (opcode 153,
// CGameEffect_Invisibility.h). Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

class CGameEffectRemoveSanctuary : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 160;
    CGameEffectRemoveSanctuary() = default;
    CGameEffectRemoveSanctuary(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
