// CTimerWorld: the world clock of the game object.
//
// TEMPORARY stand-in: issue 21 (the game session) replaces it. It keeps the three constants from
// which game-time spans are computed: 15 ticks a second, 60 seconds a minute, 5 minutes a game hour
// (4500 ticks a game hour).
#pragma once

#include "PlTypes.h"

class CTimerWorld {
public:
    static constexpr BYTE TIMESCALE_SEC = 15;
    static constexpr BYTE TIMESCALE_MIN = 60;
    static constexpr BYTE TIMESCALE_HOUR = 5;

    CTimerWorld();

    // The game time in ticks and the clock's active flag.
    DWORD m_gameTime;
    BOOL m_active;

    // ---- stopping the clock (area light owner) ----
    // Stops the clock (recorded: "CTimerWorld::StopTime").
    void StopTime();
    // ---- end stopping the clock ----
};
