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

    // The selection mode in which the player picks spells for a creature (contingencies and
    // sequencers): at most nMaxLevel levels (at most 9) and nSpells spells (at most 3), the mode and
    // the spell that asked. The active screen is remembered and the book switches to itself.
    // TEMPORARY (the spell books, area map, store and load/save controls issue): the least form
    // keeps the values and switches; the panel that offers the choice comes with the real screen.
    void StartContingency(BYTE nMaxLevel, BYTE nSpells, SHORT nMode, const CString& sSourceSpell);

    static constexpr BYTE MAX_CONTINGENCY_LEVELS = 9;
    static constexpr BYTE MAX_CONTINGENCY_SPELLS = 3;
    BYTE m_nContingencyMaxLevel = MAX_CONTINGENCY_LEVELS;
    BYTE m_nContingencySpells = MAX_CONTINGENCY_SPELLS;
    SHORT m_nContingencyMode = 0;
    CString m_resSourceSpell;
    CEngine* m_pReturnEngine = nullptr;
};
