// CGameSpy: TEMPORARY stand-in of the matchmaking reporter (a later issue: matchmaking and voice
// chat; see the header).
#include "CGameSpy.h"

#include "CStandInLog.h"

CGameSpy::CGameSpy()
    : m_bLookupDone(0)
    , m_bReporting(FALSE)
{
    CStandInLog::Add("CGameSpy::CGameSpy");
}

CGameSpy::~CGameSpy()
{
    CStandInLog::Add("CGameSpy::~CGameSpy");
}

void CGameSpy::StartReporting()
{
    m_bReporting = TRUE;
    CStandInLog::Add("CGameSpy::StartReporting");
}

void CGameSpy::SendHeartbeat(BOOL bStateChanged)
{
    CStandInLog::Add("CGameSpy::SendHeartbeat %d", bStateChanged ? 1 : 0);
}

void CGameSpy::CloseSockets()
{
    m_bReporting = FALSE;
    CStandInLog::Add("CGameSpy::CloseSockets");
}
