// The spell-casting opcodes: effects that make their creature cast a spell (146 at a target, 148
// at a point, 252 at a point while no enemy is near, 311 one of the wish spells), offer a choice
// of spells on the action bar (214) or forbid one type of spell casting (145). All are built by
// the factory (CGameEffect::CreateEffect) and run on the game-loop thread inside the creature's
// effect pass; the casts themselves are CGameAIBase::FireSpell and FireSpellPoint, or the
// creature's action queue.
#pragma once

#include "CGameEffect.h"
#include "STR_RES.h"

struct CButtonData;
class CSpell;

// Effect 145.
class CGameEffectDisableSpellType : public CGameEffect {
public:
    // The spell types of m_param2, in the order of the statistics' disabled flags.
    static constexpr LONG TYPE_MAGE = 0;
    static constexpr LONG TYPE_PRIEST = 1;
    static constexpr LONG TYPE_INNATE = 2;
    // The inventory screen's message for a party caster who lost the type.
    static constexpr STRREF MAGE_MESSAGE = 8856;
    static constexpr STRREF PRIEST_MESSAGE = 8887;

    CGameEffectDisableSpellType() = default;
    CGameEffectDisableSpellType(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Sets the type's disabled flag of the live statistics at every pass (types 0-2), tells a
    // party member that casts the type once, and empties the quick spells of the type. The effect
    // lasts its timing. A type outside 0-2 sets and empties nothing.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 146.
class CGameEffectCastSpell : public CGameEffect {
public:
    CGameEffectCastSpell() = default;
    CGameEffectCastSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The source (the creature itself without one) casts m_resource at the creature: m_param2 not
    // 0 at once through a CMessageFireSpell, waiting while the creature is in no area; m_param2 0
    // through an action 113 appended to the creature's queue. Ends after the cast is sent.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 148.
class CGameEffectCastSpellPoint : public CGameEffect {
public:
    CGameEffectCastSpellPoint() = default;
    CGameEffectCastSpellPoint(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The creature casts m_resource at the effect's target point: at once (m_param2 not 0, range
    // checked) or through an action 114 appended to its queue. Ends after one application.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 214.
class CGameEffectSelectSpell : public CGameEffect {
public:
    // The choices' kind of the known-spell mode.
    static constexpr SHORT KIND_KNOWN = 3;

    CGameEffectSelectSpell() = default;
    CGameEffectSelectSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Replaces the creature's spell choices with its known mage spells (m_param2 not 0) or the
    // rows of the 2DA m_resource (m_param2 0; nothing at all for an empty name), and switches the
    // action bar to the choice state. Ends after one application.
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // The choice record of a spell for the creature: its ability for the creature's caster level
    // (the last one whose minimum level is not above it), the kind word nKind. FALSE (nothing
    // filled) when no ability fits. The spell is demanded by the caller.
    static BOOL FillChoice(CGameSprite& sprite, CSpell& spell, const CResRef& name, SHORT nKind, CButtonData& out);
};

// Effect 252.
class CGameEffectOp252 : public CGameEffect {
public:
    // The area projectile whose armed counts limit the casts, and the limit.
    static constexpr WORD LIMITED_PROJECTILE = 268;
    static constexpr LONG ARMED_LIMIT = 7;

    CGameEffectOp252() = default;
    CGameEffectOp252(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Unless too many such projectiles were armed lately or an enemy is in sight, the creature
    // casts m_resource at the target point when its roll is below stat 137, else with a chance
    // casts the failure spell at itself. Waits while the creature is in no area.
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // The failure spell of a spell: its eighth character 'F', or 'F' appended to a shorter name.
    static CResRef FailureSpell(const CResRef& spell);
};

// Effect 311.
class CGameEffectCastWishSpell : public CGameEffect {
public:
    // Number of wish spells ("SPWISH01" ... "SPWISH25").
    static constexpr INT WISH_COUNT = 25;

    CGameEffectCastWishSpell() = default;
    CGameEffectCastWishSpell(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Draws wish spells until one accepts the creature's stat 39, then the creature casts it at
    // itself. Ends after one application.
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // The accepted range of stat 39 of wish spell n (0-based), bounds included.
    static void WishRange(INT n, LONG& nLow, LONG& nHigh);
};
