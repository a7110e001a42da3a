// CScreenCreateChar (TEMPORARY (the character-generation issue); see the header).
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
