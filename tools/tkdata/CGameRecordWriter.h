// Writes the saved-game record (GAM): the 180-byte header and its blocks, laid out as the game
// writes them, in this order and without gaps:
//   header (180 bytes)
//   party character records (352 bytes each), then their creature data in the same order
//   global creature records (352 bytes each), then their creature data
//   variables (84 bytes each; offset and count 0 without variables)
//   journal entries (12 bytes each; the offset is written also without entries)
//   the familiar block (400 bytes), then its names (8 bytes each, alignment major, level minor)
//   party locations, then cut-scene party locations (12 bytes each; offsets always written)
//
// Header (little-endian):
//   0x00  8  signature + version       0x08  4  world time in seconds
//   0x0C  2  current formation index   0x0E 10  five quick formations
//   0x18  4  party gold                0x1C  2  visible character slot
//   0x1E  2  weather state             0x20  8  party records: offset, count
//   0x28  8  20-byte table: offset, count
//   0x30  8  global creature records: offset, count
//   0x38  8  variables: offset, count  0x40  8  save-state area
//   0x48  4  save-state value          0x4C  8  journal: count, offset
//   0x54  4  reputation (tenths)       0x58  8  master area
//   0x60  4  interface bits            0x64  4  game phase
//   0x68  4  familiar block offset     0x6C  8  party locations: offset, count
//   0x74  4  real-time counter         0x78  8  cut-scene party locations: offset, count
//   0x80 52  reserved
// Character record (352 bytes), the fields written:
//     0  2  flags (0x0001 selected, 0x8000 not placed; 0x0800: left out of the import list)
//     2  2  party position (0xFFFF outside the party)
//     4  4  offset of the creature data      8  4  size of the creature data
//    12  8  creature resource name (written as given: "*NAME" embeds, "NAME" names a resource)
//    20  4  facing                           24  8  area name
//    32  4  x, y                             36  4  view position
//   140  8  four u16 quick-weapon slots     148  8  their four u16 ability numbers
//   156 24  three 8-byte quick-spell names   180  6  three u16 quick-item slots
//   186  6  their three u16 ability numbers  192 32  custom name
//   228  4  strongest kill reference        244  1  in party
//   247  1  the replaced first character of the resource name
//   everything else 0
// Variable (84 bytes): name (32), wData1, wData2, dwData, nValue, dValue (double), string (32).
// Journal entry (12 bytes): text reference, time, chapter, unread mask, type, character mask.
// Familiar block (400 bytes): nine default names (72), names offset, 9 x 9 counts.
// Party location (12 bytes): area name, x, y.
//
// Options move the tables, replace counts and offsets as written, add trailing bytes and patch
// raw bytes after the layout, for hostile files.
#pragma once

#include "PlTypes.h"

#include <optional>
#include <string>
#include <vector>

class CWriteStream;

class CGameRecordWriter {
public:
    static constexpr DWORD HEADER_SIZE = 180;
    static constexpr DWORD PARTY_RECORD_SIZE = 352;
    static constexpr DWORD GLOBAL_SIZE = 84;
    static constexpr DWORD JOURNAL_SIZE = 12;
    static constexpr DWORD FAMILIARS_SIZE = 400;
    static constexpr DWORD LOCATION_SIZE = 12;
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

    // A party member or a global creature.
    struct SPartyMember {
        WORD nFlags = 0;
        WORD nPartyPosition = 0xFFFF;
        std::string sResRef;
        DWORD nFacing = 0;
        std::string sArea;
        WORD nX = 0;
        WORD nY = 0;
        WORD nViewX = 0;
        WORD nViewY = 0;
        WORD aQuickWeaponSlots[4] = { 0, 0, 0, 0 };
        WORD aQuickWeaponAbilities[4] = { 0, 0, 0, 0 };
        std::string aQuickSpells[3];
        WORD aQuickItemSlots[3] = { 0, 0, 0 };
        WORD aQuickItemAbilities[3] = { 0, 0, 0 };
        // At most 32 bytes are written.
        std::string sName;
        DWORD nStrongestKill = 0xFFFFFFFFu;
        BYTE bWithParty = 0;
        BYTE nFirstChar = 0;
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

    struct SJournalEntry {
        DWORD nText = 0;
        DWORD nTime = 0;
        BYTE nChapter = 0;
        BYTE nUnreadMask = 0xFF;
        BYTE nType = 0;
        BYTE nCharacterMask = 0xFF;
    };

    struct SLocation {
        std::string sArea;
        SHORT nX = 0;
        SHORT nY = 0;
    };

    struct SRawPatch {
        DWORD nOffset;
        std::vector<BYTE> aBytes;
    };

    struct SGame {
        std::string sSignature = "GAME"; // the first 4 bytes (padded with spaces)
        std::string sVersion = "V2.1"; // the next 4 bytes (padded with spaces)
        DWORD nWorldTimeSeconds = 0;
        WORD nCurFormationIndex = 0;
        WORD aQuickFormations[5] = { 0, 0, 0, 0, 0 };
        DWORD nPartyGold = 0;
        WORD nVisibleCharacterSlot = 0;
        WORD nWeatherState = 0;
        std::string sSaveStateArea;
        DWORD nSaveStateValue = 0;
        LONG nReputation = 0;
        std::string sMasterArea;
        DWORD nInterfaceFlags = 0;
        DWORD nGamePhase = 0;
        DWORD nRealTime = 0;
        std::vector<SPartyMember> aParty;
        std::vector<SPartyMember> aGlobalCreatures;
        std::vector<SVariable> aGlobals;
        std::vector<SJournalEntry> aJournal;
        std::string aDefaultFamiliars[9];
        std::vector<std::string> aFamiliarNames[9][9];
        std::vector<SLocation> aPartyLocations;
        std::vector<SLocation> aCutSceneLocations;
        // When set, written into the header in place of the real values.
        std::optional<DWORD> nPartyOffset;
        std::optional<DWORD> nPartyCount;
        std::optional<DWORD> nGlobalOffset;
        std::optional<DWORD> nGlobalCount;
        std::optional<DWORD> nGlobalCreaturesOffset;
        std::optional<DWORD> nGlobalCreaturesCount;
        std::optional<DWORD> nJournalCount;
        std::optional<DWORD> nFamiliarsOffset;
        std::optional<DWORD> nFamiliarNamesOffset;
        std::optional<DWORD> nPartyLocationsCount;
        std::optional<DWORD> nUnusedCount;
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
