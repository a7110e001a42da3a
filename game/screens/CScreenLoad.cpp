// CScreenLoad (TEMPORARY stand-in, replaced by a later issue: the front-end screens; see the header).
#include "CScreenLoad.h"

#include "StandInScreen.h"

CScreenLoad::CScreenLoad()
{
    SelectVideoMode(0);
}

CScreenLoad::~CScreenLoad() = default;

void CScreenLoad::EngineActivated()
{
    StandInScreenActivated("CScreenLoad");
}
