// CScreenJournal: The journal screen.
//
// TEMPORARY stand-in (the party screens issue): selects video mode 0 and, with logging on, writes one log
// line when activated; it draws a plain background and Escape goes back (CScreenStandIn). It keeps the state
// the journal reads: the chapter it shows, the kind of entries, the first entry at the top and the
// alphabetical order (0, 0, 0, FALSE until the screen is built; the journal never changes them).
#pragma once

#include "CScreenStandIn.h"

class CUIControlTextDisplay;

class CScreenJournal : public CScreenStandIn {
public:
    CScreenJournal();
    ~CScreenJournal() override;

    void EngineActivated() override;

    // The text display the journal refills (control 1 of panel 2), NULL while the screen has
    // none. TEMPORARY (the journal-screen issue): each call is recorded in CStandInLog
    // ("CScreenJournal::GetTextDisplay <chapter>").
    CUIControlTextDisplay* GetTextDisplay();

    // The chapter shown (0 to 10); SwitchToScreen sets it to the game's current chapter.
    LONG m_nChapter;
    // The kind of entries shown (1 quests, 2 done quests, 3 the third kind, 4 plain entries; 0 all).
    BYTE m_nKind;
    // The number of the entry shown at the top.
    INT m_nFirstEntry;
    // Entries in alphabetical order instead of by time.
    BOOL m_bAlphabetical;
};
