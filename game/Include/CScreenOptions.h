// CScreenOptions: the options screen.
//
// The player changes the game's options here and, during a game, loads, saves, rests or quits. It
// is reached in two ways: in game from the side bar or the key map (the main panel 2 between the
// side bar and the portraits, the game tick going on underneath), and from the start screen
// (m_bFromStartScreen: panel 13 with Graphics, Sound, Gameplay and Return over the start picture,
// kept as the bottom popup). Every option is edited in a popup over the main panel; the popups work
// on the game object's options record directly, and each option popup pushes a copy of the record
// when it opens that its Cancel puts back. Leaving the screen writes [Game Options] and
// [Program Options].
//
// CScreenOptions.cpp holds the screen object, its engine slots and the popup stack with Done and
// Cancel; CScreenOptions_Popups.cpp the option popups (fillers and what each control changes);
// CScreenOptions_Actions.cpp the main panel's actions, the message popups and the key-map editor;
// CScreenOptions_Controls.cpp the control classes (CScreenOptionsControls.h) and the keys.
//
// Threads: input, timers and every popup change run on the game-loop thread, under the UI
// manager's render lock where they change what the render reads; rendering runs on the main
// thread. The lock is released before another screen is selected.
#pragma once

#include <memory>
#include <vector>

#include "CKeyInfo.h"
#include "CScreenPopupStack.h"
#include "CTavrelEngine.h"
#include "CVidFont.h"
#include "PartyScreenKeys.h"
#include "STR_RES.h"
#include "win32/Process.h"

class CGameOptions;
class CUIControlSlider;

constexpr INT CSCREENOPTIONS_ERROR_BUTTONS = 3;

class CScreenOptions : public CTavrelEngine {
public:
    static constexpr SHORT NUM_VIRTUAL_KEYS = PartyScreenKeys::NUM_KEYS;

    // Panels of "GUIOPT".
    static constexpr DWORD PANEL_LEFT = 0;
    static constexpr DWORD PANEL_RIGHT = 1;
    static constexpr DWORD PANEL_MAIN = 2;
    static constexpr DWORD PANEL_MESSAGE_1 = 3;
    static constexpr DWORD PANEL_MESSAGE_2 = 4;
    static constexpr DWORD PANEL_MESSAGE_3 = 5;
    static constexpr DWORD PANEL_GRAPHICS = 6;
    static constexpr DWORD PANEL_SOUND = 7;
    static constexpr DWORD PANEL_GAMEPLAY = 8;
    static constexpr DWORD PANEL_FEEDBACK = 9;
    static constexpr DWORD PANEL_AUTOPAUSE = 10;
    static constexpr DWORD PANEL_CHARACTER_SOUNDS = 12;
    static constexpr DWORD PANEL_FRONT_END = 13;

    // Main-panel buttons (panel 2; 7 to 9 and 11 also on panel 13).
    static constexpr DWORD CONTROL_LOAD = 5;
    static constexpr DWORD CONTROL_SAVE = 6;
    static constexpr DWORD CONTROL_GRAPHICS = 7;
    static constexpr DWORD CONTROL_SOUND = 8;
    static constexpr DWORD CONTROL_GAMEPLAY = 9;
    static constexpr DWORD CONTROL_QUIT = 10;
    static constexpr DWORD CONTROL_RETURN = 11;
    static constexpr DWORD LABEL_VERSION = 0x1000000B;
    // Buttons of the popups that open other popups or the key-map editor.
    static constexpr DWORD CONTROL_CHARACTER_SOUNDS = 13; // panel 7
    static constexpr DWORD CONTROL_FEEDBACK = 5; // panel 8
    static constexpr DWORD CONTROL_AUTOPAUSE = 6; // panel 8
    static constexpr DWORD CONTROL_KEYMAP = 51; // panel 8
    // The message popups' text display.
    static constexpr DWORD CONTROL_MESSAGE_TEXT = 3;

    // What the message popup asks (m_nErrorState).
    static constexpr INT ERROR_SAVE_REFUSED = 0;
    static constexpr INT ERROR_QUIT_UNSAVABLE = 1;
    static constexpr INT ERROR_QUIT_UNSAVED = 3;
    static constexpr INT ERROR_QUIT = 4;
    static constexpr INT ERROR_LOAD = 5;
    static constexpr INT ERROR_REST_REFUSED = 6;
    static constexpr INT ERROR_REST = 7;

    CScreenOptions();
    ~CScreenOptions() override;

    // ---- engine slots ----
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    void EngineInitialized() override;
    void EngineGameInit() override { }
    void EngineGameUninit() override { }
    BOOL CheckCtrlKey() override { return TRUE; }
    void SetCtrlKey(BOOL bDown) override { m_bCtrlKeyDown = bDown ? 1 : 0; }
    BOOL GetCtrlKey() override { return m_bCtrlKeyDown; }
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
    // The key handler (CScreenOptions_Controls.cpp).
    void OnKeyDown(SHORT nKeys) override;
    // The game tick under the screen, the interface's timers and the cursor; a key-map editor that
    // has ended since the last tick has its key map read again.
    void TimerAsynchronousUpdate() override;
    void TimerSynchronousUpdate() override;

    // ---- screen slots ----
    void SelectCharacter(LONG nCharacter) override;
    void OnRestButtonClick() override;
    // Cancels the popups one by one until none is open.
    void CleanUp() override;

    // ---- panels and popups (CScreenOptions.cpp) ----
    CUIPanel* GetTopPopup();
    void SummonPopup(DWORD nPanel);
    void DismissPopup();
    // Panels 2, 0, 1 (and the frame panels when they show) taking input or not.
    void EnableMainPanel(BOOL bEnable);
    // Load and Save enabled outside a session and on its host; the version label.
    void UpdateMainPanel();
    // A popup's controls on and drawn (bEnable), or off and no longer drawn.
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable);
    // A popup taking input or not (still drawn).
    void ShowPopupPanel(DWORD nPanel, BOOL bShow);
    // Fills a popup before it opens: the message, or an option popup's default help text.
    void ResetPopupPanel(DWORD nPanel);
    // Fills a popup's controls from the settings (bFirst when it opens).
    void ActivatePopupPanel(DWORD nPanel, BYTE bFirst);
    // The popup's help display shows strref (its sound not played).
    void SetHelpText(DWORD nPanel, DWORD nControl, STRREF strref);
    // Both fonts unregistered and registered again (after a brightness or gamma change).
    void RefreshFonts();
    void PushOptionsBackup(const CGameOptions* pOptions);
    // Takes the last copy off; with pRestore it is first copied over *pRestore (the automatic
    // speed adjustment's states, which the main thread reads, keep their current values).
    void PopOptionsBackup(CGameOptions* pRestore);
    // Done and Return: the top popup confirmed.
    void OnDoneButtonClick();
    // Cancel and Escape: the top popup closed, its options copy put back.
    void OnCancelButtonClick();

    // ---- option popups (CScreenOptions_Popups.cpp) ----
    void ActivateGraphicsPopup(BYTE bFirst);
    void ActivateSoundPopup(BYTE bFirst);
    void ActivateCharacterSoundsPopup(BYTE bFirst);
    void ActivateGameplayPopup(BYTE bFirst);
    void ActivateFeedbackPopup(BYTE bFirst);
    void ActivateAutoPausePopup(BYTE bFirst);
    // The display settings before the graphics popup opens (also its brightness and gamma, which
    // its Cancel puts back).
    void StoreGraphicsState();
    // Done of the graphics popup: the blitter switches, the depth and full screen requested.
    void ApplyGraphics(CUIPanel* pGraphicsPopup);
    // The option of a check box or radio button (bSelected its state after the click), of a
    // slider (its position). Each gives the help text display and strref the change shows (0 in
    // nHelpControl: none). FALSE for a (panel, control) pair that edits no option.
    BOOL ApplyToggle(DWORD nPanel, DWORD nControl, BOOL bSelected, DWORD& nHelpControl, STRREF& strHelp);
    BOOL ApplyRadio(DWORD nPanel, DWORD nControl, DWORD& nHelpControl, STRREF& strHelp);
    BOOL ApplySlider(DWORD nPanel, DWORD nControl, CUIControlSlider* pSlider, DWORD& nHelpControl, STRREF& strHelp);
    // The help strref of a help hot spot (label); FALSE for an unlisted one, TRUE with -1 for one
    // that shows nothing now.
    BOOL GetLabelHelp(DWORD nPanel, DWORD nControl, DWORD& nHelpControl, STRREF& strHelp);
    // The help text display of an option popup; 0 for another panel.
    static DWORD HelpDisplayOf(DWORD nPanel);

    // Slider arithmetic: the value of position p of n for the range [lo, lo + nRange], and the
    // position that shows a value. A slider of fewer than 2 positions reads lo and shows 0; the
    // arithmetic runs in 64 bits on values clamped into the range.
    static LONG SliderValue(LONG p, LONG n, LONG lo, LONG nRange);
    static LONG SliderPosition(LONG nValue, LONG n, LONG lo, LONG nRange);

    // ---- actions and confirmations (CScreenOptions_Actions.cpp) ----
    // A main-panel or popup button that acts (its panel and id).
    void OnMenuButtonClick(DWORD nPanel, DWORD nControl);
    void ResetErrorPanel(CUIPanel* pPanel);
    void SetErrorButtonText(INT nButton, STRREF strText);
    STRREF GetErrorButtonText(INT nButton);
    INT GetNumErrorButtons() const { return m_nNumErrorButtons; }
    // A message-popup button (its control id); one the popup does not show does nothing.
    void OnErrorButtonClick(INT nButton);
    void QuitToStartScreen();
    void GoToSaveScreen(INT nMode);
    void GoToLoadScreen();
    // The key-map editor: unless the one started last still runs, both ini sections are written
    // and "TKSetup -keymap" is started; then the window is minimised.
    void RequestKeymapEditor();
    // Hook of the tests: replaces the minimising of the main window (NULL: the window's own).
    static void (*s_pfnMinimizeWindow)();

    // ---- members, in order ----
    CKeyInfo m_pVirtualKeys[NUM_VIRTUAL_KEYS];
    BYTE m_pVirtualKeysFlags[NUM_VIRTUAL_KEYS] = {};
    CScreenPopupStack m_lPopups { m_cUIManager };
    STRREF m_strErrorText = static_cast<STRREF>(-1);
    INT m_nErrorState = 0;
    INT m_nNumErrorButtons = 0;
    STRREF m_strErrorButtonText[CSCREENOPTIONS_ERROR_BUTTONS] = {};
    // One copy of the options record per open option popup (owned), the last on top.
    std::vector<std::unique_ptr<CGameOptions>> m_lSavedOptions;
    WORD m_nOldBpp = 0;
    BYTE m_bOldSoftMirrorBlt = 0;
    BYTE m_bOldSoftSrcKeyBlt = 0;
    BYTE m_bOldSoftBlt = 0;
    // Brightness and gamma of the active video mode when the graphics popup opened.
    BYTE m_nOldBrightness = 0;
    BYTE m_nOldGamma = 0;
    BYTE m_bCtrlKeyDown = 0;
    CVidFont m_vfVarnel;
    CVidFont m_vfStoneSml;
    // The configuration tool started last for the key map: its process handle is kept (not its
    // thread's) so that the screen can ask whether it has ended; all zero when none is held.
    PROCESS_INFORMATION m_piKeymapTool;
    // The screen was entered from the start screen (no game behind it).
    BYTE m_bFromStartScreen = 0;
    // The mixer held the music at half volume when the sound popup opened.
    BYTE m_bMusicHalved = 0;
};
