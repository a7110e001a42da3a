// CScreenWorld: The world screen.
//
// TEMPORARY stand-in (replaced by issue 22): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenWorld : public CTavrelEngine {
public:
    CScreenWorld();
    ~CScreenWorld() override;
};
