// The lobby's control classes (panel set "GUIMP"). The control factory builds them by panel and
// control id; each click reaches the lobby through the application object. Toggles that show
// shared session state do not flip themselves on a click: they ask for the change through the
// session settings and show what the lobby's next refresh reads (the two option toggles of the
// options popup excepted). All react to the left button only.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlEdit.h"

// Declares a plain lobby button: constructed from (panel, record), acting on a left click.
#define MULTIPLAYER_BUTTON_CLASS(T)                                                                          \
    class T : public CUIControlButton {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);                                         \
        ~T() override;                                                                                       \
        void OnLButtonClick(int x, int y) override;                                                          \
    }

// A lobby toggle that draws its disabled-selected frame while disabled and selected.
class CUIControlButtonMultiPlayerToggle : public CUIControlButton3State {
public:
    CUIControlButtonMultiPlayerToggle(
        CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, WORD nPressed, WORD nDisabled);
    ~CUIControlButtonMultiPlayerToggle() override;
    BOOL Render(BOOL bForce) override;
    // The click does not flip the toggle; the subclasses ask for the change.
    void OnLButtonClick(int x, int y) override;
    // The frame a released button shows for its enabled and selected states.
    WORD ChooseFrame() const;

    WORD m_nDisabledSelectedFrame;
};

#define MULTIPLAYER_TOGGLE_CLASS(T)                                                                          \
    class T : public CUIControlButtonMultiPlayerToggle {                                                     \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);                                         \
        ~T() override;                                                                                       \
        void OnLButtonClick(int x, int y) override;                                                          \
    }

// Panel 0, 0-5: a slot's ready flag.
class CUIControlButtonMultiPlayerReady : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMultiPlayerReady(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMultiPlayerReady() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 0, 6-11: a slot's portrait (the character's small portrait, "noportsm" when it is missing).
class CUIControlButtonMultiPlayerPortrait : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMultiPlayerPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMultiPlayerPortrait() override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // Stores the name and asks for a repaint, only when it differs.
    void SetPortrait(const CResRef& cPortrait);
    // The bitmap Render draws for a portrait name: the name itself when it is an 8- or 24-bit
    // bitmap, else "noportsm".
    static CResRef ChoosePortrait(const CResRef& cPortrait, BOOL bDoubleSize);

    CResRef m_cPortrait;
};

// A name button (player or character) that keeps a copy of the text it shows.
class CUIControlButtonMultiPlayerName : public CUIControlButton {
public:
    CUIControlButtonMultiPlayerName(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMultiPlayerName() override;
    void SetText(CString sText) override;
    CString GetText() const { return m_sText; }

    CString m_sText;
};

// Panel 0, 12-17: the controlling player of a slot (slot 0's is inert).
class CUIControlButtonMultiPlayerPlayer : public CUIControlButtonMultiPlayerName {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMultiPlayerPlayer(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMultiPlayerPlayer() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 0, 18-23: the character of a slot.
class CUIControlButtonMultiPlayerCharacter : public CUIControlButtonMultiPlayerName {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMultiPlayerCharacter(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMultiPlayerCharacter() override;
    void OnLButtonClick(int x, int y) override;
};

// Panel 4, 0-5: gives the popup's slot to a player.
class CUIControlButtonMultiPlayerModifyPlayer : public CUIControlButtonMultiPlayerName {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMultiPlayerModifyPlayer(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMultiPlayerModifyPlayer() override;
    void OnLButtonClick(int x, int y) override;
};

MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerDone);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerPermissions);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerExit);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerArbitration);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerKick);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerOptions);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerPermissionsDone);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerOptionsCancel);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerOptionsDone);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerCreateCharacter);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerRemoveCharacter);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerCharacterCancel);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerModifyPlayerCancel);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerError);
MULTIPLAYER_BUTTON_CLASS(CUIControlButtonMultiPlayerViewCharacterDone);

MULTIPLAYER_TOGGLE_CLASS(CUIControlButtonMultiPlayerPermission);
MULTIPLAYER_TOGGLE_CLASS(CUIControlButtonMultiPlayerJoinRequest);
MULTIPLAYER_TOGGLE_CLASS(CUIControlButtonMultiPlayerImporting);
MULTIPLAYER_TOGGLE_CLASS(CUIControlButtonMultiPlayerOption);

// Popup 2, 11-13, 17, 21: shows the help text of the option beside it when pressed.
class CUIControlButtonMultiPlayerOptionsHelp : public CUIControlButtonHotArea {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonMultiPlayerOptionsHelp(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonMultiPlayerOptionsHelp() override;
    void OnLButtonPressed(int x, int y) override;
};

// The chat line (lobby panels 0 and 1, and the chat lines of the world, store and world-map
// screens): sends each confirmed line, empties itself and keeps the keyboard focus.
class CUIControlEditMultiPlayerChat : public CUIControlEdit {
public:
    using Record = CHU_CONTROL_EDIT;
    CUIControlEditMultiPlayerChat(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditMultiPlayerChat() override;
    void OnEditReturn(CString sText) override;
};

// The permission (0 to 7) a grid id of popup 1 sets, with its player slot; FALSE outside the grid.
BOOL MultiPlayerPermissionOfGridId(DWORD nId, INT* pnPermission, INT* pnPlayerSlot);

#undef MULTIPLAYER_BUTTON_CLASS
#undef MULTIPLAYER_TOGGLE_CLASS
