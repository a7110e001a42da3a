// CSingleLock: holds one synchronisation object for the life of a scope. The destructor
// unlocks the object when this lock still holds it. Use one CSingleLock from one thread.
#pragma once

#include "afx/CSyncObject.h"

class CSingleLock {
public:
    // bInitialLock: lock at once, waiting for ever.
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    // Waits up to dwTimeOut ms; TRUE when the object is held now. Locking again while this lock
    // already holds the object changes nothing and answers TRUE, so one Unlock always frees it.
    BOOL Lock(DWORD dwTimeOut = INFINITE);
    // Unlocks when held; TRUE when this lock does not hold the object afterwards.
    BOOL Unlock();
    BOOL Unlock(LONG lCount, LPLONG lPrevCount = NULL);
    BOOL IsLocked() { return m_bAcquired; }

protected:
    CSyncObject* m_pObject;
    HANDLE m_hObject;
    BOOL m_bAcquired;
};
