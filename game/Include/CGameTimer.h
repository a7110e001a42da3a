// CGameTimer: one object timer of a scripted object: the time left in seconds and the timer id.
// The object's timer list owns its records; CGameAIBase::UpdateTimers counts them down and sends
// trigger 34 with the id when one runs out.
#pragma once

#include "PlTypes.h"

class CGameTimer {
public:
    CGameTimer(LONG nTime, BYTE nTimerId)
        : m_time(nTime)
        , m_timerID(nTimerId)
    {
    }

    LONG m_time;
    BYTE m_timerID;
};
