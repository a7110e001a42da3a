// The spell-list opcodes: memorisation slots (42 mage, 62 priest), learning, adding and removing
// spells (147, 171, 172), losing and restoring memorised spells (244, 261) and the protections
// against spell levels (199 by flag; 200, 201 and 259 counted in spell levels, which the
// creature's bounce list takes off m_param1). All are built by the factory
// (CGameEffect::CreateEffect) and run on the game-loop thread inside the creature's effect pass;
// the opcodes that write the live statistics do so at every pass while they last.
#pragma once

#include "CDerivedStats.h"
#include "CGameEffect.h"

// Effect 42.
class CGameEffectSpellMemorizationMage : public CGameEffect {
public:
    CGameEffectSpellMemorizationMage() = default;
    CGameEffectSpellMemorizationMage(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // m_param2 not 0: m_param1 more slots on the levels of its bit mask that have slots; m_param2
    // 0: the slots of the first m_param1 levels doubled. At every pass; the effect lasts its timing.
    BOOL ApplyEffect(CGameSprite* pSprite) override;

    // The change on a run of memorisation records (16-bit sums).
    static void ChangeSlots(CCreatureFileMemorizedSpellLevel* pLevels, INT nLevels, LONG nParam1, LONG nParam2);
};

// Effect 62.
class CGameEffectSpellMemorizationCleric : public CGameEffect {
public:
    CGameEffectSpellMemorizationCleric() = default;
    CGameEffectSpellMemorizationCleric(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The same on the seven priest levels.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 147.
class CGameEffectLearnSpell : public CGameEffect {
public:
    // The chance a specialist gains on a spell of its school and loses on any other.
    static constexpr INT SCHOOL_CHANCE = 15;

    CGameEffectLearnSpell() = default;
    CGameEffectLearnSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The creature tries to learn m_resource (mage and priest spells against its INTMOD chance,
    // any other type always); a success of an ally gives the party the XPBonus experience. Ends
    // after one application; a failure leaves no trace.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 171.
class CGameEffectAddSpell : public CGameEffect {
public:
    CGameEffectAddSpell() = default;
    CGameEffectAddSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Adds m_resource to the creature's known spells when the spell exists. Ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 172.
class CGameEffectRemoveSpell : public CGameEffect {
public:
    CGameEffectRemoveSpell() = default;
    CGameEffectRemoveSpell(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Removes m_resource from the creature's known and memorised spells. Ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 199.
class CGameEffectOp199 : public CGameEffect {
public:
    static constexpr SHORT ICON = 67;

    CGameEffectOp199() = default;
    CGameEffectOp199(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Protects against spells of level m_param1 (0-9; any other level writes nothing) and shows
    // icon 67, at every pass while the effect lasts.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 200.
class CGameEffectOp200 : public CGameEffect {
public:
    static constexpr SHORT ICON = 65;

    CGameEffectOp200() = default;
    CGameEffectOp200(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Protects against spells of level m_param2 (0-9; any other level writes nothing) while its
    // budget of spell levels, m_param1, lasts; ends once the budget is 0 or below.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Plays "EFF_E02" at the creature.
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 201.
class CGameEffectOp201 : public CGameEffect {
public:
    static constexpr SHORT ICON = 67;

    CGameEffectOp201() = default;
    CGameEffectOp201(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // As 200, in the second array of counted protections.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Plays "EFF_E02" at the creature.
    void OnRemove(CGameSprite* pSprite) override;
};

// Effect 244.
class CGameEffectRemoveMemorizedSpells : public CGameEffect {
public:
    CGameEffectRemoveMemorizedSpells() = default;
    CGameEffectRemoveMemorizedSpells(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // The creature loses up to m_param1 available mage spells, highest level first. Ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 259.
class CGameEffectOp259 : public CGameEffect {
public:
    static constexpr SHORT ICON = 117;

    CGameEffectOp259() = default;
    CGameEffectOp259(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // As 200, in the third array of counted protections, without a sound at its end.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};

// Effect 261.
class CGameEffectOp261 : public CGameEffect {
public:
    CGameEffectOp261() = default;
    CGameEffectOp261(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    // Restores one cast spell, mage (m_param2 0) or priest (1), of the highest level from
    // m_param1 down that has one. Ends.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
};
