// Hot areas and the other screen control classes built from the shared control set.
//
// A hot area is an invisible button over a row's label: the left press runs its action at once
// (OnLButtonPressed) without taking the capture, the release does nothing, and an inactive hot
// area lets the press fall to the control below. The subclasses' actions show help texts and are
// the screens'. The journal note buttons act only while enabled; the pictures and paper dolls are drawn
// by their screens.
//
// TEMPORARY (the periphery-III issue: the journal popups): the journal note buttons' and
// entries' actions are recorded in CStandInLog
// ("<class>::<slot> <control id>").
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
    // The note popup (the journal screen's).
    void OnLButtonClick(int x, int y) override;
};

// The journal's text: a click picks the entry under it (the journal screen's).
class CUIControlTextDisplayJournal : public CUIControlTextDisplay {
public:
    CUIControlTextDisplayJournal(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayJournal() override;

    void OnItemClick(int x, int y) override;
};
