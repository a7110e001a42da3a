// CScreenCreateChar (TEMPORARY stand-in, replaced by issue 23; see the header).
#include "CScreenCreateChar.h"

#include "StandInScreen.h"

CScreenCreateChar::CScreenCreateChar()
{
    SelectVideoMode(0);
}

CScreenCreateChar::~CScreenCreateChar() = default;

void CScreenCreateChar::EngineActivated()
{
    StandInScreenActivated("CScreenCreateChar");
}
