// CScreenWorldMap (TEMPORARY stand-in, replaced by issue 22; see the header).
#include "CScreenWorldMap.h"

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
