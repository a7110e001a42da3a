// Clocks and the multimedia timer.
//
// GetTickCount and timeGetTime read the same clock: milliseconds of the system's steady
// (monotonic) clock, cut to 32 bits, so they wrap to 0 after 2^32 ms and differences must be
// taken as unsigned 32-bit values ("now - then"). QueryPerformanceCounter reads the same steady
// clock at a finer grain.
//
// The multimedia timer runs every callback on one timer thread of its own, on the steady clock.
// A periodic timer keeps its cadence: each due time is the previous due time plus the period,
// not "now" plus the period, so callbacks that run late do not make the timer drift. When the
// timer thread falls more than a whole period behind (the machine stalled), the missed ticks are
// dropped rather than delivered in a burst.
#pragma once

#include "win32/Kernel.h"

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
typedef LARGE_INTEGER* PLARGE_INTEGER;

typedef UINT MMRESULT;

#define TIMERR_NOERROR 0u
#define MMSYSERR_NOERROR 0u
#define MMSYSERR_INVALPARAM 11u
#define TIMERR_NOCANDO 97u
#define TIMERR_STRUCT 129u

#define TIME_ONESHOT 0x0000u
#define TIME_PERIODIC 0x0001u
#define TIME_CALLBACK_FUNCTION 0x0000u
#define TIME_CALLBACK_EVENT_SET 0x0010u
#define TIME_CALLBACK_EVENT_PULSE 0x0020u
#define TIME_KILL_SYNCHRONOUS 0x0100u

struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};
typedef TIMECAPS* LPTIMECAPS;

typedef void(CALLBACK* LPTIMECALLBACK)(
    UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

// Milliseconds on the steady clock, 32 bits, wrapping.
DWORD GetTickCount();
// The same clock as GetTickCount.
DWORD timeGetTime();

// The steady clock in ticks of 1/QueryPerformanceFrequency seconds (10 MHz). Always TRUE.
BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

// Starts a timer that fires after uDelay ms (1..1000000), once (TIME_ONESHOT) or every uDelay ms
// (TIME_PERIODIC). With TIME_CALLBACK_FUNCTION, lpTimeProc(id, 0, dwUser, 0, 0) runs on the timer
// thread; with TIME_CALLBACK_EVENT_SET (or _PULSE) lpTimeProc is really an event HANDLE that is
// set (or pulsed). uResolution is accepted and not needed. Returns the timer id, 0 on failure.
// A one-shot timer is gone after it fired.
MMRESULT timeSetEvent(
    UINT uDelay, UINT uResolution, LPTIMECALLBACK lpTimeProc, DWORD_PTR dwUser, UINT fuEvent);
// Stops a timer. When it returns, the callback does not run any more: a callback that is
// running on the timer thread at that moment is waited for (unless timeKillEvent is called by
// that very callback), so do not call it while holding a lock that the callback takes.
// TIMERR_NOERROR, or MMSYSERR_INVALPARAM for an unknown id.
MMRESULT timeKillEvent(UINT uTimerID);
// The timer thread always works at millisecond precision; these check the period (1..1000000)
// and change nothing.
MMRESULT timeBeginPeriod(UINT uPeriod);
MMRESULT timeEndPeriod(UINT uPeriod);
// wPeriodMin 1, wPeriodMax 1000000.
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);

// Ends the timer thread when no timer is set and no callback runs (TRUE; FALSE and nothing done
// otherwise): at a program's end, or before a test forks a process with no thread but its own.
// The next timeSetEvent starts the thread again.
BOOL PlStopIdleTimerThread();

// Test hook: TRUE puts the timer thread on a test clock that stands still until
// PlAdvanceTimerClock moves it (timers set meanwhile are due on that clock); FALSE returns it to
// the real clock. PlAdvanceTimerClock returns once every tick due by the new time has fired and
// its callback has returned; called by a callback, it only moves the clock.
void PlHookTimerClock(BOOL bHook);
void PlAdvanceTimerClock(DWORD dwMilliseconds);

// Test hook: adds dwOffset to what GetTickCount and timeGetTime report (0 turns it off), so
// tests can move the clock close to its 32-bit wrap.
void PlSetTickCountOffset(DWORD dwOffset);
// Test hook: stops (TRUE) or restarts (FALSE) the clock that GetTickCount and timeGetTime
// report, so a test can run a step of any length without a second boundary falling inside it.
// Timers, sleeps and the kernel waits keep the real clock, but code that times itself with
// GetTickCount (the message wait, the engine's thread joins and archive waits) sees the clock
// stand still: freeze it only around steps that do not wait out a time-out.
void PlFreezeTickCount(BOOL bFreeze);
