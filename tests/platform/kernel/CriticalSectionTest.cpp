/*
 * Exercises the critical section calls with real threads: recursion, an enter with a time limit,
 * and mutual exclusion under load. Atomic flags bring the threads to a known point before anything
 * is checked, so that a result does not depend on which thread starts first. Each successful
 * enter, tried or timed, is matched by one leave before the section is deleted.
 */
#include "win32/Kernel.h"

#include "WaitUntil.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(KernelCriticalSection, SameThreadEntersTwiceWhileOthersWait)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs); // no deadlock: the section is recursive
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    // Undoes the successful try, leaving the section held twice.
    LeaveCriticalSection(&cs);

    std::atomic<bool> bTried { false };
    // Starts true, so a false read later must come from the other thread's failed try.
    std::atomic<bool> bTryResult { true };
    std::atomic<bool> bEntered { false };
    std::thread other([&] {
        bTryResult = TryEnterCriticalSection(&cs) != FALSE;
        bTried = true;
        EnterCriticalSection(&cs);
        bEntered = true;
        LeaveCriticalSection(&cs);
    });
    while (!bTried) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(bTryResult);
    // Gives the other thread time to get in wrongly; it should be blocked in its enter by now.
    Sleep(50);
    EXPECT_FALSE(bEntered);
    LeaveCriticalSection(&cs); // still held once
    Sleep(50);
    EXPECT_FALSE(bEntered);
    LeaveCriticalSection(&cs);
    other.join();
    EXPECT_TRUE(bEntered);
    DeleteCriticalSection(&cs);
}

TEST(KernelCriticalSection, TimedEnterGivesUpAfterItsTime)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    std::atomic<bool> bHeld { false };
    std::atomic<bool> bRelease { false };
    std::thread holder([&] {
        EnterCriticalSection(&cs);
        bHeld = true;
        while (!bRelease) {
            Sleep(1);
        }
        LeaveCriticalSection(&cs);
    });
    // Without this the timed enter could win the free section before the holder takes it.
    while (!bHeld) {
        std::this_thread::yield();
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(PlEnterCriticalSectionTimed(&cs, 60));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Allows 10 ms less than the 60 asked for, to tolerate timer rounding.
    EXPECT_GE(elapsed, std::chrono::milliseconds(50));
    // A time of 0 fails at once while the section is held.
    EXPECT_FALSE(PlEnterCriticalSectionTimed(&cs, 0));
    bRelease = true;
    // The holder looks at bRelease about once a millisecond, so this enter really has to wait for
    // the leave.
    EXPECT_TRUE(PlEnterCriticalSectionTimed(&cs, TEST_PATIENCE_MS));
    LeaveCriticalSection(&cs);
    holder.join();
    DeleteCriticalSection(&cs);
}

TEST(KernelCriticalSection, KeepsCountersExactUnderContention)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    int nCounter = 0; // deliberately not atomic: the section alone protects it
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                // Entered twice so that a first leave which freed the section too early could show
                // up as lost increments. The expected total is 4 threads times 5000 rounds.
                EnterCriticalSection(&cs);
                EnterCriticalSection(&cs);
                ++nCounter;
                LeaveCriticalSection(&cs);
                LeaveCriticalSection(&cs);
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(nCounter, 20000);
    DeleteCriticalSection(&cs);
}

} // namespace
