// CScreenWizSpell (TEMPORARY stand-in, replaced by issue 23; see the header).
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
