// CScreenCreateChar: The character generation screen.
//
// TEMPORARY stand-in (the character-generation issue): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenCreateChar : public CTavrelEngine {
public:
    CScreenCreateChar();
    ~CScreenCreateChar() override;

    void EngineActivated() override;
};
