/*
 * Tests a weapon's type, flags and enchantment against a pattern, and moves the same fields to and
 * from a packed 14-byte little-endian record.
 */
#include "CWeaponIdentification.h"

#include "stream/ByteOrder.h"

CWeaponIdentification::CWeaponIdentification()
    : m_itemType(0)
    , m_itemFlags(0)
    , m_itemFlagMask(0)
    , m_enchantment(0)
{
}

BOOL CWeaponIdentification::Matches(const CWeaponIdentification& w) const
{
    // A type of 0 in this object accepts every weapon type.
    if (m_itemType != 0 && m_itemType != w.m_itemType) {
        return FALSE;
    }
    for (DWORD nFlag : MATCH_FLAGS) {
        // Only flags selected by this object's mask have to agree; w's mask is not consulted.
        if ((m_itemFlags & nFlag) != (w.m_itemFlags & nFlag) && (m_itemFlagMask & nFlag) != 0) {
            return FALSE;
        }
    }
    // The pattern's enchantment is an upper bound: 3 accepts a weapon of 2 or 3 and refuses 4.
    return m_enchantment >= w.m_enchantment;
}

void CWeaponIdentification::Read(const BYTE* p)
{
    m_itemType = ReadUint16LE(p);
    m_itemFlags = ReadUint32LE(p + 2);
    m_itemFlagMask = ReadUint32LE(p + 6);
    m_enchantment = ReadUint32LE(p + 10);
}

void CWeaponIdentification::Write(BYTE* p) const
{
    WriteUint16LE(p, m_itemType);
    WriteUint32LE(p + 2, m_itemFlags);
    WriteUint32LE(p + 6, m_itemFlagMask);
    WriteUint32LE(p + 10, m_enchantment);
}
