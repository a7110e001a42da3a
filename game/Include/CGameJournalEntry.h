// CGameJournalEntry: one entry of the party's journal, owned by its chapter list (CGameJournal).
//
// The entry names its text by a strref: a talk-table string, or a player's text kept in the talk
// table's override store. It carries the game time at which it was added, its kind (0 plain, 1
// quest, 2 quest done, 4 the third kind) and two character masks (bit n: the character at
// portrait position n may see it / has not read it).
//
// Threads: the game-loop thread (the journal screen, scripts, dialogs and the session handlers).
#pragma once

#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/Position.h"

class CUIControlTextDisplay;

class CGameJournalEntry {
public:
    // Kind flags of m_type.
    static constexpr WORD TYPE_PLAIN = 0;
    static constexpr WORD TYPE_QUEST = 1;
    static constexpr WORD TYPE_QUEST_DONE = 2;
    static constexpr WORD TYPE_THIRD = 4;

    // A new entry: both masks 255.
    CGameJournalEntry(STRREF strText, DWORD time, WORD type);

    BOOL IsSameEntry(STRREF strText) const { return m_strText == strText; }
    // Appends the entry's paragraph and an empty one to the display; answers the entry's
    // paragraph.
    POSITION Display(CUIControlTextDisplay* pText) const;

    STRREF m_strText;
    DWORD m_time;
    WORD m_type;
    BYTE m_nCharacterMask;
    BYTE m_nUnreadMask;
};
