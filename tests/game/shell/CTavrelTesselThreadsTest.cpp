// The game's thread bodies and updates: the game-loop body against a timer event the test sets,
// a clock it moves and sleeps that return at once; the network body against scripted service
// steps; the asynchronous update's order around the message queue.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

#include "CGameLoopBody.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "MessageTrace.h"
#include "ShellFixture.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/TestHooks.h"
#include "win32/Thread.h"
#include "win32/Time.h"

extern DWORD g_nLastUpdateTick;
extern DWORD g_nUpdateInterval;

namespace {

// The application with its asynchronous update recorded: the tick of each update, and, when
// asked, the game-loop exit flag set during the update.
class CRecordingTavrelTessel : public CTavrelTessel {
public:
    void AsynchronousUpdate(UINT, UINT, DWORD, DWORD, DWORD) override
    {
        if (m_fnDuringUpdate) {
            m_fnDuringUpdate();
        }
        m_aUpdateTicks.push_back(GetTickCount());
        if (m_bExitDuringUpdate) {
            m_hLoopThread = m_hThreads[m_nThreads - 1];
            m_bExitMainLoopThread = TRUE;
        }
        m_nUpdates++;
    }

    std::vector<DWORD> m_aUpdateTicks;
    // Run at the start of each update, on the loop's thread (none by default).
    std::function<void()> m_fnDuringUpdate;
    BOOL m_bExitDuringUpdate = FALSE;
    HANDLE m_hLoopThread = NULL;
    std::atomic<int> m_nUpdates { 0 };
};

class CTavrelTesselThreadsTest : public ::testing::Test, public ShellFixture {
protected:
    CTavrelTessel* MakeApp() override { return new CRecordingTavrelTessel(); }

    void SetUp() override
    {
        CRecordingTavrelTessel& app = static_cast<CRecordingTavrelTessel&>(Construct());
        m_pApp = &app;
        app.m_eventTimer = CreateEvent(NULL, TRUE, FALSE, NULL);
        PlFreezeTickCount(TRUE);
        m_nFrozenTick = GetTickCount();
        SetTick(1000);
        g_nLastUpdateTick = 1000;
        g_nUpdateInterval = 0;
        app.m_bFrameDone = TRUE;
        app.m_bFrameRequested = FALSE;
    }

    void TearDown() override
    {
        PlHookSleep(FALSE);
        PlFreezeTickCount(FALSE);
        PlSetTickCountOffset(0);
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
    }

    // GetTickCount answers nTick from now on.
    void SetTick(DWORD nTick) { PlSetTickCountOffset(nTick - m_nFrozenTick); }

    CGameLoopBody Body()
    {
        return CGameLoopBody(*m_pApp, m_pApp->m_bFrameStepRequest, g_nLastUpdateTick, g_nUpdateInterval);
    }

    // One wake-up of the frame timer at nTick.
    void WakeAt(DWORD nTick)
    {
        SetTick(nTick);
        SetEvent(m_pApp->m_eventTimer);
        EXPECT_TRUE(Body().Step());
    }

    CRecordingTavrelTessel* m_pApp = nullptr;
    DWORD m_nFrozenTick = 0;
};

TEST_F(CTavrelTesselThreadsTest, WakeUpsRunOneUpdatePerFrameInterval)
{
    // At 30 frames per second an update is due 23 ms after the last one.
    for (DWORD nTick : { 1020u, 1033u, 1053u }) {
        WakeAt(nTick);
    }
    EXPECT_EQ(m_pApp->m_aUpdateTicks, std::vector<DWORD>({ 1033u }));
    EXPECT_EQ(g_nLastUpdateTick, 1033u);
    EXPECT_EQ(g_nUpdateInterval, 20u);
    EXPECT_TRUE(m_pApp->m_bFrameRequested);
    EXPECT_FALSE(m_pApp->m_bInAsynchronousUpdate);

    // A wait that times out counts as a wake-up.
    SetTick(1100);
    EXPECT_TRUE(Body().Step());
    EXPECT_EQ(m_pApp->m_aUpdateTicks, std::vector<DWORD>({ 1033u, 1100u }));
}

TEST_F(CTavrelTesselThreadsTest, TheYieldIsSleptBeforeTheIntervalTest)
{
    PlHookSleep(TRUE);
    m_pApp->m_nRendersPerSecond = 10;
    m_pApp->m_nUpdatesPerSecond = 30;
    for (int i = 0; i < 7; i++) {
        WakeAt(1000);
    }
    // Rendering recovers: the yield decays by 1 ms per wake-up.
    m_pApp->m_nRendersPerSecond = 30;
    WakeAt(1000);
    WakeAt(1000);
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 5, 10, 15, 20, 25, 30, 30, 29, 28 }));
    // Every wake-up came too early: no update.
    EXPECT_TRUE(m_pApp->m_aUpdateTicks.empty());
}

TEST_F(CTavrelTesselThreadsTest, NoUpdateWhileThePreviousFrameIsNotDrawn)
{
    m_pApp->m_bFrameDone = FALSE;
    WakeAt(1033);
    EXPECT_TRUE(m_pApp->m_aUpdateTicks.empty());
    EXPECT_FALSE(m_pApp->m_bFrameRequested);
    EXPECT_EQ(g_nLastUpdateTick, 1033u);
}

TEST_F(CTavrelTesselThreadsTest, AFrameStepRunsOneUpdateAtOnce)
{
    // No timer event is set: the step must not wait for one.
    SetTick(1005);
    m_pApp->m_bFrameStepRequest = TRUE;
    EXPECT_TRUE(Body().Step());
    EXPECT_EQ(m_pApp->m_aUpdateTicks, std::vector<DWORD>({ 1005u }));
    EXPECT_FALSE(m_pApp->m_bFrameStepRequest);
    EXPECT_EQ(g_nLastUpdateTick, 1000u);
    EXPECT_TRUE(m_pApp->m_bFrameRequested);

    // Before the frame is drawn the request is used up without an update.
    m_pApp->m_bFrameDone = FALSE;
    m_pApp->m_bFrameStepRequest = TRUE;
    EXPECT_TRUE(Body().Step());
    EXPECT_EQ(m_pApp->m_aUpdateTicks.size(), 1u);
    EXPECT_FALSE(m_pApp->m_bFrameStepRequest);
}

TEST_F(CTavrelTesselThreadsTest, PrioritiesAskedOfThePlatform)
{
    struct {
        DWORD dwPlatformId;
        const char* szSmoothSound; // nullptr: absent
        int nExpected;
    } const aCases[] = {
        { 2, nullptr, THREAD_PRIORITY_HIGHEST },
        { 2, "1", THREAD_PRIORITY_HIGHEST },
        { 2, "0", THREAD_PRIORITY_TIME_CRITICAL },
        { 1, "1", THREAD_PRIORITY_TIME_CRITICAL },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "platform " << c.dwPlatformId << " smooth "
                                        << (c.szSmoothSound ? c.szSmoothSound : "absent"));
        WritePrivateProfileString("Program Options", "NT Smooth Sound", c.szSmoothSound, m_pApp->GetIniFileName());
        m_pApp->m_dwPlatformId = c.dwPlatformId;
        m_pApp->m_bThreadPrioritySet = 0;
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        Body().SetPriorities();
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), c.nExpected);
        EXPECT_EQ(m_pApp->m_bThreadPrioritySet, 1);
        // A later body asks for time-critical only.
        Body().SetPriorities();
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_TIME_CRITICAL);
    }
}

TEST_F(CTavrelTesselThreadsTest, AnExitDuringAnUpdateSuspendsTheBodyUntilResumed)
{
    m_pApp->m_bExitDuringUpdate = TRUE;
    m_pApp->m_bFrameStepRequest = TRUE;
    std::thread loop([this] { m_pApp->MainThreadLoop(); });
    while (m_pApp->m_nUpdates.load() == 0) {
        std::this_thread::yield();
    }
    // The body suspends itself after the update; resumed, it sees the exit flag and returns.
    while (ResumeThread(m_pApp->m_hLoopThread) != 1) {
        std::this_thread::yield();
    }
    loop.join();
    EXPECT_EQ(m_pApp->m_nUpdates.load(), 1);
}

// A hold (the main thread's frame that must see the game stand still) waits for the running
// update and keeps the next one out until it ends; a hold whose caller learns that the game loop
// waits for it gives up at once; inside the update a hold holds at once. The clock stands still
// here, so only the game loop's progress decides.
TEST_F(CTavrelTesselThreadsTest, AHoldWaitsForTheRunningUpdateAndKeepsTheNextOneOut)
{
    std::atomic<bool> bInUpdate { false };
    std::atomic<bool> bMayEnd { false };
    std::atomic<bool> bHeldInside { false };
    m_pApp->m_fnDuringUpdate = [&] {
        {
            CGameLoopBody::CHold inside(0, NULL);
            bHeldInside = inside.IsHeld() != FALSE;
        }
        bInUpdate = true;
        while (!bMayEnd) {
            std::this_thread::yield();
        }
    };
    m_pApp->m_bFrameStepRequest = TRUE;
    std::thread loop([this] { EXPECT_TRUE(Body().Step()); });
    while (!bInUpdate) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(bHeldInside.load());

    // The game loop waits for this thread: the hold gives up, and the update goes on.
    {
        CGameLoopBody::CHold refused(60000, [] { return TRUE; });
        EXPECT_FALSE(refused.IsHeld());
    }

    std::atomic<bool> bHeld { false };
    std::atomic<int> nUpdatesWhenHeld { -1 };
    std::atomic<bool> bMayRelease { false };
    std::thread holder([&] {
        CGameLoopBody::CHold hold(60000, NULL);
        bHeld = hold.IsHeld() != FALSE;
        nUpdatesWhenHeld = m_pApp->m_nUpdates.load();
        while (!bMayRelease) {
            std::this_thread::yield();
        }
    });
    bMayEnd = true;
    loop.join();
    while (nUpdatesWhenHeld.load() < 0) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(bHeld.load());
    EXPECT_EQ(nUpdatesWhenHeld.load(), 1);

    // While the hold lasts a new update does not start; it runs once the hold ends.
    m_pApp->m_fnDuringUpdate = nullptr;
    m_pApp->m_bFrameDone = TRUE;
    m_pApp->m_bFrameStepRequest = TRUE;
    std::thread next([this] { EXPECT_TRUE(Body().Step()); });
    EXPECT_EQ(m_pApp->m_nUpdates.load(), 1);
    bMayRelease = true;
    holder.join();
    next.join();
    EXPECT_EQ(m_pApp->m_nUpdates.load(), 2);
}

TEST_F(CTavrelTesselThreadsTest, NetworkBodyWaitsForASessionAndServicesIt)
{
    CNetwork& network = m_pApp->cNetwork;
    // The steps answer a script; every answer given is recorded (the script ends with -1).
    std::deque<int> aScript;
    std::vector<int> aAnswers;
    network.SetThreadStepHookForTest([&]() {
        int nAnswer = aScript.empty() ? -1 : aScript.front();
        if (!aScript.empty()) {
            aScript.pop_front();
        }
        aAnswers.push_back(nAnswer);
        return nAnswer;
    });
    int nSleeps = 0;
    PlHookSleep(TRUE, [&](DWORD) {
        nSleeps++;
        if (nSleeps == 2) {
            // A session opens with a local player during the second wait.
            network.m_bSessionOpen = TRUE;
            network.m_idPlayer = 7;
            aScript = { 5, 0, 10, -1 };
        } else if (nSleeps == 6) {
            m_pApp->m_bExitNetworkThread = TRUE;
        }
    });
    m_pApp->NetworkThreadLoop();
    network.SetThreadStepHookForTest(nullptr);
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 1000, 1000, 5, 10, 1000, 1000 }));
    EXPECT_EQ(aAnswers, std::vector<int>({ 5, 0, 10, -1, -1 }));
}

TEST_F(CTavrelTesselThreadsTest, NetworkBodyWaitsWithoutALocalPlayer)
{
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    int nSteps = 0;
    m_pApp->cNetwork.SetThreadStepHookForTest([&]() {
        nSteps++;
        return -1;
    });
    PlHookSleep(TRUE, [&](DWORD) {
        if (PlGetHookedSleeps().size() == 3) {
            m_pApp->m_bExitNetworkThread = TRUE;
        }
    });
    m_pApp->NetworkThreadLoop();
    m_pApp->cNetwork.SetThreadStepHookForTest(nullptr);
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 1000, 1000, 1000 }));
    EXPECT_EQ(nSteps, 0);
}

TEST_F(CTavrelTesselThreadsTest, AsynchronousUpdateRunsTheMessageQueueAroundTheBase)
{
    const MessageTrace::Scope trace(m_pApp->m_cMessageHandler);
    CTavrelTessel& app = *m_pApp;
    CTestCallLog::Clear();
    app.CTavrelTessel::AsynchronousUpdate(0, 0, 0, 0, 0);
    // The base body counts the frame between the queue's two steps.
    EXPECT_EQ(CTestCallLog::EntriesStartingWith("CMessageHandler::"),
        std::vector<std::string>(
            { "CMessageHandler::AsynchronousUpdate frame 0", "CMessageHandler::SynchronousUpdate frame 1" }));

    // While suspended only the base body runs (and does nothing).
    CTestCallLog::Clear();
    app.m_bSuspended = 1;
    app.CTavrelTessel::AsynchronousUpdate(0, 0, 0, 0, 0);
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CMessageHandler::").empty());
    EXPECT_EQ(app.m_nFrameCount.load(), 1u);
    app.m_bSuspended = 0;

    // The queue's second step closes a session whose close was requested.
    app.GetTavrelMessage()->m_bCloseRequested = TRUE;
    app.cNetwork.m_bSessionOpen = TRUE;
    app.CTavrelTessel::AsynchronousUpdate(0, 0, 0, 0, 0);
    EXPECT_FALSE(app.cNetwork.GetSessionOpen());
    EXPECT_FALSE(app.GetTavrelMessage()->m_bCloseRequested);
}

} // namespace
