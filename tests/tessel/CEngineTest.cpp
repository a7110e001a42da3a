// Tests of the engine base class: engine timers, key records and the engine's video mode.
#include "CEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CRecordingVidMode.h"
#include "CTestCallLog.h"
#include "CTestEngine.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "win32/TestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

// A timer that records the updates at which it fires and the remainder it keeps.
class CCountingTimer : public CEngineTimer {
public:
    void OnTimer() override
    {
        m_fired.push_back(m_nUpdate);
        if (m_bStopInOnTimer) {
            Stop();
        }
    }

    int m_nUpdate = 0;
    std::vector<int> m_fired;
    BOOL m_bStopInOnTimer = FALSE;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlResetTestHooks();
        CTessel::FRAME_RATE = 30;
        CTestCallLog::Clear();
        m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
    }
    void TearDown() override
    {
        m_pApp.reset();
        g_pTessel = nullptr;
        CTessel::FRAME_RATE = 30;
    }

    // Runs nUpdates updates of the engine's timers, telling the timers which update it is.
    void RunUpdates(CEngine& engine, std::vector<CCountingTimer*> timers, int nUpdates,
        std::vector<DWORD>* pRemainders = nullptr)
    {
        for (int i = 1; i <= nUpdates; i++) {
            for (CCountingTimer* pTimer : timers) {
                pTimer->m_nUpdate = i;
            }
            size_t nBefore = timers[0]->m_fired.size();
            engine.UpdateTimers();
            if (pRemainders != nullptr && timers[0]->m_fired.size() != nBefore) {
                pRemainders->push_back(timers[0]->m_nElapsed);
            }
        }
    }

    TempDir m_dir;
    std::unique_ptr<CTestTessel> m_pApp;
};

TEST_F(EngineTest, TimersFireAtTheirUpdatesAndKeepTheRemainder)
{
    const struct {
        DWORD nFrameRate;
        DWORD nIntervalMs;
        int nUpdates;
        std::vector<int> fired;
        std::vector<DWORD> remainders;
    } cases[] = {
        { 30, 100, 10, { 4, 7, 10 }, { 332, 331, 330 } },
        { 30, 250, 16, { 8, 16 }, { 164, 328 } },
        { 90, 100, 10, { 10 }, { 110 } },
        { 30, 0, 3, { 1, 2, 3 }, { 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nIntervalMs << " ms at " << c.nFrameRate);
        CTessel::FRAME_RATE = c.nFrameRate;
        CEngine engine;
        CCountingTimer timer;
        timer.Start(&engine, c.nIntervalMs, FALSE);
        EXPECT_EQ(timer.m_bImmediate, c.nIntervalMs == 0);
        std::vector<DWORD> remainders;
        RunUpdates(engine, { &timer }, c.nUpdates, &remainders);
        EXPECT_EQ(timer.m_fired, c.fired);
        EXPECT_EQ(remainders, c.remainders);
        timer.Stop();
    }
}

TEST_F(EngineTest, RestartWithAnIntervalIsNoLongerImmediate)
{
    CEngine engine;
    CCountingTimer timer;
    timer.Start(&engine, 0, FALSE);
    EXPECT_TRUE(timer.m_bImmediate);
    timer.Start(&engine, 100, FALSE);
    EXPECT_FALSE(timer.m_bImmediate);
    EXPECT_EQ(engine.m_lTimers.GetCount(), 1);
    std::vector<DWORD> remainders;
    RunUpdates(engine, { &timer }, 4, &remainders);
    EXPECT_EQ(timer.m_fired, std::vector<int>({ 4 }));
    EXPECT_EQ(remainders, std::vector<DWORD>({ 332 }));
}

TEST_F(EngineTest, OneShotTimerFiresOnceAndLeavesTheList)
{
    CEngine engine;
    CCountingTimer oneShot;
    CCountingTimer immediate;
    oneShot.Start(&engine, 100, TRUE);
    immediate.Start(&engine, 0, TRUE);
    RunUpdates(engine, { &oneShot, &immediate }, 10);
    EXPECT_EQ(oneShot.m_fired, std::vector<int>({ 4 }));
    EXPECT_EQ(immediate.m_fired, std::vector<int>({ 1 }));
    EXPECT_TRUE(engine.m_lTimers.IsEmpty());
    EXPECT_FALSE(oneShot.m_bActive);
    EXPECT_EQ(oneShot.m_posList, nullptr);
}

TEST_F(EngineTest, TimerMayStopItselfWhileTheListIsWalked)
{
    CEngine engine;
    CCountingTimer first;
    CCountingTimer second;
    first.m_bStopInOnTimer = TRUE;
    first.Start(&engine, 0, FALSE);
    second.Start(&engine, 0, FALSE);
    RunUpdates(engine, { &first, &second }, 3);
    EXPECT_EQ(first.m_fired, std::vector<int>({ 1 }));
    EXPECT_EQ(second.m_fired, std::vector<int>({ 1, 2, 3 }));
    EXPECT_EQ(engine.m_lTimers.GetCount(), 1);
    second.Stop();
}

TEST_F(EngineTest, DestroyingARunningTimerOrItsEngineLeavesNothingDangling)
{
    {
        CEngine engine;
        {
            CCountingTimer timer;
            timer.Start(&engine, 100, FALSE);
        }
        EXPECT_TRUE(engine.m_lTimers.IsEmpty());
        engine.UpdateTimers();
    }
    auto pTimer = std::make_unique<CCountingTimer>();
    {
        CEngine engine;
        pTimer->Start(&engine, 100, FALSE);
    }
    EXPECT_EQ(pTimer->m_pOwner, nullptr);
    EXPECT_FALSE(pTimer->m_bActive);
    pTimer->Stop();
    pTimer.reset(); // ASan would report a use of the freed engine
}

TEST_F(EngineTest, StartWithoutAnOwnerDoesNothing)
{
    CCountingTimer timer;
    timer.Start(nullptr, 100, FALSE);
    EXPECT_FALSE(timer.m_bActive);
    EXPECT_EQ(timer.m_pOwner, nullptr);
}

TEST_F(EngineTest, KeyInfoTakesTheApplicationsDefaults)
{
    // The application's defaults: 30 and 4 updates from a keyboard delay of 1 and speed of 8.
    PlHookKeyboardDelay(1, TRUE);
    PlHookKeyboardSpeed(8, TRUE);
    m_pApp.reset();
    g_pTessel = nullptr;
    m_pApp = std::make_unique<CTestTessel>(m_dir.Path().c_str());
    ASSERT_EQ(m_pApp->m_nKeyRepeatDelay, 30u);
    ASSERT_EQ(m_pApp->m_nKeyRepeatRate, 4u);
    const struct {
        BYTE nDelay;
        BYTE nRate;
        BYTE nExpectedDelay;
        BYTE nExpectedRate;
    } cases[] = { { 0, 0, 30, 4 }, { 10, 2, 10, 2 }, { 0, 2, 30, 2 }, { 10, 0, 10, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.nDelay) << "/" << int(c.nRate));
        CKeyInfo key(VK_SPACE, c.nDelay, c.nRate);
        EXPECT_EQ(key.m_nKey, VK_SPACE);
        EXPECT_EQ(key.m_nRepeatDelay, c.nExpectedDelay);
        EXPECT_EQ(key.m_nRepeatRate, c.nExpectedRate);
        EXPECT_EQ(key.m_nPressedFrames, 0u);
    }
}

TEST_F(EngineTest, StaticsPointAtTheApplicationsMembers)
{
    CEngine engine;
    EXPECT_EQ(CEngine::pTessel, m_pApp.get());
    EXPECT_EQ(CEngine::pDimm, &m_pApp->cDimm);
    EXPECT_EQ(CEngine::pSoundMixer, &m_pApp->cSoundMixer);
    EXPECT_EQ(CEngine::pVideo, &m_pApp->cVideo);
    EXPECT_EQ(engine.pVidMode, nullptr);
}

TEST_F(EngineTest, SelectVideoModeActivatesTheModeOnlyOnTheActiveEngine)
{
    CRecordingVidMode::Install(m_pApp->cVideo);
    CTestEngine inactive("I");
    CTestCallLog::Clear();
    EXPECT_TRUE(inactive.SelectVideoMode(0));
    EXPECT_EQ(inactive.pVidMode, m_pApp->cVideo.GetVideoMode(0));
    EXPECT_TRUE(CTestCallLog::Entries().empty());

    CTestEngine active("A");
    CRecordingVidMode previous("previous");
    active.pVidMode = &previous;
    m_pApp->m_pActiveEngine = &active;
    CTestCallLog::Clear();
    EXPECT_TRUE(active.SelectVideoMode(0));
    std::vector<std::string> expected
        = { "mode0::ActivateVideoMode(previous, NULL, 1)", "CVidSoftBlt::Init" };
    EXPECT_EQ(CTestCallLog::Entries(), expected);

    EXPECT_FALSE(active.SelectVideoMode(5));
    EXPECT_EQ(active.pVidMode, nullptr);
    m_pApp->m_pActiveEngine = nullptr;
}

TEST_F(EngineTest, BaseSelectEngineAsksTheApplication)
{
    CTestEngine a("A");
    CTestEngine b("B");
    a.SelectEngine(&b);
    EXPECT_EQ(m_pApp->m_pActiveEngine, &b);
    EXPECT_EQ(b.pLastEngine, nullptr);
    EXPECT_EQ(b.CountCalls("EngineActivated"), 1);
}

TEST_F(EngineTest, BaseChecksAnswerFalse)
{
    CEngine engine;
    EXPECT_FALSE(engine.CheckCtrlKey());
    EXPECT_FALSE(engine.CheckShiftKey());
    EXPECT_FALSE(engine.CheckAltKey());
    EXPECT_FALSE(engine.CheckCapsLockKey());
    EXPECT_FALSE(engine.CheckMouseMove());
    EXPECT_FALSE(engine.CheckMouseLButton());
    EXPECT_FALSE(engine.CheckMouseMButton());
    EXPECT_FALSE(engine.CheckMouseRButton());
    EXPECT_FALSE(engine.CheckMouseWheel());
    EXPECT_EQ(engine.GetNumVirtualKeys(), 0);
    EXPECT_EQ(engine.GetVirtualKeys(), nullptr);
    EXPECT_EQ(engine.GetVirtualKeysFlags(), nullptr);
    EXPECT_TRUE(engine.IsKindOf(RUNTIME_CLASS(CObject)));
}

} // namespace
