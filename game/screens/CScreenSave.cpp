// CScreenSave (TEMPORARY stand-in, replaced by issue 21; see the header).
#include "CScreenSave.h"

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
