// The portrait, name, icon, button and sequence opcodes: 103 renames the creature, 107 changes its
// portraits, 121 does nothing, 138 puts it into an animation sequence (the getting-up of a timed
// sleep comes this way), 142 shows an icon on its portrait while the effect lasts, 144 disables an
// action-bar button, and 314 gives it a grey, stone-coloured skin with its own icon and statistic.
// All are built by the factory (CGameEffect::CreateEffect) and live in a creature's effect lists on
// the game-loop thread.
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

// Effect 103.
class CGameEffectName : public CGameEffect {
public:
    CGameEffectName() = default;
    CGameEffectName(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The base record's name strref takes m_param1; the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 107.
class CGameEffectPortrait : public CGameEffect {
public:
    // m_param2: the small or the large portrait.
    static constexpr LONG PORTRAIT_SMALL = 0;
    static constexpr LONG PORTRAIT_LARGE = 1;

    CGameEffectPortrait() = default;
    CGameEffectPortrait(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The portrait of m_param2 takes the name m_resRef, here and on the other machines; another
    // m_param2 changes nothing. The effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 121.
class CGameEffectVisualAnimationEffect : public CGameEffect {
public:
    CGameEffectVisualAnimationEffect() = default;
    CGameEffectVisualAnimationEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Nothing; the effect stays until its timing ends it.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 144.
class CGameEffectDisableButton : public CGameEffect {
public:
    CGameEffectDisableButton() = default;
    CGameEffectDisableButton(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The action-bar button type m_param2 (0-13) is disabled while the effect lasts (the flags are
    // rebuilt at every pass); another value changes nothing.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 314.
class CGameEffectOp314 : public CGameEffect {
public:
    CGameEffectOp314() = default;
    CGameEffectOp314(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Statistic 199 = m_param1, portrait icon 80 and the whole body in gradient 72; ends at once
    // when m_param1 is 0 (statistic 199 then 0) or the creature flag 0x800 is set (nothing changed).
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // The end sound "EFF_E02", and the creature's own colours back at the next update.
    void OnRemove(CGameSprite* pSprite) override;
};
