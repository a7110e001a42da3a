// CScreenOptions: The options screen.
//
// TEMPORARY stand-in (a later issue: options and movies screens): selects video mode 0 and, with logging on,
// writes one log line when activated. It keeps the key-map editor's process record and asks the
// application for the editor.
#pragma once

#include "CTavrelEngine.h"
#include "win32/Process.h"

class CScreenOptions : public CTavrelEngine {
public:
    CScreenOptions();
    ~CScreenOptions() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;
    // The player asks for the key-map editor: unless an editor started earlier is recorded, the
    // application's key-map request is set (the editor starts when the game is deactivated).
    void RequestKeymapEditor();
    // The screen was entered from the start screen (no game behind it).
    BOOL m_bFromStartScreen = FALSE;

    // The key-map editor's process (handles and ids; process id 0 = none started).
    PROCESS_INFORMATION m_keymapProcessInfo;
};
