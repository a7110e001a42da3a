/*
 * Runs the waits on kernel objects, together with the name table, sleeping and handle duplication.
 * A wait call turns its handles into shared states and passes them to PlWaitForStates, which
 * sleeps on one condition variable and checks the states again after each wake. Code that changes
 * a state holds the kernel lock and calls PlKernelBroadcast if the change may release a waiter.
 * Names have a lock of their own, which callers hold across lookup and registration.
 */
#include "KernelWait.h"

#include "KernelInternal.h"
#include "win32/Process.h"
#include "win32/TestHooks.h"
#include "win32/Thread.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// m_lock covers the generation counter, the listeners and the object states; m_nameLock covers
// m_names alone.
struct CKernel {
    std::mutex m_lock;
    std::condition_variable m_signal;
    uint64_t m_nGeneration = 0;
    std::vector<std::pair<PL_KERNEL_SIGNAL_LISTENER, void*>> m_listeners; // guarded by m_lock
    std::mutex m_nameLock;
    // Weak pointers, so a name does not keep its object alive once the last handle or other owner
    // is gone.
    std::map<std::string, std::weak_ptr<PlWaitState>> m_names;
};

// Never destroyed: threads and timer callbacks may still signal objects while static objects
// are being destroyed at process exit.
CKernel& Kernel()
{
    static CKernel* s_pKernel = new CKernel;
    return *s_pKernel;
}

// How often a wait looks again at an object that can change from outside the process.
constexpr std::chrono::milliseconds POLL_INTERVAL(5);

} // namespace

std::mutex& PlKernelLock()
{
    return Kernel().m_lock;
}

std::condition_variable& PlKernelSignal()
{
    return Kernel().m_signal;
}

// Listeners run here with the kernel lock held. The mutex is not recursive, so a listener must not
// wait on an object, signal one, or add or remove listeners.
void PlKernelBroadcast()
{
    CKernel& kernel = Kernel();
    kernel.m_signal.notify_all();
    for (const auto& listener : kernel.m_listeners) {
        listener.first(listener.second);
    }
}

void PlAddKernelSignalListener(PL_KERNEL_SIGNAL_LISTENER pfnListener, void* pContext)
{
    std::lock_guard<std::mutex> lock(PlKernelLock());
    Kernel().m_listeners.emplace_back(pfnListener, pContext);
}

void PlRemoveKernelSignalListener(PL_KERNEL_SIGNAL_LISTENER pfnListener, void* pContext)
{
    std::lock_guard<std::mutex> lock(PlKernelLock());
    auto& listeners = Kernel().m_listeners;
    // Takes out the first match only, so a pair that was added twice needs two removals.
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == pfnListener && it->second == pContext) {
            listeners.erase(it);
            break;
        }
    }
}

uint64_t PlNextGeneration()
{
    return ++Kernel().m_nGeneration;
}

// The default takes nothing, which suits objects that stay signalled for every waiter;
// PlThreadState declares no override and so uses it.
DWORD PlWaitState::Acquire(const PlWaitContext&)
{
    return WAIT_OBJECT_0;
}

void PlWaitState::Unclaim() { }

void PlWaitState::AddWaiter() { }

void PlWaitState::RemoveWaiter() { }

bool PlWaitState::NeedsPolling() const
{
    return false;
}

// Checks the states, sleeps until something may have changed, and checks again until the wait is
// met or time runs out. The caller must not hold the kernel lock, and its shared pointers must
// stay valid for the whole call.
DWORD PlWaitForStates(
    const std::shared_ptr<PlWaitState>* pStates, DWORD nCount, BOOL bWaitAll, DWORD dwMilliseconds)
{
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    using Clock = std::chrono::steady_clock;
    // A fixed end time, so wakes meant for other objects do not restart the timeout. For INFINITE
    // the value is computed but not used.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(dwMilliseconds);
    const DWORD dwThreadId = GetCurrentThreadId();

    CKernel& k = Kernel();
    std::unique_lock<std::mutex> lock(k.m_lock);
    // Taken once, under the lock, before the first check: any later pulse gets a higher generation
    // and so counts this thread as already waiting.
    const PlWaitContext ctx { dwThreadId, k.m_nGeneration };
    bool bPoll = false;
    for (DWORD i = 0; i < nCount; ++i) {
        pStates[i]->AddWaiter();
        ++pStates[i]->m_nWaitingThreads;
        // One state that can change from outside the process is enough to make the whole wait
        // poll.
        bPoll = bPoll || pStates[i]->NeedsPolling();
    }

    DWORD dwResult = WAIT_TIMEOUT;
    for (;;) {
        bool bDone = false;
        if (!bWaitAll) {
            for (DWORD i = 0; i < nCount && !bDone; ++i) {
                if (pStates[i]->IsSignalled(ctx)) {
                    // The lowest signalled index wins, and the others are left untouched. With
                    // index 2 the result is WAIT_OBJECT_0 + 2, or WAIT_ABANDONED + 2 if Acquire
                    // reports an abandoned mutex.
                    dwResult = pStates[i]->Acquire(ctx) + i;
                    bDone = true;
                }
            }
        } else {
            // First ask all, then take all. The lock is held throughout, so no other thread can
            // take a state between the two steps, and nothing is acquired unless everything is
            // ready.
            DWORD nReady = 0;
            while (nReady < nCount && pStates[nReady]->IsSignalled(ctx)) {
                ++nReady;
            }
            if (nReady == nCount) {
                dwResult = WAIT_OBJECT_0;
                for (DWORD i = 0; i < nCount; ++i) {
                    if (pStates[i]->Acquire(ctx) == WAIT_ABANDONED) {
                        dwResult = WAIT_ABANDONED_0;
                    }
                }
                bDone = true;
            } else {
                // Give back what the positive answers may have reserved. If the third of three
                // states is not ready, nReady is 2 and states 0 and 1 are unclaimed.
                for (DWORD i = 0; i < nReady; ++i) {
                    pStates[i]->Unclaim();
                }
            }
        }
        if (bDone) {
            break;
        }
        // A zero timeout still gets the one check above, so it works as a test of the object that
        // can also acquire it.
        if (dwMilliseconds == 0) {
            dwResult = WAIT_TIMEOUT;
            break;
        }
        const Clock::time_point now = Clock::now();
        // Comes after the check, so a state that is signalled right at the deadline still wins
        // over the timeout.
        if (dwMilliseconds != INFINITE && now >= deadline) {
            dwResult = WAIT_TIMEOUT;
            break;
        }
        if (bPoll) {
            // Sleep for one interval at most, cut short by the deadline: a 12 ms wait looks again
            // after about 5, 10 and 12 ms.
            Clock::time_point wake = now + POLL_INTERVAL;
            if (dwMilliseconds != INFINITE && deadline < wake) {
                wake = deadline;
            }
            k.m_signal.wait_until(lock, wake);
        } else if (dwMilliseconds == INFINITE) {
            k.m_signal.wait(lock);
        } else {
            k.m_signal.wait_until(lock, deadline);
        }
    }

    // Undoes the arrival loop for success and timeout alike; events rely on this count when they
    // are pulsed.
    for (DWORD i = 0; i < nCount; ++i) {
        pStates[i]->RemoveWaiter();
        --pStates[i]->m_nWaitingThreads;
    }
    return dwResult;
}

// Gives 0 for a handle that is not waitable as well as for an object nobody waits on.
DWORD PlGetWaitingThreadCount(HANDLE hObject)
{
    PlWaitableObject* pObject = dynamic_cast<PlWaitableObject*>(PlFromHandle(hObject));
    std::shared_ptr<PlWaitState> pState = pObject != nullptr ? pObject->State() : nullptr;
    if (!pState) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(PlKernelLock());
    return pState->m_nWaitingThreads;
}

DWORD PlWaitableObject::Wait(DWORD dwMilliseconds)
{
    std::shared_ptr<PlWaitState> pState = State();
    if (!pState) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return PlWaitForStates(&pState, 1, FALSE, dwMilliseconds);
}

PlWaitHandle::PlWaitHandle(std::shared_ptr<PlWaitState> pState)
    : m_pState(std::move(pState))
{
}

std::shared_ptr<PlWaitState> PlWaitHandle::State()
{
    return m_pState;
}

PlKernelObject* PlWaitHandle::Duplicate()
{
    return new PlWaitHandle(m_pState);
}

// The dynamic_cast turns both a dead handle and a live object of a non-waitable kind into nullptr.
std::shared_ptr<PlWaitState> PlStateFromHandle(HANDLE hObject)
{
    PlWaitableObject* pObject = dynamic_cast<PlWaitableObject*>(PlFromHandle(hObject));
    if (pObject == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return pObject->State();
}

std::mutex& PlNameLock()
{
    return Kernel().m_nameLock;
}

std::shared_ptr<PlWaitState> PlFindNamed(const char* pszName)
{
    auto it = Kernel().m_names.find(pszName);
    if (it == Kernel().m_names.end()) {
        return nullptr;
    }
    std::shared_ptr<PlWaitState> p = it->second.lock();
    // The last owner is gone: drop the stale entry so the name can be used for a new object, even
    // of another kind.
    if (!p) {
        Kernel().m_names.erase(it);
    }
    return p;
}

void PlRegisterNamed(const char* pszName, const std::shared_ptr<PlWaitState>& pState)
{
    Kernel().m_names[pszName] = pState;
}

// ---- the calls -----------------------------------------------------------------------------

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    PlKernelObject* pObject = PlFromHandle(hHandle);
    if (pObject == nullptr) {
        return WAIT_FAILED;
    }
    // A virtual call: a waitable object reaches PlWaitForStates, while the base class version
    // fails with ERROR_INVALID_HANDLE.
    return pObject->Wait(dwMilliseconds);
}

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL)
{
    return WaitForSingleObject(hHandle, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    if (lpHandles == nullptr || nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Holding the states here keeps them alive for the whole wait, even if another thread closes
    // one of the handles.
    std::shared_ptr<PlWaitState> states[MAXIMUM_WAIT_OBJECTS];
    for (DWORD i = 0; i < nCount; ++i) {
        states[i] = PlStateFromHandle(lpHandles[i]);
        if (!states[i]) {
            return WAIT_FAILED;
        }
    }
    return PlWaitForStates(states, nCount, bWaitAll, dwMilliseconds);
}

namespace {

// The sleep hook of win32/TestHooks.h: per thread, so that a test hooks only its own sleeps.
struct PlSleepHook {
    bool bOn = false;
    std::vector<DWORD> aSleeps;
    std::function<void(DWORD)> fnOnSleep;
};
thread_local PlSleepHook t_sleepHook;

} // namespace

// Turning the hook on again swaps the callback but keeps the sleeps recorded so far; turning it
// off clears them.
void PlHookSleep(BOOL bHook, std::function<void(DWORD)> fnOnSleep)
{
    t_sleepHook.bOn = bHook != FALSE;
    t_sleepHook.fnOnSleep = bHook ? std::move(fnOnSleep) : nullptr;
    if (!bHook) {
        t_sleepHook.aSleeps.clear();
    }
}

std::vector<DWORD> PlGetHookedSleeps()
{
    return t_sleepHook.aSleeps;
}

void PlClearHookedSleeps()
{
    t_sleepHook.aSleeps.clear();
}

void Sleep(DWORD dwMilliseconds)
{
    // A hooked sleep is recorded and returns without any delay of its own.
    if (t_sleepHook.bOn) {
        t_sleepHook.aSleeps.push_back(dwMilliseconds);
        if (t_sleepHook.fnOnSleep) {
            // A copy: the callback may turn the hook off or install another.
            std::function<void(DWORD)> fnOnSleep = t_sleepHook.fnOnSleep;
            fnOnSleep(dwMilliseconds);
        }
        return;
    }
    if (dwMilliseconds == 0) {
        std::this_thread::yield();
    } else if (dwMilliseconds == INFINITE) {
        // INFINITE must never return, so sleep in finite pieces forever.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::hours(24));
        }
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
    }
}

DWORD SleepEx(DWORD dwMilliseconds, BOOL)
{
    Sleep(dwMilliseconds);
    return 0;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
    LPHANDLE lpTargetHandle, DWORD, BOOL, DWORD dwOptions)
{
    if (lpTargetHandle == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Both process handles must stand for this process (the pseudo-handle or one opened on it).
    const DWORD dwSelf = GetCurrentProcessId();
    // A handle that is not a process handle yields id 0, so it is refused here too.
    if (PlProcessIdOfHandle(hSourceProcessHandle) != dwSelf
        || PlProcessIdOfHandle(hTargetProcessHandle) != dwSelf) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    PlKernelObject* pSource = PlFromHandle(hSourceHandle);
    if (pSource == nullptr) {
        return FALSE;
    }
    PlKernelObject* pCopy = pSource->Duplicate();
    // PlKernelObject::Duplicate returns nullptr by default, so kinds that do not override it end
    // here.
    if (pCopy == nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    *lpTargetHandle = PlMakeHandle(pCopy);
    // Closed after the copy exists: a PlWaitHandle copy already shares the state, so the state
    // survives.
    if ((dwOptions & DUPLICATE_CLOSE_SOURCE) != 0) {
        CloseHandle(hSourceHandle);
    }
    return TRUE;
}
