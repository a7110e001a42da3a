/*
 * Checks the counting rules of semaphores: waits take one count each, releases add counts up to
 * the maximum, and impossible counts are refused with an error code. The first two tests run on
 * one thread and follow the count step by step. The last lets four threads compete for the counts
 * that the main thread releases.
 */
#include "win32/Kernel.h"

#include "WaitUntil.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(KernelSemaphore, CountsDownAndBackUpToItsMaximum)
{
    HANDLE hSemaphore = CreateSemaphore(NULL, 2, 3, NULL);
    ASSERT_NE(hSemaphore, nullptr);
    EXPECT_EQ(WaitForSingleObject(hSemaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hSemaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(hSemaphore, 20), WAIT_TIMEOUT);

    LONG lPrevious = -1;
    EXPECT_TRUE(ReleaseSemaphore(hSemaphore, 2, &lPrevious));
    EXPECT_EQ(lPrevious, 0);
    // 2 + 2 would pass the maximum of 3: refused, nothing changes.
    lPrevious = -1;
    // Cleared first, so the code read afterwards must come from the refused call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReleaseSemaphore(hSemaphore, 2, &lPrevious));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    EXPECT_EQ(lPrevious, -1);
    EXPECT_TRUE(ReleaseSemaphore(hSemaphore, 1, &lPrevious));
    EXPECT_EQ(lPrevious, 2);
    // The count is now 2 + 1 = 3, the maximum, so even a single further release is refused.
    EXPECT_FALSE(ReleaseSemaphore(hSemaphore, 1, NULL));
    EXPECT_FALSE(ReleaseSemaphore(hSemaphore, 0, NULL));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(hSemaphore);
}

TEST(KernelSemaphore, RefusesImpossibleCounts)
{
    struct {
        LONG lInitial;
        LONG lMaximum;
    } const cases[] = { { 2, 1 }, { -1, 1 }, { 0, 0 } };
    for (const auto& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateSemaphore(NULL, c.lInitial, c.lMaximum, NULL), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(KernelSemaphore, EveryReleasedCountWakesOneWaiter)
{
    // The maximum equals the number of releases, so all 100 fit even if no waiter has run yet.
    HANDLE hSemaphore = CreateSemaphore(NULL, 0, 100, NULL);
    std::atomic<int> nTaken { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                // Four threads take 25 counts each, 100 in all; a wait that times out is not
                // counted, so a lost wake-up leaves nTaken short.
                if (WaitForSingleObject(hSemaphore, TEST_PATIENCE_MS) == WAIT_OBJECT_0) {
                    ++nTaken;
                }
            }
        });
    }
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(ReleaseSemaphore(hSemaphore, 1, NULL));
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(nTaken, 100);
    EXPECT_EQ(WaitForSingleObject(hSemaphore, 0), WAIT_TIMEOUT);
    CloseHandle(hSemaphore);
}

} // namespace
