// CResourceLoopBody: the resource thread's body shared by the applications (see the header).
#include "CResourceLoopBody.h"

#include "CTessel.h"
#include "win32/Thread.h"

CResourceLoopBody::CResourceLoopBody(CTessel& cApp)
    : m_cApp(cApp)
{
}

void CResourceLoopBody::Run()
{
    m_cApp.RegisterThread();
    while (!m_cApp.m_bExitResourceThread) {
        CTessel::ParkIfFrozen();
        m_cApp.cDimm.AsynchronousUpdate();
        // Every asynchronous update resumes the thread; a thread told to end does not wait.
        if (!m_cApp.m_bExitResourceThread) {
            SuspendThread(GetCurrentThread());
        }
    }
}
