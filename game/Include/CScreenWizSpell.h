// CScreenWizSpell: The mage spell book.
//
// TEMPORARY stand-in (the spell books, area map, store and load/save controls issue): selects video mode 0
// and, with logging on, writes one log line when activated; it draws a plain background and Escape goes back
// (CScreenStandIn). It keeps the spell level shown (0 at construction); the level buttons step it between 0
// and 8.
#pragma once

#include "CScreenStandIn.h"

class CScreenWizSpell : public CScreenStandIn {
public:
    CScreenWizSpell();
    ~CScreenWizSpell() override;

    void EngineActivated() override;

    // The highest spell level the book shows.
    static constexpr INT MAX_SPELL_LEVEL = 8;
    // The spell level shown.
    INT m_nCurrentSpellLevel = 0;
};
