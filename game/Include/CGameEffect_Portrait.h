// The portrait and sequence opcodes: 138 puts the creature into an animation sequence (the
// getting-up of a timed sleep comes this way), 142 shows an icon on its portrait while the effect
// lasts. Both are built by the factory (CGameEffect::CreateEffect) and live in a creature's effect
// lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 138.
class CGameEffectSetSequence : public CGameEffect {
public:
    CGameEffectSetSequence() = default;
    CGameEffectSetSequence(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The sequence of the low byte of m_param2, once the creature is not dead; a dead creature's
    // effect waits (it plays when the creature is raised).
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 142.
class CGameEffectPortraitIcon : public CGameEffect {
public:
    // The icon that belongs to the imprisonment opcode (213): this opcode never shows it.
    static constexpr LONG ICON_RESERVED = 79;

    CGameEffectPortraitIcon() = default;
    CGameEffectPortraitIcon(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Shows the icon of m_param2 (once, whatever the number of such effects) and redraws the
    // portrait; the effect never ends by itself, and since every pass empties the icon list the
    // icon shows exactly while an effect lasts. An icon number outside 0-32767 is logged once and
    // the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
