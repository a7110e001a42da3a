#include "win32/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

void CALLBACK CountTick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    ++*reinterpret_cast<std::atomic<int>*>(dwUser);
}

TEST(KernelMultimediaTimer, PeriodicTimerFiresAboutThirtyTimesASecond)
{
    std::atomic<int> nTicks { 0 };
    const UINT uId = timeSetEvent(33, 5, CountTick, reinterpret_cast<DWORD_PTR>(&nTicks), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    Sleep(1000);
    const int nCount = nTicks;
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    EXPECT_GE(nCount, 25);
    EXPECT_LE(nCount, 35);
}

TEST(KernelMultimediaTimer, NoCallbackAfterKill)
{
    std::atomic<int> nTicks { 0 };
    const UINT uId = timeSetEvent(2, 1, CountTick, reinterpret_cast<DWORD_PTR>(&nTicks), TIME_PERIODIC);
    ASSERT_NE(uId, 0u);
    while (nTicks < 5) {
        Sleep(1);
    }
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    const int nAtKill = nTicks;
    Sleep(60);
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
    while (!slow.m_bInside) {
        Sleep(1);
    }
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
    ASSERT_NE(timeSetEvent(2, 1, KillItself, reinterpret_cast<DWORD_PTR>(&nCalls), TIME_PERIODIC), 0u);
    for (int i = 0; i < 2000 && nCalls < 3; ++i) {
        Sleep(1);
    }
    Sleep(30);
    EXPECT_EQ(nCalls, 3);
}

TEST(KernelMultimediaTimer, OneShotFiresOnceAndIsGone)
{
    std::atomic<int> nTicks { 0 };
    const UINT uId = timeSetEvent(20, 5, CountTick, reinterpret_cast<DWORD_PTR>(&nTicks), TIME_ONESHOT);
    ASSERT_NE(uId, 0u);
    Sleep(150);
    EXPECT_EQ(nTicks, 1);
    EXPECT_EQ(timeKillEvent(uId), MMSYSERR_INVALPARAM);
}

TEST(KernelMultimediaTimer, EventSetTimerSignalsTheEvent)
{
    HANDLE hEvent = CreateEvent(NULL, FALSE, FALSE, NULL);
    const UINT uId = timeSetEvent(
        10, 5, reinterpret_cast<LPTIMECALLBACK>(hEvent), 0, TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
    ASSERT_NE(uId, 0u);
    EXPECT_EQ(WaitForSingleObject(hEvent, 2000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hEvent, 2000), WAIT_OBJECT_0);
    EXPECT_EQ(timeKillEvent(uId), TIMERR_NOERROR);
    CloseHandle(hEvent);
}

struct CCadence {
    static constexpr int TICKS = 21;
    std::atomic<int> m_nCalls { 0 };
    std::chrono::steady_clock::time_point m_times[TICKS];
};

void CALLBACK BusyTick(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR)
{
    CCadence* p = reinterpret_cast<CCadence*>(dwUser);
    const int n = p->m_nCalls;
    if (n < CCadence::TICKS) {
        p->m_times[n] = std::chrono::steady_clock::now();
        p->m_nCalls = n + 1;
    }
    Sleep(15); // work done by the callback must not push the next tick back
}

TEST(KernelMultimediaTimer, PeriodicTimerKeepsItsCadence)
{
    CCadence cadence;
    const UINT uId = timeSetEvent(20, 1, BusyTick, reinterpret_cast<DWORD_PTR>(&cadence), TIME_PERIODIC);
    for (int i = 0; i < 5000 && cadence.m_nCalls < CCadence::TICKS; ++i) {
        Sleep(1);
    }
    timeKillEvent(uId);
    ASSERT_EQ(cadence.m_nCalls, CCadence::TICKS);
    // The median interval (robust against a stall of a loaded machine): 20 ms when each tick is
    // due one period after the last due time; 35 ms if it were scheduled after each callback.
    std::vector<int64_t> intervals;
    for (int i = 1; i < CCadence::TICKS; ++i) {
        intervals.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(cadence.m_times[i] - cadence.m_times[i - 1])
                .count());
    }
    std::sort(intervals.begin(), intervals.end());
    const int64_t nMedian = intervals[intervals.size() / 2];
    EXPECT_GE(nMedian, 18000);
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
