// The world screen's own controls: the twelve action-bar buttons, the party-AI and select-all
// buttons of the portrait bar, the message-window size switches and the dialog picture.
//
// Message-window panels: 4 small; medium GetTextWindowPanelId2 (12, 22 in a session); large
// GetTextWindowPanelId1 (7, 18); variant 3 GetTextWindowPanelId3 (14, 31); variant 4
// GetTextWindowPanelId4 (13, 30). A size switch acts on release over itself, only while the world
// screen's current message display sits on its expected source panel: it hides its own panel,
// shows the target, makes the target's display current (sharing the old display's lines, keeping
// the top line), gives the wheel to that display's scroll bar, unpresses the way back, sets the
// viewport for the new window height and carries the chat line over.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"

class CScreenWorld;

class CUIControlButtonWorldAction : public CUIControlButton {
public:
    CUIControlButtonWorldAction(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldAction() override;

    // The action bar draws the background (the plain button when it draws none) and the icon.
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;
    void OnRButtonClick(int x, int y) override;
};

class CUIControlButtonWorldToggleAI : public CUIControlButton {
public:
    CUIControlButtonWorldToggleAI(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldToggleAI() override;

    // Flips the game's party-AI flag and shows its state (frames + 2 and tooltip 15918 while set).
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldSelectAll : public CUIControlButton {
public:
    CUIControlButtonWorldSelectAll(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldSelectAll() override;

    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
};

// The common body of the six message-window switches.
class CUIControlButtonWorldMessage : public CUIControlButton {
public:
    CUIControlButtonWorldMessage(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldMessage() override;

    void OnLButtonUp(int x, int y) override;

protected:
    // What one switch does.
    struct SSwitch {
        DWORD nSourcePanel; // the current display's panel
        DWORD nTargetPanel;
        DWORD nTargetDisplay; // control id of the target's display
        BOOL bResetSelf;
        DWORD nTargetButton; // the target's button that is unpressed
        const RECT* pViewport; // the viewport for the new window, or NULL
        BOOL bVariant; // also moves the second display (control 3)
        BOOL bCheckSourceActive; // asserts that the source panel is active
    };
    virtual SSwitch GetSwitch(CScreenWorld* pWorld) = 0;
    // Shows the normal frame, unpressed, and repaints.
    void Unpress();
};

class CUIControlButtonWorldMessageToMedium : public CUIControlButtonWorldMessage {
public:
    using CUIControlButtonWorldMessage::CUIControlButtonWorldMessage;
    ~CUIControlButtonWorldMessageToMedium() override;

protected:
    SSwitch GetSwitch(CScreenWorld* pWorld) override;
};

class CUIControlButtonWorldMessageToLarge : public CUIControlButtonWorldMessage {
public:
    using CUIControlButtonWorldMessage::CUIControlButtonWorldMessage;
    ~CUIControlButtonWorldMessageToLarge() override;

protected:
    SSwitch GetSwitch(CScreenWorld* pWorld) override;
};

class CUIControlButtonWorldMessageLargeToMedium : public CUIControlButtonWorldMessage {
public:
    using CUIControlButtonWorldMessage::CUIControlButtonWorldMessage;
    ~CUIControlButtonWorldMessageLargeToMedium() override;

protected:
    SSwitch GetSwitch(CScreenWorld* pWorld) override;
};

class CUIControlButtonWorldMessageToSmall : public CUIControlButtonWorldMessage {
public:
    using CUIControlButtonWorldMessage::CUIControlButtonWorldMessage;
    ~CUIControlButtonWorldMessageToSmall() override;

protected:
    SSwitch GetSwitch(CScreenWorld* pWorld) override;
};

class CUIControlButtonWorldMessageToVariant3 : public CUIControlButtonWorldMessage {
public:
    using CUIControlButtonWorldMessage::CUIControlButtonWorldMessage;
    ~CUIControlButtonWorldMessageToVariant3() override;

protected:
    SSwitch GetSwitch(CScreenWorld* pWorld) override;
};

class CUIControlButtonWorldMessageToVariant4 : public CUIControlButtonWorldMessage {
public:
    using CUIControlButtonWorldMessage::CUIControlButtonWorldMessage;
    ~CUIControlButtonWorldMessageToVariant4() override;

protected:
    SSwitch GetSwitch(CScreenWorld* pWorld) override;
};

class CUIControlButtonWorldDialogPicture : public CUIControlButton {
public:
    CUIControlButtonWorldDialogPicture(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldDialogPicture() override;

    // Makes the line m_nLine of the current message display its top line; nothing while the line
    // is -1, past the last line, or there is no current display or list.
    void OnLButtonClick(int x, int y) override;
    // The dialog speaker's portrait (a BMP) and its line: a changed picture is repainted; the
    // picture changes under the render lock, since the main thread draws it.
    void SetPicture(const CResRef& picture, LONG nLine);
    // Draws the BMP (nothing for an empty name or "NONE"; 8 or 24 bits only) clipped to the
    // control. A picture that does not draw is logged once and left out.
    BOOL Render(BOOL bForce) override;

    CResRef m_cResPicture;
    LONG m_nLine;
    // What the last Render drew ("" nothing).
    CResRef m_drawnPicture;
};

// The message windows' display, which doubles as the dialog's reply list: highlighting and the
// choice act only while the world screen shows a dialog's replies.
class CUIControlTextDisplayWorldMessages : public CUIControlTextDisplay {
public:
    // Without its own lines (the world screen shares one list between its windows); it takes
    // mouse moves for the hover highlight.
    CUIControlTextDisplayWorldMessages(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayWorldMessages() override;

    void HighlightItem(POSITION pos) override;
    void UnhighlightItem() override;
    // Hands the reply's item data to the running dialog.
    void OnItemSelected(LONG nItemData) override;
};
