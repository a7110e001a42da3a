// CScreenLoad (TEMPORARY (the store-and-travel-screens issue); see the header).
#include "CScreenLoad.h"

#include "CStandInLog.h"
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

void CScreenLoad::StartLoad(INT nMode) { CStandInLog::Add("CScreenLoad::StartLoad %d", nMode); }
