// TicksAgainstFrames: a game loop on a thread of its own against frames drawn on the calling
// thread, for the threaded tests of the world screen and the creatures.
//
// The loop runs fnTick(i) for i = 0 .. nTicks - 1 with its sleeps hooked, setting the clock with
// fnSetClock to dwClockStart + 33 ms × (i + 1) before each tick. Every nTicksPerFrameWait ticks it
// waits until a frame has begun and ended after its last tick, so the two threads really overlap
// whatever the machine's speed. The calling thread draws frames with fnFrame until the loop is
// done. Returns the number of frames drawn.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "PlTypes.h"
#include "win32/TestHooks.h"

inline int TicksAgainstFrames(int nTicks, int nTicksPerFrameWait, DWORD dwClockStart,
    const std::function<void(DWORD)>& fnSetClock, const std::function<void(int)>& fnTick,
    const std::function<void()>& fnFrame)
{
    std::atomic<int> nFrames { 0 };
    std::atomic<bool> bDone { false };
    std::thread loop([&] {
        PlHookSleep(TRUE);
        for (int i = 0; i < nTicks; i++) {
            fnSetClock(dwClockStart + 33u * static_cast<DWORD>(i + 1));
            fnTick(i);
            if (i % nTicksPerFrameWait == 0) {
                // A frame that starts after this point, to its end.
                const int nSeen = nFrames.load();
                while (nFrames.load() < nSeen + 2) {
                    std::this_thread::yield();
                }
            }
        }
        PlHookSleep(FALSE);
        bDone = true;
    });
    while (!bDone) {
        fnFrame();
        nFrames++;
    }
    loop.join();
    return nFrames.load();
}
