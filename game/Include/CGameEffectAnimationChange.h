// CGameEffectAnimationChange: effect 53, change of animation. Timing 1 changes the base animation
// id for good; any other timing keeps the new animation while the effect lasts, and the creature
// takes its base animation back when the effect is removed. Parameter 2 of 1 takes the source
// creature's base animation; 2 removes every other animation change first.
//
// Threads: the game-loop thread, inside the creature's effect pass with the creature held under
// its deny, so the animation is never replaced while the main thread draws it.
#pragma once

#include "CGameEffect.h"

class CGameEffectAnimationChange : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 53;
    CGameEffectAnimationChange() = default;
    CGameEffectAnimationChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    void OnAddSpecific(CGameSprite* pSprite) override;
    void OnRemove(CGameSprite* pSprite) override;

    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
