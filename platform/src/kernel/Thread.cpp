/*
 * Win32 threads on top of detached pthreads. The three start functions differ in signature and
 * failure value but go through StartThread, which returns once ThreadMain has published the new
 * thread's id. Handles and the running thread share one PlThreadState, whose suspend count, exit
 * code and finished flag are used under PlKernelLock, with PlKernelBroadcast announcing changes
 * that waiters look for. The thread-local t_self links a running thread to its state, including
 * threads started elsewhere.
 */
#include "win32/Thread.h"

#include "KernelInternal.h"

#include <atomic>
#include <cerrno>
#include <pthread.h>
#include <unistd.h>

namespace {

// What a thread knows about itself. The destructor runs when the thread ends (also for
// threads the platform did not start) and marks its state ended for the waiters.
struct CThreadSelf {
    // 0 until GetCurrentThreadId is first called on this thread.
    DWORD m_dwId = 0;
    // Set by ThreadMain for threads started here, otherwise by the first PlCurrentThreadState; a
    // thread that needed neither has no state to finish.
    std::shared_ptr<PlThreadState> m_pState;

    ~CThreadSelf()
    {
        if (m_pState) {
            std::lock_guard<std::mutex> guard(PlKernelLock());
            // After a normal return ThreadMain has already stored the exit code, which must not be
            // overwritten with 0. A thread that leaves through pthread_exit is finished here
            // instead.
            if (!m_pState->m_bFinished) {
                m_pState->m_bFinished = true;
                m_pState->m_dwExitCode = 0;
                PlKernelBroadcast();
            }
        }
    }
};

thread_local CThreadSelf t_self;

// The pseudo-handle: whichever thread uses it means itself.
class PlCurrentThreadHandle : public PlWaitableObject {
public:
    std::shared_ptr<PlWaitState> State() override { return PlCurrentThreadState(); }
    // The duplicate is bound to the thread that asks for it, so it still means that thread when
    // another one uses it.
    PlKernelObject* Duplicate() override { return new PlWaitHandle(PlCurrentThreadState()); }
    BOOL IsPseudoHandle() const override { return TRUE; }
};

// Tells ThreadMain which function pointer of CThreadStart to call. Plain functions return nothing,
// so their exit code is 0.
enum class EThreadKind { Plain, Ex, Kernel };

// What the new thread needs to begin. StartThread makes a heap copy, which belongs to ThreadMain
// once pthread_create has succeeded.
struct CThreadStart {
    std::shared_ptr<PlThreadState> m_pState;
    EThreadKind m_eKind;
    void (*m_pfnPlain)(void*);
    unsigned (*m_pfnEx)(void*);
    LPTHREAD_START_ROUTINE m_pfnKernel;
    void* m_pArg;
};

void* ThreadMain(void* pParam)
{
    CThreadStart* pStart = static_cast<CThreadStart*>(pParam);
    std::shared_ptr<PlThreadState> pState = pStart->m_pState;
    // Linked before the caller's function runs, so PlCurrentThreadState inside the thread finds
    // the same state as the creator's handle.
    t_self.m_pState = pState;
    const DWORD dwId = GetCurrentThreadId();
    {
        std::unique_lock<std::mutex> lock(PlKernelLock());
        // Published before the suspend wait below: StartThread is waiting for this id, and in the
        // other order creating a suspended thread would never return.
        pState->m_dwThreadId = dwId;
        PlKernelBroadcast();
        // Created suspended: wait here, before any of the caller's code runs.
        while (pState->m_dwSuspendCount > 0) {
            // The wait gives up the lock while asleep. The signal is shared with other kernel
            // objects, so waking proves nothing and the count is tested again.
            PlKernelSignal().wait(lock);
        }
    }
    DWORD dwExitCode = 0;
    switch (pStart->m_eKind) {
    case EThreadKind::Plain:
        pStart->m_pfnPlain(pStart->m_pArg);
        break;
    case EThreadKind::Ex:
        dwExitCode = pStart->m_pfnEx(pStart->m_pArg);
        break;
    case EThreadKind::Kernel:
        dwExitCode = pStart->m_pfnKernel(pStart->m_pArg);
        break;
    }
    delete pStart;
    std::lock_guard<std::mutex> guard(PlKernelLock());
    // Code and flag change under one hold of the lock, so GetExitCodeThread cannot see a finished
    // thread without its exit code.
    pState->m_dwExitCode = dwExitCode;
    pState->m_bFinished = true;
    PlKernelBroadcast();
    return nullptr;
}

// Thread starts still to refuse (PlHookThreadStartFailure).
std::atomic<int> g_nFailingThreadStarts { 0 };

// Starts a detached thread and waits until it has published its id. nullptr on failure.
std::shared_ptr<PlThreadState> StartThread(CThreadStart start, size_t nStackSize, DWORD dwFlags)
{
    int nFailing = g_nFailingThreadStarts.load();
    // Uses up one refusal. A lost exchange reloads nFailing and tries again; a successful one
    // leaves the old value, above 0, which makes the next test fail this start. With a count of 2,
    // two starts fail and the third goes through.
    while (nFailing > 0 && !g_nFailingThreadStarts.compare_exchange_weak(nFailing, nFailing - 1)) {
    }
    if (nFailing > 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::shared_ptr<PlThreadState> pState = std::make_shared<PlThreadState>();
    // Set before the thread exists, so it cannot slip past its suspend wait.
    pState->m_dwSuspendCount = (dwFlags & CREATE_SUSPENDED) != 0 ? 1 : 0;
    start.m_pState = pState;
    CThreadStart* pStart = new CThreadStart(start);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The stack size asked for is a minimum: the default is never made smaller (the sanitizers
    // need room of their own).
    size_t nDefault = 0;
    if (nStackSize > 0 && pthread_attr_getstacksize(&attr, &nDefault) == 0 && nStackSize > nDefault) {
        const size_t nPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Rounded up to whole pages: with 4096-byte pages, 9000001 becomes 9003008.
        pthread_attr_setstacksize(&attr, (nStackSize + nPage - 1) / nPage * nPage);
    }
    pthread_t thread;
    const int nResult = pthread_create(&thread, &attr, ThreadMain, pStart);
    pthread_attr_destroy(&attr);
    if (nResult != 0) {
        // ThreadMain never ran, so the copy is still owned here.
        delete pStart;
        SetLastError(nResult == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : PlErrorFromErrno(nResult));
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(PlKernelLock());
    // 0 means not yet published. Because of this wait the callers can read m_dwThreadId without
    // the lock, even if the thread has already ended.
    while (pState->m_dwThreadId == 0) {
        PlKernelSignal().wait(lock);
    }
    return pState;
}

} // namespace

bool PlThreadState::IsSignalled(const PlWaitContext&)
{
    return m_bFinished;
}

std::shared_ptr<PlThreadState> PlCurrentThreadState()
{
    // A thread not started here, such as the main one, gets its state on first use. No lock is
    // needed: t_self belongs to this thread and nobody else knows the new state yet.
    if (!t_self.m_pState) {
        std::shared_ptr<PlThreadState> pState = std::make_shared<PlThreadState>();
        pState->m_dwThreadId = GetCurrentThreadId();
        t_self.m_pState = pState;
    }
    return t_self.m_pState;
}

// Failure is -1 here, but 0 in _beginthreadex. There are no creation flags, so the thread is never
// created suspended.
uintptr_t _beginthread(void(__cdecl* pfnStart)(void*), unsigned nStackSize, void* pArg)
{
    if (pfnStart == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<uintptr_t>(-1);
    }
    std::shared_ptr<PlThreadState> pState = StartThread(
        CThreadStart { nullptr, EThreadKind::Plain, pfnStart, nullptr, nullptr, pArg }, nStackSize, 0);
    if (!pState) {
        return static_cast<uintptr_t>(-1);
    }
    // Never deleted by the platform (see the header): the live-object table keeps it.
    return reinterpret_cast<uintptr_t>(PlMakeHandle(new PlWaitHandle(pState)));
}

uintptr_t _beginthreadex(void*, unsigned nStackSize, unsigned(__stdcall* pfnStart)(void*), void* pArg,
    unsigned nInitFlag, unsigned* pThreadId)
{
    if (pfnStart == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<PlThreadState> pState = StartThread(
        CThreadStart { nullptr, EThreadKind::Ex, nullptr, pfnStart, nullptr, pArg }, nStackSize, nInitFlag);
    if (!pState) {
        return 0;
    }
    // Valid even for a thread created suspended, since it publishes its id before it waits.
    if (pThreadId != nullptr) {
        *pThreadId = pState->m_dwThreadId;
    }
    return reinterpret_cast<uintptr_t>(PlMakeHandle(new PlWaitHandle(pState)));
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (lpStartAddress == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<PlThreadState> pState = StartThread(
        CThreadStart { nullptr, EThreadKind::Kernel, nullptr, nullptr, lpStartAddress, lpParameter },
        dwStackSize, dwCreationFlags);
    if (!pState) {
        return nullptr;
    }
    if (lpThreadId != nullptr) {
        *lpThreadId = pState->m_dwThreadId;
    }
    return PlMakeHandle(new PlWaitHandle(pState));
}

HANDLE GetCurrentThread()
{
    // One object serves every thread and is never deleted. It stores no thread; State and
    // Duplicate look up the caller when they are used.
    static PlCurrentThreadHandle* s_pHandle = new PlCurrentThreadHandle;
    return PlMakeHandle(s_pHandle);
}

DWORD GetCurrentThreadId()
{
    if (t_self.m_dwId == 0) {
        // The Linux thread id, kept so that later calls need no system call.
        t_self.m_dwId = static_cast<DWORD>(gettid());
    }
    return t_self.m_dwId;
}

DWORD GetThreadId(HANDLE hThread)
{
    std::shared_ptr<PlThreadState> pState = PlStateAs<PlThreadState>(hThread);
    if (!pState) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    return pState->m_dwThreadId;
}

DWORD SuspendThread(HANDLE hThread)
{
    std::shared_ptr<PlThreadState> pState = PlStateAs<PlThreadState>(hThread);
    if (!pState) {
        return static_cast<DWORD>(-1);
    }
    const DWORD dwSelf = GetCurrentThreadId();
    std::unique_lock<std::mutex> lock(PlKernelLock());
    if (pState->m_bFinished) {
        SetLastError(ERROR_ACCESS_DENIED);
        return static_cast<DWORD>(-1);
    }
    if (pState->m_dwSuspendCount >= MAXIMUM_SUSPEND_COUNT) {
        SetLastError(ERROR_SIGNAL_REFUSED);
        return static_cast<DWORD>(-1);
    }
    // The count before this call is the result, so 0 means the thread was not suspended. On
    // self-suspension the caller receives it only after being resumed.
    const DWORD dwPrevious = pState->m_dwSuspendCount++;
    if (pState->m_dwThreadId == dwSelf) {
        // Suspending oneself: sleep until other threads have resumed the count to 0.
        while (pState->m_dwSuspendCount > 0) {
            PlKernelSignal().wait(lock);
        }
    }
    // Another thread: the request is only recorded (see the header).
    return dwPrevious;
}

DWORD ResumeThread(HANDLE hThread)
{
    std::shared_ptr<PlThreadState> pState = PlStateAs<PlThreadState>(hThread);
    if (!pState) {
        return static_cast<DWORD>(-1);
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    const DWORD dwPrevious = pState->m_dwSuspendCount;
    if (dwPrevious > 0) {
        // Suspensions nest: from 2 this returns 2 and leaves the thread waiting; from 1 it returns
        // 1 and lets it go. At 0 nothing changes and nobody is woken.
        --pState->m_dwSuspendCount;
        PlKernelBroadcast();
    }
    return dwPrevious;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority)
{
    std::shared_ptr<PlThreadState> pState = PlStateAs<PlThreadState>(hThread);
    if (!pState) {
        return FALSE;
    }
    // The idle and time-critical values lie outside the lowest-to-highest range, so they are
    // tested separately.
    const bool bValid = (nPriority >= THREAD_PRIORITY_LOWEST && nPriority <= THREAD_PRIORITY_HIGHEST)
        || nPriority == THREAD_PRIORITY_IDLE || nPriority == THREAD_PRIORITY_TIME_CRITICAL;
    if (!bValid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    // Only recorded for GetThreadPriority; no scheduling call is made here.
    pState->m_nPriority = nPriority;
    return TRUE;
}

int GetThreadPriority(HANDLE hThread)
{
    std::shared_ptr<PlThreadState> pState = PlStateAs<PlThreadState>(hThread);
    if (!pState) {
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    return pState->m_nPriority;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    std::shared_ptr<PlThreadState> pState = PlStateAs<PlThreadState>(hThread);
    if (!pState || lpExitCode == nullptr) {
        // Sets the error for a null result pointer only; when the handle gave no state, none is
        // added here.
        if (pState) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(PlKernelLock());
    *lpExitCode = pState->m_bFinished ? pState->m_dwExitCode : STILL_ACTIVE;
    return TRUE;
}

// The next nCount calls of StartThread fail with ERROR_NOT_ENOUGH_MEMORY; 0 or a negative count
// ends the refusals.
void PlHookThreadStartFailure(int nCount)
{
    g_nFailingThreadStarts.store(nCount > 0 ? nCount : 0);
}
