// CGameEffectDeath: effect 13, the death of a creature. The second parameter is the death kind
// (KIND_*), which decides how the creature dies: an ordinary fall, burning, electrocution, acid, a
// gory burst into pieces, turning to stone or ice, or shattering from stone or ice. The first
// parameter 1 keeps the effect text back. m_sourceId is the killer (-1 for none) and the source
// point the side the death came from (the blood's facing, the shatter sparks' direction).
//
// When the effect takes hold, OnAddSpecific records the kill (RecordKill, while the creature still
// lives); ApplyEffect then carries the kind out once and takes the creature out of play: state
// flags, hit points, effects, object type, items, party membership, the protagonist's death
// sequence and, in arena mode, the party member's resurrection at a named point.
//
// Threads: the game-loop thread, inside the creature's update, with the creature held exclusively.
#pragma once

#include "CGameEffect.h"
#include "PlTypes.h"

class CGameEffectDeath : public CGameEffect {
public:
    static constexpr DWORD EFFECT_ID = 13;

    // Death kinds (m_param2).
    static constexpr LONG KIND_ACID = 0;
    static constexpr LONG KIND_BURNING = 1;
    static constexpr LONG KIND_EXPLODING = 2;
    static constexpr LONG KIND_NORMAL = 4;
    static constexpr LONG KIND_GORY = 8;
    static constexpr LONG KIND_STONE = 16;
    static constexpr LONG KIND_FROZEN = 32;
    static constexpr LONG KIND_STONE_SHATTER = 64;
    static constexpr LONG KIND_FROZEN_SHATTER = 128;
    static constexpr LONG KIND_ELECTROCUTION = 256;
    static constexpr LONG KIND_COLLAPSING = 512;

    // The game variables and triggers of a death.
    static constexpr SHORT TRIGGER_DIED = 37;
    static constexpr SHORT TRIGGER_DIED_SEEN = 74;
    static constexpr SHORT TRIGGER_KILLED = 75;
    static constexpr SHORT TRIGGER_PARTY_MEMBER_DIED = 136;

    CGameEffectDeath() = default;
    // The class constructor.
    CGameEffectDeath(
        const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;

    // Carries the death out (see CGameEffectDeath.cpp); the effect is done on every path. TRUE
    // when nothing was carried out (the animation refuses death, or the creature was dead
    // already), FALSE after a death.
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    // Records the kill: RecordKill (creature, m_sourceId, FALSE).
    void OnAddSpecific(CGameSprite* pSprite) override;
    // The effect text, unless the creature is dead already or the first parameter is 1.
    void DisplayFeedback(CGameSprite* pSprite) override;

    // Turns a death into facts for the scripts (CGameEffectDeath_RecordKill.cpp): triggers for the
    // killer (-1: none), the victim, the onlookers and the party, and the death counters in game
    // variables. bUndo takes a death back: the counters go down by one and no trigger is sent.
    static void RecordKill(CGameSprite* pVictim, LONG killerId, BOOL bUndo);

    // The kinds the gore option and the party-member rules turn into the ordinary death.
    static BOOL IsGoryKind(LONG nKind);
    // A kind of the table (0, 1, 2, 4, 8 ... 512).
    static BOOL IsKnownKind(LONG nKind);
    // The GENDER byte's counter variable of the victim's area ("EXTRACOUNT" ... "EXTRACOUNT10"),
    // or NULL when the byte has none.
    static const char* ExtraCountName(BYTE nGender);
};
