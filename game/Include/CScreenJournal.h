// CScreenJournal: the journal screen.
//
// Shows the party's journal one chapter at a time: the chapter's text (with a large initial) at
// the top and the chapter's entries below it, filtered by a view mode (open quests, finished
// quests, the third kind, the player's own notes) and ordered by time or alphabetically. The
// journal itself (CGameJournal) belongs to the game; the screen asks it to fill the entry list
// and to sort a chapter, and the journal reads the screen's chapter, mode, sort order and the
// note it works on. The game goes on underneath: the timer runs the world screen's tick.
//
// Threads: input, timers and screen changes run on the game-loop thread, rendering on the main
// thread. Every change of the main panel's texts and buttons is made under the UI manager's
// render lock.
#pragma once

#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "PartyScreenKeys.h"
#include "STR_RES.h"

class CUIControlTextDisplay;
class CUIPanel;

class CScreenJournal : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = PartyScreenKeys::NUM_KEYS_WITH_PAGES;
    static constexpr INT ERROR_BUTTONS = 3;
    static constexpr INT MAX_CHAPTER = 10;

    // Panels of "GUIJRNL".
    static constexpr DWORD PANEL_LEFT = 0;
    static constexpr DWORD PANEL_RIGHT = 1;
    static constexpr DWORD PANEL_MAIN = 2;
    // Main-panel controls.
    static constexpr DWORD CONTROL_ENTRIES = 1;
    static constexpr DWORD CONTROL_SCROLL = 2;
    static constexpr DWORD CONTROL_PREVIOUS_CHAPTER = 3;
    static constexpr DWORD CONTROL_NEXT_CHAPTER = 4;
    static constexpr DWORD CONTROL_CHAPTER_TEXT = 5;
    static constexpr DWORD CONTROL_FIRST_MODE = 6; // modes 1 to 4 are controls 6 to 9
    static constexpr DWORD CONTROL_SORT = 10;
    static constexpr DWORD LABEL_SORT = 0x1000000A;

    // View modes (m_nDisplayMode) and sort orders (m_nSortOrder).
    static constexpr BYTE MODE_QUESTS = 1;
    static constexpr BYTE MODE_DONE = 2;
    static constexpr BYTE MODE_THIRD = 3;
    static constexpr BYTE MODE_NOTES = 4;
    static constexpr INT SORT_BY_TIME = 0;
    static constexpr INT SORT_ALPHABETICAL = 1;

    CScreenJournal();
    ~CScreenJournal() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = bDown ? 1 : 0; }
    BOOL GetCtrlKey() override { return m_bCtrlKeyDown; }
    BOOL CheckShiftKey() override { return TRUE; }
    void SetShiftKey(BOOL bDown) override { m_bShiftKeyDown = bDown; }
    BOOL GetShiftKey() override { return m_bShiftKeyDown; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_bCapsLockKeyDown = bOn; }
    BOOL GetCapsLockKey() override { return m_bCapsLockKeyDown; }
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

    // ---- screen slots ----
    void SelectCharacter(LONG nCharacter) override;
    void OnRestButtonClick() override;
    void CleanUp() override;

    // ---- the screen's own operations ----
    // Fills the main panel from the members: the chapter text, the mode buttons, the sort button
    // and its caption, the entry list.
    void UpdateMainPanel();
    // The main panel and the side panels (and the frame panels when they show) (in)active; the
    // popup-close sound when enabling.
    void EnableMainPanel(BOOL bEnable);
    // One chapter back (down to 1) or on (up to the current chapter, at most 10), with the
    // page-turn sound; nothing at either end.
    void OnPreviousChapter();
    void OnNextChapter();
    // A mode button's click: the mode shown.
    void SetDisplayMode(BYTE nMode);
    // The sort button's click: in the notes mode the note editor for a new note, else the order
    // toggled and the chapter sorted again.
    void OnSortButtonClick();
    // A click on line nLine of the entry list: in the notes mode, or on a line of an entry, the
    // note editor opens for that entry (or for a new note on an empty line); otherwise nothing.
    void OnEntryLineClick(LONG nLine);
    // The entry list (control 1 of panel 2), NULL while the panels are not loaded.
    CUIControlTextDisplay* GetTextDisplay();

    // ---- popups (CScreenJournal_Popups.cpp) ----
    // Panels of the popups: a message with one button, a question with two, the note editor.
    static constexpr DWORD PANEL_MESSAGE = 7;
    static constexpr DWORD PANEL_QUESTION = 8;
    static constexpr DWORD PANEL_NOTE = 9;
    // Controls of the message and question (0 and 1 buttons, 3 the text).
    static constexpr DWORD CONTROL_ERROR_TEXT = 3;
    // Controls of the note editor.
    static constexpr DWORD CONTROL_NOTE_EDIT = 0;
    static constexpr DWORD CONTROL_NOTE_DONE = 1;
    static constexpr DWORD CONTROL_NOTE_CANCEL = 2;
    static constexpr DWORD CONTROL_NOTE_REVERT = 3;
    static constexpr DWORD CONTROL_NOTE_DELETE = 4;
    static constexpr DWORD CONTROL_NOTE_SCROLL = 5;
    static constexpr DWORD LABEL_NOTE_DATE = 0x10000005;
    // m_nErrorState: the question the message and question popups ask.
    static constexpr INT ERROR_CANNOT_REST = 0;
    static constexpr INT ERROR_REST = 1;
    static constexpr INT ERROR_DELETE_NOTE = 2;

    CUIPanel* GetTopPopup();
    // nPanel goes on top of the popup stack (reset, shown, enabled, updated); the one under it, or
    // the main panel, is disabled.
    void SummonPopup(DWORD nPanel);
    // The top popup goes; the one under it comes back as it was (not reset), or with none left
    // the main panel is enabled and filled again.
    void DismissPopup();
    // Enter while a popup is up: the message and question answer with their first button; the
    // note editor ignores it.
    void OnDoneButtonClick();
    // Escape while a popup is up, and the end of every note-editor button: the top popup closes
    // (under the render lock).
    void OnCancelButtonClick();
    // The popup stack's steps.
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    void ResetPopupPanel(DWORD nPanel);
    void UpdatePopupPanel(DWORD nPanel);
    // The message or question filled from m_strError (its sound played) and the button texts;
    // the buttons past the ones it shows are made inactive when it shows.
    void ResetErrorPanel(CUIPanel* pPanel);
    // The note editor filled for the entry it works on, or empty for a new note.
    void ResetNotePanel();
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    INT GetNumErrorButtons() const { return m_nNumErrorButtons; }
    // The answer to the message or question; a button past the ones shown does nothing.
    void OnErrorButtonClick(INT nButton);
    // A click of note-editor button nButton (Done, Cancel, Revert, Delete).
    void OnNoteButtonClick(DWORD nButton);
    // The entry the note editor works on: its position in the shown chapter's list and its index
    // among the chapter's entries the local party sees; FALSE (both -1) when there is none. The
    // selected note counts the entries of the view mode that the local party sees, as the list.
    BOOL GetSelectedEntry(INT& nPosition, INT& nVisible);

    // ---- members, in order ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    // The chapter shown: 1 to 10 once the main panel was filled (game initialisation may leave 0).
    INT m_nChapter = 0;
    CScreenPopupStack m_lPopupStack { m_cUIManager };
    INT m_nErrorState = 0;
    STRREF m_strError = 0;
    INT m_nNumErrorButtons = 0;
    STRREF m_strErrorButtonText[ERROR_BUTTONS] = {};
    BOOL m_bShiftKeyDown = FALSE;
    BOOL m_bCapsLockKeyDown = FALSE;
    BYTE m_bCtrlKeyDown = 0;
    CVidFont m_vidFontVarnel;
    CVidFont m_vidFontTool;
    // The entry the note editor works on, among the entries of the current mode; -1 none. The
    // journal scrolls the list to it.
    INT m_nSelectedNote = -1;
    BYTE m_bNewNote = 0;
    // The line of the entry list brought back to the top at the next fill; -1 none.
    INT m_nSelectedLine = -1;
    BYTE m_nDisplayMode = MODE_QUESTS;
    INT m_nDeleteNote = -1;
    INT m_nSortOrder = SORT_ALPHABETICAL;
};
