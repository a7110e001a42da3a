// CScreenPriestSpell (TEMPORARY stand-in, replaced by issue 23; see the header).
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
