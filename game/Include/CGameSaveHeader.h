// CGameSaveHeader: the 180-byte header of the saved-game record "TAVREL.GAM".
//
// Layout (little-endian; offsets from the start of the record):
//   0x00  8  signature "GAMEV2.0" ("GAMEV2.1" for the expansion campaign)
//   0x08  4  world time in game seconds (ticks / 15)
//   0x0C  2  index 0-4 of the current formation among the quick formations
//   0x0E 10  the five quick formations
//   0x18  4  party gold
//   0x1C  2  character slot of the last party member standing in the visible area
//   0x1E  2  packed weather state
//   0x20  8  party character records: offset (always 180), count
//   0x28  8  a table of 20-byte entries: offset, count (never written; only its size counts)
//   0x30  8  global creature records: offset, count
//   0x38  8  variables: offset, count (both 0 without variables)
//   0x40  8  save-state area name
//   0x48  4  save-state value
//   0x4C  8  journal entries: count, offset
//   0x54  4  reputation in tenths
//   0x58  8  master area name
//   0x60  4  interface bits
//   0x64  4  game phase
//   0x68  4  familiar block offset
//   0x6C  8  party locations: offset, count
//   0x74  4  real-time counter
//   0x78  8  cut-scene party locations: offset, count
//   0x80 52  reserved (kept as read)
//
// The fields are read and written one by one; names are kept as their 8 raw bytes.
#pragma once

#include "PlTypes.h"

class CGameSaveHeader {
public:
    static constexpr DWORD RECORD_SIZE = 180;
    static constexpr DWORD RESERVED_OFFSET = 0x80;
    static constexpr DWORD RESERVED_SIZE = 52;
    static_assert(RESERVED_OFFSET + RESERVED_SIZE == RECORD_SIZE, "the header is 180 bytes");

    CGameSaveHeader();
    // Fills every field from RECORD_SIZE bytes.
    void Read(const BYTE* p);
    // Writes the RECORD_SIZE bytes.
    void Write(BYTE* p) const;

    BYTE m_signature[8];
    DWORD m_worldTimeSeconds;
    WORD m_curFormationIndex;
    WORD m_quickFormations[5];
    DWORD m_nPartyGold;
    WORD m_nVisibleCharacterSlot;
    WORD m_weatherState;
    DWORD m_partyCharactersOffset;
    DWORD m_partyCharactersCount;
    DWORD m_unusedOffset;
    DWORD m_unusedCount;
    DWORD m_globalCreaturesOffset;
    DWORD m_globalCreaturesCount;
    DWORD m_variablesOffset;
    DWORD m_variablesCount;
    BYTE m_saveStateArea[8];
    DWORD m_nSaveStateValue;
    DWORD m_journalCount;
    DWORD m_journalOffset;
    DWORD m_nReputation;
    BYTE m_masterArea[8];
    DWORD m_interfaceFlags;
    DWORD m_nGamePhase;
    DWORD m_familiarsOffset;
    DWORD m_partyLocationsOffset;
    DWORD m_partyLocationsCount;
    DWORD m_nRealTime;
    DWORD m_cutScenePartyLocationsOffset;
    DWORD m_cutScenePartyLocationsCount;
    BYTE m_reserved[RESERVED_SIZE];
};
