// The machinery behind every waitable kernel object (events, semaphores, mutexes, threads,
// processes). Private to the kernel area.
//
// All waitable state lives behind one process-wide lock, the kernel lock, and every change that
// may release a waiter is followed by a broadcast on one condition variable. One lock makes
// WaitForMultipleObjects (any and all) exact and simple; the engine has a handful of threads,
// so the broadcast costs nothing worth a finer scheme.
//
// A handle object (PlWaitHandle) holds a shared pointer to the state, so duplicated handles and
// a running thread or child process keep the state alive after the caller closed its handle.
#pragma once

#include "win32/Kernel.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

// The kernel lock and the broadcast that follows every state change.
std::mutex& PlKernelLock();
std::condition_variable& PlKernelSignal();
// The broadcast itself (kernel lock held): wakes every waiter and calls the signal listeners.
void PlKernelBroadcast();
// A new generation number (kernel lock held): PulseEvent uses them to tell waiters that were
// already waiting from those that came later.
uint64_t PlNextGeneration();

// Who is waiting (kernel lock held while it is used).
struct PlWaitContext {
    DWORD dwThreadId;
    uint64_t nStartGeneration;
};

// The state of a waitable object. Every member is called with the kernel lock held.
class PlWaitState {
public:
    virtual ~PlWaitState() = default;

    // Could the waiter take the object now?
    virtual bool IsSignalled(const PlWaitContext& ctx) = 0;
    // Takes the object for the waiter (after IsSignalled said yes): resets an auto-reset event,
    // counts a semaphore down, owns a mutex. WAIT_OBJECT_0 or WAIT_ABANDONED.
    virtual DWORD Acquire(const PlWaitContext& ctx);
    // Gives back what IsSignalled may have reserved when a wait-all did not take the object.
    virtual void Unclaim();
    // A waiter arrives or leaves.
    virtual void AddWaiter();
    virtual void RemoveWaiter();
    // TRUE when a change of state can come from outside this process (no broadcast then), so
    // the waiter must look again every few ms.
    virtual bool NeedsPolling() const;

    // The threads inside PlWaitForStates for this state (PlGetWaitingThreadCount).
    DWORD m_nWaitingThreads = 0;
};

// Waits for one (or, bWaitAll, all) of the states; the WAIT_* result of WaitForMultipleObjects.
DWORD PlWaitForStates(
    const std::shared_ptr<PlWaitState>* pStates, DWORD nCount, BOOL bWaitAll, DWORD dwMilliseconds);

// A kernel object whose handle can be waited on.
class PlWaitableObject : public PlKernelObject {
public:
    // The state behind the handle (for a pseudo-handle: the calling thread's or process's).
    virtual std::shared_ptr<PlWaitState> State() = 0;
    DWORD Wait(DWORD dwMilliseconds) override;
};

// The ordinary handle: one state, shared with its duplicates.
class PlWaitHandle : public PlWaitableObject {
public:
    explicit PlWaitHandle(std::shared_ptr<PlWaitState> pState);
    std::shared_ptr<PlWaitState> State() override;
    PlKernelObject* Duplicate() override;

private:
    std::shared_ptr<PlWaitState> m_pState;
};

// The state behind a handle, or nullptr (ERROR_INVALID_HANDLE) when the handle is not a
// waitable object.
std::shared_ptr<PlWaitState> PlStateFromHandle(HANDLE hObject);

// The state behind a handle as a given kind, or nullptr with ERROR_INVALID_HANDLE.
template <class T> std::shared_ptr<T> PlStateAs(HANDLE hObject)
{
    std::shared_ptr<T> p = std::dynamic_pointer_cast<T>(PlStateFromHandle(hObject));
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return p;
}

// Named objects of this process (events, semaphores, mutexes share one name space). Looks the
// name up; returns the live state or nullptr. Caller holds PlNameLock().
std::mutex& PlNameLock();
std::shared_ptr<PlWaitState> PlFindNamed(const char* pszName);
void PlRegisterNamed(const char* pszName, const std::shared_ptr<PlWaitState>& pState);
