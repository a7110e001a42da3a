// The level drain (CGameEffectLevelDrain.cpp): effect 216 takes m_param1 levels from a creature
// while it lasts. When the creature takes it in, it fixes the hit points the lost levels had given
// (m_param3) and the experience of the lowered levels (m_param4); at every statistics pass it then
// lowers the class levels and the experience, the maximum hit points, saving throws, THAC0, lore,
// thief skills and spell slots of the live statistics to match. The current hit points fall once,
// at the first pass. A drain that leaves no level, or hit points below 1, kills the creature.
// Effect 224 lifts every level drain of the creature; the next pass restores the statistics (lost
// current hit points are not given back).
//
// Threads: the game-loop thread, inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

// Effect 216: drains m_param1 levels (fewer than 1: one log line and the effect ends).
class CGameEffectLevelDrain : public CGameEffect {
public:
    CGameEffectLevelDrain() = default;
    CGameEffectLevelDrain(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
};

// Effect 224: removes every level drain (216) from both effect lists and ends.
class CGameEffectRemoveLevelDrain : public CGameEffect {
public:
    CGameEffectRemoveLevelDrain() = default;
    CGameEffectRemoveLevelDrain(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
