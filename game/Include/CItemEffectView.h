// CItemEffectView: a read-only view of one 48-byte feature block of an ITM or SPL file (the
// item-effect record from which the effect factory builds an effect).
//
// The layout (little-endian, packed):
//     0  u16  effect id
//     2  u8   target
//     3  u8   power
//     4  u32  parameter 1
//     8  u32  parameter 2
//    12  u16  timing word (low byte and bits 10-15 the timing mode; 0x100, 0x200 two flags)
//    14  u32  duration
//    18  u8   probability high
//    19  u8   probability low
//    20  8    resource name
//    28  u32  dice count / maximum level
//    32  u32  dice sides / minimum level
//    36  u32  save type
//    40  u32  save bonus (signed)
//    44  u32  special
//
// A view is a pointer to bytes that are known to hold the whole record; it stays valid until the
// release that ends the demand during which it was taken. An empty view tests false and every
// getter of it answers 0.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "stream/ByteOrder.h"

class CItemEffectView {
public:
    static constexpr DWORD SIZE = 48;

    CItemEffectView()
        : m_p(nullptr)
    {
    }
    // pRecord must hold SIZE bytes (or be null).
    explicit CItemEffectView(const BYTE* pRecord)
        : m_p(pRecord)
    {
    }

    explicit operator bool() const { return m_p != nullptr; }
    // The SIZE bytes of the record (null for an empty view).
    const BYTE* GetBytes() const { return m_p; }

    WORD GetEffectId() const { return U16(0); }
    BYTE GetTarget() const { return U8(2); }
    BYTE GetPower() const { return U8(3); }
    LONG GetParam1() const { return static_cast<LONG>(U32(4)); }
    LONG GetParam2() const { return static_cast<LONG>(U32(8)); }
    WORD GetTimingWord() const { return U16(12); }
    DWORD GetDuration() const { return U32(14); }
    BYTE GetProbabilityHigh() const { return U8(18); }
    BYTE GetProbabilityLow() const { return U8(19); }
    CResRef GetResource() const { return m_p != nullptr ? CResRef(m_p + 20) : CResRef(); }
    DWORD GetDiceCount() const { return U32(28); }
    DWORD GetDiceSides() const { return U32(32); }
    DWORD GetSaveType() const { return U32(36); }
    LONG GetSaveBonus() const { return static_cast<LONG>(U32(40)); }
    DWORD GetSpecial() const { return U32(44); }

private:
    BYTE U8(DWORD n) const { return m_p != nullptr ? m_p[n] : 0; }
    WORD U16(DWORD n) const { return m_p != nullptr ? ReadUint16LE(m_p + n) : 0; }
    DWORD U32(DWORD n) const { return m_p != nullptr ? ReadUint32LE(m_p + n) : 0; }

    const BYTE* m_p;
};
