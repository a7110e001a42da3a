// CTestRes: the test application's stand-in for the game's resource kinds (codes 1001 to 1022
// other than 1003 and 1004). A plain resource that keeps every base answer (IsTemporary FALSE,
// GetFixedSize -1, GetFixedOffset 0, OnLoaded doing nothing else) and counts, process-wide, its
// destructions and OnLoaded calls, so that tests see when the manager destroys an object or runs
// its loaded hook.
#pragma once

#include <atomic>

#include "CRes.h"

class CTestRes : public CRes {
public:
    CTestRes();
    ~CTestRes() override;

    // Counts the call, then the base.
    void OnLoaded() override;

    // Sets both counters to 0.
    static void ResetCounters();

    // Objects of this kind destroyed, and OnLoaded calls, since the last ResetCounters.
    static std::atomic<int> s_nDestroyed;
    static std::atomic<int> s_nOnLoaded;
};
