// CScreenWorld: the world screen, the main in-game screen.
//
// The screen on which the player sees the visible area through its viewport, gives orders with
// mouse and keys, reads the message window, talks, opens containers and pauses. The application
// builds one at start-up (CTavrelTessel::m_pEngineWorld) and keeps it for the whole run. Besides
// being a screen it is the home of the game tick: the world screen's timer slot runs it, and so do
// the timer slots of the other in-game screens. State that the rest of the game posts for the next
// tick (pending viewports, queued movies, auto-pause notices, time compression) lives here.
//
// Bodies by aspect:
//   game/world/CScreenWorld.cpp           construction, the engine slots (activation, game init),
//                                         the key table, mouse routing, small screen operations
//   game/world/CScreenWorld_Messages.cpp  the message window: paragraphs, growth, panel ids
//   game/world/CScreenWorld_Popups.cpp    popups, console line, interface hiding, the pending
//                                         viewport and the panel placement rule
//   game/world/CScreenWorld_Tick.cpp, _Render.cpp, _StandIns.cpp: the tick, the frame, pausing
//
// Threads: the input slots, the tick, the timer slots and game messages run on the game-loop
// thread; the render slot on the main thread; EngineActivated wherever the screen is selected.
// Locks, outer to inner: the world lock m_critSect, an area's lock, its list lock, the viewport's
// view lock, then m_csPendingViewport. The world lock is held by the render slot around the area's
// drawing, by the game object while it ends a game, by area deletion and by EngineActivated
// around the tile pool's rebuild and the area's activation; the tick never takes it. The pending
// viewport's three members are read and written together under m_csPendingViewport. The side
// bars' flags and saved edges are written on the game-loop thread and read by the main thread's
// panel placement (AdjustPanelRect), both under m_csSideBars, a lock under which nothing else is
// taken.
//
// Names used elsewhere for the same things: the viewport rectangles RECT_1 ... RECT_7 and
// RECT_FULL are the layout's PANEL90, PANEL282, PANEL154, PANEL139, PANEL110, PANEL246,
// WINDOW512 and FULL; EnableNumpadRepeat/DisableNumpadRepeat are the input mode's
// SetNumpadRepeatFast/Default; m_nHideInterfaceCount is the cut-scene hide count.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "CGameDialog.h"
#include "CKeyInfo.h"
#include "COmnara.h"
#include "CResRef.h"
#include "CTavrelEngine.h"
#include "CWeather.h"
#include "STR_RES.h"
#include "afx/CPoint.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CAIObjectType;
class CGameArea;
class COmnara;
class CUIControlBase;
class CUIPanel;
class CUIControlTextDisplay;
class CGameSprite;

// The wild-surge roll forced by the world screen's surge debug key: twice the roll, 0 for none.
// Written by the key and read by the casts, both on the game-loop thread.
extern BYTE g_nWildSurgeOverride;

class CScreenWorld : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 93;
    // Key-table entries: the four edit keys (arrows) and the nine numpad digits 1 to 9.
    static constexpr INT KEY_EDIT_FIRST = 41;
    static constexpr INT KEY_EDIT_LAST = 44;
    static constexpr INT KEY_NUMPAD_FIRST = 49;
    static constexpr INT KEY_NUMPAD_LAST = 57;

    // Panel ids that do not depend on the session.
    static constexpr DWORD PANEL_SIDEBAR = 0;
    static constexpr DWORD PANEL_BOTTOM_BAR = 3;
    static constexpr DWORD PANEL_SMALL_MESSAGES = 4;
    static constexpr DWORD PANEL_CONSOLE = 6;
    static constexpr DWORD PANEL_CONTAINER = 8;
    static constexpr DWORD PANEL_DIALOG_BAR = 9;
    static constexpr DWORD PANEL_DEATH = 17;

    // The key table filled, every member at its starting value, video mode 0, the world lock.
    CScreenWorld();
    // Empties the sound-set queue (its entries and their records).
    ~CScreenWorld() override;

    // ---- engine slots (structure and lifecycle) ----
    void AdjustPanelRect(LONG nPanelId, RECT* pRect) override;
    // With the panels loaded: in a game, the tile pool rebuilt and the visible area activated
    // under the world lock, cursor 0, the viewport re-posted, pending day/night switches, the
    // music restored; then the chat lines and the party's death check.
    void EngineActivated() override;
    // The capture released; in a game the clock stopped (alone and not paused), the area
    // deactivated and the music halved.
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    // At every new or loaded game: "GUIW" + the frame-art suffix loaded, the members of a new game,
    // every popup panel hidden, the small message window current, the side bars shown again.
    void EngineGameInit() override;
    // The panels unloaded.
    void EngineGameUninit() override;

    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = static_cast<BYTE>(bDown); }
    BOOL GetCtrlKey() override { return m_bCtrlKeyDown; }
    BOOL CheckShiftKey() override { return TRUE; }
    void SetShiftKey(BOOL bDown) override { m_bShiftKeyDown = static_cast<BYTE>(bDown); }
    BOOL GetShiftKey() override { return m_bShiftKeyDown; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_bCapsLockKeyDown = static_cast<BYTE>(bOn); }
    BOOL GetCapsLockKey() override { return m_bCapsLockKeyDown; }

    // Mouse events go to the UI manager first, then (input-mode bit 0) to the visible area; the
    // presses set the cursor's pressed flag.
    BOOL CheckMouseMove() override { return TRUE; }
    void OnMouseMove(LONG x, LONG y) override;
    BOOL CheckMouseLButton() override { return TRUE; }
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    BOOL CheckMouseRButton() override { return TRUE; }
    void OnRButtonDblClk(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;

    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }
    // The edit keys repeat like typing (application defaults) / scroll continuously again.
    void EnableEditKeys(SHORT nMode) override;
    void DisableEditKeys() override;

    // The group leader's portrait, else the first party member this machine controls, else 0;
    // stored in m_nSelectedCharacter.
    LONG GetSelectedCharacter() override;
    // Repaints the container panel's item controls for a change in the open container.
    void UpdateContainerStatus(LONG nContainer, LONG nSlot) override;
    // The side bar's rest button: the reason shown, or the party rests.
    void OnRestButtonClick() override;

    // The numpad digits 1 to 9 scroll continuously (delay 1, rate 1) / repeat as typing.
    void EnableNumpadRepeat();
    void DisableNumpadRepeat();
    // Shows the panel when (input mode AND mask) is non-zero, hides it otherwise; only a panel
    // that is shown or drawn while inactive is touched.
    void SetPanelByInputMode(DWORD nPanelId, DWORD nMask);
    // ---- end engine slots ----

    // ---- message window ----
    // Adds a paragraph to the active text display; grows the small window to the medium one for
    // a paragraph of three lines or more. NULL when nothing was added.
    POSITION DisplayTextColored(const CString& sName, const CString& sText, COLORREF rgbNameColor,
        COLORREF rgbTextColor, LONG nMarker, BOOL bScrollToTop);
    // The same in the active display's own colours.
    POSITION DisplayText(const CString& sName, const CString& sText, LONG nMarker, BOOL bScrollToTop);
    // Forwarders on the active display; nothing (NULL) while no game is loaded.
    void RemoveParagraph(POSITION pos);
    void SetParagraphMarker(POSITION pos, LONG nMarker);
    POSITION GetTopLinePos();
    void SetTopLine(POSITION pos);
    // Panel ids of the message-window family; the second value while a session is open.
    DWORD GetTextWindowPanelId1();
    DWORD GetTextWindowPanelId2();
    DWORD GetTextWindowPanelId3();
    DWORD GetTextWindowPanelId4();
    DWORD GetDialogPanelId();
    DWORD GetPartyChoicePanelId();
    DWORD GetErrorPanelId();
    // Makes control nControl of panel nToPanel the active text display in place of the current
    // one: panel nFromPanel off, nToPanel on, the lines shared, the wheel focus moved.
    BOOL SwitchTextWindow(DWORD nFromPanel, DWORD nToPanel, DWORD nControl);
    // ---- end message window ----

    // ---- movies, host sequences, area release, stores and chat ----
    // Movies and the party's export (CScreenWorld_Movies.cpp). PlayMovie: bQueue keeps the movie
    // for the next tick (a later queue request replaces it); a client sends the request to the host
    // unless the host ordered it (bFromHost); the host plays it for every player
    // (PlayMovieForAll); otherwise the movie screen plays it. TRUE only when it was handed to the
    // movie screen here. NITEDAY and DAYNITE ordered by the host switch the area's art at the next
    // activation; DEATHAND ordered by the host brings the death panel after the movie.
    BOOL PlayMovie(const CResRef& movie, BYTE bFromHost, BYTE bQueue);
    // Writes the party members that carry the export flag as "CHAR1", "CHAR2" ... without gaps,
    // asks every client for signal 'S', 54 and lets the tick end the game. A client asks the host.
    BOOL ExportPartyCharacters();
    // The movie names with special handling.
    static constexpr const char* MOVIE_DEATH = "DEATHAND";
    static BOOL IsNightToDayMovie(const CResRef& movie);
    static BOOL IsDayToNightMovie(const CResRef& movie);

    // Host sequences and deferred requests (CScreenWorld_Sequences.cpp). Game-loop thread. The
    // setters only record; the tick carries the request out once no dialog mode, no session
    // dialog and no blocking sequence holds it back.
    void SetPendingChapter(BYTE nChapter, const CResRef& resRef);
    void SetPendingText(const CResRef& resRef);
    void SetPendingMovie(const CResRef& resRef);
    void SetPendingWorldMap(LONG nPlayerId, WORD nParam);
    void SetRestParameters(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    void SetReturnToWorldPending();
    // The blocking sequences: joins refused, the game paused with a notice (when it was not
    // paused), then the sequence's own work; they end in CheckSequenceEnd once every client has
    // given signal 'S','1' (a rest in a rented room that completed ends at once).
    void StartRest(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost);
    void PlayMovieForAll(const CResRef& movie);
    void StartSaveSequence();
    void CheckSequenceEnd();
    // The world-map travel screen for every player; every player back to the world screen with
    // the party choice; the host's side of the scripts' synchronisation point.
    void StartWorldMapForAll(LONG nPlayerId, WORD nParam);
    void ReturnToWorld();
    // Leaves dialog mode: the game's input mode and the pointer back to normal and, when a
    // conversation's mode was on, the dialog bar hidden behind the bottom bar.
    void EndDialog();
    void CheckSyncSignals();
    // The notices of the blocking sequences.
    static constexpr STRREF STRREF_SAVE_NOTICE = 19716;
    static constexpr STRREF STRREF_MOVIE_NOTICE = 17557;
    static constexpr STRREF STRREF_REST_NOTICE = 17558;
    // The start that the three blocking sequences share: joins refused, the pause state kept,
    // and, when the game runs, the notice strNotice (with bNotice) to every machine and the pause.
    void BeginBlockingSequence(STRREF strNotice, BOOL bNotice);

    // Area release and forced party moves (CScreenWorld_AreaRelease.cpp). Game-loop thread.
    // DeleteArea saves the area (outside a session or on the host; not twice within 45 ticks;
    // never an area marked not to be saved) and frees it under the world lock. The visible area
    // hands the view to the area of the first party member standing elsewhere, else to the lowest
    // other loaded area; with no other area loaded it is saved but stays loaded (one log line).
    void DeleteArea(CGameArea* pArea);
    // The host's once-a-tick step of the area-release vote (does nothing elsewhere): with no vote
    // running, an area nobody stands in that is not on screen is put to the vote
    // (CTavrelMessage::SendAreaReleaseQuery); in the same call, while answers are missing the
    // query goes again once its 5-s deadline has passed (the vote ends without a decision when the
    // area is gone), and once every other player has answered, or the players changed, the
    // decision (every player said yes and the area may still go) is sent and carried out here.
    void CheckUnusedAreas();
    // A client's answer to the host's query for the named area: 'y' (its copy may go; the copy
    // then refuses entry) or 'n'. And a client's handling of the decision.
    BYTE AnswerAreaReleaseQuery(const CString& sArea);
    void OnAreaReleaseDecision(const CString& sArea, BYTE bDecision);
    // Every living party member standing outside the target area is moved there at once.
    void LeaveAreaLuaPanic(const CString& sArea, const CString& sParam, const CPoint& pt, SHORT nFace);
    static constexpr DWORD AREA_RELEASE_RESEND_MS = 5000;
    static constexpr DWORD AREA_SAVE_SUPPRESS_TICKS = 45;

    // Stores opened from the world (CScreenWorld_Store.cpp). Game-loop thread. StartStore
    // checks, in a session, that the customer can be reached, may use stores and (for a shared
    // store) that the party stands together; keeps the host's one-store lock; tells the machine
    // that must show the store; loads it into the store screen and selects it. A refusal shows
    // its text to every player and leaves this screen as it was. Recorded ("CScreenWorld::StartStore
    // <proprietor> <customer> <store> <notify> <shared> <check permission>", each object type as
    // its seven type bytes and instance id joined by dots).
    void StartStore(const CAIObjectType& proprietor, const CAIObjectType& customer, const CResRef& store,
        BYTE bNotify, BYTE bShared, BYTE bCheckPermission);
    // Ends the visit: every player back to the world for a shared store of this machine, the
    // host's lock dropped, the store given back by the store screen. Recorded.
    void StopStore();
    static constexpr STRREF STRREF_STORE_REFUSED = 10847;
    // The visit's customer belongs to this machine's player; the store is shared by the session;
    // the store screen lets the party leave (and cancel popups).
    BYTE m_bStoreLocalCustomer = 1;
    BYTE m_bStoreShared = 0;
    BYTE m_bStoreLeaveAllowed = 0;

    // Chat input (CScreenWorld_Chat.cpp). Game-loop thread; panels and edits change under the UI
    // manager's render lock. The chat edit of a session panel: 18 -> 3, 22 -> 4, 30 and 31 -> 5,
    // else -1.
    static LONG GetChatEditControlId(CUIPanel* pPanel);
    // The bottom panel now shown: dialog, message windows 1 to 4, else panel 4.
    CUIPanel* GetActiveChatPanel();
    // Carries the chat text (and the keyboard, when the source edit had it) across a panel change;
    // a source without an edit clears the destination's. The id form looks the panels up.
    void CopyChatEdit(CUIPanel* pSrc, CUIPanel* pDst);
    void CopyChatEdit(DWORD nFromPanel, DWORD nToPanel);
    // The keyboard to the shown panel's chat edit (session only).
    void FocusChatEdit();
    // Small message window to the medium one, its edit cleared (session only, panel 4 shown).
    void OpenChatWindow();
    void GetChatEditBoxStatus(CString& sText, LONG& nState) override;
    void SetChatEditBoxStatus(const CString& sText, LONG nState) override;

    // The session messages these send.
    static void SessionPurgeDepartedPlayers();
    static void SessionSetJoinRequestOption(BYTE nValue);
    // ---- end movies, host sequences, area release, stores and chat ----

    // ---- popups, interface hiding and the viewport rectangle ----
    void SetTopPopupId(LONG nId);
    void ClearTopPopupId() { m_nTopPopupId = -1; }
    LONG GetTopPopupId() const { return m_nTopPopupId; }
    // Closes the current popup; an id outside the popup table is an assertion.
    void DismissPopup();
    // The console line (panel 6) up as the current popup with the keyboard capture; its open
    // flag m_bConsoleInputActive is the caller's. Stop clears the flag and gives everything back.
    void StartConsoleInput();
    void StopConsoleInput();
    // Hides / shows every panel, keeping the same area point under the same screen point.
    void HideInterface();
    void UnhideInterface();
    // Asks the next two ticks to apply a viewport rectangle (bRecenter: keep the area in place).
    void SetPendingViewport(const RECT& rViewport, BOOL bRecenter);
    // The rectangle the area view occupies now or is about to occupy.
    RECT GetViewportRect();
    // ---- end popups ----

    // ---- The world screen's services (CScreenWorld_Services.cpp) ----
    // The console's commands: each runs on the thread that runs the console line.
    // Gives every member of the selection group the action CAIACTION_LEAVEAREALUA with the area
    // name as its first string (the console's MoveToArea, once the ARE resource is known to exist).
    void MoveToArea(const CString& sArea);
    // Each member of the selection group gets the value as its base experience and is marked for
    // re-evaluation.
    void SetCurrentXP(LONG nValue);
    // COmnGame::AddPartyGold ("pGame != NULL" asserted).
    void AddGold(LONG nAmount);
    // 0: the multiplayer lobby; 1: the chapter screen with CHPTXT1; other values: nothing.
    void CreateEngine(LONG nWhich);
    // The save-game thumbnail (main thread, from COmnGame::SynchronousUpdate): draws the area
    // (NULL: the visible area) into the screen-shot rectangle COmnara::VIEWPORT_RECT_7 of surface 0
    // of the current video mode, under the world lock. The area's viewport rectangle and view
    // position are exactly as they were afterwards. The game loop reads them without a lock, so
    // the caller holds it between two updates (CGameLoopBody::CHold) before the world lock.
    void RenderAreaForSave(CGameArea* pArea);
    // The chat buffer was emptied: no chat line has been copied into the chat display yet.
    void ResetChatLines();
    // ---- end the world screen's services ----

    // ---- data model, in declaration order ----
    BOOL m_bPartyInAR4000 = FALSE;
    INT m_nTicksInAR4000 = 0;
    LONG m_bSkipScrollToTop = 0;
    // The world lock (see the file comment).
    CCriticalSection m_critSect;
    INT m_nBoredTicks = 0;
    BOOL m_bBoredTimerStarted = FALSE;
    // The object a script named with action 135 as the one the party's idleness is about.
    LONG m_idIdleTarget = -1;
    BOOL m_bShiftKeyDown = FALSE;
    BOOL m_bCtrlKeyDown = FALSE;
    BOOL m_bCapsLockKeyDown = FALSE;
    DWORD m_nPausedBeforeDialog = 0;
    BOOL m_bDebugMode = FALSE;
    SHORT m_nDebugSequence = 0;
    BYTE m_nDebugCounter = 0;
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    LONG m_nTopPopupId = -1;
    // The display that receives the message window's paragraphs, and the chat display shown
    // while a larger window is up.
    CUIControlTextDisplay* m_pActiveTextDisplay = NULL;
    CUIControlTextDisplay* m_pActiveChatDisplay = NULL;
    CGameDialog m_cGameDialog;
    CGameDialog* m_pGameDialog = &m_cGameDialog;
    // The pending viewport: written and read as one unit under m_csPendingViewport.
    CCriticalSection m_csPendingViewport;
    RECT m_rPendingViewport { 0, 0, 1, 1 };
    BOOL m_bPendingViewportRecenter = FALSE;
    BYTE m_nPendingViewportTicks = 0;
    BYTE m_bConsoleInputActive = 0;
    INT m_nContainerTopRow = 0;
    INT m_nPartyTopRow = 0;
    CWeather m_weather;
    LONG m_nScrollFollowId = -1;
    SHORT m_nDialogReplySelection = -1;
    BOOL m_bDialogReplyPending = FALSE;
    BYTE m_bDayToNightPending = 0;
    BYTE m_bNightToDayPending = 0;
    INT m_nPendingCompressTime = 0;
    INT m_nChatLinesShown = 0;
    CResRef m_movieResRef;
    // This machine's player started the running dialog (reply lines are chosen only then).
    BYTE m_bDialogOwner = 0;
    BOOL m_bDeathMovieQueued = FALSE;
    CResRef m_pendingMovieResRef;
    LONG m_nAutoPauseObjectId = -1;
    STRREF m_nAutoPauseTextRef = static_cast<STRREF>(-1);
    DWORD m_nAutoPauseNameColor = 0;
    STRREF m_nAutoPauseNameRef = static_cast<STRREF>(-1);
    INT m_nRestoreTextPanelId = 4;
    BYTE m_nSavedJoinRequestOption = 0;
    BYTE m_bPausedBeforeSequence = 0;
    BYTE m_bChapterPending = 0;
    DWORD m_nPendingChapter = 255;
    CResRef m_pendingChapterResRef;
    BYTE m_bChapterTextPending = 0;
    CResRef m_pendingTextResRef;
    BYTE m_bMoviePending = 0;
    CResRef m_pendingHostMovieResRef;
    BYTE m_bWorldMapPending = 0;
    LONG m_nWorldMapPlayerId = 0;
    WORD m_nWorldMapParam = 0;
    BYTE m_bRestPending = 0;
    LONG m_nRestParam1 = 0;
    BYTE m_bRestParam2 = 0;
    BYTE m_bRestParam3 = 1;
    LONG m_nRestParam4 = 0;
    INT m_nSoundSetDelay = 0;
    // Queued party sound-set lines: owned CSoundSetEntry records (see CScreenWorld.cpp).
    CPtrList m_lstSoundSetQueue { 10 };
    INT m_nDialogStartDelay = 0;
    BYTE m_bGameEnding = 0;
    // Set by activation; the next frame rebuilds the fog-of-war images.
    std::atomic<BYTE> m_bRefreshFogOWar { 0 };
    BYTE m_bReturnToWorldPending = 0;
    BYTE m_bLeaveAreaLuaPanicPending = 0;
    DWORD m_nLeaveAreaLuaPanicTime = 0xFFFFFFFFu;
    POINT m_ptLeaveAreaLuaPanic { 0, 0 };
    SHORT m_nLeaveAreaLuaPanicFace = 0;
    CString m_sLeaveAreaLuaPanicArea;
    CString m_sLeaveAreaLuaPanicParam;
    LONG m_nCommentLastId = -1;
    // While positive, a player's pause toggle on the host, area release, the party's talk and
    // saving are held back.
    std::atomic<INT> m_nPauseNoticeDelay { 0 };
    BYTE m_nHideInterfaceCount = 0;
    INT m_nCutSceneCount = 0;
    RECT m_rSavedViewport;
    // The side bars are shown; the edges of the viewport rectangles while they are. Written under
    // m_csSideBars (the game-loop thread reads them without it).
    BOOL m_bViewportLeftSet = TRUE;
    BOOL m_bViewportRightSet = TRUE;
    LONG m_nViewportLeft;
    LONG m_nViewportRight;
    CCriticalSection m_csSideBars;
    CPtrList m_lstDialogParticipants { 10 };
    LONG m_nBanterDelay = 0;
    LONG m_bBanterBlocked = 0;
    LONG m_bWorldFlagD = 0;
    LONG m_nWorldFlagC = 0;
    INT m_nFadeInDelay = 0;
    INT m_nAreaChangeDelay = 0;
    // Set by the highlight key (main thread), counted down by the tick and read by the drawing of
    // doors and containers.
    std::atomic<INT> m_nContainerHighlightDelay { 0 };
    DWORD m_nPausedBeforeStore = 0;
    INT m_nHeartbeatTicks = 90;
    // ---- end data model ----

    // One queued party sound-set line (the banter Part fills the record).
    struct CSoundSetEntry {
        LONG nObjectId = -1;
        BYTE nEntry = 0;
        CString sName;
        CString sText;
        CString sSound;
        // A party member's mood remark: when it is due (ticks: the line's length and a random
        // delay), a reserved word, and the trigger the speaker receives with it (id 0: none).
        DWORD nTime = 0;
        DWORD nReserved = 0;
        SHORT nTriggerId = 0;
        LONG nTriggerParam = 0;
        // The line has been sent (a pause entry starts as sent).
        BOOL bStarted = FALSE;
    };

private:
    // The visible area, or NULL without a game object or area.
    static CGameArea* VisibleArea();
    // Empties m_lstSoundSetQueue, deleting its entries.
    void FreeSoundSetQueue();

public:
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
    // The game tick under another in-game screen (store, spell books, world map, character
    // record, inventory, journal, area map, multiplayer lobby, options, save): their timer slots
    // call this, so the game goes on under them: the world screen's AsynchronousUpdate(FALSE).
    // Nothing without an application, a game object or a world screen.
    static void AsynchronousUpdateUnderOtherScreen();
    // Toggles the pause. bPlayer: a player asked for it; bNotify: route it through the session;
    // nPlayerId: the pausing player (0 this one). FALSE when refused with a message.
    BOOL TogglePauseGame(BYTE bPlayer, BYTE bNotify, LONG nPlayerId);
    // Starts a timed scroll of the visible area's view toward (x, y); speed 0 jumps. The speed is
    // kept within 0..32767 (a negative one jumps).
    void StartScroll(INT x, INT y, SHORT nSpeed);
    // The viewport's scroll speed for a requested speed at the frame rate: nSpeed x frame rate /
    // 24, within 0..32767 (0 for a negative speed).
    static SHORT ScrollSpeed(SHORT nSpeed);

    // The pause state (atomics: read on both threads).
    std::atomic<BYTE> m_bPaused { 0 };
    std::atomic<BYTE> m_bHardPaused { 0 };
    std::atomic<BYTE> m_bPlayerPaused { 0 };
    // GetTickCount times of this machine's last pause in a session and of the last unpause.
    DWORD m_nLastPauseTime = 0xFFFFFFFFu;
    DWORD m_nLastUnpauseTime = 0xFFFFFFFFu;
    // The sleep of the dark-screen recovery (tests replace it).
    static void (*s_pfnTickSleep)(DWORD nMilliseconds);


    // ---- automated speed adjustment (CScreenWorld_SpeedAdjust.cpp) ----
    // Once per game tick: both automated states (VVC sounds off, faster blur) cleared; when the
    // adjustment is on and the game time is a multiple of 30, each set again while the updates of
    // the last second are below its threshold percentage of the target rate (the faster blur only
    // without 3D acceleration).
    void UpdateSpeedAdjustment();

    // ---- party comments, interactions and death reactions (CScreenWorld_Banter.cpp) ----
    // Once per tick, game loop: the party sound queue plays its head entry (a line is sent when
    // it starts, then the entry waits its length plus one tick); idle remarks by the area's kind;
    // pair interactions from INTERACT ("c": lines 25 then 32, "i": 26 then 31, "*": action 168,
    // any other name: one line 27); nothing of the last on a session client.
    void UpdateBanter();
    void UpdatePartyComments();
    void UpdatePartySounds();
    // Death or petrification of the named character: a 36-tick pause when the queue is empty,
    // a line 29 from each controllable member DEATH marks, else a line 28 from a random one.
    void AddDeathReactions(const CString& sName);
    // No pending interaction.
    void ResetBanterPair();
    // A line of the sound type for the speaker at the end of the queue.
    void QueuePartyLine(CGameSprite& speaker, BYTE nSoundType);
    // Each of the pending pair that does not face the other is turned toward it.
    void FaceBanterPair();
    LONG m_nBanterFirstId = -1;
    LONG m_nBanterSecondId = -1;
    CString m_sBanterDialog;
    LONG m_nBanterStep = 0;
    LONG m_nBanterAnswerStep = 0;
    LONG m_bBanterForced = 0;
    LONG m_nBanterLastId = -1;
    LONG m_bCommentForced = 0;

    // ---- keys (CScreenWorld_Keys.cpp, _FixedKeys.cpp, _KeyMap.cpp) ----
    // The frame's keys, game-loop thread. At most the key table's entries are taken, whatever
    // nKeys says. The input mode read at entry picks the regime for every key of the frame: bit 0
    // set (normal play): edit capture (bit 1), the key trigger to the selection, the debug chords
    // (Ctrl held while the debug keys are on: the chord ends the frame's keys), the fixed keys,
    // then the key map; bit 0 clear (dialogs, cut-scenes, modal panels): edit capture, Tab, Print
    // Screen, Enter on the dialog button, the chat entry, Ctrl+], the dialog's reply digits and
    // the message-window size keys.
    void OnKeyDown(SHORT nKeys) override;
    // The table entry polling key nKey, NULL when the table has none.
    const CKeyInfo* FindVirtualKey(BYTE nKey) const;
    // A fixed key of normal play: TRUE when nKey is one (its handler ran), FALSE otherwise.
    BOOL OnFixedKey(BYTE nKey);
    // The key map: the lowest entry bound to nKey with the Ctrl state runs. TRUE when the game
    // was replaced (quick load): the frame's other keys belong to the old game.
    BOOL OnKeyMapKey(BYTE nKey);
    // One key-map entry's action (0 to COMNGAME_KEYMAP_SIZE - 1); same answer as OnKeyMapKey.
    BOOL RunKeyMapEntry(SHORT nIndex);
    // The message-window size keys (Page Up, Page Down): the listed control of the first active
    // panel of the key's list gets a left-button release at its own origin.
    void OnMessageWindowSizeKey(BYTE nKey);
    // Ctrl+Space (debug keys or "Cheats"): the console line opens in command mode, or closes;
    // nothing while the interface is hidden.
    void ToggleConsoleInput();
    // ---- debug keys (CScreenWorld_DebugKeys.cpp) ----
    // One Ctrl chord of normal play while the debug keys are on (game-loop thread): animation
    // sequences, speed, facing, sight, fades, healing and killing, party membership, the clock,
    // flashes, memory and position reports and the console line's command or dump mode. A key
    // without a chord does nothing. The chords that take an object retry while it is shared or
    // denied and end without effect on any other failure.
    void OnDebugKey(BYTE nKey);
    // The play-sequence chord's table: the name shown and the sequence set.
    struct SDebugSequence {
        const char* szName;
        SHORT nSequence;
    };
    static constexpr SHORT DEBUG_SEQUENCE_COUNT = 12;
    static const SDebugSequence DEBUG_SEQUENCES[DEBUG_SEQUENCE_COUNT];
    // The shared counter's limits: speed 0-22, facing 0-15.
    static constexpr BYTE DEBUG_SPEED_MAX = 22;
    static constexpr BYTE DEBUG_FACING_MAX = 15;
    // The key-table entry whose repeat delay the container-highlight chord takes (the quote key).
    static constexpr INT KEY_QUOTE_ENTRY = 85;
    // Enter and Escape with a popup up: the dialog window continues the dialog, any other popup
    // is dismissed.
    void AnswerPopup();
    // The key map's chat entry: the chat window opens and its edit takes the keyboard (nothing
    // outside a session).
    void OpenChatFromKey();
    static constexpr BYTE CAITRIGGER_KEYPRESSED = 33;
    // Key-map entries with roles of their own.
    static constexpr SHORT KEYMAP_QUICK_LOAD = 23;
    static constexpr SHORT KEYMAP_HIDE_INTERFACE = 24;
    static constexpr SHORT KEYMAP_CHAT_WINDOW = 26;
    static constexpr SHORT KEYMAP_QUICK_SAVE = 28;
    static constexpr SHORT KEYMAP_HARD_PAUSE = 32;
    static constexpr SHORT KEYMAP_ABILITY_START = 365;
    static constexpr STRREF STRREF_QUICK_SAVE_DONE = 10237;
    // RGB (63, 255, 12).
    static constexpr COLORREF QUICK_SAVE_TEXT_COLOR = 0x0CFF3F;
    // Quick Save: saves into the quick-save folder when the game allows it and the visible area
    // has settled, and shows text 10237 (or the refusal's text) in the message window. With
    // logging on a saved game writes the status line.
    void QuickSave();
    // Quick Load (not in a session): when the quick-save folder holds a saved game, QuickLoad;
    // TRUE when it ran.
    BOOL QuickLoadFromKey();
    // Test hook: when set, told the quick save's name in place of the load.
    static void (*s_pfnQuickLoadHook)(const CString& sName);
    // The game torn down and the quick save loaded; the world screen comes back through its
    // activation (a load that fails leaves the start screen up).
    void QuickLoad();
    void ShowQuickSaveLine(STRREF strText);
    // With logging on: the status line "Game: <visible area> <time> party <names> gold <n>
    // reputation <n>" (the time being the text of 16410), after a save, after a load and when the
    // world screen is selected after a new game or a load.
    static void LogGameStatus();
    // The status line when the world screen becomes active coming from the start, load or
    // character generation screen.
    void LogGameStatusOnEntry();
    // ---- end keys ----

    // The movie screen's request for its intro movie.
    BOOL m_bIntroRequested = FALSE;
    // ---- end tick, render and pause ----

    // ---- dialog display (CScreenWorld_Dialog.cpp, CScreenWorld_Tokens.cpp) ----
    // Opens a conversation of the talker with the speaker in the dialog window: the dialog
    // resource (sDialog, else the speaker's second or first dialog name), the pause, the session
    // notices, the panels, the camera's return point, then the first state for the speaker. TRUE
    // when the conversation runs; FALSE for no name, a hostile speaker refusing a player's talk,
    // or no opening state (the display is then put back as it was).
    BOOL StartDialog(CGameSprite* pTalker, CGameSprite* pSpeaker, BOOL bPlayerInitiated,
        BOOL bUseSecondDialog = FALSE, const CString& sDialog = CString(), LONG nParam1 = 0, LONG nParam2 = 0);
    // Closes the dialog display and gives back the screen: on the owner's machine, or on any with
    // bForce (the owner's close notice). bRestoreTopLine: the last paragraph becomes the top line.
    void UpdateDialog(BOOL bForce, BOOL bRestoreTopLine);
    // Another machine started a conversation of the listener (CMessageDialogStart): a
    // conversation on show here is interrupted, then this machine enters dialog mode as the
    // starting one did (conducting when its player controls the listener, else watching): the
    // talk table for the listener, the pause, the dialog panels, the dialog viewport and a clean
    // page. A listener that is gone (-1) gives a watched display.
    void WatchDialog(LONG listenerId);
    // The dialog of a conversation made current by CMessageLoadDialog and StartDialog: the
    // speaker's own dialog of that name (loaded unless it holds the name already, its selection
    // cleared, the partners' ids set), else the world screen's own loaded for the two. The
    // answer is the dialog, never NULL. pSpeaker: the speaker when it is a creature.
    CGameDialog* LoadDialogFor(const CResRef& name, LONG listenerId, LONG speakerId, CGameSprite* pSpeaker);
    // The panels of a conversation, under the render lock: the action bar off, the dialog bar on
    // (its continue button off), the message window on show remembered for the end, every message
    // window off and the dialog window nDialogPanel on, its text display taking over the lines
    // of the one before and its chat edit the chat input.
    void ShowDialogPanels(DWORD nDialogPanel);
    // The continue key or button: the button's reply to the dialog object unless it is unbound.
    void ContinueDialog();
    // The speaker's portrait in the dialog window(s); an empty name and -1 clear it.
    void SetDialogPortrait(const CResRef& portrait, LONG nValue);
    // Keys of a shown dialog state: 1 to 9 choose the listed reply with that number, Return the
    // button's reply. TRUE when the key was taken.
    BOOL OnDialogKey(SHORT nKey);
    // The dialog bar's continue button (panel 9, control 0) when the layout has it.
    CUIControlBase* GetDialogButton();
    // The dialog window: panel 29, or the session dialog window GetTextWindowPanelId3.
    DWORD GetDialogWindowPanelId();
    // The talk table's tokens for a conversation with pGabber (names, race, gender words, time of
    // day) and the male or female dialog table for the texts that follow.
    void SetDialogTokens(CGameSprite* pGabber);
    // The strrefs of the time-of-day tokens for a game time, and of a race byte (-1: none).
    static STRREF GetDayNightStrRef(ULONG nGameTime);
    static STRREF GetDayNightAllStrRef(ULONG nGameTime);
    static STRREF GetRaceStrRef(BYTE nRace);
    // The creatures of the running dialog (each once); their release queues one
    // CMessageSetDialogState (0, 1) for each but nExceptId and empties the list.
    void AddDialogParticipant(LONG nId);
    void ReleaseDialogParticipants(LONG nExceptId);
    // The conversation runs without pausing the game: passed as local-only to the message queue.
    LONG m_bDialogNoPause = 0;
    // The player asked to continue.
    BYTE m_bDialogContinue = 0;
    // The view position at the start (relative to the viewport rectangle's top-left) and the area
    // then visible: the camera goes back there when the dialog closes.
    POINT m_ptDialogScroll { 0, 0 };
    CResRef m_dialogAreaResRef;
    // A speaker's line made the view jump in a session: the next tick shows the visible area's
    // timed notice (text 10467 for a second). Left to the tick because the line is shown while
    // the speaker is held, and the notice takes the area's lock, which the area's drawing holds
    // while it waits for its creatures.
    std::atomic<BYTE> m_bDialogViewJumped { 0 };
    static constexpr STRREF STRREF_VIEW_JUMPED = 10467;
    static constexpr INT VIEW_JUMPED_NOTICE_MS = 1000;
    // The button's reply is m_nDialogReplySelection; m_bDialogReplyPending set means it is
    // unbound (the state shown has no button reply).
    // ---- end dialog display ----

    // ---- container panel (CScreenWorld_Container.cpp) ----
    // Panel 8 for the game's current container and its user: the picture and opening sound of the
    // container's kind, both grids at their first row, encumbrance and gold. Nothing while this
    // machine owns a dialog.
    void StartContainer();
    // Closes panel 8: the message window back, the closing sound, the container closed.
    void StopContainer();
    // Rows of the two grids: (slots + 2) / 3 for the container, always 8 for the backpack.
    INT GetContainerRowCount(LONG nContainerId);
    INT GetPartyRowCount() const { return 8; }
    // The encumbrance control 54 and the gold label of panel 8 for the container's user.
    void UpdateContainerEncumbrance();
    // The picture and the two sounds of a container type (1 to 12; any other: the body picture
    // and no sound). Empty names mean none.
    struct SContainerKind {
        const char* szPicture;
        const char* szOpenSound;
        const char* szCloseSound;
    };
    static SContainerKind GetContainerKind(WORD nType);
    // The message window named by m_nRestoreTextPanelId made current again (4: the small window;
    // the medium window's id; anything else: the large window), its controls on, its viewport
    // pending; returns the window's panel id.
    DWORD RestoreTextWindow();
    // The large or medium message window's id when that one is up, else 4.
    INT GetActiveTextWindowId();
    // ---- end container panel ----

    // ---- party choice, error popup and death panel (CScreenWorld_PartyChoice.cpp) ----
    static constexpr INT CHOICE_MAX = 10;
    static constexpr INT CSCREENWORLD_ERROR_BUTTONS = 3;
    static constexpr STRREF STRREF_REMOVE_QUESTION = 17518;
    void StartPartyChoice();
    void FillPartyChoice();
    void UpdatePartyChoice();
    LONG GetChoiceId(INT nIndex) const;
    void RemoveChoiceId(LONG nId);
    void OnChoicePortraitClick(INT nIndex);
    void OnChoiceRemoveClick();
    void OnChoiceDoneClick();
    BOOL CanRemoveChoice();
    BOOL CanFinishChoice();
    void StopPartyChoice();
    void SetErrorButtonText(INT nIndex, STRREF strref);
    STRREF GetErrorButtonText(INT nIndex) const;
    void ShowErrorPopup(INT nNumButtons);
    void OnErrorButtonClick(INT nIndex);
    void ShowDeathPanel();
    void HideDeathPanel();
    // The characters offered (at most CHOICE_MAX; -1 count: rebuild), the one picked (-1 none).
    LONG m_aChoiceIds[CHOICE_MAX] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    LONG m_nChoiceCount = -1;
    LONG m_nChoiceSelected = -1;
    // The error popup's text (also its question) and its button texts.
    STRREF m_nErrorStrRef = static_cast<STRREF>(-1);
    STRREF m_aErrorButtonStrRefs[CSCREENWORLD_ERROR_BUTTONS]
        = { static_cast<STRREF>(-1), static_cast<STRREF>(-1), static_cast<STRREF>(-1) };
    // ---- end party choice ----

    // ---- clean-up (CScreenWorld_CleanUp.cpp) ----
    // Closes the popup that is up when another screen is selected.
    void CleanUp() override;
    // The gold label of the container panel while it is up.
    void UpdatePartyGoldStatus() override;
    // The error popup's close: clock started, pause cleared, input mode -1, its panel off.
    void HideErrorPopup();
    // ---- end clean-up ----
};

