// CCreatureFileKnownSpell: a spell a creature knows: its resource name, level index (spell level
// - 1) and kind (0 priest, 1 mage, 2 innate). The creature file holds one per known spell (12
// bytes, little-endian: 8-byte name, u16 level index, u16 kind).
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CCreatureFileKnownSpell {
public:
    static constexpr DWORD SIZE = 12;
    static constexpr WORD KIND_PRIEST = 0;
    static constexpr WORD KIND_MAGE = 1;
    static constexpr WORD KIND_INNATE = 2;

    CResRef m_knownSpellId;
    WORD m_spellLevel = 0;
    WORD m_spellType = 0;
};
