// CTavrelTessel: the bodies of the network, resource and game-loop threads, and the updates.
#include "CTavrelTessel.h"

#include "CGameLoopBody.h"
#include "CResourceLoopBody.h"
#include "win32/Kernel.h"
#include "win32/Thread.h"

// GetTickCount at the last paced update, and the milliseconds between the last tested wake-up
// and the update before it (game-loop thread).
DWORD g_nLastUpdateTick = 0;
DWORD g_nUpdateInterval = 0;

namespace {

// The network thread's sleep while no session is open.
const DWORD NETWORK_WAIT_MS = 1000;

} // namespace

void CTavrelTessel::SynchronousUpdate()
{
    // The base draws the disc-swap overlay or the loading screen when one is up (slots 25 and
    // 22), else the active screen.
    CTessel::SynchronousUpdate();
}

void CTavrelTessel::AsynchronousUpdate(UINT uTimerId, UINT uMsg, DWORD dwUser, DWORD dw1, DWORD dw2)
{
    // The message queue runs only while the application runs (not behind a box, a display
    // switch or a shut-down, nor in a process frozen for an assertion box).
    if (!m_bSuspended && !ThreadsFrozen()) {
        m_cMessageHandler.AsynchronousUpdate();
    }
    CTessel::AsynchronousUpdate(uTimerId, uMsg, dwUser, dw1, dw2);
    if (!m_bSuspended && !ThreadsFrozen()) {
        m_cMessageHandler.SynchronousUpdate();
    }
}

void CTavrelTessel::ResourceThreadLoop()
{
    CResourceLoopBody(*this).Run();
}

void CTavrelTessel::NetworkThreadLoop()
{
    RegisterThread();
    // The service step's last answer: milliseconds to the next step, negative once the session
    // has closed.
    int nDelay = 0;
    while (!m_bExitNetworkThread) {
        // Waiting: once a second, look for an open session with a local player. After a session
        // has ended the thread waits once before it looks, so that a layer whose session flag is
        // still up does not make it spin.
        while (!m_bExitNetworkThread) {
            ParkIfFrozen();
            if (nDelay >= 0 && cNetwork.GetSessionOpen() && cNetwork.GetLocalPlayerID() != 0) {
                break;
            }
            SleepEx(NETWORK_WAIT_MS, FALSE);
            nDelay = static_cast<int>(NETWORK_WAIT_MS);
        }
        // Servicing: send, receive and check the session until it closes.
        while (!m_bExitNetworkThread && nDelay >= 0) {
            ParkIfFrozen();
            nDelay = cNetwork.ThreadStep();
            if (nDelay > 0) {
                Sleep(static_cast<DWORD>(nDelay));
            }
        }
    }
}

void CTavrelTessel::MainThreadLoop()
{
    CGameLoopBody(*this, m_bFrameStepRequest, g_nLastUpdateTick, g_nUpdateInterval).Run();
}
