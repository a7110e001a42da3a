// CGamePartyLocation (see the header).
#include "CGamePartyLocation.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Converts a location to and from 12 bytes: 8 raw area bytes, then signed little-endian 16-bit x
// and y.
CGamePartyLocation::CGamePartyLocation()
    : m_x(0)
    , m_y(0)
{
    memset(m_area, 0, sizeof(m_area));
}

void CGamePartyLocation::Read(const BYTE* p)
{
    memcpy(m_area, p, 8);
    m_x = ReadInt16LE(p + 8);
    m_y = ReadInt16LE(p + 10);
}

void CGamePartyLocation::Write(BYTE* p) const
{
    memcpy(p, m_area, 8);
    // The cast keeps the bits: -1 is stored as 0xFFFF.
    WriteUint16LE(p + 8, static_cast<WORD>(m_x));
    WriteUint16LE(p + 10, static_cast<WORD>(m_y));
}
