// CColorRange: one entry of a creature's colour-range list (CColorRanges): the colour given to one
// palette range of one part of its picture.
//
// In a buffer (a colour message, CColorRanges::Marshal) the entry is 2 bytes, in this order:
//   0  1  m_range  range selector: part of the picture in the high nibble (0 the body to 3), palette
//                  range 0-6 in the low nibble
//   1  1  m_color  colour index given to that range
#pragma once

#include "PlTypes.h"

class CColorRange {
public:
    // Bytes of the entry in a buffer.
    static constexpr DWORD SIZE = 2;
    // The highest range selector an animation accepts (part 3, range 15).
    static constexpr BYTE MAX_RANGE = 63;

    CColorRange() = default;
    CColorRange(BYTE nRange, BYTE nColor)
        : m_range(nRange)
        , m_color(nColor)
    {
    }

    // Reads the entry's bytes (SIZE of them at pData) / writes them.
    void Read(const BYTE* pData)
    {
        m_range = pData[0];
        m_color = pData[1];
    }
    void Write(BYTE* pOut) const
    {
        pOut[0] = m_range;
        pOut[1] = m_color;
    }

    BOOL operator==(const CColorRange& other) const
    {
        return m_range == other.m_range && m_color == other.m_color;
    }

    BYTE m_range = 0;
    BYTE m_color = 0;
};
