// CWorldMapHeader: the 16-byte header of a world-map file ("WMAPV1.0").
//
//     0  4  signature "WMAP"
//     4  4  version "V1.0"
//     8  4  m_nMapCount   number of map entries (at least 1)
//    12  4  m_nMapsOffset file offset of the first map entry (16 as written)
//
// Read and written field by field, little-endian.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"

struct CWorldMapHeader {
    static constexpr DWORD SIZE = 16;

    char m_signature[4] = { 'W', 'M', 'A', 'P' };
    char m_version[4] = { 'V', '1', '.', '0' };
    DWORD m_nMapCount = 0;
    DWORD m_nMapsOffset = 0;

    // p holds SIZE bytes.
    void Read(const BYTE* p)
    {
        memcpy(m_signature, p, 4);
        memcpy(m_version, p + 4, 4);
        m_nMapCount = ReadUint32LE(p + 8);
        m_nMapsOffset = ReadUint32LE(p + 12);
    }
    void Write(BYTE* p) const
    {
        memcpy(p, m_signature, 4);
        memcpy(p + 4, m_version, 4);
        WriteUint32LE(p + 8, m_nMapCount);
        WriteUint32LE(p + 12, m_nMapsOffset);
    }
};
static_assert(sizeof(CWorldMapHeader) == CWorldMapHeader::SIZE, "the world-map header is 16 bytes");
