// Kernel synchronisation: critical sections, events, semaphores, mutexes, waits and sleeps.
//
// Critical sections are recursive process-local locks (a pthread recursive mutex). Events,
// semaphores and mutexes are kernel objects behind a HANDLE (see KernelObject.h): they can be
// waited on with WaitForSingleObject / WaitForMultipleObjects and are deleted by CloseHandle.
// Every function here may be called from any thread.
//
// Names: an unnamed object is private to whoever holds its handle. A named event or semaphore is
// shared by name inside this process only. A named mutex is shared with other processes of the
// same user through a lock file (see CreateMutex).
#pragma once

#include "PlTypes.h"
#include "win32/Errors.h"
#include "win32/KernelObject.h"

#include <pthread.h>

// Calling-convention words of the original declarations; they mean nothing on this platform.
#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef APIENTRY
#define APIENTRY
#endif
#ifndef __cdecl
#define __cdecl
#endif
#ifndef __stdcall
#define __stdcall
#endif

typedef size_t SIZE_T;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define WAIT_ABANDONED_0 WAIT_ABANDONED
#define WAIT_IO_COMPLETION 0x000000C0u
#define MAXIMUM_WAIT_OBJECTS 64u

#define STILL_ACTIVE 259u

// Access rights and flags accepted (and not checked) by the Open/Duplicate calls.
#define SYNCHRONIZE 0x00100000u
#define EVENT_ALL_ACCESS 0x001F0003u
#define EVENT_MODIFY_STATE 0x0002u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define SEMAPHORE_ALL_ACCESS 0x001F0003u
#define DUPLICATE_CLOSE_SOURCE 0x00000001u
#define DUPLICATE_SAME_ACCESS 0x00000002u

// ---- critical sections -------------------------------------------------------------------
// A recursive lock: the thread that holds it may enter it again and must leave it as often as it
// entered. Entering blocks while another thread holds it.
struct CRITICAL_SECTION {
    pthread_mutex_t m_mutex;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD dwSpinCount);
void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
// Enters without waiting: TRUE when the calling thread now holds the section (also when it
// already held it), FALSE when another thread holds it.
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
// Enters, waiting at most dwMilliseconds (INFINITE: for ever). TRUE when entered. Used by
// CCriticalSection::Lock(DWORD); not a classic call.
BOOL PlEnterCriticalSectionTimed(LPCRITICAL_SECTION lpCriticalSection, DWORD dwMilliseconds);

// ---- events ------------------------------------------------------------------------------
// A manual-reset event stays signalled until ResetEvent and releases every waiter; an
// auto-reset event releases exactly one waiter and becomes non-signalled again. With a name,
// a second CreateEvent of the same name in this process returns a new handle to the same event
// and sets ERROR_ALREADY_EXISTS; otherwise the last error becomes ERROR_SUCCESS.
HANDLE CreateEvent(
    LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
HANDLE CreateEventA(
    LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
// Releases the threads waiting right now (all of them for a manual-reset event, one for an
// auto-reset event) and leaves the event non-signalled. Without waiters it only resets.
BOOL PulseEvent(HANDLE hEvent);

// ---- semaphores --------------------------------------------------------------------------
// A count between 0 and lMaximumCount; a wait takes one, ReleaseSemaphore gives some back.
HANDLE CreateSemaphore(
    LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName);
HANDLE CreateSemaphoreA(
    LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName);
// Adds lReleaseCount (> 0) to the count and stores the count before in *lpPreviousCount (when
// not null). Fails with ERROR_TOO_MANY_POSTS, changing nothing, when the count would pass the
// maximum.
BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);

// ---- mutexes -----------------------------------------------------------------------------
// A recursive lock owned by one thread; a wait acquires it, ReleaseMutex gives it back. When the
// owning thread ends without releasing it, the next wait gets WAIT_ABANDONED (and the mutex).
//
// Without a name the mutex is private to this process. With a name it stands for a lock file
// in the user's temporary folder ($TMPDIR or /tmp; the name is reduced to a safe file name, so it
// can never leave that folder), locked with flock while a thread of this process owns the
// mutex; the system drops the lock when the process dies, so a crashed instance never blocks the
// name. When another process holds the lock at creation time, the handle is still returned and
// the last error is ERROR_ALREADY_EXISTS (bInitialOwner is then not granted); the same holds for
// a name this process has already opened. Otherwise the last error becomes ERROR_SUCCESS.
// "Exists" therefore means "held" across processes: a name another process has opened but does
// not own is not seen. Waits on a named mutex that another process holds poll every few ms.
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own the mutex.
BOOL ReleaseMutex(HANDLE hMutex);

// ---- waits -------------------------------------------------------------------------------
// Waits up to dwMilliseconds (0: just test, INFINITE: for ever) for the object to be signalled
// and, for auto-reset events, semaphores and mutexes, takes it. WAIT_OBJECT_0, WAIT_TIMEOUT,
// WAIT_ABANDONED (mutex of a thread that ended) or WAIT_FAILED (bad handle, object that cannot
// be waited on). Threads and processes are signalled when they end.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable);
// Wait-any (bWaitAll FALSE): WAIT_OBJECT_0 + the index of the first signalled object, which
// alone is taken. Wait-all: WAIT_OBJECT_0 once all are signalled at the same time; they are then
// all taken together. WAIT_ABANDONED_0 (+ index) when a mutex taken was abandoned.
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);

// For the platform's own use: a function called after any kernel object changed state in a way
// that may release a waiter (an event set, a semaphore released, a thread ended ...). It runs
// with the kernel's lock held, so it must only wake its waiter and take no other kernel call.
// The message layer uses it so that a wait for messages and handles ends as soon as a handle is
// signalled.
typedef void (*PL_KERNEL_SIGNAL_LISTENER)(void* pContext);
void PlAddKernelSignalListener(PL_KERNEL_SIGNAL_LISTENER pfnListener, void* pContext);
void PlRemoveKernelSignalListener(PL_KERNEL_SIGNAL_LISTENER pfnListener, void* pContext);

// Test hook: the number of threads inside WaitForSingleObject or WaitForMultipleObjects for the
// object at this moment; 0 for a handle that cannot be waited on. A test waits for it instead
// of sleeping and hoping that another thread has reached its wait: a PulseEvent, for one, only
// releases threads already waiting.
DWORD PlGetWaitingThreadCount(HANDLE hObject);

// Sleeps the calling thread. Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD dwMilliseconds);
// As Sleep; there are no asynchronous procedure calls here, so it always returns 0.
DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable);

// ---- handles -----------------------------------------------------------------------------
// A second handle to the same thread, process, event, semaphore or mutex (both handles must be
// closed). The process handles must be GetCurrentProcess() (or a handle to this process).
// dwOptions DUPLICATE_CLOSE_SOURCE closes hSourceHandle. Other objects: ERROR_NOT_SUPPORTED.
BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
    LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions);
