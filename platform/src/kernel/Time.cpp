/*
 * Millisecond ticks and a high-resolution counter, both from the steady clock, so changes to the
 * wall clock do not move them. Tests can shift or freeze the ticks; the performance counter
 * ignores both.
 */
#include "win32/Time.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<DWORD> g_dwTickOffset { 0 };
// The frozen millisecond count plus one, or 0 while the clock runs.
std::atomic<uint64_t> g_nFrozenPlusOne { 0 };

uint64_t SteadyMilliseconds()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

} // namespace

DWORD GetTickCount()
{
    // Cut to 32 bits: the count wraps as the engine expects.
    const uint64_t nFrozenPlusOne = g_nFrozenPlusOne.load(std::memory_order_relaxed);
    // Storing the count plus one lets a frozen count of 0 be told apart from a running clock.
    const uint64_t nNow = nFrozenPlusOne != 0 ? nFrozenPlusOne - 1 : SteadyMilliseconds();
    // The addition wraps at 32 bits: count 0xFFFFFFFF with offset 2 gives 1.
    return static_cast<DWORD>(nNow) + g_dwTickOffset.load(std::memory_order_relaxed);
}

DWORD timeGetTime()
{
    return GetTickCount();
}

void PlSetTickCountOffset(DWORD dwOffset)
{
    g_dwTickOffset.store(dwOffset, std::memory_order_relaxed);
}

void PlFreezeTickCount(BOOL bFreeze)
{
    // Freezing again moves to the present time; unfreezing jumps to it.
    g_nFrozenPlusOne.store(bFreeze ? SteadyMilliseconds() + 1 : 0, std::memory_order_relaxed);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (lpPerformanceCount == nullptr) {
        return FALSE;
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Units of 100 ns, which must match QueryPerformanceFrequency: one second is 1000000000 / 100
    // = 10000000 counts.
    lpPerformanceCount->QuadPart = static_cast<LONGLONG>(ns.count() / 100);
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (lpFrequency == nullptr) {
        return FALSE;
    }
    lpFrequency->QuadPart = 10000000;
    return TRUE;
}
