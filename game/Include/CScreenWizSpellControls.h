// The spell books' own controls: the level buttons, the spell slots and known spells of the page,
// the information popup's icon, Done and Erase, the message popups' buttons and the
// contingencies button (the mage book's "GUIMG"); the priest book's classes ("GUIPR") are the
// mage book's with the priest book behind them.
//
// Every handler reaches its book through the application object's book engine (GetBook; a
// missing one is an assertion). Threads: handlers on the game-loop thread; Render on the main
// thread under the UI manager's render lock, which is also held by every change of what Render
// reads (spell, icon, ready and usable flags).
#pragma once

#include <atomic>

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"

class CScreenSpellBook;
class CScreenWizSpell;

// ---- mage book ----

class CUIControlButtonWizSpellPrevLevel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellPrevLevel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellPrevLevel() override;
    void OnLButtonClick(int x, int y) override;
    virtual CScreenSpellBook* GetBook() const;
};

class CUIControlButtonWizSpellNextLevel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellNextLevel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellNextLevel() override;
    void OnLButtonClick(int x, int y) override;
    virtual CScreenSpellBook* GetBook() const;
};

// A memorised slot (3 to 14) or a known spell (27 to 50) of the page.
class CUIControlButtonWizSpellSlot : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellSlot(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellSlot() override;

    // The spell shown (empty: none); the icon is the spell's with its last letter 'C', the
    // tooltip its name (-1 without a spell or when it does not load).
    void SetSpell(const CResRef& cResSpell);
    // Ready or cast; usable slot. Both repaint when they change.
    void SetReady(BOOL bReady);
    void SetSlotEnabled(BOOL bEnabled);

    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
    void OnRButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    virtual CScreenSpellBook* GetBook() const;

    CResRef m_cResSpell;
    CResRef m_cResIcon;
    std::atomic<BOOL> m_bReady { TRUE };
    std::atomic<BOOL> m_bSlotEnabled { FALSE };
    CVidCell m_vcFrame;
    CVidCell m_vcIcon;
    // The warning of a frame that cannot be drawn.
    const char* m_szFrameWarning = "Spell render failed";
};

// A button with a shown flag of its own: the activity, the enabled state and the inactive-render
// flag follow it, also when the panel turns its controls on or off, so that a hidden one stays
// hidden; the mouse acts only while it is active and enabled. Starts hidden.
class CUIControlButtonWizSpellShown : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellShown(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellShown() override;
    void SetShown(BOOL bShown);
    void SetActive(BOOL bActive) override;
    void SetInactiveRender(BOOL bOn) override;
    BOOL OnLButtonDown(int x, int y) override;
    // Active and enabled.
    BOOL IsUsable() const;
    std::atomic<BOOL> m_bShown { FALSE };
};

class CUIControlButtonWizSpellContingencies : public CUIControlButtonWizSpellShown {
public:
    CUIControlButtonWizSpellContingencies(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellContingencies() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWizSpellLevel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellLevel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellLevel() override;
    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
};

class CUIControlButtonWizSpellInfoIcon : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellInfoIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellInfoIcon() override;
    // The spell shown; the icon is the spell's with its last letter 'B'.
    void SetSpell(const CResRef& cResSpell);
    BOOL Render(BOOL bForce) override;
    CResRef m_cResSpell;
    CResRef m_cResIcon;
    CVidCell m_vcIcon;
};

class CUIControlButtonWizSpellDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellDone() override;
    void OnLButtonClick(int x, int y) override;
    virtual CScreenSpellBook* GetBook() const;
};

class CUIControlButtonWizSpellErase : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellErase(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellErase() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWizSpellError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellError() override;
    void OnLButtonClick(int x, int y) override;
    virtual CScreenSpellBook* GetBook() const;
};

// ---- the contingency panel (6) and the review panel (7) ----

// The condition list (6: 4) and the target list (6: 6): a chosen row is the screen's condition or
// target.
class CUIControlTextDisplayWizSpellCondition : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayWizSpellCondition(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayWizSpellCondition() override;
    void OnItemSelected(LONG nItemData) override;
};

class CUIControlTextDisplayWizSpellTarget : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayWizSpellTarget(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayWizSpellTarget() override;
    void OnItemSelected(LONG nItemData) override;
};

// The mage/priest list toggle (6: 8).
class CUIControlButtonWizSpellPriestToggle : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellPriestToggle(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellPriestToggle() override;
    void OnLButtonClick(int x, int y) override;
};

// Level up (6: 9) and down (6: 10), acting when pressed.
class CUIControlButtonWizSpellContingencyLevel : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellContingencyLevel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellContingencyLevel() override;
    void OnLButtonPressed() override;
};

// A candidate spell or an arrow (6: 11 to 21), or a stored spell of the review (7: 25 to 29, 31
// to 35, 37 to 41). Only panel 6 on top takes the mouse and draws the button's frame.
class CUIControlButtonWizSpellCandidate : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    static constexpr INT ARROW_UP = -1;
    static constexpr INT ARROW_NONE = 0;
    static constexpr INT ARROW_DOWN = 1;

    CUIControlButtonWizSpellCandidate(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellCandidate() override;

    // A spell with its count (the arrow cleared); the icon the spell's with its last letter 'B'.
    void SetSpell(const CResRef& cResSpell, WORD nCount);
    // The up (TRUE) or down arrow instead of a spell.
    void SetArrow(BOOL bUp);

    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    BOOL IsContingencyOnTop() const;

    CResRef m_cResSpell;
    CResRef m_cResIcon;
    WORD m_nCount = 0;
    std::atomic<INT> m_nArrow { ARROW_NONE };
    CVidCell m_vcArrow;
};

// A chosen spell (6: 22 to 24): a click gives it back.
class CUIControlButtonWizSpellChosen : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellChosen(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellChosen() override;
    // Changes (and repaints) only when the name differs.
    void SetSpell(const CResRef& cResSpell);
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    CResRef m_cResSpell;
    CResRef m_cResIcon;
};

class CUIControlButtonWizSpellCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellCancel() override;
    void OnLButtonClick(int x, int y) override;
};

// The review's scroll bar (7: 3): lines, pages of 9 and the knob move its top.
class CUIControlScrollBarWizSpellReview : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarWizSpellReview(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarWizSpellReview() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;
    void OnKnobMoved() override;
};

// A row's dispel button (7: 43 to 47), with its own shown flag as the contingencies button.
class CUIControlButtonWizSpellDispel : public CUIControlButtonWizSpellShown {
public:
    CUIControlButtonWizSpellDispel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellDispel() override;
    void OnLButtonClick(int x, int y) override;
};

// ---- priest book ----

class CUIControlButtonPriestSpellPrevLevel : public CUIControlButtonWizSpellPrevLevel {
public:
    using CUIControlButtonWizSpellPrevLevel::CUIControlButtonWizSpellPrevLevel;
    CScreenSpellBook* GetBook() const override;
};

class CUIControlButtonPriestSpellNextLevel : public CUIControlButtonWizSpellNextLevel {
public:
    using CUIControlButtonWizSpellNextLevel::CUIControlButtonWizSpellNextLevel;
    CScreenSpellBook* GetBook() const override;
};

class CUIControlButtonPriestSpellSlot : public CUIControlButtonWizSpellSlot {
public:
    CUIControlButtonPriestSpellSlot(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    CScreenSpellBook* GetBook() const override;
};

// Controls 55 to 61: the page of their id - 55, silently; a double click does nothing.
class CUIControlButtonPriestSpellLevel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonPriestSpellLevel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonPriestSpellLevel() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonPriestSpellInfoIcon : public CUIControlButtonWizSpellInfoIcon {
public:
    using CUIControlButtonWizSpellInfoIcon::CUIControlButtonWizSpellInfoIcon;
};

class CUIControlButtonPriestSpellDone : public CUIControlButtonWizSpellDone {
public:
    using CUIControlButtonWizSpellDone::CUIControlButtonWizSpellDone;
    CScreenSpellBook* GetBook() const override;
};

class CUIControlButtonPriestSpellError : public CUIControlButtonWizSpellError {
public:
    using CUIControlButtonWizSpellError::CUIControlButtonWizSpellError;
    CScreenSpellBook* GetBook() const override;
};

// The books behind the controls: the application object's engines (a missing one is an
// assertion with the text given).
CScreenWizSpell* GetWizSpellBook();
CScreenSpellBook* GetPriestSpellBook();
