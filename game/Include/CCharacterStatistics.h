// CCharacterStatistics: a character's statistics record: the strongest creature it killed, its
// time in the party, its kills in the chapter and in the whole game, and its favourite spells and
// weapons with their use counts. The game record keeps these fields in each character record.
//
// TEMPORARY stand-in (the area-objects issue): the fields and the
// in-party clock only.
//
// Threads: the game-loop thread, under the creature's exclusive access.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "STR_RES.h"

class CCharacterStatistics {
public:
    static constexpr INT NUM_SPELLS = 4;
    static constexpr INT NUM_WEAPONS = 4;

    CCharacterStatistics() = default;

    // Starts the in-party clock at the current game time; no effect while it runs.
    void StartPartyTime();
    // Stops it, adding the time since the start to the time spent in the party; no effect while
    // it is stopped.
    void StopPartyTime();
    // The same with the game time given (the two above pass the game object's clock).
    void StartPartyTime(DWORD nGameTime);
    void StopPartyTime(DWORD nGameTime);
    // Counts one cast of the spell: its entry (names compared exactly) counts one more; a spell
    // without an entry takes the first of the least used entries (below 32767) with count 1.
    void AddFavouriteSpell(const CResRef& spell);

    // The name of the strongest creature killed (-1: none) and its experience value.
    STRREF m_strStrongestKillName = static_cast<STRREF>(-1);
    DWORD m_nStrongestKillXPValue = 0;
    // Ticks spent in the party up to the last stop, and the game time of the last start.
    DWORD m_nPreviousTimeWithParty = 0;
    DWORD m_nJoinPartyTime = 0;
    // The in-party clock runs (only the low byte counts; the record reader stores four bytes).
    DWORD m_bWithParty = 0;
    DWORD m_nChapterKillsXPValue = 0;
    DWORD m_nChapterKillsNumber = 0;
    DWORD m_nGameKillsXPValue = 0;
    DWORD m_nGameKillsNumber = 0;
    CResRef m_spellStats[NUM_SPELLS];
    WORD m_spellStatsCount[NUM_SPELLS] = {};
    CResRef m_weaponStats[NUM_WEAPONS];
    WORD m_weaponStatsCount[NUM_WEAPONS] = {};
};
