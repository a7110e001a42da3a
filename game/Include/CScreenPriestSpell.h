// CScreenPriestSpell: The priest spell book.
//
// TEMPORARY stand-in (replaced by issue 23): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenPriestSpell : public CTavrelEngine {
public:
    CScreenPriestSpell();
    ~CScreenPriestSpell() override;

    void EngineActivated() override;
};
