// CScreenMovies (TEMPORARY (a later issue: options and movies screens); see the header).
#include "CScreenMovies.h"

#include "CStandInLog.h"
#include "StandInScreen.h"

CScreenMovies::CScreenMovies()
{
    SelectVideoMode(0);
}

CScreenMovies::~CScreenMovies() = default;

void CScreenMovies::EngineActivated()
{
    StandInScreenActivated("CScreenMovies");
}

void CScreenMovies::StartMovies() { CStandInLog::Add("CScreenMovies::StartMovies"); }
