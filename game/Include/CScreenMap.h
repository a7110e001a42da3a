// CScreenMap: The area map screen.
//
// TEMPORARY stand-in (replaced by issue 22): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenMap : public CTavrelEngine {
public:
    CScreenMap();
    ~CScreenMap() override;

    void EngineActivated() override;
};
