// CTavrelTessel: the bodies of the network, resource and game-loop threads, and the updates.
#include "CTavrelTessel.h"

#include "win32/Thread.h"

void CTavrelTessel::SynchronousUpdate() { CTessel::SynchronousUpdate(); }

void CTavrelTessel::AsynchronousUpdate(UINT uTimerId, UINT uMsg, DWORD dwUser, DWORD dw1, DWORD dw2)
{
    CTessel::AsynchronousUpdate(uTimerId, uMsg, dwUser, dw1, dw2);
}

void CTavrelTessel::ResourceThreadLoop()
{
    RegisterThread();
    while (!m_bExitResourceThread) {
        ParkIfFrozen();
        cDimm.AsynchronousUpdate();
        // Every asynchronous update resumes the thread when requests wait.
        if (!m_bExitResourceThread) {
            SuspendThread(GetCurrentThread());
        }
    }
}

void CTavrelTessel::NetworkThreadLoop()
{
    RegisterThread();
    while (!m_bExitNetworkThread) {
        ParkIfFrozen();
        Sleep(10);
    }
}

void CTavrelTessel::MainThreadLoop()
{
    RegisterThread();
    while (!m_bExitMainLoopThread) {
        ParkIfFrozen();
        Sleep(10);
    }
}
