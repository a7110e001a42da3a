// Writes a creature file ("CRE V1.0"): the 724-byte header, then the sections in the order the
// game writes them, without gaps: known spells (12 bytes each), memorisation records (16),
// memorised spells (12), the item slot table (80 bytes, always present), item records (20) and
// effect records (48 each; the header's effect version byte 0x033 stays 0).
//
// Header fields written (little-endian; every other header byte 0 unless patched):
//   0x000  8  "CRE V1.0"
//   0x008  4  name reference          0x00C  4  tooltip reference
//   0x010  4  flags                   0x018  4  experience
//   0x01C  4  gold                    0x020  4  state bits
//   0x024  2  hit points              0x026  2  maximum hit points
//   0x028  4  animation id            0x02C  7  colour values
//   0x034  8  small portrait          0x03C  8  large portrait
//   0x234  3  levels of the three classes
//   0x238  7  strength, exceptional strength, intelligence, wisdom, dexterity, constitution,
//             charisma
//   0x244  4  kit (high word first)
//   0x270  6  identity: allegiance, general, race, class, specific, gender
//   0x27B  1  alignment
//   0x280 32  script name
//   0x2A0 ... section offsets and counts (an empty section: offset and count 0; the slot table's
//             offset is always filled)
//   0x2CC  8  dialog
// A section record (known spell, memorisation record, memorised spell, effect) is written as the
// raw bytes given.
#pragma once

#include <string>
#include <vector>

#include "CCreItemWriter.h"
#include "PlTypes.h"

class CCreWriter {
public:
    static constexpr DWORD HEADER_SIZE = 724;
    static constexpr DWORD SLOT_TABLE_SIZE = 80;
    static constexpr DWORD SLOT_WORDS = 40;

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
        std::string sSmallPortrait;
        std::string sLargePortrait;
        BYTE aLevels[3] = { 0, 0, 0 };
        // Strength, exceptional strength, intelligence, wisdom, dexterity, constitution, charisma.
        BYTE aAbilities[7] = { 0, 0, 0, 0, 0, 0, 0 };
        DWORD nKit = 0;
        BYTE nEnemyAlly = 0;
        BYTE nGeneral = 0;
        BYTE nRace = 0;
        BYTE nClass = 0;
        BYTE nSpecific = 0;
        BYTE nGender = 0;
        BYTE nAlignment = 0;
        std::string sScriptName; // at most 32 bytes
        std::string sDialog;
        // Raw records of the spell and effect sections (12, 16, 12 and 48 bytes each).
        std::vector<std::vector<BYTE>> aKnownSpells;
        std::vector<std::vector<BYTE>> aMemorizationLevels;
        std::vector<std::vector<BYTE>> aMemorizedSpells;
        std::vector<std::vector<BYTE>> aEffects;
        // The slot table: words 0-37 item indices (-1 empty), 38 the wielded slot, 39 its ability.
        SHORT aSlots[SLOT_WORDS];
        std::vector<SCreItem> aItems;
        // Applied after the layout is written; each must lie inside the file.
        std::vector<SRawPatch> aPatches;

        SCreature();
    };

    // The creature file into aOut. FALSE with sError for a name longer than 8 characters, a
    // record of the wrong size or a patch outside the file.
    static BOOL WriteToBuffer(const SCreature& cre, std::vector<BYTE>& aOut, std::string& sError);
};
