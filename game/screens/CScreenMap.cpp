// CScreenMap (TEMPORARY (the spell books, area map, store and load/save controls issue); see the header).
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
