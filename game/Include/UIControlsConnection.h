// The connection screen's controls (CHU "GUICONN"). Only the control factory builds them, and only
// at the panel and control ids of its table; each asserts its place. Every reaction reaches the
// screen through the application object. Three-state buttons do not flip themselves: the screen's
// popup refresh shows what was chosen.
#pragma once

#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"

// The main panel's protocol button (0 : 0): the protocol popup.
class CUIControlButtonConnectionProtocol : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionProtocol(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionProtocol() override;
    void OnLButtonClick(int x, int y) override;
};

// The main panel's back button (0 : 1).
class CUIControlButtonConnectionBack : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionBack(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionBack() override;
    void OnLButtonClick(int x, int y) override;
};

// The main panel's create-game button (0 : 2): the host popup.
class CUIControlButtonConnectionCreateGame : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionCreateGame(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionCreateGame() override;
    void OnLButtonClick(int x, int y) override;
};

// The main panel's join button (0 : 3): a confirmation first while questions are confirmed.
class CUIControlButtonConnectionJoinGame : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionJoinGame(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionJoinGame() override;
    void OnLButtonClick(int x, int y) override;
};

// A protocol of popup 1 (ids 0 to 3; 10 is kept hidden): chooses it without toggling itself.
class CUIControlButtonConnectionProtocolChoice : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionProtocolChoice(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionProtocolChoice() override;
    void OnLButtonClick(int x, int y) override;
};

// Cancel of a popup.
class CUIControlButtonConnectionCancel : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionCancel() override;
    void OnLButtonClick(int x, int y) override;
};

// Done of a popup.
class CUIControlButtonConnectionDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionDone() override;
    void OnLButtonClick(int x, int y) override;
};

// The options of a modem or serial protocol (1 : 9).
class CUIControlButtonConnectionProtocolOptions : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionProtocolOptions(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionProtocolOptions() override;
    void OnLButtonClick(int x, int y) override;
};

// A serial port of popup 4 (ids 0 to 3: ports 1 to 4).
class CUIControlButtonConnectionSerialPort : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionSerialPort(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionSerialPort() override;
    void OnLButtonClick(int x, int y) override;
};

// A baud rate of popup 4 (ids 4 to 11).
class CUIControlButtonConnectionBaudRate : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionBaudRate(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionBaudRate() override;
    void OnLButtonClick(int x, int y) override;
};

// Host a new game (6 : 10).
class CUIControlButtonConnectionNewGame : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionNewGame(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionNewGame() override;
    void OnLButtonClick(int x, int y) override;
};

// Host a saved game of this campaign (6 : 11).
class CUIControlButtonConnectionLoadGame : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionLoadGame(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionLoadGame() override;
    void OnLButtonClick(int x, int y) override;
};

// Host a saved game of the other campaign (6 : 15).
class CUIControlButtonConnectionLoadOtherGame : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionLoadOtherGame(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionLoadOtherGame() override;
    void OnLButtonClick(int x, int y) override;
};

// A message popup's button (19, 20, 22 : 1, 2; 23 : 1 to 3).
class CUIControlButtonConnectionError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionError() override;
    void OnLButtonClick(int x, int y) override;
};

// A button of popup 21 (1 new game, 2 saved game, 3 cancel).
class CUIControlButtonConnectionOpenSession : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonConnectionOpenSession(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonConnectionOpenSession() override;
    void OnLButtonClick(int x, int y) override;
};

// The modem list of popup 3 (3 : 2). A click on an entry chooses it.
class CUIControlTextDisplayConnectionModems : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayConnectionModems(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayConnectionModems() override;
    void OnItemSelected(LONG nItemData) override;
};

// The session list of popup 5 (5 : 6). A click on an entry chooses it.
class CUIControlTextDisplayConnectionAddressSessions : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayConnectionAddressSessions(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayConnectionAddressSessions() override;
    void OnItemSelected(LONG nItemData) override;
};

// The session list of popup 11 (11 : 1). A click on an entry chooses it.
class CUIControlTextDisplayConnectionSessions : public CUIControlTextDisplay {
public:
    using Record = CHU_CONTROL_TEXTDISPLAY;
    CUIControlTextDisplayConnectionSessions(CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo);
    ~CUIControlTextDisplayConnectionSessions() override;
    void OnItemSelected(LONG nItemData) override;
};

// A text field of the connection screen. Its kind names the [Multiplayer] key it starts from and
// writes back when Return commits it: 0 "Session Name", 1 "Session Password", 2 "Player Name",
// 3 "TCP/IP Address", 4 "Phone Number". A key in the address field gives up the chosen session.
class CUIControlEditConnection : public CUIControlEdit {
public:
    static constexpr BYTE EDIT_SESSION_NAME = 0;
    static constexpr BYTE EDIT_SESSION_PASSWORD = 1;
    static constexpr BYTE EDIT_PLAYER_NAME = 2;
    static constexpr BYTE EDIT_TCPIP_ADDRESS = 3;
    static constexpr BYTE EDIT_PHONE_NUMBER = 4;

    using Record = CHU_CONTROL_EDIT;
    CUIControlEditConnection(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo, BYTE nEditType);
    ~CUIControlEditConnection() override;
    void OnKeyDown(WORD nKey) override;
    void OnEditReturn(CString sText) override;
    // The ini key of a kind, or NULL for another kind.
    static const char* IniKeyOf(BYTE nEditType);

    BYTE m_nEditType;
};

// Registers the classes above with the control factory.
void RegisterConnectionUIControls();
