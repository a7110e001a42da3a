// CStartupEngine: the starting engine. It loads the cursor resources while the engines are
// initialised and, as soon as it becomes active, hands over to the start screen in menu mode 0;
// its own frame ("Master Engine" on black) shows only if a frame is drawn before the hand-over.
#pragma once

#include "CTavrelEngine.h"

class CStartupEngine : public CTavrelEngine {
public:
    // Selects video mode 0.
    CStartupEngine();
    ~CStartupEngine() override;

    // Sets the start screen's menu mode to 0 and selects it.
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroyed() override;
    // Loads the cursor object's resources.
    void EngineInitialized() override;
    void TimerAsynchronousUpdate() override;
    // Fills surface 0 black, draws "Master Engine" at (30, 30) in white with the system font and
    // presents with the pointer.
    void TimerSynchronousUpdate() override;
};
