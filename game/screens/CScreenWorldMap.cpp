// CScreenWorldMap (TEMPORARY (the store-and-travel-screens issue); see the header).
#include "CScreenWorldMap.h"

#include "CScreenWorld.h"
#include "StandInScreen.h"

CScreenWorldMap::CScreenWorldMap()
    : m_nChatMessageCount(0)
{
    SelectVideoMode(0);
}

CScreenWorldMap::~CScreenWorldMap() = default;

void CScreenWorldMap::EngineActivated()
{
    StandInScreenActivated("CScreenWorldMap");
}

void CScreenWorldMap::TimerAsynchronousUpdate() { CScreenWorld::AsynchronousUpdateUnderOtherScreen(); }
