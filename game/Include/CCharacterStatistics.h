// CCharacterStatistics: a party member's record of achievements, shown by the character record
// and save screens: the strongest creature it killed, its kills and their experience (chapter and
// game), its time in the party and the four spells and four weapons it used most. Every creature
// carries one; the creature's save and load routines copy it into and out of the character
// record of the saved game (CopyToRecord, CopyFromRecord), so it survives saving and loading.
//
// Time in party: StartPartyTime starts the in-party clock, EndPartyTime (also called
// StopPartyTime) stops it and stores the stay that just ended, replacing the earlier stored value;
// GetTimeInParty adds the running stay. Times are world ticks (15 a second, 4,500 an hour,
// 108,000 a day) and run unsigned, wrapping as the world clock does.
//
// Favourites: the names are kept as their 8 raw bytes and compared exactly, so names that differ
// only in case are two entries (and a record's bytes are written back as they were read). Counts
// saturate at 32,767; a new name replaces the least used entry below that, free entries first,
// the first of equals first; with all four at 32,767 a new name replaces nothing.
//
// Threads: the game-loop thread, under the creature's exclusive access.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "STR_RES.h"

class CGameSaveCharacter;
class CGameSprite;

// One favourite entry: a spell or weapon name and its use count (empty and 0 when free).
class CGameStatsRes {
public:
    CGameStatsRes();
    virtual ~CGameStatsRes() = default;
    CGameStatsRes(const CGameStatsRes&) = default;
    CGameStatsRes& operator=(const CGameStatsRes&) = default;

    BYTE m_resRef[CResRef::SIZE];
    SHORT m_nCount;
};

class CCharacterStatistics {
public:
    static constexpr INT NUM_SPELLS = 4;
    static constexpr INT NUM_WEAPONS = 4;
    static constexpr SHORT MAX_COUNT = 32767;

    // Best kill -1 worth 0, no kills, the clock stopped at 0, free favourites.
    CCharacterStatistics();

    // Counts a kill of victim: both kill counts and experience sums grow by the victim's
    // experience value; a value above the best kill's (unsigned) makes it the best kill.
    void AddKill(CGameSprite* victim);
    void AddKill(STRREF victimName, DWORD nXPValue);
    void ResetChapterKills();
    void ResetGameKills();
    void GetBestKillName(STRREF* pOut) const { *pOut = m_bestKillName; }

    // The in-party clock at the game's world time, or at the time given.
    void StartPartyTime();
    void EndPartyTime();
    void StartPartyTime(DWORD nWorldTime);
    void EndPartyTime(DWORD nWorldTime);
    void GetTimeInParty(DWORD* pOut) const;
    void GetTimeInParty(DWORD nWorldTime, DWORD* pOut) const;
    // The time in party t split into minutes (t mod 4500) / 900, hours (t mod 108000) / 4500 and
    // days t / 108000.
    void GetTimeInPartySplit(BYTE* pMinutes, BYTE* pHours, SHORT* pDays) const;
    static void SplitTime(DWORD t, BYTE* pMinutes, BYTE* pHours, SHORT* pDays);

    // Counts one use of a spell or weapon (see the file comment). The raw forms take the name's
    // 8 bytes as they stand.
    void AddFavouriteSpell(CResRef spell);
    void AddFavouriteWeapon(CResRef weapon);
    void AddFavouriteSpell(const BYTE* pRaw);
    void AddFavouriteWeapon(const BYTE* pRaw);
    // The first entry with the highest count above 0; the empty name when none.
    void GetFavouriteSpell(CResRef* pOut) const;
    void GetFavouriteWeapon(CResRef* pOut) const;

    // Writes the statistics into the character record's fields (0xE4 to 0x157) and reads them
    // back; a stored best-kill name of 0 reads as -1 (none).
    void CopyToRecord(CGameSaveCharacter& rRecord) const;
    void CopyFromRecord(const CGameSaveCharacter& rRecord);

    STRREF m_bestKillName;
    DWORD m_bestKillXP;
    DWORD m_timeInParty;
    DWORD m_partyTimeStart;
    BOOL m_bInParty;
    DWORD m_chapterKillXP;
    DWORD m_chapterKills;
    DWORD m_gameKillXP;
    DWORD m_gameKills;
    CGameStatsRes m_favouriteSpells[NUM_SPELLS];
    CGameStatsRes m_favouriteWeapons[NUM_WEAPONS];

private:
    static void AddFavourite(CGameStatsRes* pEntries, INT nEntries, const BYTE* pRaw);
    static void GetFavourite(const CGameStatsRes* pEntries, INT nEntries, CResRef* pOut);
};
