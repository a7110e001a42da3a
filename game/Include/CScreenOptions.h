// CScreenOptions: The options screen.
//
// TEMPORARY stand-in (the periphery III issue: options and movies screens): selects video mode 0
// and, with logging on, writes one log line when activated. It loads the side bar, the portraits and the main
// panel of "GUIOPT" (panels 0 to 2) and answers the main panel's Load (5), Save (6) and Return (11) and
// Escape as the screen does without confirmations: Load ends the game and opens the load screen, Save opens
// the save screen when the game may be saved (a refusal is logged with its text number), Return and Escape
// leave for the world screen through the side bar, or back to the start screen when the screen was opened
// there (CScreenStandIn draws the panels and takes the pointer and Escape). It keeps the key-map editor's
// process record and asks the application for the editor.
#pragma once

#include "CScreenStandIn.h"
#include "CUIControlButton.h"
#include "win32/Process.h"

class CScreenOptions : public CScreenStandIn {
public:
    // Panels of "GUIOPT" the stand-in loads.
    static constexpr DWORD PANEL_LEFT = 0;
    static constexpr DWORD PANEL_RIGHT = 1;
    static constexpr DWORD PANEL_MAIN = 2;
    // Main-panel buttons it answers.
    static constexpr DWORD CONTROL_LOAD = 5;
    static constexpr DWORD CONTROL_SAVE = 6;
    static constexpr DWORD CONTROL_RETURN = 11;

    CScreenOptions();
    ~CScreenOptions() override;

    void EngineActivated() override;
    void EngineInitialized() override;
    void EngineDestroyed() override;
    // Return and Escape: the world screen through the side bar's first button, or the start
    // screen when the screen was opened there.
    void LeaveStandIn() override;
    // The player asks for the key-map editor: unless an editor started earlier is recorded, the
    // application's key-map request is set (the editor starts when the game is deactivated).
    void RequestKeymapEditor();
    // The screen was entered from the start screen (no game behind it).
    BOOL m_bFromStartScreen = FALSE;

    // A main-panel button (panel, control id).
    void OnMenuButtonClick(DWORD nPanel, DWORD nControl);
    // Opens the save screen in nMode.
    void GoToSaveScreen(INT nMode);
    // Ends the game and opens the load screen (mode 2, or 3 in a session).
    void GoToLoadScreen();

    // The key-map editor's process (handles and ids; process id 0 = none started).
    PROCESS_INFORMATION m_keymapProcessInfo;
};

// TEMPORARY (the periphery III issue: options and movies screens): a main-panel button of the options
// screen; a click calls OnMenuButtonClick with its panel and id.
class CUIControlButtonOptionsMenu : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonOptionsMenu(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};
