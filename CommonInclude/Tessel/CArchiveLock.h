// CArchiveLock: holds the application's archive lock (CTessel::m_csResArchives) for one scope.
// Without an application object (tools and some tests) it holds nothing.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

class CArchiveLock {
public:
    CArchiveLock();
    ~CArchiveLock();
    CArchiveLock(const CArchiveLock&) = delete;
    CArchiveLock& operator=(const CArchiveLock&) = delete;

    // Leaves the lock for nMilliseconds and takes it again: for waits on another thread's work
    // (such as a cache copy) that must not hold the lock meanwhile.
    void SleepUnlocked(DWORD nMilliseconds);

private:
    CRITICAL_SECTION* m_pcs;
};
