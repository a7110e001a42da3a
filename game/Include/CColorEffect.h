// CColorEffect: one entry of a creature's colour-effect list (CColorEffects): a steady or pulsing
// glow that the animation gives to one range of its picture.
//
// In a buffer (a colour message, CColorEffects::Marshal) the entry is 8 bytes, in this order:
//   0  1  m_effectType    kind of colour effect handed to the animation (the glow effects use 1)
//   1  1  m_range         range selector, as in CColorRange
//   2  4  m_tint          32-bit colour value, little-endian, unaligned
//   6  1  m_periodLength  1 for a steady glow, the pulse length for a pulsing one
//   7  1  m_reserved      never set by the effects; carried with the entry
#pragma once

#include "PlTypes.h"
#include "stream/ByteOrder.h"

class CColorEffect {
public:
    // Bytes of the entry in a buffer.
    static constexpr DWORD SIZE = 8;

    CColorEffect() = default;
    CColorEffect(BYTE nEffectType, BYTE nRange, COLORREF tint, BYTE nPeriodLength)
        : m_effectType(nEffectType)
        , m_range(nRange)
        , m_tint(tint)
        , m_periodLength(nPeriodLength)
    {
    }

    // Reads the entry's bytes (SIZE of them at pData) / writes them.
    void Read(const BYTE* pData)
    {
        m_effectType = pData[0];
        m_range = pData[1];
        m_tint = ReadUint32LE(pData + 2);
        m_periodLength = pData[6];
        m_reserved = pData[7];
    }
    void Write(BYTE* pOut) const
    {
        pOut[0] = m_effectType;
        pOut[1] = m_range;
        WriteUint32LE(pOut + 2, m_tint);
        pOut[6] = m_periodLength;
        pOut[7] = m_reserved;
    }

    BOOL operator==(const CColorEffect& other) const
    {
        return m_effectType == other.m_effectType && m_range == other.m_range && m_tint == other.m_tint
            && m_periodLength == other.m_periodLength && m_reserved == other.m_reserved;
    }

    BYTE m_effectType = 0;
    BYTE m_range = 0;
    COLORREF m_tint = 0;
    BYTE m_periodLength = 0;
    BYTE m_reserved = 0;
};
