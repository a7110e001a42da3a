// The journal screen's main-panel buttons: the chapter arrows, the four view-mode buttons and the
// sort button of panel 2, and the buttons of the message and question popups (panels 7 and 8). The
// control factory builds them for "GUIJRNL" (ids beside each class); every click reaches the journal
// screen through the application (engine 6), and a missing screen is a broken invariant.
//
// Threads: built on the thread that loads the layout, clicked on the game-loop thread (input).
#pragma once

#include "CUIControlButton.h"

// Controls 3 (previous chapter) and 4 (next chapter); a double click is one more click.
class CUIControlButtonJournalChapter : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonJournalChapter(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonJournalChapter() override;
    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
};

// Controls 6 to 9: view modes 1 to 4 (texts 45485, 45486, 15333, 45487). A click shows its mode;
// the button does not toggle itself, the main panel's refill selects it.
class CUIControlButtonJournalMode : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonJournalMode(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonJournalMode() override;
    void OnLButtonClick(int x, int y) override;
};

// Control 10: toggles the sort order (modes 1 to 3) or starts a new note (mode 4); the main
// panel's refill sets its text.
class CUIControlButtonJournalSort : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonJournalSort(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonJournalSort() override;
    void OnLButtonClick(int x, int y) override;
};

// Controls 0 and 1 of panels 7 and 8: the answer to the message or question (the journal's
// OnErrorButtonClick with the control id). Defined with the popups (CScreenJournal_Popups.cpp).
class CUIControlButtonJournalError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonJournalError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonJournalError() override;
    void OnLButtonClick(int x, int y) override;
};

// The popup controls' creators (CScreenJournal_Popups.cpp), registered with the main panel's.
void RegisterJournalPopupUIControls();
