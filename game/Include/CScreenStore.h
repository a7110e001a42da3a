// CScreenStore: The store screen.
//
// TEMPORARY stand-in (the store-and-travel-screens issue): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenStore : public CTavrelEngine {
public:
    CScreenStore();
    ~CScreenStore() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;
};
