// CScreenMap (TEMPORARY (a later issue: area map); see the header).
#include "CScreenMap.h"

#include "CScreenWorld.h"
#include "StandInScreen.h"

CScreenMap::CScreenMap()
{
    SelectVideoMode(0);
}

CScreenMap::~CScreenMap() = default;

void CScreenMap::EngineActivated()
{
    StandInScreenActivated("CScreenMap");
}

void CScreenMap::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
