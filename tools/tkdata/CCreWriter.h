// Writes a creature file ("CRE V1.0"), and reads one back into the same description.
//
// Layout: the 724-byte header, then six sections. By default the writer lays them out as the game
// writes them, without gaps: known spells (12 bytes each), memorisation records (16), memorised
// spells (12), the item slot table (80 bytes, always present), item records (20) and effect
// records (48 each when the header's effect version byte 0x033 is 0, else 264). A section may be
// put at a chosen offset instead, and the offset and count fields, the file size and any byte may
// be set to values that do not match the records (raw mode), so that tests can build the damaged
// files a reader must refuse.
//
// Header fields (little-endian; every other byte 0 unless the base record is given raw or a
// patch writes it):
//   0x000  8  "CRE V1.0"
//   0x008  4  name reference          0x00C  4  tooltip reference
//   0x010  4  flags                   0x018  4  experience
//   0x01C  4  gold                    0x020  4  state bits
//   0x024  2  hit points              0x026  2  maximum hit points
//   0x028  4  animation id            0x02C  7  colour values
//   0x033  1  effect version (0: 48-byte records, 1: 264-byte records)
//   0x034  8  small portrait          0x03C  8  large portrait
//   0x234  3  levels of the three classes
//   0x238  7  strength, exceptional strength, intelligence, wisdom, dexterity, constitution,
//             charisma
//   0x244  4  kit (high word first)
//   0x248 40  scripts of script levels 0, 4, 5, 6 and 7 (8 bytes each)
//   (0x008 to 0x26F, 616 bytes, is the base record: given raw, it is written as it stands and
//    the fields above from 0x008 on are not used)
//   0x270  6  identity: allegiance, general, race, class, specific, gender
//   0x276  5  the five object-specifier bytes
//   0x27B  1  alignment
//   0x27C  4  instance number
//   0x280 32  script name
//   0x2A0 44  section offsets and counts: known spells 0x2A0/0x2A4, memorisation records
//             0x2A8/0x2AC, memorised spells 0x2B0/0x2B4, slot table 0x2B8, items 0x2BC/0x2C0,
//             effects 0x2C4/0x2C8 (an empty section: offset and count 0; the slot table's offset
//             is always filled)
//   0x2CC  8  dialog
//
// Records: known spell (name 8, level index u16, kind u16: 0 priest, 1 mage, 2 innate);
// memorisation record (level index u16, slots u16, slots after effects u16, kind u16, first
// memorised index u32, count u32); memorised spell (name 8, flags u16, 2 bytes 0); item (20 bytes, as
// CCreItemWriter writes it); effect records as the effect writers make them. Section records are
// held as raw bytes; the static builders below make the usual ones.
#pragma once

#include <string>
#include <vector>

#include "CCreItemWriter.h"
#include "PlTypes.h"

class CCreWriter {
public:
    static constexpr DWORD HEADER_SIZE = 724;
    static constexpr DWORD BASE_RECORD_OFFSET = 0x008;
    static constexpr DWORD BASE_RECORD_SIZE = 616;
    static constexpr DWORD SLOT_TABLE_SIZE = 80;
    static constexpr DWORD SLOT_WORDS = 40;
    static constexpr DWORD KNOWN_SPELL_SIZE = 12;
    static constexpr DWORD MEMORIZATION_SIZE = 16;
    static constexpr DWORD MEMORIZED_SPELL_SIZE = 12;
    static constexpr DWORD ITEM_SIZE = 20;
    static constexpr DWORD EFFECT_SIZE_V1 = 48;
    static constexpr DWORD EFFECT_SIZE_V2 = 264;

    // The sections, in the writer's order.
    enum ESection {
        SECTION_KNOWN_SPELLS = 0,
        SECTION_MEMORIZATION,
        SECTION_MEMORIZED_SPELLS,
        SECTION_SLOT_TABLE,
        SECTION_ITEMS,
        SECTION_EFFECTS,
        SECTION_COUNT
    };

    // Where a section goes and what its header fields say. -1 (the default) in a field means "as
    // the writer computes it": the next free offset after the header and the sections before it,
    // the offset it was written at (0 for an empty section), the number of records.
    struct SPlacement {
        LONGLONG nOffset = -1;      // where the records are written (the file grows to hold them)
        LONGLONG nOffsetField = -1; // the value written into the header's offset field
        LONGLONG nCountField = -1;  // the value written into the header's count field (no count
                                    // field for the slot table)
    };

    struct SRawPatch {
        DWORD nOffset;
        std::vector<BYTE> aBytes;
    };

    struct SCreature {
        DWORD nName = 0xFFFFFFFFu;
        DWORD nTooltip = 0xFFFFFFFFu;
        DWORD nFlags = 0;
        DWORD nXP = 0;
        DWORD nGold = 0;
        DWORD nState = 0;
        SHORT nHitPoints = 0;
        SHORT nMaxHitPoints = 0;
        DWORD nAnimationId = 0;
        BYTE aColors[7] = { 0, 0, 0, 0, 0, 0, 0 };
        BYTE nEffectVersion = 0;
        std::string sSmallPortrait;
        std::string sLargePortrait;
        BYTE aLevels[3] = { 0, 0, 0 };
        // Strength, exceptional strength, intelligence, wisdom, dexterity, constitution, charisma.
        BYTE aAbilities[7] = { 0, 0, 0, 0, 0, 0, 0 };
        DWORD nKit = 0;
        // Scripts of the script levels 0, 4, 5, 6 and 7.
        std::string aScripts[5];
        // Raw mode of the header's first part: when it holds BASE_RECORD_SIZE bytes they are
        // written at 0x008 as they stand and the fields above are not used.
        std::vector<BYTE> aBaseRecord;

        BYTE nEnemyAlly = 0;
        BYTE nGeneral = 0;
        BYTE nRace = 0;
        BYTE nClass = 0;
        BYTE nSpecific = 0;
        BYTE nGender = 0;
        BYTE aSpecifiers[5] = { 0, 0, 0, 0, 0 };
        BYTE nAlignment = 0;
        DWORD nInstance = 0;
        std::string sScriptName; // at most 32 bytes
        std::string sDialog;

        // Raw records of the spell and effect sections (12, 16, 12 bytes, and 48 or 264 bytes by
        // the effect version actually written at 0x033).
        std::vector<std::vector<BYTE>> aKnownSpells;
        std::vector<std::vector<BYTE>> aMemorizationLevels;
        std::vector<std::vector<BYTE>> aMemorizedSpells;
        std::vector<std::vector<BYTE>> aEffects;
        // The slot table: words 0-37 item indices (-1 empty), 38 the wielded slot, 39 its ability.
        SHORT aSlots[SLOT_WORDS];
        std::vector<SCreItem> aItems;

        // Placement of each section (ESection order).
        SPlacement aPlacement[SECTION_COUNT];
        // The file's size: -1 ends it after the last section; a smaller value cuts it, a larger
        // one pads it with zeros.
        LONGLONG nFileSize = -1;
        // Applied last; each must lie inside the file.
        std::vector<SRawPatch> aPatches;

        SCreature();
    };

    // The creature file into aOut. FALSE with sError for a name longer than 8 characters, a record
    // of the wrong size, a section or patch that cannot lie in a file of 32-bit offsets, or a
    // base record of another size than 616 bytes.
    static BOOL WriteToBuffer(const SCreature& cre, std::vector<BYTE>& aOut, std::string& sError);

    // Reads a creature file into cre in raw mode: the base record raw (the named fields of the
    // first part are filled from it too), the identity, name and dialog, every section's records
    // and its offset as chosen placement, the header fields of empty sections and the file size as
    // they stand. Writing the result gives the same bytes back for any file whose sections lie
    // inside it, do not overlap and leave only zeros between them and whose script name is
    // zero-padded. FALSE with sError (cre undefined) for a file shorter than the header, a
    // signature other than "CRE V1.0", or a section outside the file.
    static BOOL ReadFromBuffer(const BYTE* pData, DWORD nSize, SCreature& cre, std::string& sError);

    // Record builders.
    static std::vector<BYTE> KnownSpell(const std::string& sName, WORD nLevel, WORD nKind);
    static std::vector<BYTE> Memorization(
        WORD nLevel, WORD nSlots, WORD nSlotsAfterEffects, WORD nKind, DWORD nFirst, DWORD nCount);
    static std::vector<BYTE> MemorizedSpell(const std::string& sName, WORD nFlags);

    // The size of one effect record for an effect version byte.
    static DWORD EffectRecordSize(BYTE nEffectVersion) { return nEffectVersion == 0 ? EFFECT_SIZE_V1 : EFFECT_SIZE_V2; }
};
