// CGameSaveFamiliars: the familiar block of the saved-game record (400 bytes).
//
// Layout (little-endian):
//   0x000  72  the default familiar per alignment index 0-8 (8-byte names)
//   0x048   4  offset of the familiar names (this block's offset + 400)
//   0x04C 324  number of names in each list, alignment index major, level index minor (9 x 9)
// The names follow the block: alignment 0-8, within it level 0-8, each list in order, 8 bytes
// each.
#pragma once

#include "PlTypes.h"

class CGameSaveFamiliars {
public:
    static constexpr DWORD RECORD_SIZE = 400;
    static constexpr INT NUM_ALIGNMENTS = 9;
    static constexpr INT NUM_LEVELS = 9;
    static_assert(NUM_ALIGNMENTS * 8 + 4 + NUM_ALIGNMENTS * NUM_LEVELS * 4 == RECORD_SIZE,
        "the familiar block is 400 bytes");

    CGameSaveFamiliars();
    void Read(const BYTE* p);
    void Write(BYTE* p) const;
    // The number of names of all 81 lists, summed in 64 bits.
    ULONGLONG GetNameCount() const;

    BYTE m_familiarResRefs[NUM_ALIGNMENTS][8];
    DWORD m_nNamesOffset;
    DWORD m_nCounts[NUM_ALIGNMENTS][NUM_LEVELS];
};
