// CScreenConnection: the connection screen. The player chooses how to reach other machines, then
// hosts a new or a saved game or finds and joins a session; "+host" and "+connect" do the same
// without input.
//
// Panels of "GUICONN": 0 the main panel (0 protocol, 1 back, 2 create game, 3 join game); popups
// 1 protocol, 3 modem, 4 serial, 5 TCP/IP address and sessions, 6 create game, 7 password, 8 player
// name, 11 session list, 12 phone number, 19/20/22 messages with 0/1/2 buttons, 21 a session is
// already open; 23 is never shown. The application's four frame panels (-5 to -2) follow.
//
// Sources: CScreenConnection.cpp (the object, slots, popup stack, main panel, entry and exit),
// CScreenConnection_Protocol.cpp (popups 1, 3, 4), CScreenConnection_Join.cpp (popups 5, 7, 8, 11,
// 12 and the join), CScreenConnection_Host.cpp (popup 6), CScreenConnection_Messages.cpp (popups
// 19, 20, 22), CScreenConnection_Steps.cpp (posted steps, listing, join result, popup 21),
// CScreenConnection_Start.cpp (first-tick choices, helpers, clean-up).
//
// Threads. Input and the timer slot run on the game-loop thread, the render slot on the main
// thread. Work that must run on the main thread (listing the service providers, joining, releasing
// the connection, the display mode of a step) is asked for through the hand-over members below:
// atomics whose request flag is stored last (release) and read first (acquire), so the operation,
// stage and result written beside it travel whole. Popup changes hold the UI manager's render lock;
// it is released before any message sent to the main window and before any frame wait.
#pragma once

#include <atomic>

#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CUIPanel;

class CScreenConnection : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 91;
    static constexpr INT CSCREENCONNECTION_ERROR_BUTTONS = 3;

    // Protocols.
    static constexpr INT PROTOCOL_NONE = 0;
    static constexpr INT PROTOCOL_IPX = 1;
    static constexpr INT PROTOCOL_TCPIP = 2;
    static constexpr INT PROTOCOL_MODEM = 3;
    static constexpr INT PROTOCOL_SERIAL = 4;

    // Pending operations.
    static constexpr BYTE OPERATION_LOAD_GAME = 0;
    static constexpr BYTE OPERATION_NEW_GAME = 1;
    static constexpr BYTE OPERATION_JOIN = 2;

    // Join request kinds.
    static constexpr BYTE JOIN_NO_PASSWORD = 8;
    static constexpr BYTE JOIN_PASSWORD = 9;

    // Panels.
    static constexpr DWORD PANEL_MAIN = 0;
    static constexpr DWORD PANEL_PROTOCOL = 1;
    static constexpr DWORD PANEL_MODEM = 3;
    static constexpr DWORD PANEL_SERIAL = 4;
    static constexpr DWORD PANEL_ADDRESS = 5;
    static constexpr DWORD PANEL_CREATE_GAME = 6;
    static constexpr DWORD PANEL_PASSWORD = 7;
    static constexpr DWORD PANEL_PLAYER_NAME = 8;
    static constexpr DWORD PANEL_SESSIONS = 11;
    static constexpr DWORD PANEL_PHONE = 12;
    static constexpr DWORD PANEL_MESSAGE_0 = 19;
    static constexpr DWORD PANEL_MESSAGE_1 = 20;
    static constexpr DWORD PANEL_OPEN_SESSION = 21;
    static constexpr DWORD PANEL_MESSAGE_2 = 22;
    static constexpr DWORD PANEL_UNUSED = 23;

    // The TCP port of a host that the probe before an automatic join tries.
    static constexpr WORD PROBE_PORT = 47624;

    // The game's session identifier: the same on every machine that is to meet in one session.
    static const GUID APPLICATION_GUID;

    CScreenConnection();
    ~CScreenConnection() override;

    // ---- engine slots (CScreenConnection.cpp) ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    void EngineGameInit() override {}
    void EngineGameUninit() override {}
    void OnMouseMove(LONG x, LONG y) override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;

    // ---- input answers and clean-up (CScreenConnection_Start.cpp) ----
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = static_cast<BYTE>(bDown); }
    BOOL CheckShiftKey() override { return TRUE; }
    void SetShiftKey(BOOL bDown) override { m_bShiftKeyDown = bDown; }
    BOOL GetShiftKey() override { return m_bShiftKeyDown; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_bCapsLockKeyOn = bOn; }
    BOOL GetCapsLockKey() override { return m_bCapsLockKeyOn; }
    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    BOOL CheckMouseRButton() override { return TRUE; }
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void CleanUp() override;

    // ---- entry, exit, popup stack and main panel (CScreenConnection.cpp) ----
    void StartConnection(BYTE bSessionOpen);
    void SetReleaseConnection(BYTE b) { m_bReleaseConnection.store(b, std::memory_order_release); }
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanelId);
    void DismissPopup();
    void ShowPopupPanel(DWORD nPanelId, BOOL bShow);
    void EnablePopupPanel(DWORD nPanelId, BOOL bEnable);
    void ResetPopupPanel(DWORD nPanelId);
    void UpdatePopupPanel(DWORD nPanelId);
    void EnableMainPanel(BOOL bEnable);
    void UpdateMainPanel();
    void OnBackButtonClick();
    void OnDoneButtonClick();
    void OnCancelButtonClick();
    BOOL IsDoneButtonClickable();

    // ---- protocol, modem and serial popups (CScreenConnection_Protocol.cpp) ----
    void ResetProtocolPanel();
    void UpdateProtocolPanel();
    void ResetModemPanel();
    void UpdateModemPanel();
    void ResetSerialPanel();
    void UpdateSerialPanel();
    BOOL HasProtocolOptions();
    void SummonProtocolOptions();
    void OnProtocolDone();
    void OnModemDone();
    void OnSerialDone();
    // The service-provider type of a protocol (0 for none).
    static INT ProviderTypeOfProtocol(INT nProtocol);

    // ---- finding and joining (CScreenConnection_Join.cpp) ----
    void OnJoinGameButtonClick();
    void StartJoin();
    void RefreshSessionList(BOOL bAsync);
    void UpdateSessionList(CUIPanel* pPanel, DWORD nControlId);
    void SelectAddressSession(INT nIndex);
    INT GetSessionIndex() const { return m_nSessionIndex; }
    void ResetSessionListPanel();
    void UpdateSessionListPanel();
    void ResetAddressPanel();
    void UpdateAddressPanel();
    void ResetPhoneNumberPanel();
    void UpdatePhoneNumberPanel();
    void ResetPasswordPanel();
    void UpdatePasswordPanel();
    void ResetPlayerNamePanel();
    void UpdatePlayerNamePanel();
    void OnSessionListDone();
    void OnAddressDone();
    void OnPhoneNumberDone();
    void OnPasswordDone();
    void OnPlayerNameDone();
    void OnPasswordCancel();
    void OnPlayerNameCancel();
    // The message over popup 8 for a player the main thread could not create (its result code).
    void ShowPlayerCreationError(INT nResult);
    // Hands a join of the chosen session to the render slot.
    void RequestJoin(BYTE nKind);

    // ---- hosting (CScreenConnection_Host.cpp) ----
    void ResetCreateGamePanel();
    void UpdateCreateGamePanel();
    void OnNewGameButtonClick();
    void OnLoadGameButtonClick();

    // ---- message popups (CScreenConnection_Messages.cpp) ----
    void ResetErrorPanel(CUIPanel* pPanel);
    void OnErrorButtonClick(INT nButton);

    // ---- steps (CScreenConnection_Steps.cpp) ----
    void PostStep(BYTE nOperation, BYTE nStage, BYTE bExclusive);
    void RunPendingStep(BYTE nOperation, BYTE nStage);
    // The probe of the host before an automatic join: TRUE when it passed.
    BOOL ProbeHost();
    // The listing of stage 1 of a join: its waits and refreshes.
    void ListSessionsForJoin();
    void OnJoinResult(BYTE nJoinRequestKind);
    void ResumeOpenSession();
    void ResetOpenSessionPanel();
    void OnOpenSessionNewGame();
    void OnOpenSessionLoadGame();
    void OnOpenSessionCancel();
    void StartNewMultiplayerGame();
    void StartLoadMultiplayerGame();
    // The lobby as the next screen, in its before-the-game state.
    void EnterLobby();
    // The log line of a hosted session ("TKMain: hosting <session name>").
    static void LogHosting();
    // Asks the main thread for one frame and waits until it is drawn (the render lock not held).
    static void WaitForFrame();
    // Creates the local player on the main thread: 0 success, else the network's error code.
    static INT CreatePlayerOnMainThread();

    // ---- start choices and helpers (CScreenConnection_Start.cpp) ----
    void RestoreLastProtocol();
    BOOL SelectTCPIPServiceProvider();
    void AutoHostFromCommandLine();
    void AutoJoinFromCommandLine();
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    void SelectSession(INT nIndex);
    void SetHelpText(DWORD nPanel, DWORD nControl, STRREF strText);
    static BOOL IsValidIPAddress(const CString& sAddress);
    // The demo's automatic host: once popup 6 is up with a session and a player name, host a new
    // game without input (only with "+host" and "+newgame").
    void AutoCompleteHost();

    // ---- members ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    BYTE m_bCtrlKeyDown;
    BOOL m_bShiftKeyDown;
    BOOL m_bCapsLockKeyOn;
    CScreenPopupStack m_lPopupStack; // CUIPanel*, the manager's; the last one on top
    CVidFont m_fontVarnel;
    CVidFont m_fontStoneSml;
    INT m_nProtocol;
    INT m_nSerialPort;
    INT m_nSerialBaudRate;
    INT m_nModemIndex;
    INT m_nSessionIndex;
    GUID m_guidSession;
    DWORD m_nLastEnumerationTick;
    std::atomic<INT> m_nStartupCountdown;
    BOOL m_bStartupPopupShown;
    std::atomic<BYTE> m_bReleaseConnection;
    std::atomic<BYTE> m_bPendingStep;
    std::atomic<BYTE> m_bPendingStepReady;
    std::atomic<BYTE> m_bPendingStepExclusive;
    std::atomic<BYTE> m_nPendingOperation;
    std::atomic<BYTE> m_nPendingStage;
    BYTE m_bSessionAlreadyOpen;
    INT m_nErrorState;
    STRREF m_strErrorText;
    INT m_nNumErrorButtons;
    STRREF m_strErrorButtonText[CSCREENCONNECTION_ERROR_BUTTONS];
    BOOL m_bInputEnabled;
    BYTE m_bAsyncEnumeration;
    std::atomic<BYTE> m_bJoinRequested;
    std::atomic<BYTE> m_bJoinComplete;
    BYTE m_nJoinRequestKind;
    std::atomic<INT> m_nJoinError;
    std::atomic<BYTE> m_bJoinSucceeded;
    // The demo's automatic host has run (once per run).
    BOOL m_bAutoHostDone;
    // Arena mode ("DM-" sessions, the load button only). The game object keeps no arena flag in
    // this build, so it stays 0 unless a caller sets it.
    BYTE m_bArenaMode;
    // A "+connect" join is under way: its player-name popup takes "+name" and is confirmed once.
    BOOL m_bCommandLineJoin;
};
