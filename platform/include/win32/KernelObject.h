// The kernel-object handle: every HANDLE the platform hands out (threads, events, semaphores,
// mutexes, files, find handles, timers) points at a PlKernelObject. CloseHandle deletes it.
//
// The platform keeps a table of the live objects, so that a stale or made-up handle (one already
// closed, or never handed out) is recognised and refused with ERROR_INVALID_HANDLE instead of
// being followed. Objects register themselves in the constructor and leave in the destructor.
#pragma once

#include "PlTypes.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

class PlKernelObject {
public:
    PlKernelObject();
    virtual ~PlKernelObject();
    PlKernelObject(const PlKernelObject&) = delete;
    PlKernelObject& operator=(const PlKernelObject&) = delete;

    // Waits up to dwMilliseconds (INFINITE: for ever) for the object to become signalled.
    // Returns WAIT_OBJECT_0, WAIT_TIMEOUT or, for objects that cannot be waited on, WAIT_FAILED
    // (the default, with ERROR_INVALID_HANDLE).
    virtual DWORD Wait(DWORD dwMilliseconds);

    // A new object standing for the same thing (DuplicateHandle), or nullptr when this kind of
    // object cannot be duplicated (the default).
    virtual PlKernelObject* Duplicate();

    // TRUE for the pseudo-handles of the current thread and process: CloseHandle leaves them
    // alone. FALSE by default.
    virtual BOOL IsPseudoHandle() const;
};

inline HANDLE PlMakeHandle(PlKernelObject* pObject)
{
    return static_cast<HANDLE>(pObject);
}

// The object behind the handle, or nullptr (with ERROR_INVALID_HANDLE as the last error) for
// NULL, INVALID_HANDLE_VALUE and handles that do not name a live object.
PlKernelObject* PlFromHandle(HANDLE hObject);

// Deletes the object behind the handle. FALSE (ERROR_INVALID_HANDLE) for NULL,
// INVALID_HANDLE_VALUE and handles already closed; TRUE without effect for pseudo-handles.
BOOL CloseHandle(HANDLE hObject);
