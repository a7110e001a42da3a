// The test application running for real (Run with its threads, timer and message pump), driven
// from another thread the way the window system drives it: Alt+Enter switches to full screen and
// back, as the window system then reports; focus lost, then gained, suspends and resumes the
// updates; a close request without the exit question ends Run with 0.
//
// ctest runs this headless (SDL's dummy drivers) and, when xvfb-run is there, on a virtual X
// display.
#include "CTessel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "CBiffFixture.h"
#include "CKeyFixture.h"
#include "CTestEngine.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "TsLog.h"
#include "WaitUntil.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"
#include "win32/Thread.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"

namespace {

// lParam of Alt+Enter pressed: repeat count 1, the Enter key's scan code, Alt held.
const LPARAM ALT_ENTER_DOWN = static_cast<LPARAM>(0x20000000 | (0x1C << 16) | 1);

// Waits until fnDone answers true (a fault gives up after TEST_PATIENCE_MS).
bool WaitFor(const std::function<bool()>& fnDone)
{
    return WaitUntil(fnDone);
}

HWND MainWindow()
{
    return FindWindow("TesselClass", NULL);
}

TEST(TesselEndToEndTest, AltEnterFocusAndCloseWhileRunning)
{
    PlResetTestHooks();
    CTessel::FRAME_RATE = 30;
    g_pTessel = nullptr;
    TempDir dir;
    ASSERT_TRUE(CTestIni()
                    .Set("Program Options", "Full Screen", 0)
                    .Set("Program Options", "Over Confirm Everything", 0)
                    .Write(dir / "Tessel.ini"));
    // Init loads the key file of the folder.
    ASSERT_TRUE(CBiffFixture::WriteFile(dir / "Tessel.key", CKeyFixture::OneArchiveKey()));

    // What the driver saw.
    struct {
        bool bStarted = false;
        bool bStartedWindowed = false;
        bool bFirstSwitch = false;
        bool bFullScreenAfterFirst = false;
        bool bSecondSwitch = false;
        bool bWindowedAfterSecond = false;
        bool bInactiveLoopRan = false;
        int nUpdatesWhileInactive = -1;
        int nRendersWhileInactive = -1;
        bool bResumed = false;
        bool bCloseSent = false;
    } seen;

    int nExitCode = -1;
    DWORD nShutDowns = 0;
    {
        CTestTessel app(dir.Path().c_str());
        app.Init();
        ASSERT_NE(app.m_pTestEngine, nullptr);
        std::atomic<int> nUpdates(0);
        std::atomic<int> nRenders(0);
        app.m_pTestEngine->m_bRecord = FALSE;
        app.m_pTestEngine->m_fnOnCall = [&](CTestEngine*, const std::string& sCall) {
            if (sCall == "TimerAsynchronousUpdate") {
                nUpdates++;
            } else if (sCall == "TimerSynchronousUpdate") {
                nRenders++;
            }
        };

        std::thread driver([&] {
            seen.bStarted = WaitFor([&] { return nUpdates >= 5 && MainWindow() != NULL; });
            HWND hFirst = MainWindow();
            seen.bStartedWindowed = hFirst != NULL && !PlIsWindowFullScreen(hFirst);

            // Alt+Enter: the window is rebuilt full screen, as the window system reports, and the
            // updates go on. (Window handles may be reused, so the state is what is watched.)
            PostMessage(hFirst, WM_SYSKEYDOWN, VK_RETURN, ALT_ENTER_DOWN);
            seen.bFullScreenAfterFirst = WaitFor([] {
                HWND h = MainWindow();
                return h != NULL && PlIsWindowFullScreen(h);
            });
            int nBefore = nUpdates;
            seen.bFirstSwitch = WaitFor([&] { return nUpdates >= nBefore + 5; });

            // And back.
            PostMessage(MainWindow(), WM_SYSKEYDOWN, VK_RETURN, ALT_ENTER_DOWN);
            seen.bWindowedAfterSecond = WaitFor([] {
                HWND h = MainWindow();
                return h != NULL && !PlIsWindowFullScreen(h);
            });
            nBefore = nUpdates;
            seen.bSecondSwitch = WaitFor([&] { return nUpdates >= nBefore + 5; });
            HWND hThird = MainWindow();

            // Focus lost: no updates and no frames until it comes back. The game loop and the
            // main thread go on calling the application's updates, which do nothing for the
            // engine now. An update that had already begun ends before the next one begins:
            // once the game loop has begun one after the focus went, the engine's counts stand
            // still; a dozen more game-loop updates and frames must leave them as they are.
            SendMessage(hThird, WM_ACTIVATEAPP, FALSE, 0);
            const DWORD nAppUpdates = app.m_nUpdates;
            WaitFor([&] { return app.m_nUpdates > nAppUpdates; });
            int nUpdatesThen = nUpdates;
            int nRendersThen = nRenders;
            const DWORD nAppUpdatesThen = app.m_nUpdates;
            const DWORD nAppRendersThen = app.m_nRenders;
            seen.bInactiveLoopRan = WaitFor([&] {
                return app.m_nUpdates >= nAppUpdatesThen + 12 && app.m_nRenders >= nAppRendersThen + 12;
            });
            seen.nUpdatesWhileInactive = nUpdates - nUpdatesThen;
            seen.nRendersWhileInactive = nRenders - nRendersThen;
            SendMessage(hThird, WM_ACTIVATEAPP, TRUE, 0);
            seen.bResumed = WaitFor([&] { return nUpdates >= nUpdatesThen + 5 && nRenders > nRendersThen; });

            // The close request ends the run (no question: "Over Confirm Everything" is 0).
            HWND hClose = MainWindow();
            seen.bCloseSent = hClose != NULL && PostMessage(hClose, WM_CLOSE, 0, 0);
            if (!seen.bCloseSent) {
                app.ShutDown(-1, NULL, NULL); // never leave the run hanging
            }
        });
        nExitCode = app.Run(NULL, NULL, const_cast<LPSTR>(""), 1);
        driver.join();
        nShutDowns = app.m_nShutDownCalls;
        EXPECT_EQ(app.m_pTestEngine->m_nDestroyed, 1);
    }
    g_pTessel = nullptr;
    PlResetTestHooks();

    EXPECT_TRUE(seen.bStarted);
    EXPECT_TRUE(seen.bStartedWindowed);
    EXPECT_TRUE(seen.bFirstSwitch);
    EXPECT_TRUE(seen.bFullScreenAfterFirst);
    EXPECT_TRUE(seen.bSecondSwitch);
    EXPECT_TRUE(seen.bWindowedAfterSecond);
    EXPECT_TRUE(seen.bInactiveLoopRan);
    EXPECT_EQ(seen.nUpdatesWhileInactive, 0);
    EXPECT_EQ(seen.nRendersWhileInactive, 0);
    EXPECT_TRUE(seen.bResumed);
    EXPECT_TRUE(seen.bCloseSent);
    EXPECT_EQ(nExitCode, 0);
    EXPECT_EQ(nShutDowns, 1u);
}

} // namespace
