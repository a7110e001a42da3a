// CScreenMovies (TEMPORARY (the periphery III issue: options and movies screens); see the header).
#include "CScreenMovies.h"

#include "CScreenStart.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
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

void CScreenMovies::LeaveStandIn()
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineStart != NULL) {
        SelectEngine(g_pTavrelTessel->m_pEngineStart);
    }
}

void CScreenMovies::StartMovies()
{
    CStandInLog::Add("CScreenMovies::StartMovies");
}
