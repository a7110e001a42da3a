// CScreenPriestSpell (TEMPORARY (a later issue: spell books); see the header).
#include "CScreenPriestSpell.h"

#include "CScreenWorld.h"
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

void CScreenPriestSpell::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
