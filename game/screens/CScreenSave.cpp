// CScreenSave (TEMPORARY (the store-and-travel-screens issue); see the header).
#include "CScreenSave.h"

#include "CScreenWorld.h"
#include "StandInScreen.h"

CScreenSave::CScreenSave()
{
    SelectVideoMode(0);
}

CScreenSave::~CScreenSave() = default;

void CScreenSave::EngineActivated()
{
    StandInScreenActivated("CScreenSave");
}

void CScreenSave::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
