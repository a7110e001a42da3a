// CScreenSave: the save screen. The player saves the running game into a new saved game or over
// an existing one, and can delete saved games. Only the options screen opens it, through
// StartSave with a mode:
//   0 the options screen's Save button: after a save the world screen, with text 1682 when the
//     save succeeded;
//   1 the "save" choice of the options screen's quit question: after a save the start screen's
//     top menu, the game ended.
// Cancel returns to the options screen in both modes. The game goes on under this screen.
//
// Panels of "GUISAVE": 0 the main panel (four rows, see CGameSlotList; the last record is always
// the new-save slot), 1 the name entry, 2 the deletion question, 3 the message for a refused name;
// the application's four frame panels follow.
//
// A save over an existing one writes the new folder first and deletes the old one only when the
// save succeeded under another name (a save under the same name replaces the folder in one step),
// so a failure or a crash at any point leaves the old or the new save whole.
//
// Threads: as the load screen; SaveGameSlot runs after the render lock is released.
#pragma once

#include "CGameSlotList.h"
#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "STR_RES.h"

class CUIPanel;

class CScreenSave : public CTavrelEngine, public CGameSlotList {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = 91;
    static constexpr INT CSCREENSAVE_ERROR_BUTTONS = 3;
    // Panels.
    static constexpr DWORD PANEL_MAIN = 0;
    static constexpr DWORD PANEL_NAME = 1;
    static constexpr DWORD PANEL_CONFIRM = 2;
    static constexpr DWORD PANEL_MESSAGE = 3;
    // Main-panel buttons.
    static constexpr DWORD CONTROL_SAVE = 26; // + row
    static constexpr DWORD CONTROL_DELETE = 30; // + row
    static constexpr DWORD CONTROL_CANCEL = 34;
    // Name panel controls.
    static constexpr DWORD CONTROL_NAME_EDIT = 3;
    static constexpr DWORD CONTROL_NAME_DONE = 7;
    static constexpr DWORD CONTROL_NAME_CANCEL = 8;
    static constexpr DWORD LABEL_NAME_INFO = 0x10000004;
    // Texts.
    static constexpr STRREF STRREF_DELETE_QUESTION = 15305;
    static constexpr STRREF STRREF_DELETE = 13957;
    static constexpr STRREF STRREF_CANCEL = 13727;
    static constexpr STRREF STRREF_DONE = 11973;
    static constexpr STRREF STRREF_SAVE = 15589;
    static constexpr STRREF STRREF_OVERWRITE = 15306;
    static constexpr STRREF STRREF_SAVED = 1682;
    static constexpr STRREF STRREF_RESERVED_NAME = 17132;
    static constexpr STRREF STRREF_BAD_CHARACTER = 17133;
    // The colour of the saved message.
    static constexpr COLORREF SAVED_TEXT_COLOR = 0x000CFF3F;

    CScreenSave();
    ~CScreenSave() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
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
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;
    void CleanUp() override;

    // ---- the screen's operations ----
    void StartSave(INT nSaveMode);
    void RefreshGameSlots();
    void UpdateMainPanel();
    BOOL IsSaveEnabled(INT nSlot);
    BOOL IsDeleteEnabled(INT nSlot);
    void OnSaveButtonClick(INT nSlot);
    void OnDeleteButtonClick(INT nSlot);
    void OnMainCancelButtonClick();
    BOOL IsDoneButtonClickable();
    void OnDoneButtonClick();
    void OnCancelButtonClick();
    void OnErrorButtonClick(INT nButton);
    void ResetNamePanel(CUIPanel* pPanel);
    void UpdateNamePanel();
    void SaveGameSlot(INT nGameSlot, const CString& sName);
    void ScrollTo(INT nTop, BOOL bAlways);
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    // The name field's text without leading and trailing white space.
    CString GetTypedName();
    // The refusal of a save name: 17133 for a forbidden character, 17132 for a device name, -1
    // when the name is accepted.
    static STRREF CheckSaveName(const CString& sName);
    // The folder a save of record pSlot under sName goes to (see SaveGameSlot).
    CString GetSaveFolderName(const CGameSlot* pSlot, const CString& sName) const;

    // ---- pictures (CScreenSave_Controls.cpp) ----
    // The screenshot and portrait nPortrait of record nGameSlot at pt within rClip: FALSE (nothing
    // drawn) for the new-save slot and beyond, for a portrait above 5 or one without data.
    BOOL DrawScreenShot(INT nGameSlot, const POINT& pt, const RECT& rClip);
    BOOL DrawPortrait(WORD nPortrait, INT nGameSlot, const POINT& pt, const RECT& rClip);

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
    INT m_bShiftKeyDown;
    INT m_bCapsLockKeyOn;
    INT m_nSaveMode;
    CScreenPopupStack m_lPopups;
    STRREF m_strErrorText;
    STRREF m_strErrorButtonText[CSCREENSAVE_ERROR_BUTTONS];
    INT m_nNumErrorButtons;
    INT m_nPopupGameSlot;
    INT m_nMaxSaveNumber;
    BYTE m_bCtrlKeyDown;
    CVidFont m_vmFontVarnel;
    CVidFont m_vmFontStoneSml;
};
