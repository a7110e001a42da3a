// CScreenStart: The start screen.
//
// TEMPORARY stand-in (the store-and-travel-screens issue): the interface part of the start screen
// only. It loads
// the panels of "START" when the application initialises its screens (centred, or at double size,
// with the application's four frame panels; every popup hidden, the notice behind the campaign
// choice), passes the mouse and keys to its UI manager (Tab shows tooltips at once), counts
// tooltip time on every tick and draws its panels every frame. On its first tick, when no song
// plays, it starts the start-up song (the data sets here have no logo-movie archive) and opens
// the campaign choice (panel 7) with its texts, logging "popup 7". The menu's pages and every
// button's action are not built: the buttons press and release and do nothing.
// With logging on it writes "CScreenStart: activated, menu mode N" when activated.
#pragma once

#include "CKeyInfo.h"
#include "CTavrelEngine.h"
#include "afx/CPtrList.h"

class CUIPanel;

class CScreenStart : public CTavrelEngine {
public:
    // The start-up songs: the base game's and the expansion's.
    static constexpr INT SONG_START = 33;
    static constexpr INT SONG_START_EXPANSION = 81;
    static constexpr SHORT NUM_VIRTUAL_KEYS = 7;
    // The campaign choice's texts: title, description, and its three buttons.
    static constexpr STRREF CAMPAIGN_TITLE = 73245;
    static constexpr STRREF CAMPAIGN_TEXT = 73246;
    static constexpr STRREF CAMPAIGN_BASE = 73247;
    static constexpr STRREF CAMPAIGN_EXPANSION = 73248;
    static constexpr STRREF CAMPAIGN_EXIT = 13731;

    CScreenStart();
    ~CScreenStart() override;

    // Loads "START" into the manager (steps of the screen's initialisation).
    void EngineInitialized() override;
    // Logs the activation; with m_bSplashPending set, clears it and selects the splash screen;
    // after the first tick, repaints every panel.
    void EngineActivated() override;
    // Drops the capture.
    void EngineDeactivated() override;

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
    // Each key is offered to the manager first; Tab forces the tooltips.
    void OnKeyDown(SHORT nKeys) override;
    // The Ctrl key's state, kept every update (the demo's session keys use it).
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKey = bDown; }
    BOOL GetCtrlKey() override { return m_bCtrlKey; }

    // Game-loop thread: the first tick's song and campaign choice, then the pointer and the
    // tooltip time.
    void TimerAsynchronousUpdate() override;
    // Main thread: the panels, then the frame.
    void TimerSynchronousUpdate() override;

    // The popup stack.
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    void EnableMainPanel(BOOL bEnable);
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    // The campaign choice's texts and, away from 640 wide, the frame panels.
    void ResetCampaignPanel(CUIPanel* pPanel);

    // The page the main menu shows: 0 top page, 1 single player, 2 multiplayer.
    INT m_nEngineState;
    // The screen has not run its first tick yet.
    BOOL m_bFirstActivation;
    // The splash screen is due when the screen next becomes active.
    BOOL m_bSplashPending;
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS];
    BOOL m_bCtrlKey = FALSE;
    CPtrList m_lPopups; // CUIPanel*, the manager's; the last one on top

    // TEMPORARY (the store-and-travel-screens issue): with "+newgame" on the command line, the
    // first update starts a new game with the premade party (NewDemoGame) on the start area
    // (STARTARE), writes the area's dump to the log ("+newgame") and asks the path-search thread
    // for a walk of a stand-in creature from the area's first entry point to its second; a later
    // update logs "TKMain: path <first> -> <second>: result <r>, <n> waypoints" once the walk is
    // served, then selects the world screen (at once when there is no walk to wait for).
    void UpdateCommandNewGame();
    // 0 not started, 1 the walk is asked for, 2 done (or nothing to do).
    INT m_nNewGameState = 0;
    LONG m_nNewGameCreature = -1;
    CString m_sNewGameFrom;
    CString m_sNewGameTo;

    // TEMPORARY (the store-and-travel-screens issue): the demo's way into a game. On the first
    // tick the key map is read and its "Quick Save" (entry 28) and "Quick Load" (entry 23) keys
    // join N among the screen's keys. N starts a new game and hands it to character generation
    // for party slot 0 (slot status 8, StartCreateChar(0, 1)) and switches to that screen; Quick
    // Save (with its Ctrl flag) saves into the quick-save folder when the game allows it; Quick
    // Load tears a running game down and loads the quick save. After a new game of "+newgame" and
    // a load the screen logs "Game: <visible area> <time> party <names> gold <n> reputation <n>",
    // the time being the text of 16410, and the world screen is selected (the world screen's own
    // keys call QuickSave and QuickLoad too).
    static constexpr SHORT KEYMAP_QUICK_LOAD = 23;
    static constexpr SHORT KEYMAP_QUICK_SAVE = 28;
    void AddSessionKeys();
    // TRUE when the key was one of the session keys (and its action ran).
    BOOL OnSessionKey(BYTE nKey);
    // The new game's hand-off to character generation; with bGenerate the generation screen
    // follows, without it the generation screen's premade party fills the party and enters the
    // world. FALSE when the game could not be set up.
    BOOL NewDemoGame(BOOL bGenerate);
    // Makes the world screen the active screen when a game is set up.
    void SelectWorldScreen();
    // Shows the demo's greeting line in the world screen's message window.
    void ShowWelcomeLine();
    // Quick Save shows its success (text 10237) or the refusal's text in the world screen's
    // message window, in green (red 63, green 255, blue 12). Quick Load from the world screen
    // leaves it for the load and comes back through its activation.
    void QuickSave();
    void QuickLoad();
    void ShowQuickSaveLine(STRREF strText);
    void LogGameStatus();
    static constexpr STRREF STRREF_QUICK_SAVE_DONE = 10237;
    static constexpr COLORREF QUICK_SAVE_TEXT_COLOR = 0x0CFF3F;

private:
    // The logical screen width (halved at double size) is not 640: the frame panels are in use.
    static BOOL FramePanelsInUse();
    void ReleaseCapture();
    static void LogMissingPanel(DWORD nPanel);
};
