/*
 * Checks events through the Win32 calls: manual and automatic reset, pulses, time limits, waits on
 * several handles and shared names. Tests of waking first park a group of threads on one event,
 * then signal it and compare the counts of woken and timed-out threads. Where nothing more should
 * happen, a short sleep gives a wrong wake-up time to show. Most waits use a zero timeout as a
 * probe, and on an automatic event a successful probe also takes the signal.
 */
#include "win32/Kernel.h"

#include "WaitUntil.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

constexpr int WAITERS = 4;

// Starts WAITERS threads that each wait on hEvent and count how they returned; made once they
// are all inside their wait.
struct CWaiters {
    std::atomic<int> m_nStarted { 0 };
    std::atomic<int> m_nWoken { 0 };
    std::atomic<int> m_nTimedOut { 0 };
    // Must be joined before the object goes away: the threads write to its counters, and
    // destroying a joinable std::thread ends the program.
    std::vector<std::thread> m_threads;

    explicit CWaiters(HANDLE hEvent)
    {
        for (int i = 0; i < WAITERS; ++i) {
            m_threads.emplace_back([this, hEvent] {
                ++m_nStarted;
                if (WaitForSingleObject(hEvent, TEST_PATIENCE_MS) == WAIT_OBJECT_0) {
                    ++m_nWoken;
                } else {
                    ++m_nTimedOut;
                }
            });
        }
        // Asks the event itself how many threads wait on it, because a thread that is running need
        // not have reached its wait yet.
        EXPECT_TRUE(WaitUntil([hEvent] { return PlGetWaitingThreadCount(hEvent) == WAITERS; }));
    }

    void Join()
    {
        // Returns once each thread was woken or ran out of time, so callers still have to look at
        // the counters.
        for (std::thread& t : m_threads) {
            t.join();
        }
    }

    bool WaitForWoken(int n)
    {
        // Means at least n; a caller that needs exactly n checks the counter again after a pause.
        return WaitUntil([this, n] { return m_nWoken >= n; });
    }
};

TEST(KernelEvent, ManualResetWakesEveryWaiter)
{
    HANDLE hEvent = CreateEvent(NULL, TRUE, FALSE, NULL);
    ASSERT_NE(hEvent, nullptr);
    CWaiters waiters(hEvent);
    EXPECT_EQ(waiters.m_nWoken, 0);
    EXPECT_TRUE(SetEvent(hEvent));
    waiters.Join();
    EXPECT_EQ(waiters.m_nWoken, WAITERS);
    // It stays signalled until reset.
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(hEvent));
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_TIMEOUT);
    CloseHandle(hEvent);
}

TEST(KernelEvent, AutoResetWakesExactlyOneWaiterPerSet)
{
    HANDLE hEvent = CreateEvent(NULL, FALSE, FALSE, NULL);
    ASSERT_NE(hEvent, nullptr);
    CWaiters waiters(hEvent);
    // One set per round, and the next only after a thread woke: setting an event that is still
    // signalled adds nothing, so two quick sets could wake just one thread. The waiting count
    // falls 3, 2, 1, 0.
    for (int n = 1; n <= WAITERS; ++n) {
        EXPECT_TRUE(SetEvent(hEvent));
        EXPECT_TRUE(waiters.WaitForWoken(n));
        Sleep(30); // time for a second waiter to slip through, if the event let it
        EXPECT_EQ(waiters.m_nWoken, n);
        EXPECT_EQ(PlGetWaitingThreadCount(hEvent), static_cast<DWORD>(WAITERS - n));
    }
    waiters.Join();
    EXPECT_EQ(waiters.m_nTimedOut, 0);
    // The last waiter took the last signal, so none is left over.
    EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_TIMEOUT);
    CloseHandle(hEvent);
}

TEST(KernelEvent, WaitWithNobodySignallingTimesOut)
{
    HANDLE hEvent = CreateEvent(NULL, TRUE, FALSE, NULL);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(hEvent, 100), WAIT_TIMEOUT);
    const auto nMs
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
              .count();
    // The lower bound leaves room for timer rounding, the upper one for a late wake-up by the
    // scheduler.
    EXPECT_GE(nMs, 90);
    EXPECT_LE(nMs, 200);
    CloseHandle(hEvent);
}

TEST(KernelEvent, InitialStateAndReset)
{
    // The first successful wait consumes an automatic event, so the second one times out; a manual
    // event satisfies both.
    struct {
        BOOL bManual;
        DWORD dwSecondWait;
    } const cases[] = { { TRUE, WAIT_OBJECT_0 }, { FALSE, WAIT_TIMEOUT } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bManual ? "manual" : "auto");
        HANDLE hEvent = CreateEvent(NULL, c.bManual, TRUE, NULL);
        EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(hEvent, 0), c.dwSecondWait);
        // The automatic event is already non-signalled here, so it is set again to give the reset
        // something to undo.
        SetEvent(hEvent);
        ResetEvent(hEvent);
        EXPECT_EQ(WaitForSingleObject(hEvent, 0), WAIT_TIMEOUT);
        CloseHandle(hEvent);
    }
}

TEST(KernelEvent, PulseReleasesOnlyThePresentWaiters)
{
    HANDLE hManual = CreateEvent(NULL, TRUE, FALSE, NULL);
    {
        // A pulse only reaches threads already waiting; CWaiters is made once they all are.
        CWaiters waiters(hManual);
        EXPECT_TRUE(PulseEvent(hManual));
        waiters.Join();
        EXPECT_EQ(waiters.m_nWoken, WAITERS);
    }
    // Left non-signalled, and a pulse without waiters does nothing.
    EXPECT_EQ(WaitForSingleObject(hManual, 0), WAIT_TIMEOUT);
    PulseEvent(hManual);
    EXPECT_EQ(WaitForSingleObject(hManual, 0), WAIT_TIMEOUT);
    CloseHandle(hManual);

    HANDLE hAuto = CreateEvent(NULL, FALSE, FALSE, NULL);
    CWaiters waiters(hAuto);
    EXPECT_TRUE(PulseEvent(hAuto));
    EXPECT_TRUE(waiters.WaitForWoken(1));
    Sleep(30);
    EXPECT_EQ(waiters.m_nWoken, 1);
    // The pulse let only one thread go; the other three are released one at a time so that Join
    // need not sit out their timeout.
    for (int n = 2; n <= WAITERS; ++n) {
        SetEvent(hAuto);
        EXPECT_TRUE(waiters.WaitForWoken(n));
    }
    waiters.Join();
    CloseHandle(hAuto);
}

TEST(KernelEvent, WaitForMultipleObjectsAnyAndAll)
{
    // Both reset automatically, so later waits reveal which signals an earlier wait consumed.
    HANDLE rgEvents[2] = { CreateEvent(NULL, FALSE, FALSE, NULL), CreateEvent(NULL, FALSE, FALSE, NULL) };

    // Any: the index of the signalled one, and only that one is taken.
    SetEvent(rgEvents[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, rgEvents, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(2, rgEvents, FALSE, 20), WAIT_TIMEOUT);

    // All: one signalled is not enough, and it is not taken meanwhile.
    SetEvent(rgEvents[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, rgEvents, TRUE, 20), WAIT_TIMEOUT);
    // Shows that the failed wait for all left this signal in place. It also consumes it, hence the
    // new set below.
    EXPECT_EQ(WaitForSingleObject(rgEvents[0], 0), WAIT_OBJECT_0);

    // All, signalled from another thread while waiting: both are taken together.
    SetEvent(rgEvents[0]);
    std::thread setter([&] {
        // Holds the second signal back until the main thread is inside its wait, so that the wait
        // is completed from outside and not satisfied on entry.
        EXPECT_TRUE(WaitUntil([&] { return PlGetWaitingThreadCount(rgEvents[1]) == 1; }));
        SetEvent(rgEvents[1]);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, rgEvents, TRUE, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    setter.join();
    EXPECT_EQ(WaitForMultipleObjects(2, rgEvents, FALSE, 0), WAIT_TIMEOUT);

    // A count of zero is an error and not a timeout.
    EXPECT_EQ(WaitForMultipleObjects(0, rgEvents, FALSE, 0), WAIT_FAILED);
    CloseHandle(rgEvents[0]);
    CloseHandle(rgEvents[1]);
}

TEST(KernelEvent, NamedEventIsSharedWithinTheProcess)
{
    HANDLE hFirst = CreateEvent(NULL, TRUE, FALSE, "KernelEventTest.Shared");
    // A new name is expected to set the last error to success, so it must be read before another
    // call changes it.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE hSecond = CreateEvent(NULL, TRUE, FALSE, "KernelEventTest.Shared");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_NE(hSecond, nullptr);
    SetEvent(hFirst);
    // Set through one handle and seen through the other: both refer to one event.
    EXPECT_EQ(WaitForSingleObject(hSecond, 0), WAIT_OBJECT_0);
    CloseHandle(hFirst);
    CloseHandle(hSecond);
    // Once every handle is closed the name is free again.
    HANDLE hThird = CreateEvent(NULL, TRUE, FALSE, "KernelEventTest.Shared");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The earlier event was left signalled, so a timeout here shows that this is a new one.
    EXPECT_EQ(WaitForSingleObject(hThird, 0), WAIT_TIMEOUT);
    CloseHandle(hThird);
}

} // namespace
