// CScreenWorldMap (TEMPORARY stand-in, replaced by a later issue: the world-map screen; see the header).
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
