// CScreenMap: the area map screen.
//
// Shows a map of one area with marks for the party (panel 2's map control). This part of the
// screen is its object and engine slots: activation (the game goes on under the map, its clock
// restarted unless "Pausing Map"), keys, mouse buttons (a double click on the map returns to the
// world on the button's release), the per-frame hover highlight between portraits and map marks,
// party selection and the point pick an effect asks for (m_nPickSourceId: the side panels hidden,
// cursor 20, until the map's own code takes the pick or CleanUp cancels it).
//
// Threads: input, timers and screen changes run on the game-loop thread, rendering on the main
// thread. Party members are read under shared access (THREAD_ASYNCH); the hover highlight's
// changes (the picked character, repaints) are made under the UI manager's render lock.
#pragma once

#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CScreenMapControls.h"
#include "CUIControlBase.h"
#include "CVidFont.h"
#include "PartyScreenKeys.h"
#include "STR_RES.h"

class CGameArea;
class CGameAreaNotes;
class CGameSprite;
class CUIControlButtonMapAreaMap;

class CScreenMap : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = PartyScreenKeys::NUM_KEYS;

    // Panels of "GUIMAP".
    static constexpr DWORD PANEL_LEFT = 0;
    static constexpr DWORD PANEL_RIGHT = 1;
    static constexpr DWORD PANEL_MAIN = 2;
    // Main-panel controls.
    static constexpr DWORD CONTROL_WORLD_MAP = 1;
    static constexpr DWORD CONTROL_AREA_MAP = 2;
    static constexpr DWORD CONTROL_NOTES = 3;
    static constexpr DWORD LABEL_AREA = 0x10000003;
    // The cursor shown while a point pick is pending.
    static constexpr BYTE CURSOR_PICK = 20;

    CScreenMap();
    ~CScreenMap() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineGameInit() override;
    void EngineGameUninit() override;
    void OnMouseMove(LONG x, LONG y) override;
    void OnLButtonDblClk(LONG x, LONG y) override;
    void OnLButtonDown(LONG x, LONG y) override;
    void OnLButtonUp(LONG x, LONG y) override;
    void OnRButtonDown(LONG x, LONG y) override;
    void OnRButtonUp(LONG x, LONG y) override;
    void OnKeyDown(SHORT nKeys) override;
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;

    // ---- screen slots ----
    void SelectCharacter(LONG nCharacter) override;
    void OnPortraitLDblClk(LONG nCharacter) override;

    // The side panels and the world-map and notes buttons hidden for a pick (bShow FALSE) or
    // shown again after one (nothing while they show).
    void ShowPickPanels(BOOL bShow);
    // The map control (control 2 of panel 2), NULL while there is none.
    CUIControlButtonMapAreaMap* GetAreaMap();

    // ---- the map body ----
    static constexpr DWORD PANEL_MESSAGE_1 = 3;
    static constexpr DWORD PANEL_MESSAGE_2 = 4;
    static constexpr DWORD PANEL_NOTE = 5;
    static constexpr DWORD CONTROL_MESSAGE_TEXT = 3;
    static constexpr DWORD CONTROL_NOTE_EDIT = 1;
    static constexpr DWORD CONTROL_NOTE_COLOR_FIRST = 4;
    static constexpr DWORD CONTROL_NOTE_COLOR_LAST = 11;
    static constexpr INT CSCREENMAP_ERROR_BUTTONS = 3;

    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = bDown ? 1 : 0; }
    BOOL GetCtrlKey() override { return m_bCtrlKeyDown; }
    BOOL CheckShiftKey() override { return TRUE; }
    void SetShiftKey(BOOL bDown) override { m_bShiftKeyDown = bDown; }
    BOOL GetShiftKey() override { return m_bShiftKeyDown; }
    BOOL CheckCapsLockKey() override { return TRUE; }
    void SetCapsLockKey(BOOL bOn) override { m_bCapsLockKeyOn = bOn; }
    BOOL GetCapsLockKey() override { return m_bCapsLockKeyOn; }
    BOOL CheckMouseMove() override { return TRUE; }
    BOOL CheckMouseLButton() override { return TRUE; }
    BOOL CheckMouseRButton() override { return TRUE; }
    SHORT GetNumVirtualKeys() override { return NUM_VIRTUAL_KEYS; }
    CKeyInfo* GetVirtualKeys() override { return m_pVirtualKeys; }
    BYTE* GetVirtualKeysFlags() override { return m_pVirtualKeysFlags; }

    // The map, side-bar and portrait panels (and the frames) active or not.
    void EnableMainPanel(BOOL bEnable);
    // The map shows the selected character's area (or the game's visible area); the map label
    // emptied and the show-notes toggle set from the game's flag.
    void UpdateMainPanel();
    // A popup's controls on and drawn (bEnable), or off and no longer drawn.
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    // A popup taking input or not (still drawn).
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    // Fills a popup before it opens (3 and 4: the message, 5: the note).
    void ResetPopupPanel(DWORD nPanel);
    // After a popup opens or reopens: nothing for this screen's popups.
    void ActivatePopupPanel(DWORD nPanel);
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    void ResetErrorPanel(CUIPanel* pPanel);
    void ResetNotePanel(CUIPanel* pPanel);
    // The side bar's rest: refused (the game's reason), asked first ("Over Confirm Everything")
    // or at once.
    void OnRestButtonClick() override;
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    INT GetNumErrorButtons() const { return m_nNumErrorButtons; }
    // The map label shows strref (nothing when it shows it already).
    void SetMapText(STRREF strref);
    void OnErrorButtonClick(INT nButton);
    // Cancel and Escape: the top popup closes.
    void OnCancelButtonClick();
    // Done and Return: the top popup is confirmed (the message's first button, the note stored).
    void OnDoneButtonClick();
    // Every popup closed and a pending pick cancelled.
    void CleanUp() override;
    // The notes of the area the map shows, NULL without one.
    CGameAreaNotes* ShownNotes();

    // ---- members, in order ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    CScreenPopupStack m_lPopupStack { m_cUIManager };
    // The party index the mouse highlights on the map or on its portrait; -1 none.
    SHORT m_nHoverPortrait = -1;
    // Set by a double click on the map: the next left-button release returns to the world.
    BYTE m_bLeaveOnLButtonUp = 0;
    CVidFont m_vidFontVarnel;
    CVidFont m_vidFontTool;
    CVidFont m_vidFontStoneSmall;
    // The text last put into label 0x10000003; -1 none.
    STRREF m_strMapLabel = static_cast<STRREF>(-1);
    BYTE m_bCtrlKeyDown = 0;
    BOOL m_bShiftKeyDown = FALSE;
    BOOL m_bCapsLockKeyOn = FALSE;
    // What the message popup asks (0 a message, 1 the rest question), its text and buttons.
    INT m_nErrorState = 0;
    STRREF m_strErrorText = 0;
    INT m_nNumErrorButtons = 0;
    STRREF m_strErrorButtonText[CSCREENMAP_ERROR_BUTTONS] = {};
    // The pending point pick: the creature whose effect asked for it (-1 none), the effect's
    // remaining duration and its parameter.
    LONG m_nPickSourceId = -1;
    INT m_nPickDuration = 0;
    BYTE m_nPickParameter = 0;
};

