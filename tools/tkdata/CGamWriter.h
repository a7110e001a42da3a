// Writes the part of a game record ("GAME", "V2.1") that the character import reads: the header,
// the party table, each party member's creature data (opaque bytes) and the global variables. The
// rest of the record (areas, journal, world map ...) belongs to the game-record work, which
// completes this writer; the bytes it does not know are written as zeros.
//
// Layout (little-endian), written in this order:
//   header, 180 bytes
//     0x00   4  "GAME"
//     0x04   4  version ("V2.1")
//     0x20   4  offset of the party table
//     0x24   4  party count
//     0x38   4  offset of the global variables
//     0x3C   4  global count
//     everything else 0
//   party table: one 352-byte record per member
//       0   2  flags word (bit 0x800: left out of the import list)
//       4   4  offset of the member's creature data
//       8   4  size of the creature data
//      12   8  creature resource name
//     140   8  four u16 quick-weapon slots
//     148   8  their four u16 ability numbers
//     156  24  three 8-byte quick-spell resource names
//     180   6  three u16 quick-item slots
//     186   6  their three u16 ability numbers
//     192  32  the character's name, zero-padded (no terminator when all 32 bytes are used)
//     everything else 0
//   the creature data of every member, in party order
//   global variables: 84-byte records
//       0  32  name, zero-padded
//      32   2  wData1
//      34   2  wData2
//      36   4  dwData
//      40   4  nValue (the value scripts read)
//      44   8  dValue (double)
//      52  32  string, zero-padded
//
// Options move the tables, replace counts and offsets as written, and patch raw bytes after the
// layout, for files that lie about their tables.
#pragma once

#include "PlTypes.h"

#include <optional>
#include <string>
#include <vector>

class CWriteStream;

class CGamWriter {
public:
    static constexpr DWORD HEADER_SIZE = 180;
    static constexpr DWORD PARTY_RECORD_SIZE = 352;
    static constexpr DWORD GLOBAL_SIZE = 84;
    static constexpr DWORD OFFSET_PARTY_OFFSET = 0x20;
    static constexpr DWORD OFFSET_PARTY_COUNT = 0x24;
    static constexpr DWORD OFFSET_GLOBAL_OFFSET = 0x38;
    static constexpr DWORD OFFSET_GLOBAL_COUNT = 0x3C;
    // Offsets inside a party record.
    static constexpr DWORD MEMBER_FLAGS = 0;
    static constexpr DWORD MEMBER_CREATURE_OFFSET = 4;
    static constexpr DWORD MEMBER_CREATURE_SIZE = 8;
    static constexpr DWORD MEMBER_RESREF = 12;
    static constexpr DWORD MEMBER_QUICK_WEAPON_SLOTS = 140;
    static constexpr DWORD MEMBER_QUICK_WEAPON_ABILITIES = 148;
    static constexpr DWORD MEMBER_QUICK_SPELLS = 156;
    static constexpr DWORD MEMBER_QUICK_ITEM_SLOTS = 180;
    static constexpr DWORD MEMBER_QUICK_ITEM_ABILITIES = 186;
    static constexpr DWORD MEMBER_NAME = 192;
    static constexpr DWORD NAME_SIZE = 32;

    struct SPartyMember {
        WORD nFlags = 0;
        std::string sResRef;
        WORD aQuickWeaponSlots[4] = { 0, 0, 0, 0 };
        WORD aQuickWeaponAbilities[4] = { 0, 0, 0, 0 };
        std::string aQuickSpells[3];
        WORD aQuickItemSlots[3] = { 0, 0, 0 };
        WORD aQuickItemAbilities[3] = { 0, 0, 0 };
        // At most 32 bytes are written.
        std::string sName;
        // The creature data, written as given.
        std::vector<BYTE> aCreature;
        // When set, written into the record in place of the real offset / size.
        std::optional<DWORD> nCreatureOffset;
        std::optional<DWORD> nCreatureSize;
    };

    struct SVariable {
        std::string sName; // at most 32 bytes are written
        WORD wData1 = 0;
        WORD wData2 = 0;
        DWORD dwData = 0;
        LONG nValue = 0;
        double dValue = 0.0;
        std::string sString; // at most 32 bytes are written
    };

    struct SRawPatch {
        DWORD nOffset;
        std::vector<BYTE> aBytes;
    };

    struct SGame {
        std::string sSignature = "GAME"; // the first 4 bytes (padded with spaces)
        std::string sVersion = "V2.1"; // the next 4 bytes (padded with spaces)
        std::vector<SPartyMember> aParty;
        std::vector<SVariable> aGlobals;
        // When set, written into the header in place of the real values.
        std::optional<DWORD> nPartyOffset;
        std::optional<DWORD> nPartyCount;
        std::optional<DWORD> nGlobalOffset;
        std::optional<DWORD> nGlobalCount;
        // Applied after the layout is written; each must lie inside the file.
        std::vector<SRawPatch> aPatches;
        // Bytes of zeros written after the last table (unread padding).
        DWORD nTrailing = 0;
    };

    // Appends the record. FALSE with sError when a patch leaves the file or the stream fails.
    static BOOL Write(const SGame& game, CWriteStream& out, std::string& sError);
    // The same into a new buffer.
    static BOOL WriteToBuffer(const SGame& game, std::vector<BYTE>& aOut, std::string& sError);
};
