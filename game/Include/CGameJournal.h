// CGameJournal: the party's journal, one list of entries (CGameJournalEntry) for each of the 11
// chapters (0-10), each list in display order and owning its entries. No two entries of the whole
// journal share a strref: adding one that is present changes that entry instead.
//
// In a session the host owns the journal. A client sends its additions, user texts and changes
// to the host and applies them when the host's announcement comes back (the session layer sets
// m_bInJournalAnnouncement around that call); quest-done marks and removals it applies at once
// and also reports to the host. Player-written texts live in the talk table's override store;
// only the host creates new override strings.
//
// The journal screen (CScreenJournal) shows a chapter; the journal reads the screen's chapter,
// view mode, selected note (the entry a fill scrolls to) and sort order and never changes them. Unless said otherwise an
// nIndex counts all entries of the chapter the screen shows.
//
// Threads: the game-loop thread only (scripts, dialogs, the session handlers, the journal screen).
#pragma once

#include "CGameJournalEntry.h"
#include "CTypedPtrList.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CGameSaveJournalEntry;
class CUIControlTextDisplay;

class CGameJournal {
public:
    static constexpr INT NUM_CHAPTERS = 11;
    // The kinds a display or an index count asks for (0: the screen's current kind).
    static constexpr BYTE KIND_QUESTS = 1;
    static constexpr BYTE KIND_DONE = 2;
    static constexpr BYTE KIND_THIRD = 3;
    static constexpr BYTE KIND_PLAIN = 4;
    // GetEntryIndex's chapter value for the chapter the journal screen shows.
    static constexpr INT SHOWN_CHAPTER = 65000;

    using CEntryList = CTypedPtrList<CPtrList, CGameJournalEntry*>;

    CGameJournal();
    ~CGameJournal();
    CGameJournal(const CGameJournal&) = delete;
    CGameJournal& operator=(const CGameJournal&) = delete;

    // Frees every entry and empties every chapter.
    void Clear();

    // ---- changes (script actions, dialogs, the session handlers, the journal screen) ----
    // An entry in the current chapter ("CHAPTER", clamped to 0-10) at the game time now.
    void AddEntry(STRREF strText, WORD type);
    // The same with chapter (clamped) and time given. A strref already present anywhere only takes
    // the new type (and the requested chapter is sorted again). Host: announced; client: asked of
    // the host, unless applying the host's announcement.
    void AddEntryToChapter(STRREF strText, INT nChapter, DWORD time, WORD type);
    // An open quest (type 1) of the shown chapter becomes done (2); anything else is left alone.
    void SetQuestDone(STRREF strText);
    // Removes the first entry with that strref (chapters 0 to 10), on every machine at once.
    void RemoveEntry(STRREF strText);
    // A player's entry in the current chapter with the local party mask; FALSE for an empty text.
    BOOL AddUserEntry(const CString& text, INT nPosition, WORD type);
    // A player's entry at nPosition among the entries the mask sees. FALSE for an empty text, for
    // a client's request (sent to the host) and for a host's announcement without a strref (one
    // log line, nothing changed).
    BOOL InsertUserEntry(const CString& text, INT nPosition, INT nChapter, DWORD time, BYTE nCharacterMask,
        WORD type, STRREF strRef);
    // ChangeEntry with the shown chapter and the local party mask.
    void ChangeUserEntry(INT nIndex, const CString& text);
    // The entry at nIndex among the chapter's entries visible to the mask takes the text as its
    // override text; an empty text removes the entry and its override text. An index that names
    // no entry changes nothing (one log line).
    void ChangeEntry(INT nIndex, const CString& text, INT nChapter, BYTE nCharacterMask);
    // Drops the player's text of a game entry (type not 0) of the shown chapter.
    void RevertEntryText(INT nIndex);

    // ---- reading (the journal screen) ----
    // Fills the text display with the chapter's entries of the kind that the local party sees.
    void DisplayChapter(INT nChapter, CUIControlTextDisplay* pText, BYTE kind);
    // The list position of the nNth entry (from 0) of the kind; the last entry's position when
    // there is none (-1 for an empty chapter).
    INT GetEntryIndex(INT nNth, BYTE kind, INT nChapter);
    // The entry's text (a quest is then read by the local party), type, time text, and whether its
    // text is the player's own. Defaults (empty, 0, empty, FALSE) for an index with no entry.
    CString GetEntryText(INT nIndex);
    WORD GetEntryType(INT nIndex);
    CString GetEntryTimeText(INT nIndex);
    BOOL IsUserText(INT nIndex);
    // Orders the chapter (clamped) by time, or alphabetically while the journal screen asks so.
    void SortChapter(INT nChapter);

    // ---- saved game ----
    // The number of entries of all chapters.
    DWORD GetEntryCount() const;
    // Writes the entries chapter by chapter (0 to 10), each in list order (GetEntryCount records).
    void Marshal(CGameSaveJournalEntry* pOut) const;
    // Appends each saved entry to the end of its chapter (a character mask of 0 becomes 1), then
    // sorts every chapter. FALSE, with nothing added, when an entry names a chapter above 10.
    BOOL Unmarshal(const CGameSaveJournalEntry* pIn, DWORD nCount);

    // The chapter lists (index 0 to 10), built with the journal and never replaced.
    CEntryList* m_aChapters[NUM_CHAPTERS];

private:
    static INT ClampChapter(LONG nChapter);
    // The chapter the journal screen shows (clamped).
    static INT ShownChapter();
    // The entry at list position nIndex of the chapter (NULL past either end).
    CGameJournalEntry* EntryAt(INT nChapter, INT nIndex) const;
    // The position of the nIndex-th entry (from 0) visible to the mask (NULL when none).
    POSITION VisibleEntryPosition(INT nChapter, INT nIndex, BYTE nCharacterMask) const;
    // In a session: refills the journal screen's text display when that screen is active and
    // shows the chapter.
    void RefillScreen(INT nChapter);
};
