// CGameSpy: TEMPORARY stand-in of the matchmaking reporter, replaced by a later issue (see the
// header).
#include "CGameSpy.h"

#include "CStandInLog.h"

CGameSpy::CGameSpy()
    : m_bLookupDone(0)
{
    CStandInLog::Add("CGameSpy::CGameSpy");
}

CGameSpy::~CGameSpy()
{
    CStandInLog::Add("CGameSpy::~CGameSpy");
}
