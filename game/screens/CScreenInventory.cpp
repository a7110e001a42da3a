// CScreenInventory (TEMPORARY (the character-generation issue); see the header).
#include "CScreenInventory.h"

#include "CScreenWorld.h"
#include "StandInScreen.h"

CScreenInventory::CScreenInventory()
{
    SelectVideoMode(0);
}

CScreenInventory::~CScreenInventory() = default;

void CScreenInventory::EngineActivated()
{
    StandInScreenActivated("CScreenInventory");
}

void CScreenInventory::ShowPauseWarning()
{
    CStandInLog::Add("CScreenInventory::ShowPauseWarning");
}

void CScreenInventory::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
