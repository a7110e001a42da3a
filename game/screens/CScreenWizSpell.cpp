// CScreenWizSpell (TEMPORARY (a later issue: spell books); see the header).
#include "CScreenWizSpell.h"

#include "CScreenWorld.h"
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

void CScreenWizSpell::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
