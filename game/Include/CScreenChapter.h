// CScreenChapter: the full-screen text screen: chapter introductions, dreams after a rest, the end
// credits and other story texts. It shows a background (a panel per text, a replaced background
// mosaic or a cycling series of pictures), a title and a text that rises slowly while the
// talk-table sound of each paragraph plays as narration. Done or Enter leaves; in a session the
// host decides when every machine shows the screen and when all of them may leave it.
//
//   CScreenChapter.cpp          construction, the engine's slots, keys and mouse, the timer and
//                               render steps, Done, Replay
//   CScreenChapter_Text.cpp     the text tables: loading, stopping, building the scrolling text,
//                               the panels, the start functions and the dreams
//   CScreenChapter_Session.cpp  the host's start functions and the ends of a dream or a text in a
//                               session (the waits for the clients' signal '1')
//
// Panels of "GUICHAP": 0-12 the chapter panels (id = chapter), 52-62 the text panels (number +
// 50; 62 takes a named background mosaic), 63 the picture panel (control 4 shows a bitmap), 100
// and 101 start hidden. In a text panel control 0 is Done, 2 the scrolling text, 3 Replay and
// label 0x10000000 the title.
//
// Threads: the start functions, the timer, keys and mouse run on the game-loop thread, rendering
// on the main thread. The UI manager's render lock is held while the main panel is switched and
// the text rebuilt, during Done and Replay; the session waits release it except while they change
// the panel, so the main thread keeps drawing.
#pragma once

#include <atomic>
#include <memory>

#include "CKeyInfo.h"
#include "CResRef.h"
#include "CSound.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

class CDWordList;
class CSingleLock;
class CUIControlTextDisplay;
class CUIPanel;

class CScreenChapter : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 5;
    // Kinds of text (m_nMode).
    enum {
        MODE_CHAPTER = 0,
        MODE_DREAM = 1,
        MODE_DREAM_IN_STORE = 2,
        MODE_END_CREDITS = 3,
        MODE_MOVIE_CREDITS = 4,
        MODE_TEXT = 5,
    };
    static constexpr INT LAST_CHAPTER = 12;
    static constexpr DWORD PANEL_TEXT_BASE = 50;
    static constexpr DWORD PANEL_MOSAIC = 62;
    static constexpr DWORD PANEL_PICTURES = 63;
    static constexpr DWORD CONTROL_DONE = 0;
    static constexpr DWORD CONTROL_TEXT = 2;
    static constexpr DWORD CONTROL_REPLAY = 3;
    static constexpr DWORD CONTROL_PICTURE = 4;
    static constexpr DWORD LABEL_TITLE = 0x10000000;
    static constexpr STRREF STRREF_DONE = 11973;
    static constexpr STRREF STRREF_REPLAY = 16510;
    static constexpr STRREF STRREF_WAITING = 16513;
    static constexpr STRREF STRREF_CHAPTER_NOTICE = 17556;
    static constexpr STRREF STRREF_TEXT_NOTICE = 54381;
    // The shortest time one line of text takes to rise, in ms; the time per character of a text
    // without sounds.
    static constexpr DWORD MIN_MS_PER_LINE = 833;
    static constexpr DWORD MS_PER_CHARACTER = 50;
    // A picture stays this many timer calls (its change comes on the call after).
    static constexpr INT PICTURE_TICKS = 420;
    // A session's screen closes by itself this long after the last line came into view.
    static constexpr DWORD AUTO_CLOSE_MS = 2000;

    CScreenChapter();
    ~CScreenChapter() override;

    // ---- entry points (CScreenChapter_Text.cpp) ----
    // Chapter mode: the chapter panel of the current chapter (0..12) with the text of the table;
    // an empty name only stops any text.
    void StartChapter(const CResRef& text);
    // Any text table; "25ecred" and "25ecredNORM" (any case) are the end credits.
    void StartText(const CString& sText);
    // Dream mode (2 in a store or inn); TRUE when a text was loaded and shown. Without a name
    // the table is "DRMTXT<n>" of the game variable "DREAM".
    BOOL StartDream(BYTE bInStore, const CString& sText);
    // nDream becomes the next n above it, not above the "CHAPTER" variable, for which a 2DA
    // "DRMTXT<n>" exists; -1 when none.
    void GetNextDream(INT& nDream);
    // Replay when a text is loaded (the application reloaded its sound device or music list).
    void RestartIfShowing();

    // ---- the host's forms (CScreenChapter_Session.cpp) ----
    // Stores the chapter, saves and switches off joins, pauses with a notice (only with a text),
    // announces 'J','a' (even with an empty text) and shows the chapter.
    void StartChapterMultiplayerHost(BYTE nChapter, const CResRef& text);
    void StartTextMultiplayerHost(const CResRef& text);
    // The game variable "CHAPTER" (a missing variable is not made, as the chapter action does).
    static void SetChapterVariable(BYTE nChapter);

    // ---- CEngine and CTavrelEngine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    void EngineGameInit() override;
    void EngineGameUninit() override { }
    void CleanUp() override;
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = static_cast<BYTE>(bDown ? 1 : 0); }
    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    BOOL CheckMouseRButton() override { return TRUE; }
    BOOL RetainAreaHover() override { return TRUE; }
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
    void SelectCharacter(LONG nCharacter) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;

    // ---- buttons (CScreenChapter.cpp) ----
    // Done, Enter and the session's automatic close, under the render lock, by m_nMode.
    void OnDoneButtonClick();
    // Replay: the narration and the text from the start.
    void RestartText();

    // ---- steps (CScreenChapter_Text.cpp) ----
    BOOL LoadTextList(const CResRef& name);
    void StopText(BOOL bSignal);
    // Shows the panel (FALSE, one log line, when the set has none) and builds its text.
    BOOL SetMainPanel(DWORD nPanel);
    void UpdateMainPanel();
    void BuildText();
    // The smooth-scroll step of the text control (CUIControlTextDisplayChapter).
    void ScrollStep(CUIControlTextDisplay* pText);

    // ---- the ends in a session (CScreenChapter_Session.cpp) ----
    void EndDream();
    void EndTextMultiplayer();
    void ShowWaitMessage(STRREF strText);

    // Test hook: every tick count the screen reads (scroll, narration, auto close) comes from
    // here; GetTickCount when null.
    static DWORD (*s_pfnTickCount)();
    static DWORD Now();

    // ---- members ----
    std::unique_ptr<CSingleLock> m_pRenderLock;
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS];
    BYTE m_bCtrlKeyDown;
    CUIPanel* m_pMainPanel;
    INT m_nChapter;
    INT m_nPanelNumber;
    CResRef m_resText;
    CDWordList* m_pTextList;
    CPtrList m_lPictures; // CResRef*, owned
    INT m_nPictureTimer;
    INT m_nPictureIndex;
    INT m_nNarrationIndex;
    INT m_nLine;
    CSound m_cNarration;
    // Set by the render step on the main thread, read by the game loop's timer.
    std::atomic<BOOL> m_bFirstFrameDrawn;
    std::atomic<DWORD> m_nStartTime;
    DWORD m_nTotalTime;
    DWORD m_nMsPerLine;
    CUIControlTextDisplay* m_pTextControl;
    DWORD m_nScrollDoneTime;
    BOOL m_bScrollDone;
    INT m_nMode;
    CResRef m_resDreamAbility;
    INT m_nMusicCountdown;
    CVidFont m_cVidFont;
    // Set on a client by the host's 't','c'.
    BOOL m_bTextDone;
    // The characters counted by the last BuildText.
    DWORD m_nCharacters = 0;
    // A text is on the main panel (the render step's test; m_pTextList belongs to the game loop).
    std::atomic<BOOL> m_bTextShown { FALSE };

private:
    // The background of a text table: its number and name (the '*' of a picture text removed).
    BOOL ReadBackground(const CString& sTable, CString& sBackground, BOOL& bPictureText);
    // The panel for the background once the text is loaded (StartText, StartDream).
    BOOL ShowBackground(const CString& sBackground, BOOL bPictureText, BOOL bEmptyIsNumbered);
    // Cannot show: the log line, and a client answers at once so that the host's wait ends.
    void RefuseText(const char* szWhy);
    void DeletePictures();
    void LogShown();
    // Waits for every client's signal '1' (host), kicking those that stay silent past the client
    // time-out; the render lock is released meanwhile.
    void WaitForClients();
    // m_pRenderLock given up while a wait runs (TRUE when it was held) and taken again.
    BOOL ReleaseRenderLock();
    void RetakeRenderLock(BOOL bHeld);
};
