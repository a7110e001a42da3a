// CScreenWizSpell: The mage spell book.
//
// TEMPORARY stand-in (replaced by issue 23): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"

class CScreenWizSpell : public CTavrelEngine {
public:
    CScreenWizSpell();
    ~CScreenWizSpell() override;

    void EngineActivated() override;
};
