// CFrameWait: tells the main thread's frame that the game loop waits for a frame to be drawn.
//
// The frame shares the objects it draws and waits while the game loop holds one (the game loop
// holds each creature for its update, which ends soon). But the game loop may hold an object
// while it waits for a frame (an area load with the traveller held, a save): a frame that waited
// then would never end. While a CFrameWait::CScope lives on the game loop, a frame leaves out the
// objects the game loop holds instead of waiting for them.
#pragma once

#include <atomic>

#include "PlTypes.h"

class CFrameWait {
public:
    // TRUE while a scope lives (any thread).
    static BOOL GameLoopWaits() { return s_nWaiting.load(std::memory_order_acquire) > 0 ? TRUE : FALSE; }

    // Marks the game loop as waiting for a frame for its lifetime.
    class CScope {
    public:
        CScope() { s_nWaiting.fetch_add(1, std::memory_order_acq_rel); }
        ~CScope() { s_nWaiting.fetch_sub(1, std::memory_order_acq_rel); }
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
    };

private:
    static inline std::atomic<int> s_nWaiting { 0 };
};
