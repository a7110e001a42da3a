// PartyFixture: a game object over a small rule set with the party tables (HAPPY, Reputati,
// repstart, STARTARE, STARTPOS, INTERDIA), and creatures made for a test.
//
// Creatures are entered into the game object's object table, which owns them (they go with the
// game object). The messages the game hands over are read from the application's message handler.
//
//     PartyFixture fx;
//     COmnGame& game = fx.Build();
//     CGameSprite* pA = fx.Creature();
//     game.AddCharacterToParty(pA->m_id, -1);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PlTypes.h"
#include "STR_RES.h"
#include "RuleSetBuilder.h"

class CGameSprite;
class CMessage;
class COmnGame;

class PartyFixture {
public:
    PartyFixture();
    ~PartyFixture();

    // Tables beyond the party's, written before Build.
    RuleSetBuilder& Set() { return m_set; }
    COmnGame& Build();
    COmnGame& Game() { return *m_pGame; }

    // A new creature in the object table: name reference, alignment, gender, race and class bytes
    // of its object type, first level, maximum and current hit points, armour class.
    struct SCreature {
        STRREF nNameRef = 100;
        BYTE nAlignment = 0x11;
        BYTE nGender = 1;
        BYTE nRace = 1;
        BYTE nClass = 2;
        WORD nLevel = 1;
        SHORT nMaxHitPoints = 10;
        SHORT nHitPoints = 10;
        SHORT nArmorClass = 10;
        BOOL bDead = FALSE;
    };
    CGameSprite* Creature(const SCreature& c);
    CGameSprite* Creature() { return Creature(SCreature()); }

    // The messages handed to the message handler since the last ClearMessages, oldest first.
    std::vector<CMessage*> Messages();
    // Empties the handler's queue.
    void ClearMessages();

private:
    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    std::vector<CMessage*> m_aSeen;
};
