// CGameSaveFamiliars (see the header for the layout).
#include "CGameSaveFamiliars.h"

#include <cstring>

#include "stream/ByteOrder.h"

// Converts the familiars record between memory and little-endian bytes: one 8-byte name per
// alignment, an offset at 0x048, then a table of counts by alignment and level. A new object is
// one read from zeros.
CGameSaveFamiliars::CGameSaveFamiliars()
{
    BYTE aZero[RECORD_SIZE] = {};
    Read(aZero);
}

void CGameSaveFamiliars::Read(const BYTE* p)
{
    for (INT a = 0; a < NUM_ALIGNMENTS; a++) {
        memcpy(m_familiarResRefs[a], p + 8 * a, 8);
    }
    m_nNamesOffset = ReadUint32LE(p + 0x048);
    for (INT a = 0; a < NUM_ALIGNMENTS; a++) {
        for (INT l = 0; l < NUM_LEVELS; l++) {
            // The table is stored row by row, so level 0 of alignment 1 lies NUM_LEVELS values
            // after 0x04C.
            m_nCounts[a][l] = ReadUint32LE(p + 0x04C + 4 * (a * NUM_LEVELS + l));
        }
    }
}

void CGameSaveFamiliars::Write(BYTE* p) const
{
    for (INT a = 0; a < NUM_ALIGNMENTS; a++) {
        memcpy(p + 8 * a, m_familiarResRefs[a], 8);
    }
    WriteUint32LE(p + 0x048, m_nNamesOffset);
    for (INT a = 0; a < NUM_ALIGNMENTS; a++) {
        for (INT l = 0; l < NUM_LEVELS; l++) {
            WriteUint32LE(p + 0x04C + 4 * (a * NUM_LEVELS + l), m_nCounts[a][l]);
        }
    }
}

ULONGLONG CGameSaveFamiliars::GetNameCount() const
{
    // The sum is 64 bits wide because two 32-bit counts from a file can already overflow a DWORD.
    ULONGLONG n = 0;
    for (INT a = 0; a < NUM_ALIGNMENTS; a++) {
        for (INT l = 0; l < NUM_LEVELS; l++) {
            n += m_nCounts[a][l];
        }
    }
    return n;
}
