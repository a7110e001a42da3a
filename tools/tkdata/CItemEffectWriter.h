// Writes the 48-byte item-effect record that item abilities, spell abilities and item equipping
// features hold (ITM and SPL feature tables).
//
// Layout (little-endian, packed):
//     0  2  effect id (opcode)
//     2  1  target
//     3  1  power
//     4  4  parameter 1
//     8  4  parameter 2
//    12  2  timing word (low byte and bits 10-15 the timing mode; 0x100 and 0x200 two flags)
//    14  4  duration
//    18  1  probability high
//    19  1  probability low
//    20  8  resource name (up to 8 characters, zero-filled, written as given)
//    28  4  dice count, or maximum level for the effects without dice
//    32  4  dice sides, or minimum level for the effects without dice
//    36  4  save type
//    40  4  save bonus
//    44  4  special
#pragma once

#include "PlTypes.h"

#include <string>

class CWriteStream;

class CItemEffectWriter {
public:
    static constexpr DWORD RECORD_SIZE = 48;

    // The record's fields as the format names them. A new description has probability high 100
    // and everything else 0.
    struct SItemEffect {
        WORD effectId = 0;
        BYTE target = 0;
        BYTE power = 0;
        DWORD param1 = 0;
        DWORD param2 = 0;
        WORD timing = 0;
        DWORD duration = 0;
        BYTE probabilityHigh = 100;
        BYTE probabilityLow = 0;
        std::string resource; // at most 8 bytes, written as given (letter case kept)
        DWORD diceCountMaxLevel = 0;
        DWORD diceSidesMinLevel = 0;
        DWORD saveType = 0;
        DWORD saveBonus = 0;
        DWORD special = 0;
    };

    // Appends the 48 bytes. FALSE (nothing written) when the resource name has more than 8 bytes.
    static BOOL Write(const SItemEffect& effect, CWriteStream& out, std::string& sError);
    // The 48 bytes into pOut (no check of the name: its first 8 bytes are used).
    static void WriteTo(const SItemEffect& effect, BYTE* pOut);
};
