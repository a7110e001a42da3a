// TicksAgainstFrames: a game loop on a thread of its own against frames drawn on the calling
// thread, for the threaded tests of the world screen and the creatures.
//
// The loop runs fnTick(i) for i = 0 .. nTicks - 1 with its sleeps hooked, setting the clock with
// fnSetClock to dwClockStart + 33 ms × (i + 1) before each tick, each tick inside the game
// loop's update scope (CGameLoopBody::CUpdateScope), so that a frame's hold stops it too. Every nTicksPerFrameWait ticks it
// waits until a frame has begun and ended after its last tick, so the two threads really overlap
// whatever the machine's speed. The calling thread draws frames with fnFrame until the loop is
// done, at most two a tick: the frame and the tick usually take the same lock, which does not
// queue its waiters, and a frame drawn again at once could keep the tick from ever taking it (on
// a loaded machine a run took minutes instead of seconds). Returns the number of frames drawn.
//
// Each thread blocks on a condition variable while it waits for the other, instead of spinning:
// spinning, the waits took a quarter of the threaded runs' processor time on two cores. The
// counters' lock is never held during a tick or a frame, so a tick and a frame drawn at the same
// time stay unordered for the thread checker, as they were with the counters as atomics.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "CGameLoopBody.h"
#include "PlTypes.h"
#include "win32/TestHooks.h"

inline int TicksAgainstFrames(int nTicks, int nTicksPerFrameWait, DWORD dwClockStart,
    const std::function<void(DWORD)>& fnSetClock, const std::function<void(int)>& fnTick,
    const std::function<void()>& fnFrame)
{
    // The counters, under the lock; a change is announced on the condition variable.
    std::mutex lock;
    std::condition_variable changed;
    int nFrames = 0;
    int nTicksDone = 0;
    bool bDone = false;
    constexpr int FRAMES_A_TICK = 2;
    std::thread loop([&] {
        PlHookSleep(TRUE);
        for (int i = 0; i < nTicks; i++) {
            fnSetClock(dwClockStart + 33u * static_cast<DWORD>(i + 1));
            {
                // Taken as the game loop takes it for an update: a frame's hold waits for the tick.
                CGameLoopBody::CUpdateScope update;
                fnTick(i);
            }
            std::unique_lock<std::mutex> guard(lock);
            // Counted as the tick is made known, so that the frames it allows are waited for.
            const int nSeen = nFrames;
            nTicksDone = i + 1;
            changed.notify_all();
            if (i % nTicksPerFrameWait == 0) {
                // A frame that starts after this point, to its end.
                changed.wait(guard, [&] { return nFrames >= nSeen + 2; });
            }
        }
        PlHookSleep(FALSE);
        std::lock_guard<std::mutex> guard(lock);
        bDone = true;
        changed.notify_all();
    });
    int nTickSeen = -1;
    int nFramesThisTick = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(lock);
            // At most FRAMES_A_TICK frames a tick: then the next tick (or the loop's end) is waited for.
            changed.wait(guard,
                [&] { return bDone || nTicksDone != nTickSeen || nFramesThisTick < FRAMES_A_TICK; });
            if (bDone) {
                break;
            }
            if (nTicksDone != nTickSeen) {
                nTickSeen = nTicksDone;
                nFramesThisTick = 0;
            }
        }
        fnFrame();
        nFramesThisTick++;
        std::lock_guard<std::mutex> guard(lock);
        nFrames++;
        changed.notify_all();
    }
    loop.join();
    return nFrames;
}
