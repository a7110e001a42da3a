// CWeaponIdentification: the description of a weapon as the weapon-immunity list compares it:
// item type, item flags, the mask of flags that matter, enchantment. Filled from an item by the
// item code; an entry of CImmunitiesWeapon uses the same record as a pattern.
//
// Wire form (SIZE = 14 bytes, little-endian, packed):
//   0  u16  item type (0 = any type)
//   2  u32  flags
//   6  u32  flag mask
//  10  u32  enchantment
// The record is read and written field by field (Read, Write); it is never overlaid on bytes.
#pragma once

#include "PlTypes.h"

class CWeaponIdentification {
public:
    static constexpr DWORD SIZE = 14;
    // The flag bits that a pattern's mask can make count.
    static constexpr DWORD MATCH_FLAGS[5] = { 0x2, 0x10, 0x40, 0x100, 0x200 };

    CWeaponIdentification();

    // Whether this pattern (an immunity entry) matches the weapon w: the item types agree (or the
    // pattern's is 0), each of the bits of MATCH_FLAGS that the pattern's mask selects is equal in
    // both flag words, and the pattern's enchantment is not below the weapon's (unsigned).
    BOOL Matches(const CWeaponIdentification& w) const;

    // Reads the record from SIZE bytes at p / writes it into SIZE bytes at p.
    void Read(const BYTE* p);
    void Write(BYTE* p) const;

    WORD m_itemType;
    DWORD m_itemFlags;
    DWORD m_itemFlagMask;
    DWORD m_enchantment;
};

static_assert(sizeof(WORD) + 3 * sizeof(DWORD) == CWeaponIdentification::SIZE,
    "the fields of a weapon description fill its 14 wire bytes");
