// CGameSaveCharacter: the 352-byte record of a party member or a global creature in the
// saved-game record.
//
// Layout (little-endian):
//   0x000  2  flags: 0x0001 selected, 0x8000 not placed in an area
//   0x002  2  party position 0-5, 0xFFFF outside the party
//   0x004  4  offset of the creature data in the record
//   0x008  4  size of the creature data
//   0x00C  8  creature resource name, first character replaced by '*' (the character is at 0x0F7)
//   0x014  4  facing
//   0x018  8  area name ("NO_AREA": in a character slot without an area)
//   0x020  4  x, y (0xFFFF reads as -1)
//   0x024  4  view position of the creature's area
//   0x028  2  modal state
//   0x02A  2  a status word
//   0x02C 96  24-entry table, copied both ways
//   0x08C  8  four quick-weapon slots
//   0x094  8  their abilities
//   0x09C 24  three quick-spell names
//   0x0B4  6  three quick-item slots
//   0x0BA  6  their abilities
//   0x0C0 32  custom name (first byte 0 unless the name reference is -1)
//   0x0E0  4  a LONG copied both ways
//   0x0E4 16  statistics: strongest kill (name reference, experience), time in party, join time
//   0x0F4  1  statistics: in party
//   0x0F5  2  zero
//   0x0F7  1  the replaced first character of the resource name
//   0x0F8 16  statistics: chapter kills (experience, count), game kills (experience, count)
//   0x108 32  four favourite spells
//   0x128  8  their use counts
//   0x130 32  four favourite weapons
//   0x150  8  their use counts
//   0x158  8  a further resource name
//
// Besides the 352 bytes the record carries the creature data it was made with (not written by
// Write; the game record places it after the records).
#pragma once

#include <vector>

#include "PlTypes.h"

class CGameSaveCharacter {
public:
    static constexpr DWORD RECORD_SIZE = 352;
    static constexpr INT NUM_QUICK_WEAPONS = 4;
    static constexpr INT NUM_QUICK_SPELLS = 3;
    static constexpr INT NUM_QUICK_ITEMS = 3;
    static constexpr INT NUM_STATS_SPELLS = 4;
    static constexpr INT NUM_STATS_WEAPONS = 4;
    static constexpr WORD FLAG_SELECTED = 0x0001;
    static constexpr WORD FLAG_NOT_PLACED = 0x8000;
    static constexpr WORD NOT_IN_PARTY = 0xFFFF;
    static constexpr DWORD LAST_FIELD_OFFSET = 0x158;
    static_assert(LAST_FIELD_OFFSET + 8 == RECORD_SIZE, "the character record is 352 bytes");

    CGameSaveCharacter();
    void Read(const BYTE* p);
    void Write(BYTE* p) const;
    // Every field 0 (the creature data dropped).
    void Clear();

    WORD m_wFlags;
    WORD m_wPartyPosition;
    DWORD m_nCreatureOffset;
    DWORD m_nCreatureSize;
    BYTE m_creatureResRef[8];
    DWORD m_nFacing;
    BYTE m_areaName[8];
    WORD m_posX;
    WORD m_posY;
    WORD m_viewX;
    WORD m_viewY;
    WORD m_nModalState;
    WORD m_nStatusWord;
    DWORD m_aTable[24];
    WORD m_quickWeaponSlots[NUM_QUICK_WEAPONS];
    WORD m_quickWeaponAbilities[NUM_QUICK_WEAPONS];
    BYTE m_quickSpells[NUM_QUICK_SPELLS][8];
    WORD m_quickItemSlots[NUM_QUICK_ITEMS];
    WORD m_quickItemAbilities[NUM_QUICK_ITEMS];
    BYTE m_name[32];
    DWORD m_nValueE0;
    DWORD m_strStrongestKillName;
    DWORD m_nStrongestKillXPValue;
    DWORD m_nPreviousTimeWithParty;
    DWORD m_nJoinPartyTime;
    BYTE m_bWithParty;
    BYTE m_aZero[2];
    BYTE m_nResRefFirstChar;
    DWORD m_nChapterKillsXPValue;
    DWORD m_nChapterKillsNumber;
    DWORD m_nGameKillsXPValue;
    DWORD m_nGameKillsNumber;
    BYTE m_favouriteSpells[NUM_STATS_SPELLS][8];
    WORD m_favouriteSpellsCount[NUM_STATS_SPELLS];
    BYTE m_favouriteWeapons[NUM_STATS_WEAPONS][8];
    WORD m_favouriteWeaponsCount[NUM_STATS_WEAPONS];
    BYTE m_resRef158[8];

    // The creature data that goes with the record (not part of the 352 bytes).
    std::vector<BYTE> m_aCreatureData;
};
