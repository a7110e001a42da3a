// CSyncObject: the base of the class library's synchronisation objects (CCriticalSection,
// CEvent, CSemaphore). It owns the kernel handle m_hObject (NULL for a critical section) and
// closes it when destroyed. Lock and Unlock may be called from any thread; CSingleLock is the
// usual way to pair them.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

class CSyncObject {
public:
    explicit CSyncObject(LPCTSTR pstrName);
    virtual ~CSyncObject();
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    operator HANDLE() const { return m_hObject; }

    // Waits up to dwTimeout ms for the object: TRUE when it was acquired (WAIT_OBJECT_0).
    virtual BOOL Lock(DWORD dwTimeout = INFINITE);
    virtual BOOL Unlock() = 0;
    // Releases lCount (semaphores); the base does nothing and answers TRUE.
    virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = NULL);

    HANDLE m_hObject;
};
