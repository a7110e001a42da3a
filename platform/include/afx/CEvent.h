// CEvent: an event object in class form. Lock waits for it; SetEvent, ResetEvent and PulseEvent
// act as the kernel calls of the same names.
#pragma once

#include "afx/CSyncObject.h"

class CEvent : public CSyncObject {
public:
    // bInitiallyOwn: starts signalled. bManualReset: stays signalled until ResetEvent (else it
    // resets when it releases one waiter). A name shares the event within this process.
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = NULL,
        LPSECURITY_ATTRIBUTES lpsaAttribute = NULL);
    ~CEvent() override;

    BOOL SetEvent();
    BOOL PulseEvent();
    BOOL ResetEvent();
    // Nothing to give back; TRUE.
    BOOL Unlock() override;
    using CSyncObject::Unlock;
};
