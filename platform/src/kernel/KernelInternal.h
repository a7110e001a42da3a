// Kernel-area internals shared by its source files: thread and process states, the
// environment lock. Private to the kernel area.
#pragma once

#include "KernelWait.h"

#include <string>

// A thread (signalled when it has ended). Fields are guarded by the kernel lock.
class PlThreadState : public PlWaitState {
public:
    bool IsSignalled(const PlWaitContext& ctx) override;

    DWORD m_dwThreadId = 0;
    bool m_bFinished = false;
    DWORD m_dwExitCode = STILL_ACTIVE;
    DWORD m_dwSuspendCount = 0;
    int m_nPriority = 0;
};

// The calling thread's state; made on first use for threads the platform did not start.
std::shared_ptr<PlThreadState> PlCurrentThreadState();

// The process id behind a process handle (the pseudo-handle, a started child, an opened
// process), or 0 when the handle is not a process handle.
DWORD PlProcessIdOfHandle(HANDLE hProcess);

// Forgets the shared-library test hooks (part of PlResetKernelTestHooks).
void PlResetLibraryHooks();

// The environment is read and changed under this lock by the platform's own calls.
std::mutex& PlEnvironmentLock();
// The value of an environment variable, or an empty string (taking the environment lock).
std::string PlGetEnvironment(const char* pszName);

// Makes or finds an event or semaphore: with a name, one of this process's named objects.
// Sets the last error to ERROR_ALREADY_EXISTS (found) or ERROR_SUCCESS (made); a name used by
// another kind of object gives NULL with ERROR_INVALID_HANDLE.
template <class T, class Make> HANDLE PlCreateObject(LPCSTR lpName, Make make)
{
    std::shared_ptr<T> pState;
    if (lpName != nullptr && lpName[0] != '\0') {
        std::lock_guard<std::mutex> guard(PlNameLock());
        std::shared_ptr<PlWaitState> pFound = PlFindNamed(lpName);
        if (pFound) {
            pState = std::dynamic_pointer_cast<T>(pFound);
            if (!pState) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            SetLastError(ERROR_ALREADY_EXISTS);
            return PlMakeHandle(new PlWaitHandle(pState));
        }
        pState = make();
        PlRegisterNamed(lpName, pState);
    } else {
        pState = make();
    }
    SetLastError(ERROR_SUCCESS);
    return PlMakeHandle(new PlWaitHandle(pState));
}
