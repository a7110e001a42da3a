// CScreenLoad: The load screen.
//
// TEMPORARY stand-in (the store-and-travel-screens issue): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenLoad : public CTavrelEngine {
public:
    CScreenLoad();
    ~CScreenLoad() override;

    void EngineActivated() override;
};
