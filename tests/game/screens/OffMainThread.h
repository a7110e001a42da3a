// The game loop's long operations in the screens' tests: run on a thread of their own whose sleeps
// return at once, each taking a pending frame as drawn (those operations wait for the main thread
// to draw, and the test's thread draws nothing).
#pragma once

#include <thread>

#include "CTessel.h"
#include "PlTypes.h"
#include "win32/TestHooks.h"

template <class F> void RunOffMainThread(F f)
{
    std::thread t([&] {
        PlHookSleep(TRUE, [](DWORD) {
            if (g_pTessel != nullptr) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
            }
        });
        f();
        PlHookSleep(FALSE);
    });
    t.join();
}
