// TicksAgainstFrames: a game loop on a thread of its own against frames drawn on the calling
// thread, for the threaded tests of the world screen and the creatures.
//
// The loop runs fnTick(i) for i = 0 .. nTicks - 1 with its sleeps hooked, setting the clock with
// fnSetClock to dwClockStart + 33 ms × (i + 1) before each tick. Every nTicksPerFrameWait ticks it
// waits until a frame has begun and ended after its last tick, so the two threads really overlap
// whatever the machine's speed. The calling thread draws frames with fnFrame until the loop is
// done, at most two a tick: the frame and the tick usually take the same lock, which does not
// queue its waiters, and a frame drawn again at once could keep the tick from ever taking it (on
// a loaded machine a run took minutes instead of seconds). Returns the number of frames drawn.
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
    std::atomic<int> nTicksDone { 0 };
    std::atomic<bool> bDone { false };
    constexpr int FRAMES_A_TICK = 2;
    std::thread loop([&] {
        PlHookSleep(TRUE);
        for (int i = 0; i < nTicks; i++) {
            fnSetClock(dwClockStart + 33u * static_cast<DWORD>(i + 1));
            fnTick(i);
            // Counted before the tick is made known, so that the frames it allows are waited for.
            const int nSeen = nFrames.load();
            nTicksDone = i + 1;
            if (i % nTicksPerFrameWait == 0) {
                // A frame that starts after this point, to its end.
                while (nFrames.load() < nSeen + 2) {
                    std::this_thread::yield();
                }
            }
        }
        PlHookSleep(FALSE);
        bDone = true;
    });
    int nTickSeen = -1;
    int nFramesThisTick = 0;
    while (!bDone) {
        const int nTick = nTicksDone.load();
        if (nTick != nTickSeen) {
            nTickSeen = nTick;
            nFramesThisTick = 0;
        }
        if (nFramesThisTick >= FRAMES_A_TICK) {
            std::this_thread::yield();
            continue;
        }
        fnFrame();
        nFrames++;
        nFramesThisTick++;
    }
    loop.join();
    return nFrames.load();
}
