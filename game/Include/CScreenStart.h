// CScreenStart: the start screen, the first screen the player sees and the one every game and
// session returns to.
//
//   CScreenStart.cpp          construction, the engine's virtual operations, the first activation
//                             (free space, launches), the first tick, the popup stack, the message
//                             popups, the keys and the hand-off to the connection screen
//   CScreenStart_Menus.cpp    the main menu's three pages, the hand-offs, the campaign choice, the
//                             reminder, the tutorial offer, the one-time notice, the popup buttons
//   CScreenStart_Return.cpp   after a game or a session: the disconnect and version messages, the
//                             end credits
//   CScreenStart_Controls.cpp the screen's control classes (CScreenStartControls.h)
//   CScreenStart_NewGame.cpp, CScreenStart_Session.cpp: "+newgame", the command-line option that
//                             the end-to-end runs and the README use to start a game with the
//                             demo party at once
//
// Panels of "START": 0 the main menu (buttons 0-5); popups 1-3 messages with no, one or two
// buttons; 4 the version mismatch; 5 the tutorial offer; 7 the campaign choice; 8 the notice shown
// once; 9 the reminder after the campaign choice; -5 to -2 the application's frame panels.
//
// Input, ticks and the handlers run on the game-loop thread; TimerSynchronousUpdate runs on the
// main thread. The handlers that change popups in answer to a button or to another machine hold
// the UI manager's render lock for their whole run.
#pragma once

#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "afx/CPtrList.h"

class CUIPanel;

#define CSCREENSTART_ERROR_BUTTONS 4

class CScreenStart : public CTavrelEngine {
public:
    // The start-up songs: the base game's and the expansion's.
    static constexpr INT SONG_START = 33;
    static constexpr INT SONG_START_EXPANSION = 81;
    static constexpr SHORT NUM_VIRTUAL_KEYS = 4;
    // The campaign choice's texts: title, description, and its three buttons.
    static constexpr STRREF CAMPAIGN_TITLE = 73245;
    static constexpr STRREF CAMPAIGN_TEXT = 73246;
    static constexpr STRREF CAMPAIGN_BASE = 73247;
    static constexpr STRREF CAMPAIGN_EXPANSION = 73248;
    static constexpr STRREF CAMPAIGN_EXIT = 13731;
    // The disk is too full to play; the cache is too small for multiplayer.
    static constexpr STRREF STRREF_NO_DISK_SPACE = 10248;
    static constexpr STRREF STRREF_CACHE_TOO_SMALL = 20692;
    static constexpr STRREF STRREF_DISCONNECTED = 10803;
    static constexpr STRREF STRREF_DONE = 11973;
    // The configured cache size that lets the player into multiplayer.
    static constexpr LONGLONG MIN_MULTIPLAYER_CACHE = 300000000;
    // The kinds of the message popup (m_nErrorState).
    enum {
        ERROR_DISCONNECTED = 0,
        ERROR_QUIT = 1,
        ERROR_CACHE = 2,
        ERROR_ONE_TIME = 5,
        ERROR_NUISANCE = 6,
    };

    CScreenStart();
    ~CScreenStart() override;

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override { }
    void EngineInitialized() override;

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

    // ---- the popup stack and the message popups ----
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    void EnableMainPanel(BOOL bEnable);
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    void ResetPopupPanel(DWORD nPanel);
    void UpdatePopupPanel(DWORD nPanel);
    void ResetErrorPanel(CUIPanel* pPanel);
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    // The hand-off to the connection screen (or the small-cache message).
    void EnterConnectionScreen();

    // ---- the main menu and its popups (CScreenStart_Menus.cpp) ----
    void UpdateMainPanel();
    void OnMenuButtonClick(DWORD nButton);
    void OnSinglePlayerButtonClick();
    void OnMultiPlayerButtonClick();
    void OnBackButtonClick();
    void OnNewGameButtonClick();
    void OnLoadGameButtonClick();
    void OnMoviesButtonClick();
    void OnOptionsButtonClick();
    void OnCreateCharacterButtonClick();
    void OnQuitButtonClick();
    void OnBaseGameButtonClick();
    void OnExpansionButtonClick();
    void OnExitButtonClick();
    void OnErrorButtonClick(INT nButton);
    void OnPopupDone();
    // A button of a message popup (CUIControlButtonStartError), by the top popup's id.
    void OnPopupButtonClick(DWORD nControl);
    void ResetTutorialPanel(CUIPanel* pPanel);
    void ResetCampaignPanel(CUIPanel* pPanel);
    void ResetOneTimePanel(CUIPanel* pPanel);
    void ResetNuisancePanel(CUIPanel* pPanel);

    // ---- after a game or a session (CScreenStart_Return.cpp) ----
    void ShowDisconnectMessage();
    void SetGameEnding();
    void ResetVersionPanel(CUIPanel* pPanel);

    // A movies archive exists under one of the three aliased paths.
    static BOOL FindMoviesArchive();
    // The two free-space tests of the first activation.
    static BOOL CheckDiskSpace();

    // The player has chosen to end the program.
    BOOL m_bExitRequested;
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS];
    // The first tick's work has run; the next tick shows the pointer.
    BYTE m_bCursorPending;
    // The page the main menu shows: 0 top page, 1 single player, 2 multiplayer.
    INT m_nEngineState;
    // The screen has not run its start-up work yet.
    BOOL m_bFirstActivation;
    CScreenPopupStack m_lPopups; // CUIPanel*, the manager's; the last one on top
    INT m_nErrorState;
    STRREF m_strErrorText;
    INT m_nNumErrorButtons;
    STRREF m_strErrorButtonText[CSCREENSTART_ERROR_BUTTONS];
    // The end credits are due at the next tick.
    BOOL m_bGameEnding;
    // The splash screen is due at the next tick.
    BOOL m_bSplashPending;
    CVidFont m_vmFontStoneSml;
    BOOL m_bCtrlKey = FALSE;

    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKey = bDown; }
    BOOL GetCtrlKey() override { return m_bCtrlKey; }

    // Test support, not part of the game's own start: the end-to-end runs' way into a game. With
    // "+newgame" on the command line, the tick after the first-tick work closes the popups, runs
    // OnNewGameButtonClick and the generation screen's CreatePremadeParty, writes the start area's
    // dump to the log ("+newgame") and asks the path-search thread for a walk of a probe creature
    // from the area's first entry point to its second; a later update logs "TKMain: path <first>
    // -> <second>: result <r>, <n> waypoints" once the walk is served, then selects the world
    // screen.
    void UpdateCommandNewGame();
    // 0 not started, 1 the walk is asked for, 2 done (or nothing to do).
    INT m_nNewGameState = 0;
    LONG m_nNewGameCreature = -1;
    CString m_sNewGameFrom;
    CString m_sNewGameTo;
    // The premade party of "+newgame" through the menu's new game; FALSE when the game could not
    // be set up.
    BOOL NewDemoGame();
    // Makes the world screen the active screen when a game is set up.
    void SelectWorldScreen();

private:
    // The logical screen width (halved at double size) is not 640: the frame panels are in use.
    static BOOL FramePanelsInUse();
    // The frame panels (in)active, when they are in use.
    void SetFramePanelsActive(BOOL bActive);
    void ReleaseCapture();
    void FirstTick();
    // Song 81 with the expansion flag (or bExpansion), else 33, when no song plays.
    void StartSongIfSilent(BOOL bExpansion);
};
