// CScreenWorld: The world screen.
//
// TEMPORARY stand-in (replaced by issue 22): selects video mode 0 and, with logging on,
// writes one log line when activated. DisplayText and DisplayTextColored are recorded in
// CStandInLog on every call ("CScreenWorld::DisplayTextColored <speaker>|<text>|<speaker colour>|
// <text colour>|<marker>|<flag>", colours as six hex digits) and kept in m_aMessages while a game
// is set up and the game's options show text; it keeps its chat-line count and its debug-key
// switch. For the interface's shared controls it keeps the viewport rectangle with a pending one
// (SetPendingViewport recorded: "CScreenWorld::SetPendingViewport <l> <t> <r> <b> <flag>"), the
// side-bar flags and saved edges, the current and second message displays, the text-window panel
// ids (following the session-open flag), the dialog-reply flag with the running dialog, and the
// console-open flag with its close (recorded: "CScreenWorld::CloseConsole"); CopyChatEdit is
// recorded ("CScreenWorld::CopyChatEdit <from> <to>").
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CGameDialog.h"
#include "CTavrelEngine.h"
#include "afx/CCriticalSection.h"
#include "CWeather.h"

class CGameArea;

class CScreenWorld : public CTavrelEngine {
public:
    // One paragraph handed to the message window (stand-in record).
    struct SMessage {
        CString sName;
        CString sText;
        COLORREF rgbNameColor;
        COLORREF rgbTextColor;
        LONG nItemData;
    };

    CScreenWorld();
    ~CScreenWorld() override;

    void EngineActivated() override;
    // The shift and control keys: held while set.
    BOOL GetShiftKey() override { return m_bShiftKey; }
    void SetShiftKey(BOOL bDown) override { m_bShiftKey = bDown; }
    BOOL GetCtrlKey() override { return m_bCtrlKey; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKey = bDown; }
    // Adds a paragraph (speaker name and text) to the message window in its own colours; item
    // data -1 means no item value. Nothing is shown while no game is set up or the game's options
    // turn displayed text off.
    void DisplayText(const CString& sName, const CString& sText, LONG nItemData, BOOL bScrollToItem);
    // The same with the given colours.
    void DisplayTextColored(const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem);

    // The rectangle of the area viewport: the pending one, else the default (COmnara::VIEWPORT_PANEL90).
    RECT GetViewportRect();
    // A new viewport rectangle the screen applies on its next tick (recorded).
    void SetPendingViewport(const RECT& rViewport, BOOL bFlag);
    // Carries the chat input line from one message panel to another (recorded).
    void CopyChatEdit(DWORD nFromPanel, DWORD nToPanel);
    // The message-window panels: large, medium, variant 3, variant 4, and the dialog form of the
    // large window; the second value of each while a multiplayer session is open.
    DWORD GetTextWindowPanelId1();
    DWORD GetTextWindowPanelId2();
    DWORD GetTextWindowPanelId3();
    DWORD GetTextWindowPanelId4();
    DWORD GetDialogPanelId();
    // Clears the console-open flag, ends the keyboard capture, deactivates the console panel (6)
    // and activates and repaints the action bar (3) (recorded).
    void CloseConsole();

    BOOL m_bPendingViewport;
    RECT m_rPendingViewport;
    // The side bars are shown; the viewport edges saved while one is folded away.
    BOOL m_bLeftPanelShown;
    BOOL m_bRightPanelShown;
    LONG m_nSavedLeft;
    LONG m_nSavedRight;
    // The current message display and the second one (control 3 of a variant panel).
    CUIControlTextDisplay* m_pActiveDialogDisplay;
    CUIControlTextDisplay* m_pActiveDialogDisplay2;
    // Set while a dialog's responses are shown; the running dialog.
    BOOL m_bDialogReplies;
    CGameDialog m_cGameDialog;
    // The console panel is open.
    BOOL m_bConsoleOpen;

    // The debug keys are enabled ([Program Options] "Debug Mode", the console's EnableCheatKeys).
    BOOL m_bDebugMode;
    // Chat-buffer lines already copied into the shown chat display.
    INT m_nChatLinesShown;
    BOOL m_bShiftKey = FALSE;
    BOOL m_bCtrlKey = FALSE;
    // The paragraphs received (stand-in record).
    std::vector<SMessage> m_aMessages;

    // ---- the areas' tick and render ----
    // Held around the game tick of the areas and around the render of the visible area, so that
    // the two never run at the same time (tests take it the same way).
    CCriticalSection m_csAreaTickRender;
    // Set while a dialog pauses the game: the first render of an area then does not start the
    // world clock.
    BOOL m_bPausedDialog = FALSE;
    // ---- end tick and render ----
    // The world screen's weather (the area record's load tells it of the master area).
    CWeather m_weather;
    // ---- weather and pause (area light owner) ----
    // The game is paused (TogglePauseGame).
    BYTE m_bPaused = 0;
    // ---- end weather and pause ----

    // ---- game session (core) ----
    // The screen's lock is m_csAreaTickRender (recursive): the game tick and the render hold it,
    // and the game object deletes its areas under it.
    CCriticalSection& GetLock() { return m_csAreaTickRender; }
    // Pauses the game when it is not paused and unpauses it otherwise (recorded:
    // "CScreenWorld::TogglePauseGame <a> <b> <c> -> <paused>").
    void TogglePauseGame(BOOL bFlag1, BOOL bFlag2, BOOL bFlag3);
    // The interface: hidden count of the world clock, the UI manager's hide flag and the
    // viewport kept while it is hidden. Hide and Unhide act only when the flag allows it
    // (recorded: "CScreenWorld::HideInterface", "CScreenWorld::UnhideInterface").
    void HideInterface();
    void UnhideInterface();
    BYTE m_nHiddenInterfaceCount = 0;
    BOOL m_bInterfaceHidden = FALSE;
    RECT m_rSavedViewport { 0, 0, 0, 0 };
    // Ticks the world clock just jumped; the next tick hands them to the loaded areas.
    DWORD m_nPendingSkippedTime = 0;
    // Set while a multiplayer save waits for the players' signals.
    BYTE m_bSynchronising = 0;
    // Countdown after a dialog ended; saving is refused while it is above 0.
    DWORD m_nDialogEndCountdown = 0;
    // The current popup or mode (8: the container panel); 0 unless a test sets it.
    INT GetTopPopupId() const { return m_nTopPopupId; }
    INT m_nTopPopupId = 0;
    // Plays a movie from within the game: recorded ("CScreenWorld::PlayMovie <name> <a> <b>") and
    // m_bMoviePending set.
    void PlayMovie(const CResRef& movie, INT n1, INT n2);
    BOOL m_bMoviePending = FALSE;
    // The two DWORD fields the game object clears when it sets a game up.
    DWORD m_dwGameField1 = 0;
    DWORD m_dwGameField2 = 0;
    // Panel states for the interface bits of the game record: whether a panel is active (panels
    // not set are inactive), the state flag of a control, and the clicks and releases the record's
    // reader sends (recorded: "CScreenWorld::ClickControl <panel> <control>",
    // "CScreenWorld::ReleaseControl <panel> <control>").
    BOOL IsPanelActive(DWORD nPanel) const;
    void SetPanelActive(DWORD nPanel, BOOL bActive);
    BOOL GetControlState(DWORD nPanel, DWORD nControl) const;
    void SetControlState(DWORD nPanel, DWORD nControl, BOOL bState);
    void ClickControl(DWORD nPanel, DWORD nControl);
    void ReleaseControl(DWORD nPanel, DWORD nControl);
    std::map<DWORD, BOOL> m_mapPanelActive;
    std::map<std::pair<DWORD, DWORD>, BOOL> m_mapControlState;
    // ---- end game session (core) ----
    // ---- render hooks ----
    // Draws the area (NULL: the visible area) into the screen-shot rectangle of surface 0 of the
    // current video mode (COmnara::VIEWPORT_WINDOW512), under m_csAreaTickRender. The stand-in
    // fills the rectangle with the fixed gradient GradientColor, relative to the rectangle's
    // top-left, through the mode's corrections and colour conversion. Recorded
    // ("CScreenWorld::RenderAreaToSurface <area name>").
    void RenderAreaToSurface(CGameArea* pArea);
    // The gradient's colour at (x, y) of the rectangle.
    static COLORREF GradientColor(LONG x, LONG y);
    // ---- end render hooks ----
    // ---- areas (selection) ----
    // TEMPORARY (replaced by issue 22): the top popup panel's id (0 for none; 8 is the container
    // panel) as a test sets it, and the container panel's close (recorded:
    // "CScreenWorld::StopContainer"; clears the popup id when it is 8).
    void StopContainer();
    // ---- end areas ----
};
