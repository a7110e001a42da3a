// The kernel-object handle: every HANDLE the platform hands out (threads, events, semaphores,
// mutexes, files, find handles, timers) points at a PlKernelObject. CloseHandle deletes it.
#pragma once

#include "PlTypes.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

class PlKernelObject {
public:
    virtual ~PlKernelObject() = default;

    // Waits up to dwMilliseconds (INFINITE: for ever) for the object to become signalled.
    // Returns WAIT_OBJECT_0, WAIT_TIMEOUT or, for objects that cannot be waited on, WAIT_FAILED.
    virtual DWORD Wait(DWORD dwMilliseconds);
};

inline HANDLE PlMakeHandle(PlKernelObject* pObject) { return static_cast<HANDLE>(pObject); }

// The object behind a handle, or nullptr for NULL and INVALID_HANDLE_VALUE.
PlKernelObject* PlFromHandle(HANDLE hObject);

// Deletes the object behind the handle. FALSE for NULL and INVALID_HANDLE_VALUE.
BOOL CloseHandle(HANDLE hObject);
