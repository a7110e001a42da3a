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
#include "CUIControlBase.h"
#include "CVidFont.h"
#include "PartyScreenKeys.h"
#include "STR_RES.h"
#include "afx/CPoint.h"

class CGameArea;
class CGameAreaNotes;
class CGameSprite;
class CUIControlAreaMap;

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
    CUIControlAreaMap* GetAreaMap();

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

// ---- visibility ----
// The area-map control (control 2 of panel 2 of the map screen). TEMPORARY (the spell books, area map, store
// and load/save controls issue): SetArea keeps the area; whether the area has a map picture is what a test
// sets; the character marks and the view are recorded (CStandInLog), no character is under a point.
class CUIControlAreaMap : public CUIControlBase {
public:
    CUIControlAreaMap(CUIPanel* pPanel, const CHU_CONTROL* pControlInfo)
        : CUIControlBase(pPanel, pControlInfo, 0)
    {
    }
    void InvalidateRect() override { }
    BOOL Render(BOOL /*bForce*/) override { return FALSE; }
    void SetArea(CGameArea* pArea) { m_pArea = pArea; }
    BOOL HasMapPicture() const { return m_bMapPicture; }
    BOOL HasArea() const { return m_pArea != nullptr; }
    BOOL IsCharacterUnderPoint(CGameSprite* /*pSprite*/, const POINT& /*ptScreen*/) { return FALSE; }
    void InvalidateCharacterMarker(LONG nPortrait, BOOL bAll);
    void Invalidate();
    void SetViewPosition(LONG x, LONG y);
    // The view's size in area pixels (the control's size here).
    LONG GetViewWidth() const { return m_nWidth; }
    LONG GetViewHeight() const { return m_nHeight; }
    // The map picture's top-left on the panel (the control's own here), and a point of the
    // picture in area pixels (32/3 area pixels a map pixel).
    CPoint GetMapOrigin() const;
    CPoint MapToArea(const CPoint& pt) const { return CPoint(pt.x * 32 / 3, pt.y * 32 / 3); }

    CGameArea* m_pArea = nullptr;
    BOOL m_bMapPicture = FALSE;
    // The last id given to a note marker (the first marker gets 11), and the request to place the
    // note markers again.
    LONG m_nNextNoteId = 10;
    BYTE m_bRefreshNotes = 0;
};
// ---- end visibility ----
