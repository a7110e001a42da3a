// CGameLoopBody: the game-loop thread's body shared by the applications (see the header).
#include "CGameLoopBody.h"

#include "CTessel.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace {

// How long the loop waits for the frame timer before it treats the wait as a wake-up.
const DWORD FRAME_WAIT_MS = 100;

// The step in which a hold waits for the running update.
const DWORD HOLD_STEP_MS = 5;

// The gate and the update lock of every game loop of the process (one runs at a time).
CCriticalSection& GameLoopGate()
{
    static CCriticalSection s_cGate;
    return s_cGate;
}

CCriticalSection& GameLoopUpdate()
{
    static CCriticalSection s_cUpdate;
    return s_cUpdate;
}

} // namespace

CGameLoopBody::CHold::CHold(DWORD nLimitMs, BOOL (*pfnLoopWaits)())
    : m_bHeld(FALSE)
{
    // Both locks are asked for in short steps, so that a game loop that waits for this thread
    // (inside an update, or inside a hold of its own) costs at most the limit.
    const DWORD dwStart = GetTickCount();
    BOOL bGate = GameLoopGate().Lock(0);
    for (;;) {
        if (bGate && GameLoopUpdate().Lock(0)) {
            m_bHeld = TRUE;
            return;
        }
        if ((pfnLoopWaits != NULL && pfnLoopWaits()) || GetTickCount() - dwStart >= nLimitMs) {
            break;
        }
        if (!bGate) {
            bGate = GameLoopGate().Lock(HOLD_STEP_MS);
        } else if (GameLoopUpdate().Lock(HOLD_STEP_MS)) {
            m_bHeld = TRUE;
            return;
        }
    }
    if (bGate) {
        GameLoopGate().Unlock();
    }
}

CGameLoopBody::CHold::~CHold()
{
    if (m_bHeld) {
        GameLoopUpdate().Unlock();
        GameLoopGate().Unlock();
    }
}

CGameLoopBody::CUpdateScope::CUpdateScope()
{
    GameLoopGate().Lock();
    GameLoopGate().Unlock();
    GameLoopUpdate().Lock();
}

CGameLoopBody::CUpdateScope::~CUpdateScope()
{
    GameLoopUpdate().Unlock();
}

CGameLoopBody::CGameLoopBody(
    CTessel& cApp, std::atomic<BOOL>& bStepRequest, DWORD& nLastUpdateTick, DWORD& nUpdateInterval)
    : m_cApp(cApp)
    , m_bStepRequest(bStepRequest)
    , m_nLastUpdateTick(nLastUpdateTick)
    , m_nUpdateInterval(nUpdateInterval)
{
}

void CGameLoopBody::Run()
{
    m_cApp.RegisterThread();
    SetPriorities();
    while (!m_cApp.m_bExitMainLoopThread) {
        CTessel::ParkIfFrozen();
        if (!Step()) {
            return;
        }
    }
}

void CGameLoopBody::SetPriorities()
{
    // Priorities are recorded by the platform, not applied (an ordinary user cannot raise them);
    // "NT Smooth Sound" only decides which one is asked for.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    if (!m_cApp.m_bThreadPrioritySet) {
        m_cApp.m_bThreadPrioritySet = 1;
        if (m_cApp.m_dwPlatformId == 2
            && GetPrivateProfileInt("Program Options", "NT Smooth Sound", 1, m_cApp.GetIniFileName()) != 0) {
            SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
        }
    }
}

BOOL CGameLoopBody::Step()
{
    if (m_bStepRequest.exchange(FALSE)) {
        // A frame step runs one update at once; the last-update tick stays as it was.
    } else {
        if (WaitForSingleObject(m_cApp.m_eventTimer, FRAME_WAIT_MS) == WAIT_ABANDONED) {
            return FALSE;
        }
        // The yield gives the main thread time to draw when rendering falls behind.
        INT nSleep = m_cApp.AdaptMainLoopSleep();
        if (nSleep > 0) {
            Sleep(static_cast<DWORD>(nSleep));
        }
        ResetEvent(m_cApp.m_eventTimer);
        DWORD nNow = GetTickCount();
        m_nUpdateInterval = nNow - m_nLastUpdateTick;
        if (!CTessel::IsUpdateDue(m_nLastUpdateTick, nNow)) {
            // Too early after the last update: wait for the next wake-up.
            return TRUE;
        }
        m_nLastUpdateTick = nNow;
    }

    // An update runs only once the previous frame has been drawn. The base sets m_bFrameDone
    // after every render and never clears it, so an update may run while a frame is drawn.
    if (m_cApp.m_bFrameDone) {
        {
            // A holder (CHold) goes first: the gate is passed, not kept.
            CUpdateScope update;
            m_cApp.m_bInAsynchronousUpdate = TRUE;
            m_cApp.AsynchronousUpdate(0, 0, 0, 0, 0);
            m_cApp.m_bInAsynchronousUpdate = FALSE;
        }
        m_cApp.RequestFrame();
    }
    if (m_cApp.m_bExitMainLoopThread) {
        SuspendThread(GetCurrentThread());
    }
    return TRUE;
}
