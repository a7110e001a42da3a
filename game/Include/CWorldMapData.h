// CWorldMapData: one map entry of a world-map file (184 bytes).
//
//     0    8  m_resMosaic    the map picture (MOS)
//     8    4  m_nWidth       picture width in pixels (kept, not used by the game)
//    12    4  m_nHeight      picture height in pixels (kept, not used by the game)
//    16   16  reserved, written back as read
//    32    4  m_nAreas       number of area entries of this map
//    36    4  m_nAreasOffset file offset of the first area entry
//    40    4  m_nLinksOffset file offset of the first link entry
//    44    4  m_nLinks       number of link entries
//    48    8  m_resIcons     the sprite (BAM) whose sequences are the area icons
//    56  128  reserved, written back as read
//
// Names are kept as the 8 bytes of the file, so that a map comes back byte for byte; compare
// them through CResRef. Read and written field by field, little-endian.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"

struct CWorldMapData {
    static constexpr DWORD SIZE = 184;

    BYTE m_resMosaic[8] = {};
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    BYTE m_reserved1[16] = {};
    DWORD m_nAreas = 0;
    DWORD m_nAreasOffset = 0;
    DWORD m_nLinksOffset = 0;
    DWORD m_nLinks = 0;
    BYTE m_resIcons[8] = {};
    BYTE m_reserved2[128] = {};

    // p holds SIZE bytes.
    void Read(const BYTE* p)
    {
        memcpy(m_resMosaic, p, 8);
        m_nWidth = ReadInt32LE(p + 8);
        m_nHeight = ReadInt32LE(p + 12);
        memcpy(m_reserved1, p + 16, 16);
        m_nAreas = ReadUint32LE(p + 32);
        m_nAreasOffset = ReadUint32LE(p + 36);
        m_nLinksOffset = ReadUint32LE(p + 40);
        m_nLinks = ReadUint32LE(p + 44);
        memcpy(m_resIcons, p + 48, 8);
        memcpy(m_reserved2, p + 56, 128);
    }
    void Write(BYTE* p) const
    {
        memcpy(p, m_resMosaic, 8);
        WriteUint32LE(p + 8, static_cast<DWORD>(m_nWidth));
        WriteUint32LE(p + 12, static_cast<DWORD>(m_nHeight));
        memcpy(p + 16, m_reserved1, 16);
        WriteUint32LE(p + 32, m_nAreas);
        WriteUint32LE(p + 36, m_nAreasOffset);
        WriteUint32LE(p + 40, m_nLinksOffset);
        WriteUint32LE(p + 44, m_nLinks);
        memcpy(p + 48, m_resIcons, 8);
        memcpy(p + 56, m_reserved2, 128);
    }
};
static_assert(sizeof(CWorldMapData) == CWorldMapData::SIZE, "a world-map entry is 184 bytes");
