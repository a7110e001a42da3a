// Writes the saved effect block ("EFF V2.0", 264 bytes) and the EFF resource file (an 8-byte
// file signature "EFF V2.0" followed by one block, 272 bytes).
//
// Block layout (little-endian):
//     0  8  version "EFF V2.0"          104  8  resource 2
//     8  4  effect id                   112  8  resource 3
//    12  4  target type                 120  4  source x
//    16  4  power                       124  4  source y
//    20  4  parameter 1                 128  4  target x
//    24  4  parameter 2                 132  4  target y
//    28  4  timing mode                 136  4  source type (0 none, 1 spell, 2 item)
//    32  4  duration                    140  8  source resource
//    36  2  probability high            148  4  source flags
//    38  2  probability low             152  4  projectile type
//    40  8  resource                    156  4  source slot
//    48  4  dice count                  160 32  variable name (zero-padded)
//    52  4  dice sides                  192  4  caster level
//    56  4  save type                   196  4  first call
//    60  4  save bonus                  200  4  secondary type
//    64  4  special                     204 60  reserved (zero unless patched)
//    68  4  school
//    72  4  reserved (zero unless patched)
//    76  4  minimum level     80  4  maximum level     84  4  effect flags
//    88  4  parameter 3       92  4  parameter 4       96  4  parameter 5     100  4  parameter 6
#pragma once

#include "PlTypes.h"

#include <string>
#include <utility>
#include <vector>

class CWriteStream;

class CEffWriter {
public:
    static constexpr DWORD BLOCK_SIZE = 264;
    static constexpr DWORD FILE_HEADER_SIZE = 8;
    static constexpr DWORD FILE_SIZE = FILE_HEADER_SIZE + BLOCK_SIZE;

    // The block's fields as the format names them, at the values of a newly built effect:
    // "EFF V2.0", probability high 100, the four points -1, source slot -1, first call 1.
    struct SEffectBlock {
        std::string version = "EFF V2.0"; // exactly 8 bytes are written (zero-filled)
        DWORD effectId = 0;
        DWORD targetType = 0;
        DWORD power = 0;
        DWORD param1 = 0;
        DWORD param2 = 0;
        DWORD timing = 0;
        DWORD duration = 0;
        WORD probabilityHigh = 100;
        WORD probabilityLow = 0;
        std::string resource; // names: at most 8 bytes, written as given (letter case kept)
        DWORD diceCount = 0;
        DWORD diceSides = 0;
        DWORD saveType = 0;
        DWORD saveBonus = 0;
        DWORD special = 0;
        DWORD school = 0;
        DWORD minLevel = 0;
        DWORD maxLevel = 0;
        DWORD effectFlags = 0;
        DWORD param3 = 0;
        DWORD param4 = 0;
        DWORD param5 = 0;
        DWORD param6 = 0;
        std::string resource2;
        std::string resource3;
        DWORD sourceX = 0xFFFFFFFF;
        DWORD sourceY = 0xFFFFFFFF;
        DWORD targetX = 0xFFFFFFFF;
        DWORD targetY = 0xFFFFFFFF;
        DWORD sourceType = 0;
        std::string sourceResource;
        DWORD sourceFlags = 0;
        DWORD projectileType = 0;
        DWORD sourceSlot = 0xFFFFFFFF;
        std::string variableName; // at most 32 bytes
        DWORD casterLevel = 0;
        DWORD firstCall = 1;
        DWORD secondaryType = 0;
        // Raw bytes written over the block after the fields: (block offset, bytes).
        std::vector<std::pair<DWORD, std::vector<BYTE>>> aPatches;
    };

    // Appends the 264-byte block. FALSE (nothing written) when a name is too long or a patch
    // leaves the block.
    static BOOL WriteBlock(const SEffectBlock& block, CWriteStream& out, std::string& sError);
    // Appends the EFF file: szSignature's 8 bytes ("EFF V2.0" unless another is asked), then the
    // block.
    static BOOL WriteFile(
        const SEffectBlock& block, CWriteStream& out, std::string& sError, const char* szSignature = "EFF V2.0");
};
