// The opcodes that only show something: 141 the hit of a spell on the creature or at a point, 140
// the glow of a school of magic around a caster, 215 a visual effect at, on or near the creature,
// 170 a blood, fire or shock splash on it, and 296 the creature's immunity to one visual effect.
// All are built by the factory (CGameEffect::CreateEffect) and live in a creature's effect lists
// on the game-loop thread. The hits and glows are small projectile objects that the effect builds,
// places and fires (the area owns them from then on); the other machines are told in a message.
#pragma once

#include "CGameEffect.h"
#include "CResRef.h"

// Effect 141.
class CGameEffectVisualSpellHit : public CGameEffect {
public:
    // The picture of a spell-hit kind that the spell-hit object shows: its animation, second
    // animation (empty for none), sound and the projectile type of the message.
    struct SHitPicture {
        CResRef animation;
        CResRef second;
        CResRef sound;
        WORD nProjectileType;
    };

    CGameEffectVisualSpellHit() = default;
    CGameEffectVisualSpellHit(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The picture of the kind m_param2 at the creature (m_param1 0) or at the target point; waits
    // while the creature is in no area, else ends. A kind without a picture (3, 7, ... 31, and
    // below 0 or above 39) is logged once and the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // The kinds shown by a spell-hit object (0-30 without the fourth element, 37, 39): TRUE and
    // the picture; FALSE for the other kinds.
    static BOOL GetHitPicture(LONG nKind, SHitPicture& picture);
};

// Effect 140.
class CGameEffectCastingGlow : public CGameEffect {
public:
    // The schools m_param2 names, in the order of their glows.
    static constexpr LONG FIRST_SCHOOL = 9;
    static constexpr LONG LAST_SCHOOL = 16;

    CGameEffectCastingGlow() = default;
    CGameEffectCastingGlow(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The glow of the school m_param2 around the creature for the ticks the effect has left (their
    // low byte); waits while the creature is in no area, else ends. Another school is logged once
    // and the effect ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // The ticks a glow shows: the low byte of the ticks left until nEnd.
    static BYTE TicksToShow(DWORD nEnd, DWORD nNow) { return static_cast<BYTE>((nEnd - nNow) & 0xFF); }
};

// Effect 215.
class CGameEffectPlayVisualEffect : public CGameEffect {
public:
    // m_param2: at the creature (ends), attached to it (stays), towards the target point (ends).
    static constexpr LONG KIND_AT_CREATURE = 0;
    static constexpr LONG KIND_ATTACHED = 1;
    static constexpr LONG KIND_TO_POINT = 2;
    // The height of the visual.
    static constexpr LONG VISUAL_HEIGHT = 32;

    CGameEffectPlayVisualEffect() = default;
    CGameEffectPlayVisualEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The visual m_resRef by the kind m_param2; waits while the creature is in no area, and ends
    // on a creature whose death is processed. Another kind does nothing.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 170.
class CGameEffectStartSpriteEffect : public CGameEffect {
public:
    CGameEffectStartSpriteEffect() = default;
    CGameEffectStartSpriteEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The splash of m_param2 (1-3 blood, 4-6 fire, 7-9 shock) at every application; another value
    // does nothing. The effect never ends by itself.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 296.
class CGameEffectOp296 : public CGameEffect {
public:
    CGameEffectOp296() = default;
    CGameEffectOp296(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // An immunity to every visual effect (215) of m_resRef in the creature's live immunity list,
    // rebuilt at every pass while the effect lasts.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
