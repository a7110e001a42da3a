// The timing test of CGameEffect::IsTimingDue against a game tick read once, for the list walks
// that test every effect of a list (the clock does not move during such a walk).
#pragma once

#include "CGameEffect.h"

namespace EffectTiming {

// The world clock's game tick (0 without a game).
DWORD Now();

// Turns a fresh mode 0 (seconds) or 10 (ticks) into the tick it ends at, counted from nNow.
void Start(CGameEffect& effect, DWORD nNow);

// CGameEffect::IsTimingDue at the tick nNow: a fresh mode 0 or 10 is converted (FALSE); TRUE for a
// running or waiting effect whose tick has come; else FALSE.
inline BOOL IsDue(CGameEffect& effect, DWORD nNow)
{
    switch (effect.m_timing) {
    case CGameEffect::TIMING_ABSOLUTE:
    case CGameEffect::TIMING_WAIT_DURATION:
    case CGameEffect::TIMING_WAIT_PERMANENT:
    case CGameEffect::TIMING_WAIT_EQUIPPED:
        return nNow >= effect.m_duration;
    case CGameEffect::TIMING_DURATION:
    case CGameEffect::TIMING_DURATION_TICKS:
        Start(effect, nNow);
        return FALSE;
    default:
        return FALSE;
    }
}

// The whole seconds from the tick nNow to the end tick nEnd, the duration of a delayed effect that
// undoes a timed one when it ends. The difference is taken as signed: an end tick that has passed
// (the effect started on its last tick, or its timing keeps no end tick) leaves no time, where an
// unsigned difference would wrap to years.
inline LONG RemainingSeconds(DWORD nEnd, DWORD nNow)
{
    const LONG nTicks = static_cast<LONG>(nEnd - nNow);
    return nTicks > 0 ? nTicks / 15 : 0;
}

// The ticks from the tick nNow to the end tick nEnd: 0 when the end is not after nNow (an effect
// whose end has passed, or a permanent one whose end tick is 0), where an unsigned difference
// would wrap to about four billion ticks.
inline DWORD RemainingTicks(DWORD nEnd, DWORD nNow)
{
    return nEnd > nNow ? nEnd - nNow : 0;
}

} // namespace EffectTiming
