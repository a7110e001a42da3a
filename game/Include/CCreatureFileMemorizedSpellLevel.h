// CCreatureFileMemorizedSpellLevel: the memorisation record of one spell level of a creature:
// how many spells of the level can be memorised and where its memorised spells lie in the
// creature's list of memorised spells. The creature file holds one per level (16 bytes,
// little-endian: u16 level, u16 count, u16 count after effects, u16 spell type, u32 index of the
// first memorised spell, u32 number of memorised spells); the statistics record keeps a copy per
// arcane level 1-9 and priest level 1-7, whose counts effects change.
#pragma once

#include "PlTypes.h"

class CCreatureFileMemorizedSpellLevel {
public:
    // Bytes of the record in a creature file.
    static constexpr DWORD SIZE = 16;

    // A default-built record is all zero (the creature's and a replacement creature's arrays
    // start so).
    WORD m_nSpellLevel = 0;
    WORD m_nMemorizable = 0;
    WORD m_nMemorizableAfterEffects = 0;
    WORD m_nSpellType = 0;
    DWORD m_nFirstSpell = 0;
    DWORD m_nSpellCount = 0;
};

static_assert(4 * sizeof(WORD) + 2 * sizeof(DWORD) == CCreatureFileMemorizedSpellLevel::SIZE,
    "the fields of a memorisation record fill its 16 file bytes");
