// Test controls of the sound library and its music streaming. Not used by the engine.
//
// The fade timer: by default SoundFade starts the platform's periodic multimedia timer (40 ms)
// and the tick runs on the timer thread. A test replaces the start and stop with its own pair, so
// that ticks run only when the test calls SoundLibTestRunFadeTick.
#pragma once

#include "PlTypes.h"
#include "SoundLib.h"
#include "win32/Time.h"

// Starts a periodic timer calling pfnTick(id, 0, dwUser, 0, 0) every nPeriod ms; the id, or 0 on
// failure. Stops it; when it returns no tick runs any more (unless called from the tick itself).
typedef UINT (*SOUNDLIB_TIMER_START)(UINT nPeriod, LPTIMECALLBACK pfnTick, DWORD_PTR dwUser);
typedef void (*SOUNDLIB_TIMER_STOP)(UINT nTimer);

// Replaces the fade timer's start and stop (both null: the platform's timeSetEvent/timeKillEvent).
void SoundLibTestSetFadeTimer(SOUNDLIB_TIMER_START pfnStart, SOUNDLIB_TIMER_STOP pfnStop);
// A manual timer: start answers an id and records it, stop forgets it; ticks run only through
// SoundLibTestRunFadeTick. TRUE switches it in, FALSE back to the platform's timer.
void SoundLibTestUseManualFadeTimer(BOOL bManual);
// Runs one fade tick now on the calling thread, as the timer thread would (with the library lock).
void SoundLibTestRunFadeTick();
// The running fade timer's id (0 when none).
UINT SoundLibTestFadeTimer();
// Counts tick entries (before the tick takes the library lock), so a test can tell that a tick
// has started.
DWORD SoundLibTestTicksEntered();

// A sample's internals.
int SoundLibTestFormatFlags(SOUNDSAMPLE* pSample);
int SoundLibTestStateFlags(SOUNDSAMPLE* pSample);
int SoundLibTestFadeStep(SOUNDSAMPLE* pSample); // 0 when no fade runs
int SoundLibTestFadeCurrent(SOUNDSAMPLE* pSample);
LONGLONG SoundLibTestStreamPosition(SOUNDSAMPLE* pSample);
LPDIRECTSOUNDBUFFER SoundLibTestBuffer(SOUNDSAMPLE* pSample);
// The library's own (or lent) device.
LPDIRECTSOUND SoundLibTestDevice();
// Resets module-wide state a test may leave behind (over-long read count, path hook, file
// defaults, manual timer off). The library must be shut down.
void SoundLibTestReset();

// The read-ahead reader's refills: called with the bytes asked (32,768) and the bytes that came.
typedef void (*READAHEAD_REFILL_HOOK)(size_t nAsked, size_t nGot);
void ReadAheadTestSetRefillHook(READAHEAD_REFILL_HOOK pfnHook);
