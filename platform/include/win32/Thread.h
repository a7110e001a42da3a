// Threads: creation, identity, suspend counts, priorities and exit codes.
//
// A thread handle is a kernel object (KernelObject.h) that is signalled when the thread's
// function has returned; it can be waited on and must be closed with CloseHandle, except the
// handle of _beginthread (below). GetCurrentThread returns a pseudo-handle that always means
// "the calling thread" and that CloseHandle leaves alone.
//
// Suspension. A thread can suspend itself: SuspendThread(GetCurrentThread()) or on its own real
// handle raises its suspend count and blocks the thread until other threads have brought the
// count back to 0 with ResumeThread. Suspending ANOTHER running thread at an arbitrary point
// cannot be done safely with POSIX threads (it may hold the allocator's or a library's lock), so
// SuspendThread on another thread only records the request: the count goes up and the previous
// count is returned, but the thread keeps running. ResumeThread brings the count down again.
// A thread created with CREATE_SUSPENDED really waits before its function until resumed.
//
// Priorities are recorded and reported back, not applied: the scheduler of an ordinary user
// cannot raise a thread's priority, and lowering it gains nothing.
#pragma once

#include "win32/Kernel.h"

#include <cstdint>

#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

#define MAXIMUM_SUSPEND_COUNT 127u

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

// Starts a thread running pfnStart(pArg). The stack size is a minimum (0: the default). Returns
// the thread handle as a number, or (uintptr_t)-1 on failure. The handle stays valid for the
// rest of the process, also after the thread has ended, so that suspend, resume and wait calls on
// it never touch freed memory; closing it with CloseHandle is allowed but not needed.
uintptr_t _beginthread(void(__cdecl* pfnStart)(void*), unsigned nStackSize, void* pArg);
// Starts a thread running pfnStart(pArg); its return value becomes the exit code. nInitFlag may
// be CREATE_SUSPENDED. The id goes to *pThreadId when not null. Returns the handle (close it with
// CloseHandle) or 0 on failure.
uintptr_t _beginthreadex(void* pSecurity, unsigned nStackSize, unsigned(__stdcall* pfnStart)(void*),
    void* pArg, unsigned nInitFlag, unsigned* pThreadId);
// The same with the kernel's argument types; NULL on failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId);

// The pseudo-handle of the calling thread.
HANDLE GetCurrentThread();
// The calling thread's system-wide id (the kernel's thread id, never 0).
DWORD GetCurrentThreadId();
// The id of the thread behind a handle; 0 for a bad handle.
DWORD GetThreadId(HANDLE hThread);

// Raises the suspend count and returns the count before, or (DWORD)-1 on failure (bad handle,
// count at MAXIMUM_SUSPEND_COUNT, thread already ended). On the calling thread it blocks until
// the count is back at 0; on another thread it only records the request (see above).
DWORD SuspendThread(HANDLE hThread);
// Lowers the suspend count (when above 0) and returns the count before: 1 for a thread that
// was suspended once (it continues now), 0 for a running thread. (DWORD)-1 for a bad handle.
DWORD ResumeThread(HANDLE hThread);

BOOL SetThreadPriority(HANDLE hThread, int nPriority);
// The recorded priority; THREAD_PRIORITY_ERROR_RETURN for a bad handle.
int GetThreadPriority(HANDLE hThread);

// STILL_ACTIVE while the thread runs, then its exit code (0 for _beginthread threads).
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);

// Test hook: the next nCount thread starts of the process (_beginthread, _beginthreadex,
// CreateThread) fail as if the system had no room for another thread (ERROR_NOT_ENOUGH_MEMORY);
// 0 cancels what is left. Production code never calls it.
void PlHookThreadStartFailure(int nCount);
