// CImportGame: the party of a finished earlier game, read from its game record so that the
// character generation screen can offer those characters for import into a new game.
//
// Only a few parts of the game record are read (header, party table with each member's creature
// data, global variables); see ReadGameData for the layout. The object owns two arrays of equal
// length: the 352-byte party records as stored, and each member's creature data.
//
// Reading is all-or-nothing: a file is parsed in memory and replaces the arrays and the import
// flag only when every table it names lies inside it, so a refused file leaves the party read
// before it.
//
// Threads: none of its own; one object is used by one thread (the character generation screen).
#pragma once

#include <array>
#include <vector>

#include "PlTypes.h"
#include "afx/CString.h"

class CStringList;

class CImportGame {
public:
    static constexpr DWORD HEADER_SIZE = 180;
    static constexpr DWORD PARTY_RECORD_SIZE = 352;
    static constexpr DWORD GLOBAL_SIZE = 84;
    static constexpr DWORD NAME_SIZE = 32;
    // The flags-word bit that leaves a member out of the name list.
    static constexpr WORD FLAG_NOT_LISTED = 0x800;
    // Quick buttons a party record stores.
    static constexpr int NUM_QUICK_WEAPONS = 4;
    static constexpr int NUM_QUICK_SPELLS = 3;
    static constexpr int NUM_QUICK_ITEMS = 3;
    // What ImportCharacter answers when nothing was created.
    static constexpr LONG INVALID_INDEX = -1;

    using CPartyRecord = std::array<BYTE, PARTY_RECORD_SIZE>;

    // Empty arrays, flag 0.
    CImportGame();
    ~CImportGame();

    CImportGame(const CImportGame&) = delete;
    CImportGame& operator=(const CImportGame&) = delete;

    // Reads sFolder + "\Tavrel.gam" (found without regard to letter case) whole and parses it with
    // ReadGameData. FALSE when the file cannot be opened or read, or the parse refuses it.
    BOOL ReadGame(const CString& sFolder);
    // Parses a game record in memory. FALSE, with one log line and everything read before kept,
    // when the signature is not "GAME" (any letter case), the version is not 1.0, 1.1, 2.0 or 2.1,
    // the header is short, the party is empty, or the party table, a member's creature data or the
    // global table leaves the bytes. On TRUE the party and the import flag are those of this file.
    // sSource names the file in the log line.
    BOOL ReadGameData(const BYTE* pData, DWORD nSize, const CString& sSource = CString("Tavrel.gam"));

    // A new list of the members' names in ascending byte order (with double-byte text on, a lead
    // byte and its trail compare as one character), without empty names and without members
    // whose flags word has FLAG_NOT_LISTED. Null when no name qualifies. The caller deletes it.
    CStringList* GetNameList() const;

    // Creates a creature from the creature data of the first member named sName (the name
    // compared byte for byte), gives it the member's resource name, name and quick buttons (four
    // weapons, three spells, three items), empties its timed effect list and returns its object
    // id (the creature belongs to the object handle table); INVALID_INDEX, and nothing created,
    // when no member has that name.
    LONG ImportCharacter(const CString& sName);

    // The number of members read.
    INT GetPartyCount() const { return static_cast<INT>(m_aPartyRecords.size()); }
    // Member n's record and creature data (n below GetPartyCount()).
    const CPartyRecord& GetPartyRecord(INT n) const { return m_aPartyRecords[static_cast<size_t>(n)]; }
    const std::vector<BYTE>& GetCreatureData(INT n) const { return m_aCreatureData[static_cast<size_t>(n)]; }
    // Member n's name: the name field up to its first zero byte, at most 32 bytes.
    CString GetPartyName(INT n) const;

    // Set when the game read had a global "SPRITE_IS_DEADVORLAN" with a non-zero value; read by
    // the character generation screen.
    BYTE m_bImportFlag;

private:
    std::vector<CPartyRecord> m_aPartyRecords;
    std::vector<std::vector<BYTE>> m_aCreatureData;
};
