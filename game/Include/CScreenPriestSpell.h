// CScreenPriestSpell: The priest spell book.
//
// TEMPORARY stand-in (a later issue: spell books): selects video mode 0 and, with logging on,
// writes one log line when activated. It keeps the spell level shown (0 at construction); the
// level buttons step it between 0 and 6.
#pragma once

#include "CTavrelEngine.h"

class CScreenPriestSpell : public CTavrelEngine {
public:
    CScreenPriestSpell();
    ~CScreenPriestSpell() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;

    // The highest spell level the book shows.
    static constexpr INT MAX_SPELL_LEVEL = 6;
    // The spell level shown.
    INT m_nCurrentSpellLevel = 0;
};
