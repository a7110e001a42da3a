// CCriticalSection: a recursive process-local lock (a CRITICAL_SECTION) in class form.
// The thread that holds it may lock it again; it must unlock it as often as it locked it.
#pragma once

#include "afx/CSyncObject.h"

class CCriticalSection : public CSyncObject {
public:
    CCriticalSection();
    ~CCriticalSection() override;

    operator CRITICAL_SECTION*() { return &m_sect; }

    // Waits for ever; always TRUE.
    BOOL Lock();
    // Waits up to dwTimeout ms (INFINITE: for ever); TRUE when the lock is held now.
    BOOL Lock(DWORD dwTimeout) override;
    BOOL Unlock() override;
    using CSyncObject::Unlock;

    CRITICAL_SECTION m_sect;
};
