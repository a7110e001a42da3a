// CScreenInventory: The inventory screen.
//
// TEMPORARY stand-in (the character-generation issue): selects video mode 0 and, with logging on,
// writes one log line when activated. ShowPauseWarning is recorded in CStandInLog.
#pragma once

#include "CTavrelEngine.h"

class CScreenInventory : public CTavrelEngine {
public:
    CScreenInventory();
    ~CScreenInventory() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;
    // In single player, when the game is not paused, shows the pause-warning popup.
    void ShowPauseWarning();
};
