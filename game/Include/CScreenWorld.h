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

#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CGameDialog.h"
#include "CTavrelEngine.h"
#include "afx/CCriticalSection.h"
#include "CWeather.h"
#include "afx/CPoint.h"

class CGameArea;
class COmnara;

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
    // ---- end weather and pause ----

    // ---- game session (core) ----
    // The screen's lock is m_csAreaTickRender (recursive): the game tick and the render hold it,
    // and the game object deletes its areas under it.
    CCriticalSection& GetLock() { return m_csAreaTickRender; }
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
    // ---- tick, render and pause ----
    // The game tick runs on the game-loop thread; the frame (TimerSynchronousUpdate) on the main
    // thread. The tick never takes the world lock m_critSect; the frame holds it around the
    // visible area's drawing. Lock order: m_critSect, an area's lock, the view lock, then
    // m_csPendingViewport.
public:
    // The world screen's timer slot: the game tick with the world screen active.
    void TimerAsynchronousUpdate() override;
    // One frame: the fog images when asked for, the game's synchronous work, the panels, the
    // visible area under the world lock, then the page flip. Nothing is drawn or presented while
    // the visible area's start-up countdown is 2 or more.
    void TimerSynchronousUpdate() override;
    // The game tick (game-loop thread). bActive is FALSE when another in-game screen runs it:
    // the world screen's interface work is then skipped.
    void AsynchronousUpdate(BOOL bActive);
    // Toggles the pause. bPlayer: a player asked for it; bNotify: route it through the session;
    // nPlayerId: the pausing player (0 this one). FALSE when refused with a message.
    BOOL TogglePauseGame(BYTE bPlayer, BYTE bNotify, LONG nPlayerId);
    // Starts a timed scroll of the visible area's view toward (x, y); speed 0 jumps. The speed is
    // kept within 0..32767 (a negative one jumps).
    void StartScroll(INT x, INT y, SHORT nSpeed);
    // The viewport's scroll speed for a requested speed at the frame rate: nSpeed x frame rate /
    // 24, within 0..32767 (0 for a negative speed).
    static SHORT ScrollSpeed(SHORT nSpeed);
    // TEMPORARY (replaced by the key-dispatch issue): the keys of normal play only: the arrows
    // and the numpad scroll, Space pauses, Print Screen asks for a screenshot, the key map's
    // Quick Save and Quick Load run the game session's routes.
    void OnKeyDown(SHORT nKeys) override;

    // The pause state (atomics: read on both threads).
    std::atomic<BYTE> m_bPaused { 0 };
    std::atomic<BYTE> m_bHardPaused { 0 };
    std::atomic<BYTE> m_bPlayerPaused { 0 };
    // GetTickCount times of this machine's last pause in a session and of the last unpause.
    DWORD m_nLastPauseTime = 0xFFFFFFFFu;
    DWORD m_nLastUnpauseTime = 0xFFFFFFFFu;
    // The sleep of the dark-screen recovery (tests replace it).
    static void (*s_pfnTickSleep)(DWORD nMilliseconds);

    // merge: declared by Screen (members of the world screen's data model the tick reads). The
    // world lock is the screen's one lock until then.
    CCriticalSection& m_critSect = m_csAreaTickRender;
    CCriticalSection m_csPendingViewport;
    BOOL m_bPartyInAR4000 = FALSE;
    INT m_nTicksInAR4000 = 0;
    INT m_nBoredTicks = 0;
    BOOL m_bBoredTimerStarted = FALSE;
    DWORD m_nPausedBeforeDialog = 0;
    CUIControlTextDisplay* m_pActiveTextDisplay = NULL;
    CUIControlTextDisplay* m_pActiveChatDisplay = NULL;
    CGameDialog* m_pGameDialog = &m_cGameDialog;
    BOOL m_bPendingViewportRecenter = FALSE;
    BYTE m_nPendingViewportTicks = 0;
    LONG m_nScrollFollowId = -1;
    INT m_nPendingCompressTime = 0;
    CResRef m_movieResRef;
    BOOL m_bDeathMovieQueued = FALSE;
    CResRef m_pendingMovieResRef;
    LONG m_nAutoPauseObjectId = -1;
    STRREF m_nAutoPauseTextRef = static_cast<STRREF>(-1);
    DWORD m_nAutoPauseNameColor = 0;
    STRREF m_nAutoPauseNameRef = static_cast<STRREF>(-1);
    INT m_nSoundSetDelay = 0;
    INT m_nDialogStartDelay = 0;
    BYTE m_bGameEnding = 0;
    std::atomic<BYTE> m_bRefreshFogOWar { 0 };
    BYTE m_bReturnToWorldPending = 0;
    BYTE m_bChapterPending = 0;
    DWORD m_nPendingChapter = 255;
    BYTE m_bChapterTextPending = 0;
    BYTE m_bWorldMapPending = 0;
    BYTE m_bRestPending = 0;
    BYTE m_bLeaveAreaLuaPanicPending = 0;
    DWORD m_nLeaveAreaLuaPanicTime = 0xFFFFFFFFu;
    POINT m_ptLeaveAreaLuaPanic { 0, 0 };
    SHORT m_nLeaveAreaLuaPanicFace = 0;
    CString m_sLeaveAreaLuaPanicArea;
    CString m_sLeaveAreaLuaPanicParam;
    std::atomic<INT> m_nPauseNoticeDelay { 0 };
    LONG m_nBanterDelay = 0;
    LONG m_nWorldFlagC = 0;
    INT m_nFadeInDelay = 0;
    INT m_nAreaChangeDelay = 0;
    INT m_nContainerHighlightDelay = 0;
    INT m_nHeartbeatTicks = 90;

    // TEMPORARY stand-ins (replaced by the world-screen issues of party choice, comments and
    // banter, area release, host sequences, dialog display, movies and speed adjustment): each
    // records its call in CStandInLog as "CScreenWorld::<name>" and does nothing else.
    void UpdateSpeedAdjustment();
    DWORD GetPartyChoicePanelId();
    void StartPartyChoice();
    void SetReturnToWorldPending();
    void DeleteArea(CGameArea* pArea);
    void CheckUnusedAreas();
    void UpdateBanter();
    void UpdatePartyComments();
    void UpdatePartySounds();
    void LeaveAreaLuaPanic(const CString& sArea, const CString& sParam, const CPoint& pt, SHORT nFace);
    void PlayMovieForAll();
    void StartWorldMapForAll();
    void StartRest();
    void ReturnToWorld();
    void CheckSequenceEnd();
    void CheckSyncSignal();
    void ShowDeathPanel();

    // TEMPORARY (replaced by later issues: the game object's and the areas' state the tick reads
    // but that is not kept there yet): the time-freeze effect's state, a search folder marked for
    // removal, pending party choices, the game's paused flag, the party's destination area, the
    // session's dialog-in-progress flag with its wait counter, and each area slot's release
    // countdown and portrait-hover record.
    struct STickGameState {
        LONG nFreezeTicks = 0;
        LONG nFreezeExemptId = -1;
        LONG nFreezeRedraw = 0;
        LONG nFreezeRedraw2 = 0;
        BOOL bRemoveSearchDir = FALSE;
        CString sRemoveSearchDir;
        INT nPendingPartyChoices = 0;
        BYTE bGamePaused = 0;
        CString sDestinationArea;
        BOOL bDialogInProgress = FALSE;
        INT nDialogWait = 0;
        INT aReleaseCountdown[12] = {};
        LONG aHoverId[12] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
        LONG aHoverTarget[12] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
        BOOL aHoverSet[12] = {};
    };
    STickGameState m_tickState;
    // TEMPORARY (replaced by later issues: the session messages of pause and time, the dialog
    // step, the delayed moves, the weather and the mixer's channel timers): recorded in
    // CStandInLog with their arguments, doing nothing else.
    static void SendPause(BYTE bHardPaused, BYTE bPaused, LONG nPlayerId, BYTE bPlayer, BYTE bForce);
    static void RequestPause(BYTE bPlayer, BYTE bPaused);
    static void StandInCall(const char* szName);
    // merge: replaced by Viewport: StartScroll's three writes (ptScrollDest, nScrollSpeed,
    // dwLastScrollTick) under the view lock. Recorded ("COmnara::StartScroll <x> <y> <speed>");
    // speed 0 jumps at once (SetViewPosition with recentring).
    static void StartScrollShim(COmnara& viewport, INT x, INT y, SHORT nSpeed, DWORD dwNow);
    // merge: replaced by the areas' CGameArea::SetKeyScrollDirection (recorded
    // "CGameArea::SetKeyScrollDirection <n>").
    static void SetKeyScrollDirectionShim(CGameArea* pArea, INT nDirection);
    // The end signal of every player (recorded "CTavrelMessage::CheckSignal"): TRUE.
    static BOOL CheckEndSignal();
    // The movie screen's request for its intro movie.
    BOOL m_bIntroRequested = FALSE;
    // merge: declared by Screen: shows the panel when (input mode AND mask) is non-zero and hides
    // it otherwise, only when it is shown or drawn while inactive.
    void SetPanelByInputMode(DWORD nPanel, DWORD nMask);
    // ---- end tick, render and pause ----
};
