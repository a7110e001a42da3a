// Hot areas and the other screen control classes built from the shared control set.
//
// A hot area is an invisible button over a row's label: the left press runs its action at once
// (OnLButtonPressed) without taking the capture, the release does nothing, and an inactive hot
// area lets the press fall to the control below. The subclasses' actions show help texts and are
// the screens'. The journal note buttons act only while enabled; the pictures and paper dolls are drawn
// by their screens. The journal's classes are defined with the journal's popups
// (CScreenJournal_Popups.cpp).
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"

class CUIControlButtonHotArea : public CUIControlButton {
public:
    CUIControlButtonHotArea(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonHotArea() override;

    // While active and answering the left button: OnLButtonPressed and TRUE; else FALSE.
    BOOL OnLButtonDown(int x, int y) override;
    // Nothing.
    void OnLButtonUp(int x, int y) override;
    // Draws nothing (FALSE).
    BOOL Render(BOOL bForce) override;
    // The action; none here.
    virtual void OnLButtonPressed(int x, int y);
};

// A journal note button: presses, releases and double clicks only while enabled.
class CUIControlButtonJournalNote : public CUIControlButton {
public:
    CUIControlButtonJournalNote(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonJournalNote() override;

    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    // Only while enabled: the journal screen's note-editor button (Done, Cancel, Revert, Delete).
    void OnLButtonClick(int x, int y) override;
};

// The journal's entry list: a click on a line inside the list goes to the journal screen, which
// opens the note editor for the entry there (or for a new note).
class CUIControlTextDisplayJournal : public CUIControlTextDisplay {
public:
    CUIControlTextDisplayJournal(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayJournal() override;

    void OnItemClick(int x, int y) override;
    // The place among the entries shown of the entry at nLine (the lines are walked from the
    // first to nLine, or to the last; each entry's first line counts, the one-line empty
    // paragraph after it does not), less one; 0 for an empty list. Sets the journal screen's m_bNewNote: 1
    // when the line where the walk stopped has no text (an empty line, or an empty list), else 0.
    INT NoteIndexAtLine(INT nLine);
};
