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

class CUIControlButtonWizSpellContingencies : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWizSpellContingencies(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWizSpellContingencies() override;
    // The button's own shown flag: the activity, the enabled state and the inactive-render flag
    // follow it, also when the panel turns its controls on or off.
    void SetShown(BOOL bShown);
    void SetActive(BOOL bActive) override;
    void SetInactiveRender(BOOL bOn) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
    std::atomic<BOOL> m_bShown { FALSE };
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
