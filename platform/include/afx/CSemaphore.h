// CSemaphore: a semaphore object in class form. Lock takes one count (waiting while it is 0);
// Unlock gives counts back.
#pragma once

#include "afx/CSyncObject.h"

class CSemaphore : public CSyncObject {
public:
    explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCTSTR pstrName = NULL,
        LPSECURITY_ATTRIBUTES lpsaAttributes = NULL);
    ~CSemaphore() override;

    // Gives one count back.
    BOOL Unlock() override;
    // Gives lCount back; the count before goes to *lprevCount when not null. FALSE (and no
    // change) when the count would pass the maximum.
    BOOL Unlock(LONG lCount, LPLONG lprevCount = NULL) override;
};
