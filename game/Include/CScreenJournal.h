// CScreenJournal: The journal screen.
//
// TEMPORARY stand-in (a later issue: journal screen): selects video mode 0 and, with logging on,
// writes one log line when activated. It keeps the chapter it shows.
#pragma once

#include "CTavrelEngine.h"

class CScreenJournal : public CTavrelEngine {
public:
    CScreenJournal();
    ~CScreenJournal() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;

    // The chapter shown (0 to 10); SwitchToScreen sets it to the game's current chapter.
    LONG m_nChapter;
};
