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

#include <string>
#include <vector>

#include "CGameDialog.h"
#include "CTavrelEngine.h"
#include "afx/CCriticalSection.h"
#include "CWeather.h"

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
    // ---- areas (selection) ----
    // TEMPORARY (replaced by issue 22): the top popup panel's id (0 for none; 8 is the container
    // panel) as a test sets it, and the container panel's close (recorded:
    // "CScreenWorld::StopContainer"; clears the popup id when it is 8).
    // NOTE for the merge: the core block may declare the same popup query; keep one.
    DWORD GetTopPopupId() { return m_nTopPopupId; }
    DWORD m_nTopPopupId = 0;
    void StopContainer();
    // ---- end areas ----
};
