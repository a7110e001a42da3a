// CResLock: holds one of the resource manager's critical sections of the application object for
// one scope (the list, demand, service or write lock). Without an application object it holds
// nothing. Unlock and Lock leave and take the lock again inside the scope (the service loop leaves
// the list lock around each read step); the destructor leaves it only when held.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

class CResLock {
public:
    enum Which {
        LISTS, // m_csResLists: the seven lists, list membership, CRES_FREED, eviction
        DEMAND, // m_csResDemand: a demand's reading against the service steps; key-table changes
        SERVICE, // m_csResService: the partly read resource and the completion of reads
        WRITE, // m_csResWrite: file writes into the search directories
    };

    explicit CResLock(Which eWhich);
    ~CResLock();
    CResLock(const CResLock&) = delete;
    CResLock& operator=(const CResLock&) = delete;

    void Unlock();
    void Lock();

private:
    CRITICAL_SECTION* m_pcs;
    BOOL m_bHeld;
};
