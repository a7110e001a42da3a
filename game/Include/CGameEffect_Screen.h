// The opcodes that reach the player: 139 a line in the message window, 174 a sound, 152 a movie,
// 269 a shaking screen, 234 and 257 the mage spell book opened for the player to pick spells for
// the creature, and 239 the area map opened in its timed mode. All are built by the factory
// (CGameEffect::CreateEffect) and live in a creature's effect lists on the game-loop thread.
#pragma once

#include "CGameEffect.h"

// Effect 139.
class CGameEffectDisplayString : public CGameEffect {
public:
    // The bit of the effect-text level that allows effect texts.
    static constexpr DWORD TEXT_LEVEL_EFFECTS = 8;

    CGameEffectDisplayString() = default;
    CGameEffectDisplayString(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The text m_param1 under the creature's name in the message window, when effect texts are on
    // and m_param1 is not -1; the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 174.
class CGameEffectPlaySound : public CGameEffect {
public:
    CGameEffectPlaySound() = default;
    CGameEffectPlaySound(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The sound m_resRef at the creature (here and on the other machines); the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 152.
class CGameEffectPlayMovie : public CGameEffect {
public:
    CGameEffectPlayMovie() = default;
    CGameEffectPlayMovie(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The movie m_resRef when the key table holds it or the movie-sound table overrides it; the
    // effect ends either way.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 269.
class CGameEffectOp269 : public CGameEffect {
public:
    CGameEffectOp269() = default;
    CGameEffectOp269(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // A forced screen shake for the ticks the effect has left, by the low byte of m_param1 in both
    // directions (the second negated when m_param2 is 1); the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 234.
class CGameEffectOp234 : public CGameEffect {
public:
    CGameEffectOp234() = default;
    CGameEffectOp234(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The mage spell book in its selection mode for the creature: levels the low byte of m_param1,
    // spells the low byte of m_param2, mode its high 16 bits, the source spell when the effect came
    // from one. Ends at once in a cut scene; waits while the book is already open.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 257.
class CGameEffectOp257 : public CGameEffect {
public:
    // The selection mode this opcode opens the book in.
    static constexpr SHORT SELECTION_MODE = 2;

    CGameEffectOp257() = default;
    CGameEffectOp257(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // As 234 with mode 2, and the source spell whatever the source type.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 239.
class CGameEffectOp239 : public CGameEffect {
public:
    CGameEffectOp239() = default;
    CGameEffectOp239(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The area map of the creature's area in its timed mode for the ticks the effect has left and
    // the low byte of m_param2; waits while the creature is in no area, else ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
