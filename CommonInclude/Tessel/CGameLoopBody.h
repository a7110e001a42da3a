// CGameLoopBody: the body of the game-loop thread, shared by every application object.
//
// The base library leaves the body of the game-loop thread to the application (MainThreadLoop);
// all applications pace it the same way, so they run this one: register the thread, set its
// priority, then, until the game-loop exit flag is set, wait for the frame timer (at most 100 ms;
// a time-out counts as a wake-up), sleep the adaptive yield, skip wake-ups that come earlier than
// 1000 / FRAME_RATE - 10 ms after the last update, and run one asynchronous update when the main
// thread has drawn the previous frame (m_bFrameDone), then ask for the next frame. A one-shot
// step request runs one update at once, without waiting and without pacing.
//
// The application owns the pacing state (the step request, the tick of the last paced update
// and the interval measured at the last tested wake-up) and hands it in by reference, since the
// game keeps it in globals and the test application in members. Everything here runs on the
// game-loop thread; the step request may be set from any thread.
//
// Each update runs under the update lock, after the loop has passed the gate. CHold lets another
// thread (the main thread's frame) see the game stand still between two updates: while it holds
// the gate no new update starts, and it takes the update lock once the running update is over.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CCriticalSection.h"

class CTessel;

class CGameLoopBody {
public:
    // Holds the game loop between two updates for its lifetime, when IsHeld says so. The holder
    // must hold no lock that an update may wait for: the update it waits for would wait for it.
    // The running update is waited for in short steps, but the hold gives up when the game loop
    // waits for the holder (pfnLoopWaits answers TRUE: the game loop waits for a frame, which the
    // holder is drawing) or after nLimitMs: a wait of the game loop that nobody announced costs
    // at most that long. On the game-loop thread itself, or inside the update, it holds at once
    // (the locks are recursive).
    class CHold {
    public:
        CHold(DWORD nLimitMs, BOOL (*pfnLoopWaits)());
        ~CHold();
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

        BOOL IsHeld() const { return m_bHeld; }

    private:
        BOOL m_bHeld;
    };

    // One update's share of the two locks, as the loop takes it: the gate passed (a holder goes
    // first), then the update lock for the object's lifetime. Whatever runs updates on a thread
    // of its own takes it too, so that a hold waits for those updates as for the loop's.
    class CUpdateScope {
    public:
        CUpdateScope();
        ~CUpdateScope();
        CUpdateScope(const CUpdateScope&) = delete;
        CUpdateScope& operator=(const CUpdateScope&) = delete;
    };

    CGameLoopBody(CTessel& cApp, std::atomic<BOOL>& bStepRequest, DWORD& nLastUpdateTick, DWORD& nUpdateInterval);

    // The whole body: RegisterThread, SetPriorities, then Step until the game-loop exit flag is
    // set (or a wait is abandoned).
    void Run();
    // Time-critical priority; the first time any game-loop body runs (the application's
    // m_bThreadPrioritySet, which it then sets), on the NT family (platform id 2) and with
    // [Program Options] "NT Smooth Sound" (default 1) non-zero, highest instead.
    void SetPriorities();
    // One pass of the loop: the step request or the timer wait, the yield, the interval test,
    // the update and the exit check. FALSE when the wait was abandoned and the body is to end.
    BOOL Step();

private:
    CTessel& m_cApp;
    std::atomic<BOOL>& m_bStepRequest;
    DWORD& m_nLastUpdateTick;
    DWORD& m_nUpdateInterval;
};
