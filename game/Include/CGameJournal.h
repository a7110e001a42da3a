// CGameJournal: the party's journal, one list of entries for each of the 11 chapters (0-10).
//
// TEMPORARY stand-in (the session-completion issue): it keeps the entries with the fields
// of their saved form and what the game record needs of them (Clear, GetEntryCount, Marshal,
// Unmarshal). Unmarshal appends each entry to its chapter in the given order and does not sort.
//
// Threads: the game-loop thread.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "STR_RES.h"

class CGameSaveJournalEntry;

class CGameJournal {
public:
    static constexpr INT NUM_CHAPTERS = 11;

    struct SEntry {
        STRREF m_strText;
        DWORD m_time;
        WORD m_type;
        BYTE m_nCharacterMask;
        BYTE m_nUnreadMask;
    };

    CGameJournal() = default;

    // Empties every chapter.
    void Clear();
    // The number of entries of all chapters.
    DWORD GetEntryCount() const;
    // Writes the entries chapter by chapter (0 to 10), each chapter in list order, into pOut
    // (GetEntryCount records).
    void Marshal(CGameSaveJournalEntry* pOut) const;
    // Appends each saved entry to the end of its chapter (a character mask of 0 becomes 1). FALSE,
    // with nothing added, when an entry names a chapter above 10.
    BOOL Unmarshal(const CGameSaveJournalEntry* pIn, DWORD nCount);

    // Test control: appends an entry to a chapter (0-10).
    void AddEntry(INT nChapter, const SEntry& entry) { m_aChapters[nChapter].push_back(entry); }

    std::vector<SEntry> m_aChapters[NUM_CHAPTERS];
};
