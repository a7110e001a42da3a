// CGameEffectSparkle: effect 41, a sparkle of particles on the creature, thrown toward the
// effect's source or falling from the creature's height. Built by the factory; runs once on the
// game-loop thread inside the creature's effect pass.
#pragma once

#include "CGameEffect.h"

class CGameEffectSparkle : public CGameEffect {
public:
    CGameEffectSparkle() = default;
    CGameEffectSparkle(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // The point the sparks start from: 15 pixels from the creature toward the source point, or
    // 1 pixel below the creature when the source is unset (-1, -1) or the creature's own point.
    static CPoint SparklePoint(const CPoint& pos, const CPoint& source);
};
