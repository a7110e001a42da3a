// CScreenWizSpell (TEMPORARY (the spell books, area map, store and load/save controls issue); see the
// header).
#include "CScreenWizSpell.h"

#include "StandInScreen.h"

CScreenWizSpell::CScreenWizSpell()
{
    SelectVideoMode(0);
}

CScreenWizSpell::~CScreenWizSpell() = default;

void CScreenWizSpell::EngineActivated()
{
    StandInScreenActivated("CScreenWizSpell");
}
