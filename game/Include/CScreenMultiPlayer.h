// CScreenMultiPlayer: the multiplayer lobby, where the players of a session meet before the game
// runs (six character slots with their controlling players, ready states, chat, permissions and
// options) and which also opens from a running multiplayer game.
//
//   CScreenMultiPlayer.cpp             construction, activation, panels, keys, mouse, the main
//                                      panel's status lines, Escape on the main panel
//   CScreenMultiPlayer_Tick.cpp        the tick and the join synchronisation of a new client
//   CScreenMultiPlayer_Popups.cpp      the popup stack and the message popups
//   CScreenMultiPlayer_Rows.cpp        the six character-slot rows of panel 0
//   CScreenMultiPlayer_StartGame.cpp   the game start on every machine
//   CScreenMultiPlayer_Exit.cpp        leaving, help texts, the chat line, input answers
//   CScreenMultiPlayer_Permissions.cpp the permission, option and slot popups' refreshes, kick,
//                                      arbitration
//   CScreenMultiPlayer_Summary.cpp     the character summary (popup 8) and its class lines
//   CScreenMultiPlayer_Slots.cpp       the create and remove requests of popup 3
//   ../ui/UIControlsMultiPlayer.cpp    the control classes of "GUIMP" (UIControlsMultiPlayer.h)
//
// Panels of "GUIMP": 0 the main lobby panel; popups 1 permissions, 2 options, 3 a slot's character,
// 4 a slot's controlling player, 5/6/7 messages with one, no and two buttons, 8 the character
// summary; -5 to -2 the application's frame panels.
//
// Threads: input, the tick, the click handlers and the game start run on the game-loop thread;
// TimerSynchronousUpdate runs on the main thread. Every change of the panels or the popup stack
// happens under the UI manager's render lock (re-entrant for its holder); the lock is released
// around every wait for a frame, around the world's tick and for the whole game start.
#pragma once

#include "CDemoLobby.h"
#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "afx/CPtrList.h"

class CAIObjectType;
class CDerivedStats;
class CGameSprite;
class COmnGame;
class CTavrelMessage;

class CUIControlTextDisplay;
class CUIPanel;

#define CSCREENMULTIPLAYER_ERROR_BUTTONS 3

class CScreenMultiPlayer : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 91;
    static constexpr INT MAX_CHARACTERS = 6;
    // The lobby's songs: the base game's and the expansion's.
    static constexpr INT SONG_LOBBY = 33;
    static constexpr INT SONG_LOBBY_EXPANSION = 81;
    // Controls of panel 0.
    static constexpr DWORD CONTROL_READY0 = 0;
    static constexpr DWORD CONTROL_PORTRAIT0 = 6;
    static constexpr DWORD CONTROL_PLAYER0 = 12;
    static constexpr DWORD CONTROL_CHARACTER0 = 18;
    static constexpr DWORD CONTROL_CHAT_DISPLAY = 25;
    static constexpr DWORD CONTROL_CHAT_SCROLL = 26;
    static constexpr DWORD CONTROL_CHAT_EDIT = 27;
    static constexpr DWORD CONTROL_DONE = 28;
    static constexpr DWORD CONTROL_PERMISSIONS = 29;
    static constexpr DWORD CONTROL_EXIT = 30;
    static constexpr DWORD CONTROL_ARBITRATION = 43;
    static constexpr DWORD LABEL_PLAYER0 = 0x1000001E;
    static constexpr DWORD LABEL_CHARACTER0 = 0x10000024;
    // Controls of popup 1 (the permissions popup's chat).
    static constexpr DWORD CONTROL_PERMISSIONS_CHAT_DISPLAY = 72;
    static constexpr DWORD CONTROL_PERMISSIONS_CHAT_EDIT = 74;
    // The key-map entry that focuses the chat line.
    static constexpr INT KEYMAP_CHAT = 26;
    // Texts.
    static constexpr STRREF STRREF_JOIN_PENDING = 10314;
    static constexpr STRREF STRREF_NOT_LOADED = 11547;
    static constexpr STRREF STRREF_GAME_LOADED = 20605;
    static constexpr STRREF STRREF_DOWNLOADING = 10247;
    static constexpr STRREF STRREF_DOWNLOADED = 10637;
    static constexpr STRREF STRREF_UNKNOWN_CHARACTER = 10262;
    static constexpr STRREF STRREF_NO_PLAYER = 10263;
    static constexpr STRREF STRREF_EMPTY_SLOT_BUTTON = 10264;
    static constexpr STRREF STRREF_PENDING = 10265;
    static constexpr STRREF STRREF_CREATING = 10266;
    static constexpr STRREF STRREF_EMPTY_SLOT = 10267;
    // The message popups' kinds (m_nErrorState).
    enum {
        ERROR_CANNOT_SAVE = 0,
        ERROR_DOWNLOADING = 1,
        ERROR_ARBITRATION = 2,
        ERROR_KICK = 3,
        ERROR_EXIT = 4,
    };

    CScreenMultiPlayer();
    ~CScreenMultiPlayer() override;

    // ---- the screen base's operations ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    void EngineGameInit() override { }
    void EngineGameUninit() override { }
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_nCtrlKey = bDown; }
    BOOL CheckShiftKey() override { return TRUE; }
    void SetShiftKey(BOOL bDown) override { m_nShiftKey = bDown; }
    BOOL GetShiftKey() override { return m_nShiftKey; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_nCapsLockKey = bOn; }
    BOOL GetCapsLockKey() override { return m_nCapsLockKey; }
    BOOL CheckMouseMove() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    BOOL CheckMouseLButton() override { return TRUE; }
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    BOOL CheckMouseRButton() override { return TRUE; }
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    void CleanUp() override;
    void GetChatEditBoxStatus(CString& sText, LONG& nState) override;
    void SetChatEditBoxStatus(const CString& sText, LONG nState) override;

    // ---- the screen (CScreenMultiPlayer.cpp) ----
    void SetControlToolTips(CUIPanel* pPanel, INT nHeader, INT nFirst, INT nLast, STRREF strRef);
    void FocusChatEdit();
    // Status lines of the main panel; the callers set m_nEngineState first.
    void UpdateMainPanel(INT nEngineState);
    void OnMainCancel();
    void ClearChatDisplays();

    // ---- the popups (CScreenMultiPlayer_Popups.cpp) ----
    CUIPanel* GetTopPopup();
    void SummonPopup(INT nPanel);
    void DismissPopup();
    void ShowPopupPanel(INT nPanel, BOOL bShow);
    void EnablePopupPanel(INT nPanel, BOOL bActive);
    void EnableMainPanel(BOOL bEnable);
    void ResetPopupPanel(INT nPanel);
    void UpdatePopupPanel(INT nPanel);
    void OnDoneButtonClick();
    void OnCancelButtonClick();
    void SetErrorButtonText(INT nButton, STRREF strRef);
    STRREF GetErrorButtonText(INT nButton);
    void ResetErrorPanel(CUIPanel* pPanel);
    void OnErrorButtonClick(INT nButton);

    // ---- the rows (CScreenMultiPlayer_Rows.cpp) ----
    void GetCharacterSlotButtonStates(INT nCharacterSlot, BOOL* pbReady, BOOL* pbPlayer, BOOL* pbCharacter);
    void UpdateCharacterSlotButtons();
    void UpdateCharacterSlot(CUIPanel* pPanel, INT nCharacterSlot);
    void RefreshMainPanel();

    // ---- the game start (CScreenMultiPlayer_StartGame.cpp) ----
    BOOL CanStartGame();
    void StartGame();
    // The world map a client fetches: "WORLDM25" once the game runs the expansion's campaign
    // (its saves read that map), else "WORLDMAP".
    static CString StartWorldMapName(const COmnGame& game);
    // The host's serving phase: up to 100 rounds, answering one resource demand a round, while
    // fewer than 2n - 2 demands are answered; with other players present it lasts 100 rounds.
    static void ServeDemands(CTavrelMessage* pMessage);
    // The host's wait for every client's report, kicking the silent ones after the time-out.
    static void WaitForClients(CTavrelMessage* pMessage);

    // ---- leaving, help, chat line (CScreenMultiPlayer_Exit.cpp) ----
    void OnExitButtonClick();
    void ExitToStartScreen();
    void SetHelpText(INT nPanel, INT nControl, STRREF strRef);
    void ResetOptionsPanel(CUIPanel* pPanel);
    INT GetChatEditId(CUIPanel* pPanel);
    CUIPanel* GetActivePanel();
    void MoveChatEditText(CUIPanel* pOldPanel, CUIPanel* pNewPanel);

    // ---- the permissions, options, character and player-choice popups, the kick and the
    // arbitration lock (CScreenMultiPlayer_Permissions.cpp) ----
    // The per-tick refreshes of popups 1, 2, 4 and 3 (under the render lock the tick holds).
    void UpdatePermissionsPanel(CUIPanel* pPanel);
    void UpdatePermissionRow(CUIPanel* pPanel, INT nPlayerSlot);
    void UpdatePermissionButton(CUIPanel* pPanel, DWORD nControl, BOOL bEnabled, BOOL bSelected);
    void UpdateOptionsPanel(CUIPanel* pPanel);
    void UpdatePlayerChoicePanel(CUIPanel* pPanel);
    void UpdateCharacterActionPanel(CUIPanel* pPanel);
    // Kick button p: asks first with "Over Confirm Everything", else kicks at once.
    void OnKickPlayerButtonClick(INT nPlayerSlot);
    void KickPlayer(INT nPlayerSlot);
    // The host's call back to the pre-game lobby, from the in-game lobby only.
    BOOL CanLockArbitration();
    void OnLockArbitrationButtonClick();
    void LockArbitration();
    // The arbitration lock reached a running game: unless a screen is up that hands over to the
    // lobby itself (load, generation, connection, the record screen creating), the lobby becomes
    // the pre-game lobby (state 1) and the active screen; the host first places the characters
    // made in the in-game lobby (bPlaceCharacters). FALSE when nothing moved.
    static BOOL EnterFromRunningGame(BOOL bPlaceCharacters);

    // ---- the character summary, popup 8 (CScreenMultiPlayer_Summary.cpp) ----
    BOOL CanViewCharacter(INT nCharacterSlot);
    void ViewCharacter(INT nCharacterSlot);
    void ResetViewCharacterPanel(CUIPanel* pPanel);
    // The two displays' lines for a creature held shared (the summary's steps 6).
    void FillCharacterSummary(CUIControlTextDisplay* pLeft, CUIControlTextDisplay* pRight, CGameSprite* pSprite);
    void DisplayClassLevels(CUIControlTextDisplay* pText, CGameSprite* pSprite);
    void DisplayClassLevel(CUIControlTextDisplay* pText, CAIObjectType* pType, CDerivedStats* pDStats, DWORD nKit,
        BYTE nFirstClass, BYTE nSecondClass, BYTE nClass, DWORD nFlags, CGameSprite* pSprite);

    // ---- creating and removing a slot's character (CScreenMultiPlayer_Slots.cpp) ----
    void OnCreateCharacterButtonClick();
    void OnRemoveCharacterButtonClick();
    // Serves the host's settings messages until the slot's status is no longer nStartStatus, the
    // slot passes to another player, the session closes or SLOT_WAIT_LIMIT_MS of the tick count
    // have passed (a host that refused the signal does not answer).
    void WaitForSlotStatus(INT nCharacterSlot, BYTE nStartStatus);
    static constexpr DWORD SLOT_WAIT_LIMIT_MS = 30000;

    // Closes the session at once (CNetwork::CloseSession with TRUE); tests replace it.
    static void (*s_pfnCloseSession)();
    // Empties a client's save folder before the host's game is fetched (CDimm::DeleteDirectoryFiles);
    // tests replace it to make the deletion fail.
    static BOOL (*s_pfnDeleteDirectoryFiles)(const CString& sFolder);

    // ---- members ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS];
    INT m_nCtrlKey;
    INT m_nShiftKey;
    INT m_nCapsLockKey;
    CScreenPopupStack m_lPopupStack; // CUIPanel*, the manager's; the last one on top
    INT m_nPopupCharacterSlot;
    // 1: the lobby before the game; 2: opened from a running game; 0 until a caller sets it.
    INT m_nEngineState;
    LONG m_nChatMessageCount;
    LONG m_nPermissionsChatMessageCount;
    INT m_nErrorState;
    STRREF m_strErrorText;
    INT m_nNumErrorButtons;
    STRREF m_strErrorButtonText[CSCREENMULTIPLAYER_ERROR_BUTTONS];
    INT m_nKickPlayerSlot;
    INT m_nViewCharacterSlot;
    BYTE m_bStartingGame;
    INT m_bGameLoaded;
    CVidFont m_fontVarnel;
    CVidFont m_fontStoneSml;
    CVidFont m_fontToolFont;

    // The automated runs' host (nobody sits at it): with "+host" and "+newgame" the host fills
    // character slots 0-3 with the premade party on its first lobby tick, readies the slots it
    // controls and, once "+maxplayers" players are visible and the game can start, answers TRUE
    // (the tick then starts the game, as a client's does).
    BOOL UpdateDemoHost();
    BOOL m_bDemoPartyCreated = FALSE;
    // The creature and the controller (player id) of each slot when the automatic host last
    // readied it: a slot is readied once for each, so a slot its player made unready stays so.
    LONG m_anDemoReadiedCreature[MAX_CHARACTERS] = { -1, -1, -1, -1, -1, -1 };
    DWORD m_anDemoReadiedController[MAX_CHARACTERS] = {};
    // The ini's plan of who controls which slot, and the default permissions (CDemoLobby.h).
    CDemoLobby m_demoLobby;
    // The slot names last written to the log ("TKMain: lobby slot <n>: ..."), one per slot.
    CString m_asLoggedSlots[MAX_CHARACTERS];
    BOOL m_abSlotLogged[MAX_CHARACTERS] = {};

private:
    // The logical screen width (halved at double size) is not 640: the frame panels are in use.
    static BOOL FramePanelsInUse();
    void ReleaseCaptureOf(CUIPanel* pPanel);
    // Waits, sleeping 25 ms at a time, until no frame is asked for or being drawn.
    static void WaitForFrameIdle();
    // Asks for a frame and waits, 25 ms at a time, until it is drawn.
    static void WaitForFrameDrawn(DWORD nSleep);
    // The join synchronisation of a client; FALSE when the session was abandoned (the start
    // screen is active) or the application is closing, with the render lock released.
    BOOL SynchroniseJoin();
    void LogSlot(INT nCharacterSlot, const CString& sName, const CString& sPlayer, BOOL bFilled);
    // A filled slot's character: its name, scripting name and small portrait.
    void DescribeCharacter(LONG idCreature, CString& sCharacter, CString& sScriptName, CResRef& cPortrait);
    // The name of the player who controls the slot (slot 0's player for none).
    CString SlotControllerName(INT nCharacterSlot);
    // Every slot's line as the settings have it now (the ones that changed since the last view).
    // The start logs them: settings that come in the same pass as the start never reach a drawn
    // panel, and the log would miss the slots as the game started with them.
    void LogCharacterSlots();
    // The visible players, logged on each change.
    static constexpr INT MAX_PLAYER_ROWS = 6;
    void LogPlayers();
    CString m_asLoggedPlayers[MAX_PLAYER_ROWS];
    BOOL m_abPlayerLogged[MAX_PLAYER_ROWS] = {};
    void StartGameHost();
    BOOL StartGameClient();
};
