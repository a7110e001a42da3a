/*
 * Checks thread creation, exit codes, suspension and priorities. The tests hold a thread at a
 * known point, by a closed CGate, by creating it suspended or by letting it suspend itself, look
 * at its handle, then let it go and wait for its end. The thread functions work on objects on the
 * test's stack, so the wait for the thread has to come before those objects leave scope. Suspend
 * counts are checked through the previous count that SuspendThread and ResumeThread return.
 */
#include "win32/Thread.h"

#include "WaitUntil.h"
#include "win32/Process.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// Holds a thread back until the test opens the gate, and carries back what the thread saw. The
// event is manual-reset and starts unsignalled: once set it stays set, so a test may open the gate
// before the thread reaches it.
struct CGate {
    HANDLE m_hGo = CreateEvent(NULL, TRUE, FALSE, NULL);
    std::atomic<DWORD> m_dwThreadId { 0 };
    std::atomic<bool> m_bRan { false };
    ~CGate() { CloseHandle(m_hGo); }
};

// Stores its id before it waits and m_bRan after, so m_bRan still being false means the thread has
// not got past the gate. The wait's result is ignored: after a timeout the thread runs on and
// ends.
void __cdecl PlainThread(void* pParam)
{
    CGate* pGate = static_cast<CGate*>(pParam);
    pGate->m_dwThreadId = GetCurrentThreadId();
    WaitForSingleObject(pGate->m_hGo, TEST_PATIENCE_MS);
    pGate->m_bRan = true;
}

// Same body as PlainThread, with an exit code of its own that the test can recognise.
unsigned __stdcall ExThread(void* pParam)
{
    PlainThread(pParam);
    return 42;
}

TEST(KernelThread, BeginThreadHandleIsSignalledWhenTheThreadEnds)
{
    CGate gate;
    const uintptr_t nThread = _beginthread(PlainThread, 0, &gate);
    // _beginthread reports failure as -1, whereas _beginthreadex below reports it as 0.
    ASSERT_NE(nThread, static_cast<uintptr_t>(-1));
    HANDLE hThread = reinterpret_cast<HANDLE>(nThread);
    // The gate is still closed, so the thread cannot have ended and the handle must not be
    // signalled.
    EXPECT_EQ(WaitForSingleObject(hThread, 20), WAIT_TIMEOUT);
    DWORD dwExitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(hThread, &dwExitCode));
    EXPECT_EQ(dwExitCode, STILL_ACTIVE);
    SetEvent(gate.m_hGo);
    EXPECT_EQ(WaitForSingleObject(hThread, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.m_bRan);
    EXPECT_TRUE(GetExitCodeThread(hThread, &dwExitCode));
    // PlainThread returns nothing, and the exit code is then 0.
    EXPECT_EQ(dwExitCode, 0u);
    // The handle stays usable after the thread has ended.
    EXPECT_EQ(ResumeThread(hThread), 0u);
    EXPECT_EQ(GetThreadId(hThread), gate.m_dwThreadId.load());
    EXPECT_NE(gate.m_dwThreadId.load(), GetCurrentThreadId());
}

TEST(KernelThread, BeginThreadExReportsIdAndExitCode)
{
    CGate gate;
    unsigned nThreadId = 0;
    const uintptr_t nThread = _beginthreadex(NULL, 256 * 1024, ExThread, &gate, 0, &nThreadId);
    ASSERT_NE(nThread, 0u);
    HANDLE hThread = reinterpret_cast<HANDLE>(nThread);
    SetEvent(gate.m_hGo);
    ASSERT_EQ(WaitForSingleObject(hThread, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    // The id written by _beginthreadex must be the one the thread itself reads.
    EXPECT_EQ(nThreadId, gate.m_dwThreadId.load());
    DWORD dwExitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(hThread, &dwExitCode));
    EXPECT_EQ(dwExitCode, 42u);
    EXPECT_TRUE(CloseHandle(hThread));
}

struct CSelfSuspender {
    std::atomic<bool> m_bBefore { false };
    std::atomic<bool> m_bAfter { false };
    // Starts at a value no check expects, so the 0 found later must have been stored by the
    // thread.
    std::atomic<DWORD> m_dwSuspendResult { 12345 };
    std::atomic<bool> m_bUseOwnHandle { false };
};

// Suspends the calling thread, through the pseudo-handle or through a real handle to itself, and
// notes whether it got past that point.
DWORD WINAPI SuspendSelf(LPVOID pParam)
{
    CSelfSuspender* p = static_cast<CSelfSuspender*>(pParam);
    HANDLE hSelf = GetCurrentThread();
    if (p->m_bUseOwnHandle) {
        // GetCurrentThread gives a pseudo-handle that means "the caller"; duplicating it yields a
        // real handle, which has to be closed again.
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hSelf, 0, FALSE,
            DUPLICATE_SAME_ACCESS);
    }
    p->m_bBefore = true;
    // Returns only after another thread has resumed this one; the stored result is the suspend
    // count from before the call, 0.
    p->m_dwSuspendResult = SuspendThread(hSelf);
    p->m_bAfter = true;
    if (p->m_bUseOwnHandle) {
        CloseHandle(hSelf);
    }
    return 0;
}

TEST(KernelThread, ThreadThatSuspendsItselfContinuesAfterResume)
{
    for (bool bOwnHandle : { false, true }) {
        SCOPED_TRACE(bOwnHandle ? "own handle" : "pseudo-handle");
        CSelfSuspender s;
        s.m_bUseOwnHandle = bOwnHandle;
        HANDLE hThread = CreateThread(NULL, 0, SuspendSelf, &s, 0, NULL);
        ASSERT_NE(hThread, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return s.m_bBefore.load(); }));
        // Resume until it reports the suspension: 0 while the thread has not suspended itself
        // yet (a running thread), then 1.
        DWORD dwPrevious = 0;
        // m_bBefore is set just before the suspension, so a single ResumeThread could come too
        // early, do nothing and leave the thread suspended for good.
        EXPECT_TRUE(WaitUntil([&] {
            EXPECT_FALSE(s.m_bAfter); // never runs on before it is resumed
            dwPrevious = ResumeThread(hThread);
            return dwPrevious != 0;
        }));
        EXPECT_EQ(dwPrevious, 1u);
        ASSERT_EQ(WaitForSingleObject(hThread, TEST_PATIENCE_MS), WAIT_OBJECT_0);
        EXPECT_TRUE(s.m_bAfter);
        EXPECT_EQ(s.m_dwSuspendResult, 0u);
        CloseHandle(hThread);
    }
}

TEST(KernelThread, ResumeOfARunningThreadAnswersZero)
{
    CGate gate;
    HANDLE hThread = reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, ExThread, &gate, 0, NULL));
    ASSERT_NE(hThread, nullptr);
    // Resuming a running thread does not take the count below 0, so the second call answers the
    // same.
    EXPECT_EQ(ResumeThread(hThread), 0u);
    EXPECT_EQ(ResumeThread(hThread), 0u);
    SetEvent(gate.m_hGo);
    EXPECT_EQ(WaitForSingleObject(hThread, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    CloseHandle(hThread);
}

// The stand-in: suspending another running thread is recorded, not carried out.
TEST(KernelThread, SuspendingAnotherThreadOnlyRecordsTheRequest)
{
    // Static, because a lambda passed as a plain thread function cannot capture; both are set
    // again here so that a repeated run starts afresh.
    static std::atomic<int> s_nSteps;
    static std::atomic<bool> s_bStop;
    s_nSteps = 0;
    s_bStop = false;
    HANDLE hThread = CreateThread(
        NULL, 0,
        [](LPVOID) -> DWORD {
            while (!s_bStop) {
                ++s_nSteps;
                Sleep(1);
            }
            return 7;
        },
        NULL, 0, NULL);
    ASSERT_NE(hThread, nullptr);
    // The recorded count goes 0, 1, 2 and back; each call answers the count from before it, hence
    // 0, 1 and then 2, 1, 0.
    EXPECT_EQ(SuspendThread(hThread), 0u);
    EXPECT_EQ(SuspendThread(hThread), 1u);
    const int nBefore = s_nSteps;
    EXPECT_TRUE(WaitUntil([nBefore] { return s_nSteps >= nBefore + 3; })); // still running
    EXPECT_EQ(ResumeThread(hThread), 2u);
    EXPECT_EQ(ResumeThread(hThread), 1u);
    EXPECT_EQ(ResumeThread(hThread), 0u);
    s_bStop = true;
    EXPECT_EQ(WaitForSingleObject(hThread, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    // An ended thread cannot be suspended.
    EXPECT_EQ(SuspendThread(hThread), static_cast<DWORD>(-1));
    CloseHandle(hThread);
}

TEST(KernelThread, CreatedSuspendedWaitsUntilResumed)
{
    CGate gate;
    // The gate is opened first, so the suspended start alone keeps the thread from running.
    SetEvent(gate.m_hGo);
    DWORD dwId = 0;
    HANDLE hThread = CreateThread(
        NULL, 0,
        [](LPVOID pParam) -> DWORD {
            PlainThread(pParam);
            return 3;
        },
        &gate, CREATE_SUSPENDED, &dwId);
    ASSERT_NE(hThread, nullptr);
    EXPECT_NE(dwId, 0u);
    EXPECT_EQ(WaitForSingleObject(hThread, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(gate.m_bRan);
    // The answer is the count before the call: 1, from CREATE_SUSPENDED.
    EXPECT_EQ(ResumeThread(hThread), 1u);
    EXPECT_EQ(WaitForSingleObject(hThread, TEST_PATIENCE_MS), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.m_bRan);
    EXPECT_EQ(gate.m_dwThreadId.load(), dwId);
    CloseHandle(hThread);
}

TEST(KernelThread, PriorityIsRecorded)
{
    const int rgValid[] = { THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL };
    for (int nPriority : rgValid) {
        EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), nPriority));
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), nPriority);
    }
    SetLastError(ERROR_SUCCESS);
    // 7 is none of the accepted levels and is refused.
    EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 7));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // This is the test runner's own thread, so it goes back to the normal priority for the tests
    // that follow.
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetThreadPriority(NULL), THREAD_PRIORITY_ERROR_RETURN);
}

} // namespace
