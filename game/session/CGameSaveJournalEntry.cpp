// CGameSaveJournalEntry (see the header for the layout).
#include "CGameSaveJournalEntry.h"

#include "stream/ByteOrder.h"

// Converts a journal entry to and from 12 bytes: two little-endian DWORDs, then four single bytes.
// Both methods must keep the same offsets.
void CGameSaveJournalEntry::Read(const BYTE* p)
{
    m_strText = ReadUint32LE(p);
    m_time = ReadUint32LE(p + 4);
    m_chapter = p[8];
    m_nUnreadMask = p[9];
    m_type = p[10];
    m_nCharacterMask = p[11];
}

void CGameSaveJournalEntry::Write(BYTE* p) const
{
    WriteUint32LE(p, m_strText);
    WriteUint32LE(p + 4, m_time);
    p[8] = m_chapter;
    p[9] = m_nUnreadMask;
    p[10] = m_type;
    p[11] = m_nCharacterMask;
}
