// CCreatureFileMemorizedSpell: a spell a creature has memorised: its resource name and flags
// (bit 0x1: memorised and still available). The creature file holds one per memorised spell (12
// bytes, little-endian: 8-byte name, u16 flags, 2 bytes kept).
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CCreatureFileMemorizedSpell {
public:
    static constexpr DWORD SIZE = 12;
    static constexpr WORD FLAG_MEMORIZED = 0x1;

    CResRef m_spellId;
    WORD m_flags = 0;
    WORD m_value = 0;
};
