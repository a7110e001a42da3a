// CScreenPriestSpell (TEMPORARY (the spell books, area map, store and load/save controls issue); see the
// header).
#include "CScreenPriestSpell.h"

#include "StandInScreen.h"

CScreenPriestSpell::CScreenPriestSpell()
{
    SelectVideoMode(0);
}

CScreenPriestSpell::~CScreenPriestSpell() = default;

void CScreenPriestSpell::EngineActivated()
{
    StandInScreenActivated("CScreenPriestSpell");
}
