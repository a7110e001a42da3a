// CCriticalSectionHold: a critical section held for the life of the object, taken straight on the
// section (no time-out path): for the short, frequent holds of the sound and pointer code.
#pragma once

#include "afx/CCriticalSection.h"

class CCriticalSectionHold {
public:
    explicit CCriticalSectionHold(CCriticalSection& cs)
        : m_cs(cs)
    {
        m_cs.Lock();
    }
    ~CCriticalSectionHold() { m_cs.Unlock(); }
    CCriticalSectionHold(const CCriticalSectionHold&) = delete;
    CCriticalSectionHold& operator=(const CCriticalSectionHold&) = delete;

private:
    CCriticalSection& m_cs;
};
