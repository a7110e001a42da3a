#include "win32/Time.h"

#include "WaitUntil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

// Each test waits for the ticks it needs (never a fixed time in which they must come) and
// measures the cadence from the callbacks' own steady-clock times, so that a loaded machine
// that runs the timer thread late cannot fail it. Periods are only bounded from below where
// the timer guarantees it (a tick is never early); upper bounds use the median interval, which
// stalls do not move.

namespace {

using Clock = std::chrono::steady_clock;

void CALLBACK CountTick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    ++*reinterpret_cast<std::atomic<int>*>(dwUser);
}

// Records the steady-clock time of the first TICKS callbacks.
struct CTickTimes {
    static constexpr int TICKS = 31;
    std::atomic<int> m_nCalls { 0 };
    Clock::time_point m_times[TICKS];
};

void CALLBACK RecordTick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    CTickTimes* p = reinterpret_cast<CTickTimes*>(dwUser);
    const int n = p->m_nCalls;
    if (n < CTickTimes::TICKS) {
        p->m_times[n] = Clock::now();
        p->m_nCalls = n + 1;
    }
}

// The median of the intervals between successive times, in microseconds.
int64_t MedianInterval(const Clock::time_point* pTimes, int nTimes)
{
    std::vector<int64_t> intervals;
    for (int i = 1; i < nTimes; ++i) {
        intervals.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(pTimes[i] - pTimes[i - 1]).count());
    }
    std::sort(intervals.begin(), intervals.end());
    return intervals[intervals.size() / 2];
}

TEST(KernelMultimediaTimer, PeriodicTimerFiresAboutThirtyTimesASecond)
{
    CTickTimes ticks;
    const Clock::time_point tStart = Clock::now();
    const UINT uId = timeSetEvent(33, 5, RecordTick, reinterpret_cast<DWORD_PTR>(&ticks), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    const bool bAll = WaitUntil([&] { return ticks.m_nCalls == CTickTimes::TICKS; });
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    ASSERT_TRUE(bAll);
    // Never early: tick k comes at least k periods after the timer was set.
    for (int k = 1; k <= CTickTimes::TICKS; ++k) {
        EXPECT_GE(ticks.m_times[k - 1] - tStart, std::chrono::milliseconds(33 * k)) << "tick " << k;
    }
    // About thirty a second: the typical interval is the period.
    const int64_t nMedian = MedianInterval(ticks.m_times, CTickTimes::TICKS);
    EXPECT_GE(nMedian, 28000);
    EXPECT_LE(nMedian, 40000);
}

TEST(KernelMultimediaTimer, NoCallbackAfterKill)
{
    std::atomic<int> nTicks { 0 };
    const UINT uId = timeSetEvent(2, 1, CountTick, reinterpret_cast<DWORD_PTR>(&nTicks), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    EXPECT_TRUE(WaitUntil([&] { return nTicks >= 5; }));
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    const int nAtKill = nTicks;
    Sleep(60); // thirty periods: time for a tick that should not come
    EXPECT_EQ(nTicks, nAtKill);
    EXPECT_EQ(timeKillEvent(uId), MMSYSERR_INVALPARAM);
}

// A kill that arrives while the callback runs returns only after the callback has finished.
struct CSlowCallback {
    std::atomic<bool> m_bInside { false };
    std::atomic<int> m_nCalls { 0 };
};

void CALLBACK SlowTick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    CSlowCallback* p = reinterpret_cast<CSlowCallback*>(dwUser);
    p->m_bInside = true;
    ++p->m_nCalls;
    Sleep(50);
    p->m_bInside = false;
}

TEST(KernelMultimediaTimer, KillWaitsForARunningCallback)
{
    CSlowCallback slow;
    const UINT uId = timeSetEvent(5, 1, SlowTick, reinterpret_cast<DWORD_PTR>(&slow), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    EXPECT_TRUE(WaitUntil([&] { return slow.m_bInside.load(); }));
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    EXPECT_FALSE(slow.m_bInside);
    const int nCalls = slow.m_nCalls;
    Sleep(30);
    EXPECT_EQ(slow.m_nCalls, nCalls);
}

void CALLBACK KillItself(UINT uTimerID, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    std::atomic<int>* pCalls = reinterpret_cast<std::atomic<int>*>(dwUser);
    if (++*pCalls == 3) {
        timeKillEvent(uTimerID);
    }
}

TEST(KernelMultimediaTimer, CallbackMayKillItsOwnTimer)
{
    std::atomic<int> nCalls { 0 };
    const UINT uId = timeSetEvent(2, 1, KillItself, reinterpret_cast<DWORD_PTR>(&nCalls), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    if (!WaitUntil([&] { return nCalls >= 3; })) {
        timeKillEvent(uId);
        FAIL() << "the timer did not call three times";
    }
    Sleep(30); // fifteen periods: time for a call that should not come
    EXPECT_EQ(nCalls, 3);
}

TEST(KernelMultimediaTimer, OneShotFiresOnceAndIsGone)
{
    std::atomic<int> nTicks { 0 };
    const UINT uId = timeSetEvent(20, 5, CountTick, reinterpret_cast<DWORD_PTR>(&nTicks), TIME_ONESHOT);
    ASSERT_NE(uId, 0u);
    if (!WaitUntil([&] { return nTicks >= 1; })) {
        timeKillEvent(uId);
        FAIL() << "the one-shot timer did not fire";
    }
    EXPECT_EQ(timeKillEvent(uId), MMSYSERR_INVALPARAM);
    Sleep(100); // five delays: time for a second tick that should not come
    EXPECT_EQ(nTicks, 1);
}

// The test hook ends the timer thread only while no timer is set, and a timer set afterwards
// starts a new one and fires.
TEST(KernelMultimediaTimer, IdleTimerThreadCanBeStoppedAndComesBack)
{
    std::atomic<int> nTicks { 0 };
    const UINT uId = timeSetEvent(5, 1, CountTick, reinterpret_cast<DWORD_PTR>(&nTicks), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    EXPECT_FALSE(PlStopIdleTimerThread()); // a timer is set
    ASSERT_TRUE(WaitUntil([&] { return nTicks >= 1; }));
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    EXPECT_TRUE(PlStopIdleTimerThread());
    EXPECT_TRUE(PlStopIdleTimerThread()); // no thread: nothing to do

    std::atomic<int> nAfter { 0 };
    const UINT uAgain = timeSetEvent(5, 1, CountTick, reinterpret_cast<DWORD_PTR>(&nAfter), TIME_ONESHOT);
    ASSERT_NE(uAgain, 0u);
    EXPECT_TRUE(WaitUntil([&] { return nAfter >= 1; }));
    EXPECT_TRUE(PlStopIdleTimerThread()); // the one-shot timer is gone
}

TEST(KernelMultimediaTimer, EventSetTimerSignalsTheEvent)
{
    HANDLE hEvent = CreateEvent(NULL, FALSE, FALSE, NULL);
    const UINT uId = timeSetEvent(
        10, 5, reinterpret_cast<LPTIMECALLBACK>(hEvent), 0, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    ASSERT_NE(uId, 0u);
    EXPECT_EQ(WaitForSingleObject(hEvent, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hEvent, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    CloseHandle(hEvent);
}

struct CCadence {
    static constexpr int TICKS = 21;
    std::atomic<int> m_nCalls { 0 };
    Clock::time_point m_times[TICKS];
};

void CALLBACK BusyTick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    CCadence* p = reinterpret_cast<CCadence*>(dwUser);
    const int n = p->m_nCalls;
    if (n < CCadence::TICKS) {
        p->m_times[n] = Clock::now();
        p->m_nCalls = n + 1;
    }
    Sleep(15); // work done by the callback must not push the next tick back
}

TEST(KernelMultimediaTimer, PeriodicTimerKeepsItsCadence)
{
    CCadence cadence;
    const Clock::time_point tStart = Clock::now();
    const UINT uId = timeSetEvent(20, 1, BusyTick, reinterpret_cast<DWORD_PTR>(&cadence), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    const bool bAll = WaitUntil([&] { return cadence.m_nCalls == CCadence::TICKS; });
    timeKillEvent(uId);
    ASSERT_TRUE(bAll);
    // Never early: tick k comes at least k periods after the timer was set. (A median floor
    // failed on a loaded machine: a late tick followed by one on its due time is a short
    // interval.)
    for (int k = 1; k <= CCadence::TICKS; ++k) {
        EXPECT_GE(cadence.m_times[k - 1] - tStart, std::chrono::milliseconds(20 * k)) << "tick " << k;
    }
    // The median interval (robust against a stall of a loaded machine): 20 ms when each tick is
    // due one period after the last due time; 35 ms if it were scheduled after each callback.
    const int64_t nMedian = MedianInterval(cadence.m_times, CCadence::TICKS);
    EXPECT_LE(nMedian, 26000);
}

TEST(KernelMultimediaTimer, RefusesBadArguments)
{
    std::atomic<int> nTicks { 0 };
    EXPECT_EQ(timeSetEvent(0, 1, CountTick, reinterpret_cast<DWORD_PTR>(&nTicks), TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 1, NULL, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeKillEvent(0xFFFFFFF0u), MMSYSERR_INVALPARAM);
}

} // namespace
