// CWorldMapLinks: one link entry of a world-map file (216 bytes); the link leads from the area
// whose link group holds it to m_nArea.
//
//     0    4  m_nArea            target area index in the same map
//     4   32  m_szEntryPoint     NUL-padded entry point of the target area ("" for none)
//    36    4  m_nDistance        cost of the link (travel time units)
//    40    4  m_dwEntryFlags     one of bits 0 to 3: the arrival direction
//    44   40  m_resEncounter     five random-encounter areas (8 bytes each; empty for none)
//    84    4  m_nEncounterChance percent chance of an encounter on the way
//    88  128  reserved, written back as read
//
// Read and written field by field, little-endian.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"

struct CWorldMapLinks {
    static constexpr DWORD SIZE = 216;
    static constexpr int ENCOUNTERS = 5;

    DWORD m_nArea = 0;
    char m_szEntryPoint[32] = {};
    DWORD m_nDistance = 0;
    DWORD m_dwEntryFlags = 0;
    BYTE m_resEncounter[ENCOUNTERS][8] = {};
    DWORD m_nEncounterChance = 0;
    BYTE m_reserved[128] = {};

    // p holds SIZE bytes.
    void Read(const BYTE* p)
    {
        m_nArea = ReadUint32LE(p);
        memcpy(m_szEntryPoint, p + 4, 32);
        m_nDistance = ReadUint32LE(p + 36);
        m_dwEntryFlags = ReadUint32LE(p + 40);
        memcpy(m_resEncounter, p + 44, 40);
        m_nEncounterChance = ReadUint32LE(p + 84);
        memcpy(m_reserved, p + 88, 128);
    }
    void Write(BYTE* p) const
    {
        WriteUint32LE(p, m_nArea);
        memcpy(p + 4, m_szEntryPoint, 32);
        WriteUint32LE(p + 36, m_nDistance);
        WriteUint32LE(p + 40, m_dwEntryFlags);
        memcpy(p + 44, m_resEncounter, 40);
        WriteUint32LE(p + 84, m_nEncounterChance);
        memcpy(p + 88, m_reserved, 128);
    }
};
static_assert(sizeof(CWorldMapLinks) == CWorldMapLinks::SIZE, "a world-map link is 216 bytes");
