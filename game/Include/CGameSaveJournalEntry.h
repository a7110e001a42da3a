// CGameSaveJournalEntry: a journal entry in the saved-game record (12 bytes).
//
// Layout (little-endian):
//   0  4  text reference
//   4  4  game time (ticks) of the entry
//   8  1  chapter 0-10
//   9  1  unread mask (bit n: the character at portrait position n has not read it)
//  10  1  type (low byte)
//  11  1  character mask (bit n: the character at portrait position n may see it)
#pragma once

#include "PlTypes.h"

class CGameSaveJournalEntry {
public:
    static constexpr DWORD RECORD_SIZE = 12;
    static_assert(8 + 4 == RECORD_SIZE, "the journal entry is 12 bytes");

    void Read(const BYTE* p);
    void Write(BYTE* p) const;

    DWORD m_strText = 0;
    DWORD m_time = 0;
    BYTE m_chapter = 0;
    BYTE m_nUnreadMask = 0;
    BYTE m_type = 0;
    BYTE m_nCharacterMask = 0;
};
