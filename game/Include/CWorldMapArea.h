// CWorldMapArea: one area entry of a world-map file (240 bytes).
//
//     0    8  m_resArea          the area travel enters
//     8    8  reserved, written back as read
//    16   32  m_szName           NUL-padded text (filled by the expansion merge, not read)
//    48    4  m_dwFlags          CWORLDMAPAREA_FLAGS_* (CWorldMap.h)
//    52    4  m_nIconSequence    icon sequence of the map's icon sprite (low 16 bits used)
//    56    4  m_nX, 60 4 m_nY    icon position on the map picture
//    64    4  m_strrefCaption    text under the icon (-1 for none)
//    68    4  m_strrefExtra      a second text reference (filled by the merge, not read)
//    72    8  reserved, written back as read
//    80    4  m_nLinkOffsetNorth, 84 4 m_nLinkCountNorth
//    88    4  m_nLinkOffsetWest,  92 4 m_nLinkCountWest
//    96    4  m_nLinkOffsetSouth, 100 4 m_nLinkCountSouth
//   104    4  m_nLinkOffsetEast,  108 4 m_nLinkCountEast
//   112  128  reserved, written back as read
//
// The link groups are index ranges into the map's link array. Read and written field by field,
// little-endian.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "STR_RES.h"
#include "stream/ByteOrder.h"

struct CWorldMapArea {
    static constexpr DWORD SIZE = 240;

    BYTE m_resArea[8] = {};
    BYTE m_reserved1[8] = {};
    char m_szName[32] = {};
    DWORD m_dwFlags = 0;
    DWORD m_nIconSequence = 0;
    LONG m_nX = 0;
    LONG m_nY = 0;
    STRREF m_strrefCaption = 0xFFFFFFFF;
    STRREF m_strrefExtra = 0xFFFFFFFF;
    BYTE m_reserved2[8] = {};
    DWORD m_nLinkOffsetNorth = 0;
    DWORD m_nLinkCountNorth = 0;
    DWORD m_nLinkOffsetWest = 0;
    DWORD m_nLinkCountWest = 0;
    DWORD m_nLinkOffsetSouth = 0;
    DWORD m_nLinkCountSouth = 0;
    DWORD m_nLinkOffsetEast = 0;
    DWORD m_nLinkCountEast = 0;
    BYTE m_reserved3[128] = {};

    // p holds SIZE bytes.
    void Read(const BYTE* p)
    {
        memcpy(m_resArea, p, 8);
        memcpy(m_reserved1, p + 8, 8);
        memcpy(m_szName, p + 16, 32);
        m_dwFlags = ReadUint32LE(p + 48);
        m_nIconSequence = ReadUint32LE(p + 52);
        m_nX = ReadInt32LE(p + 56);
        m_nY = ReadInt32LE(p + 60);
        m_strrefCaption = ReadUint32LE(p + 64);
        m_strrefExtra = ReadUint32LE(p + 68);
        memcpy(m_reserved2, p + 72, 8);
        m_nLinkOffsetNorth = ReadUint32LE(p + 80);
        m_nLinkCountNorth = ReadUint32LE(p + 84);
        m_nLinkOffsetWest = ReadUint32LE(p + 88);
        m_nLinkCountWest = ReadUint32LE(p + 92);
        m_nLinkOffsetSouth = ReadUint32LE(p + 96);
        m_nLinkCountSouth = ReadUint32LE(p + 100);
        m_nLinkOffsetEast = ReadUint32LE(p + 104);
        m_nLinkCountEast = ReadUint32LE(p + 108);
        memcpy(m_reserved3, p + 112, 128);
    }
    void Write(BYTE* p) const
    {
        memcpy(p, m_resArea, 8);
        memcpy(p + 8, m_reserved1, 8);
        memcpy(p + 16, m_szName, 32);
        WriteUint32LE(p + 48, m_dwFlags);
        WriteUint32LE(p + 52, m_nIconSequence);
        WriteUint32LE(p + 56, static_cast<DWORD>(m_nX));
        WriteUint32LE(p + 60, static_cast<DWORD>(m_nY));
        WriteUint32LE(p + 64, m_strrefCaption);
        WriteUint32LE(p + 68, m_strrefExtra);
        memcpy(p + 72, m_reserved2, 8);
        WriteUint32LE(p + 80, m_nLinkOffsetNorth);
        WriteUint32LE(p + 84, m_nLinkCountNorth);
        WriteUint32LE(p + 88, m_nLinkOffsetWest);
        WriteUint32LE(p + 92, m_nLinkCountWest);
        WriteUint32LE(p + 96, m_nLinkOffsetSouth);
        WriteUint32LE(p + 100, m_nLinkCountSouth);
        WriteUint32LE(p + 104, m_nLinkOffsetEast);
        WriteUint32LE(p + 108, m_nLinkCountEast);
        memcpy(p + 112, m_reserved3, 128);
    }
};
static_assert(sizeof(CWorldMapArea) == CWorldMapArea::SIZE, "a world-map area is 240 bytes");
