// The in-game screens' side bar: the nine screen buttons and the rest button of panel 0, and the
// world screen's buttons that fold the left or right side bar away.
//
// A side-bar button is a three-state button whose selected look is its record's normal frame
// halved plus 20; its click asks the active screen to switch to the screen of the button's control
// id (0 world, 1 area map, 2 journal, 3 inventory, 4 character record, 5 wizard spells, 6 priest
// spells, 7 options, 8 multiplayer). m_pScreen names the screen the button stands for. The rest
// button hands its click to the active screen. The side-bar toggle hides or shows its side bar on
// the world screen, which keeps the state, so every toggle of one side sees the same state.
#pragma once

#include "CUIControlButton.h"

class CEngine;

class CUIControlButtonSideBar : public CUIControlButton3State {
public:
    CUIControlButtonSideBar(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBar() override;

    // SwitchToScreen with the button's own control id.
    void OnLButtonClick(int x, int y) override;

    // The screen the button stands for, or NULL.
    CEngine* m_pScreen;

protected:
    // The subclasses' constructor values.
    void SetSideBarValues(SHORT nToolTipKey1, STRREF strToolTip, CEngine* pScreen);
};

// The nine screen buttons, controls 0 to 8 of panel 0.
class CUIControlButtonSideBarWorld : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarWorld(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarWorld() override;
};

class CUIControlButtonSideBarMap : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarMap(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarMap() override;
};

class CUIControlButtonSideBarJournal : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarJournal(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarJournal() override;
};

class CUIControlButtonSideBarInventory : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarInventory(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarInventory() override;
};

class CUIControlButtonSideBarCharacter : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarCharacter(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarCharacter() override;
};

class CUIControlButtonSideBarWizSpell : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarWizSpell(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarWizSpell() override;
};

class CUIControlButtonSideBarPriestSpell : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarPriestSpell(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarPriestSpell() override;
};

class CUIControlButtonSideBarOptions : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarOptions(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarOptions() override;
};

class CUIControlButtonSideBarMultiPlayer : public CUIControlButtonSideBar {
public:
    CUIControlButtonSideBarMultiPlayer(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonSideBarMultiPlayer() override;
};

class CUIControlButtonRest : public CUIControlButton {
public:
    CUIControlButtonRest(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonRest() override;

    // The active screen's OnRestButtonClick.
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldSideBarToggle : public CUIControlButton {
public:
    // bLeft: the button works on the left side bar (panel 0), else on the right one (panel 1).
    CUIControlButtonWorldSideBarToggle(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BOOL bLeft);
    ~CUIControlButtonWorldSideBarToggle() override;

    // Hides the side bar when shown, shows it when hidden; nothing while the application does not
    // allow the viewport to grow or the world screen's interface is hidden.
    void OnLButtonClick(int x, int y) override;

    BOOL m_bLeft;
};
