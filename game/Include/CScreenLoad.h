// CScreenLoad: the load screen. The player picks a saved game to continue, or deletes one.
//
// Four screens open it, each with a load mode given to StartLoad before selecting it:
//   0 the start screen's single-player menu: music when none plays; a load leads to the world
//     screen; Cancel to the start screen's single-player menu;
//   1 the connection screen, for the host of a new session: music when none plays; a load leads
//     to the multiplayer lobby; Cancel closes the session and shows the start screen's top menu;
//   2 the options screen during a single-player game (which ended it): as 0 without music;
//   3 the options screen during a session, on the host: as 1 without music.
// Panels of "GUILOAD": 0 the main panel (four rows of saved games, see CGameSlotList), 1 the
// deletion question; the application's four frame panels follow.
//
// Threads: input, timers and hand-overs run on the game-loop thread; drawing runs on the main
// thread. Deletions, rescans and popup changes hold the UI manager's render lock.
#pragma once

#include "CGameSlotList.h"
#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "STR_RES.h"

class CUIPanel;

class CScreenLoad : public CTavrelEngine, public CGameSlotList {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 5;
    static constexpr INT CSCREENLOAD_ERROR_BUTTONS = 3;
    // Panels.
    static constexpr DWORD PANEL_MAIN = 0;
    static constexpr DWORD PANEL_CONFIRM = 1;
    // Main-panel buttons.
    static constexpr DWORD CONTROL_LOAD = 26; // + row
    static constexpr DWORD CONTROL_DELETE = 30; // + row
    static constexpr DWORD CONTROL_CANCEL = 34;
    // Texts.
    static constexpr STRREF STRREF_DELETE_QUESTION = 15305;
    static constexpr STRREF STRREF_DELETE = 13957;
    static constexpr STRREF STRREF_CANCEL = 13727;
    // Songs started on activation in modes 0 and 1.
    static constexpr INT SONG_START = 33;
    static constexpr INT SONG_START_EXPANSION = 81;

    CScreenLoad();
    ~CScreenLoad() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = bDown ? 1 : 0; }
    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    BOOL CheckMouseRButton() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    void CleanUp() override;

    // ---- the screen's operations ----
    // The mode, the list from disk, and the window on the last four rows.
    void StartLoad(INT nLoadMode);
    // The list built again from disk (the window clamped, not reset).
    void RefreshGameSlots();
    void UpdateMainPanel();
    BOOL IsLoadEnabled(INT nSlot);
    BOOL IsDeleteEnabled(INT nSlot);
    void OnLoadButtonClick(INT nSlot);
    void LoadGameSlot(const CString& sFileName);
    void OnDeleteButtonClick(INT nSlot);
    void OnMainCancelButtonClick();
    void OnErrorButtonClick(INT nButton);
    void OnDoneButtonClick();
    void OnCancelButtonClick();
    // The window moved to nTop (clamped); the rows redrawn when it moved or bAlways.
    void ScrollTo(INT nTop, BOOL bAlways);
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);

    // ---- pictures (CScreenLoad_Controls.cpp) ----
    // The screenshot and portrait nPortrait of row nSlot (0-3, asserted) at pt within rClip: FALSE
    // (nothing drawn) beyond the last record, for a portrait above 5 or one without data.
    BOOL DrawScreenShot(INT nSlot, const POINT& pt, const RECT& rClip);
    BOOL DrawPortrait(WORD nPortrait, INT nSlot, const POINT& pt, const RECT& rClip);

    // ---- the popup stack ----
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    void EnableMainPanel(BOOL bEnable);
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    void ResetPopupPanel(DWORD nPanel);
    void UpdatePopupPanel(DWORD nPanel);
    void ResetErrorPanel(CUIPanel* pPanel);

    // ---- members, in order ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    BYTE m_bCtrlKeyDown;
    INT m_nLoadMode;
    INT m_nPopupGameSlot;
    STRREF m_strErrorText;
    STRREF m_strErrorButtonText[CSCREENLOAD_ERROR_BUTTONS];
    INT m_nNumErrorButtons;
    CScreenPopupStack m_lPopups;
    CVidFont m_vmFontVarnel;
    CVidFont m_vmFontStoneSml;
    BOOL m_bExpansionGamesOnly;
    BOOL m_bHideExpansionGames;
};
