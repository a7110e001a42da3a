// CScreenMovies (TEMPORARY stand-in, replaced by a later issue: the front-end screens; see the header).
#include "CScreenMovies.h"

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
