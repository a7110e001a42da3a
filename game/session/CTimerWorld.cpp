// CTimerWorld: the world clock (TEMPORARY stand-in, replaced by issue 21).
#include "CTimerWorld.h"

#include "CStandInLog.h"

CTimerWorld::CTimerWorld()
    : m_gameTime(0)
    , m_active(FALSE)
{
}

void CTimerWorld::StopTime()
{
    CStandInLog::Add("CTimerWorld::StopTime");
    m_active = FALSE;
}
