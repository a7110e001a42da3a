// Hot areas and the other screen control classes built from the shared control set.
//
// A hot area is an invisible button over a row's label: the left press runs its action at once
// (OnLButtonPressed) without taking the capture, the release does nothing, and an inactive hot
// area lets the press fall to the control below. The subclasses' actions show help texts and are
// the screens'. The spell-level buttons step the spell book's shown level (a double click steps
// twice); the journal note buttons act only while enabled; the pictures and paper dolls are drawn
// by their screens.
//
// TEMPORARY (the later screen issues: multiplayer screens completion):
// the actions and drawings that belong
// to the screens are recorded in CStandInLog ("<class>::<slot> <control id>") or keep the plain
// button's body.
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

// The help text of the setting next to it.
class CUIControlButtonMultiPlayerHotArea : public CUIControlButtonHotArea {
public:
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonMultiPlayerHotArea() override;

    void OnLButtonPressed(int x, int y) override;
};

// The help text of a proficiency or thief skill row.
class CUIControlButtonCharacterLevelUpHotArea : public CUIControlButtonHotArea {
public:
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonCharacterLevelUpHotArea() override;

    void OnLButtonPressed(int x, int y) override;
};

// The help text of the option next to it.
class CUIControlButtonOptionsHotArea : public CUIControlButtonHotArea {
public:
    using CUIControlButtonHotArea::CUIControlButtonHotArea;
    ~CUIControlButtonOptionsHotArea() override;

    void OnLButtonPressed(int x, int y) override;
};

// The spell books' level buttons: the level shown steps by one within 0 .. the book's highest.
class CUIControlButtonSpellLevel : public CUIControlButton {
public:
    // nStep -1 or +1; bPriest: the priest book (levels 0-6), else the wizard book (0-8).
    CUIControlButtonSpellLevel(
        CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, INT nStep, BOOL bPriest);
    ~CUIControlButtonSpellLevel() override;

    void OnLButtonClick(int x, int y) override;
    // The double click's second step.
    void OnLButtonDoubleClick(int x, int y) override;

    INT m_nStep;
    BOOL m_bPriest;
};

class CUIControlButtonPriestSpellLevelPrev : public CUIControlButtonSpellLevel {
public:
    CUIControlButtonPriestSpellLevelPrev(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonPriestSpellLevelPrev() override;
};

class CUIControlButtonPriestSpellLevelNext : public CUIControlButtonSpellLevel {
public:
    CUIControlButtonPriestSpellLevelNext(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonPriestSpellLevelNext() override;
};

class CUIControlButtonWizSpellLevelPrev : public CUIControlButtonSpellLevel {
public:
    CUIControlButtonWizSpellLevelPrev(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellLevelPrev() override;
};

class CUIControlButtonWizSpellLevelNext : public CUIControlButtonSpellLevel {
public:
    CUIControlButtonWizSpellLevelNext(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellLevelNext() override;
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

// A button whose click is a screen's action (recorded) and whose picture name the screen sets.
class CUIControlButtonScreenAction : public CUIControlButton {
public:
    CUIControlButtonScreenAction(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons,
        BYTE nControlFlags, const char* szClass);
    ~CUIControlButtonScreenAction() override;

    void OnLButtonClick(int x, int y) override;

    // The picture the screen draws (empty at construction).
    CResRef m_cResPicture;
    // The class name the recorded calls carry.
    const char* m_szClass;
};

// The character record's picture.
class CUIControlButtonCharacterPicture : public CUIControlButtonScreenAction {
public:
    CUIControlButtonCharacterPicture(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPicture() override;
};

// The character record's paper doll.
class CUIControlButtonCharacterPaperDoll : public CUIControlButtonScreenAction {
public:
    CUIControlButtonCharacterPaperDoll(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPaperDoll() override;
};

// The previous portrait choice.
class CUIControlButtonCharacterPortraitPrev : public CUIControlButtonScreenAction {
public:
    CUIControlButtonCharacterPortraitPrev(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPortraitPrev() override;
};

// The next portrait choice.
class CUIControlButtonCharacterPortraitNext : public CUIControlButtonScreenAction {
public:
    CUIControlButtonCharacterPortraitNext(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonCharacterPortraitNext() override;
};

// The chosen portrait.
class CUIControlButtonPortraitPreview : public CUIControlButtonScreenAction {
public:
    CUIControlButtonPortraitPreview(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonPortraitPreview() override;
};

// The journal's text: a click picks the entry under it (the journal screen's).
class CUIControlTextDisplayJournal : public CUIControlTextDisplay {
public:
    CUIControlTextDisplayJournal(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayJournal() override;

    void OnItemClick(int x, int y) override;
};
