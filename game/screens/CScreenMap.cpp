// CScreenMap (TEMPORARY stand-in, replaced by issue 22; see the header).
#include "CScreenMap.h"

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
