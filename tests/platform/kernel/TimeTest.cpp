#include "win32/Time.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

class KernelTime : public ::testing::Test {
protected:
    void TearDown() override { PlSetTickCountOffset(0); }
};

TEST_F(KernelTime, TickCountDifferencesAreRightAcrossTheWrap)
{
    // Put the clock 40 ms before its 32-bit wrap.
    PlSetTickCountOffset(0);
    const DWORD dwRaw = GetTickCount();
    PlSetTickCountOffset(0xFFFFFFFFu - 40u - dwRaw);
    const DWORD dwBefore = GetTickCount();
    const DWORD dwBeforeMm = timeGetTime();
    EXPECT_GE(dwBefore, 0xFFFFFFFFu - 45u);
    Sleep(100);
    const DWORD dwAfter = GetTickCount();
    const DWORD dwAfterMm = timeGetTime();
    EXPECT_LT(dwAfter, dwBefore); // wrapped
    EXPECT_GE(dwAfter - dwBefore, 90u);
    EXPECT_LE(dwAfter - dwBefore, 200u);
    EXPECT_GE(dwAfterMm - dwBeforeMm, 90u);
    EXPECT_LE(dwAfterMm - dwBeforeMm, 200u);
    // "More than 1000 ms passed?" comparisons keep working across the wrap.
    EXPECT_FALSE(dwAfter - dwBefore > 1000u);
}

TEST_F(KernelTime, TickCountFollowsTheSteadyClock)
{
    const auto start = std::chrono::steady_clock::now();
    const DWORD dwStart = GetTickCount();
    Sleep(120);
    const DWORD dwTicks = GetTickCount() - dwStart;
    const auto nMs
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
              .count();
    EXPECT_LE(static_cast<int64_t>(dwTicks), nMs + 2);
    EXPECT_GE(static_cast<int64_t>(dwTicks), nMs - 2);
    EXPECT_LE(static_cast<DWORD>(timeGetTime() - GetTickCount() + 5), 10u);
}

TEST_F(KernelTime, PerformanceCounterMeasuresTime)
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER before;
    LARGE_INTEGER after;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 10000000);
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    Sleep(50);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    const LONGLONG nMs = (after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart;
    EXPECT_GE(nMs, 49);
    EXPECT_LE(nMs, 150);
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
