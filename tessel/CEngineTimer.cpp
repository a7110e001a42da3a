// CEngineTimer: a timer in an engine's timer list, advanced by the engine's UpdateTimers.
#include "CEngineTimer.h"

#include "CEngine.h"

IMPLEMENT_DYNAMIC(CEngineTimer, CObject)

CEngineTimer::CEngineTimer()
    : m_bImmediate(FALSE)
    , m_bOneShot(FALSE)
    , m_bActive(FALSE)
    , m_pOwner(NULL)
    , m_posList(NULL)
    , m_nInterval(0)
    , m_nElapsed(0)
{
}

CEngineTimer::~CEngineTimer()
{
    // A running timer leaves its owner's list, so the list never points at a freed timer.
    Stop();
    m_pOwner = NULL;
}

void CEngineTimer::OnTimer() { }

void CEngineTimer::Start(CEngine* pOwner, DWORD nIntervalMs, BOOL bOneShot)
{
    if (pOwner == NULL) {
        return;
    }
    if (m_bActive) {
        Stop();
    }
    m_pOwner = pOwner;
    // A restart with an interval must not keep firing on every update.
    m_bImmediate = (nIntervalMs == 0);
    m_nInterval = nIntervalMs * 10;
    m_bOneShot = bOneShot;
    m_nElapsed = 0;
    m_bActive = TRUE;
    m_posList = pOwner->m_lTimers.AddTail(this);
}

void CEngineTimer::Stop()
{
    if (m_pOwner != NULL && m_bActive && m_posList != NULL) {
        m_bActive = FALSE;
        m_pOwner->m_lTimers.RemoveAt(m_posList);
    }
    m_posList = NULL;
}
