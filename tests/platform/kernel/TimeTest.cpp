#include "win32/Time.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

int64_t Milliseconds(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// Time is measured between steady-clock readings taken around the calls, never against a fixed
// window, so a machine that stalls the test anywhere cannot fail it.
class KernelTime : public ::testing::Test {
protected:
    void TearDown() override
    {
        PlFreezeTickCount(FALSE);
        PlSetTickCountOffset(0);
    }
};

TEST_F(KernelTime, TickCountDifferencesAreRightAcrossTheWrap)
{
    // Stop the clock and put it 40 ms before its 32-bit wrap: both calls read exactly that.
    const Clock::time_point tStart = Clock::now();
    PlFreezeTickCount(TRUE);
    PlSetTickCountOffset(0);
    const DWORD dwFrozen = GetTickCount();
    PlSetTickCountOffset(0xFFFFFFFFu - 40u - dwFrozen);
    const DWORD dwBefore = GetTickCount();
    EXPECT_EQ(dwBefore, 0xFFFFFFFFu - 40u);
    EXPECT_EQ(timeGetTime(), dwBefore);
    // "More than 1000 ms passed?" comparisons keep working across the wrap.
    PlSetTickCountOffset(0xFFFFFFFFu - 40u - dwFrozen + 999u);
    EXPECT_LT(GetTickCount(), dwBefore); // wrapped
    EXPECT_FALSE(GetTickCount() - dwBefore > 1000u);
    PlSetTickCountOffset(0xFFFFFFFFu - 40u - dwFrozen + 1001u);
    EXPECT_TRUE(GetTickCount() - dwBefore > 1000u);

    // Running again from there, the clock wraps and the unsigned difference is the time that
    // really passed since it was stopped: at least the 100 ms slept.
    PlSetTickCountOffset(0xFFFFFFFFu - 40u - dwFrozen);
    PlFreezeTickCount(FALSE);
    Sleep(100);
    const DWORD dwAfter = GetTickCount();
    const DWORD dwAfterMm = timeGetTime();
    const int64_t nElapsed = Milliseconds(Clock::now() - tStart);
    EXPECT_LT(dwAfter, dwBefore); // wrapped
    EXPECT_GE(dwAfter - dwBefore, 100u);
    EXPECT_LE(static_cast<int64_t>(dwAfter - dwBefore), nElapsed + 1);
    EXPECT_GE(dwAfterMm - dwBefore, dwAfter - dwBefore);
    EXPECT_LE(static_cast<int64_t>(dwAfterMm - dwBefore), nElapsed + 1);
}

TEST_F(KernelTime, TickCountFollowsTheSteadyClock)
{
    // The ticks counted over a sleep lie between the steady time inside the two readings and
    // the steady time around them.
    const Clock::time_point tOuterStart = Clock::now();
    const DWORD dwStart = GetTickCount();
    const Clock::time_point tInnerStart = Clock::now();
    Sleep(120);
    const Clock::time_point tInnerEnd = Clock::now();
    const DWORD dwTicks = GetTickCount() - dwStart;
    const Clock::time_point tOuterEnd = Clock::now();
    EXPECT_GE(static_cast<int64_t>(dwTicks), Milliseconds(tInnerEnd - tInnerStart));
    EXPECT_GE(dwTicks, 120u);
    EXPECT_LE(static_cast<int64_t>(dwTicks), Milliseconds(tOuterEnd - tOuterStart) + 1);
    // timeGetTime reads the same clock: a reading lies between two of GetTickCount.
    const DWORD dwFirst = GetTickCount();
    const DWORD dwMm = timeGetTime();
    const DWORD dwLast = GetTickCount();
    EXPECT_LE(dwMm - dwFirst, dwLast - dwFirst);
}

TEST_F(KernelTime, PerformanceCounterMeasuresTime)
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10000000);
    const Clock::time_point tStart = Clock::now();
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    Sleep(50);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    const int64_t nOuter100ns
        = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - tStart).count() / 100;
    // At least the 50 ms slept, at most the steady time around the readings.
    EXPECT_GE(after.QuadPart - before.QuadPart, 50 * frequency.QuadPart / 1000);
    EXPECT_LE(after.QuadPart - before.QuadPart, nOuter100ns + 1);
}

TEST_F(KernelTime, TimerCapabilitiesAndPeriods)
{
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_GE(caps.wPeriodMax, 1000u);
    EXPECT_EQ(timeGetDevCaps(&caps, 2), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
}

} // namespace
