// CTimerWorld: the world clock of the game object.
//
// TEMPORARY stand-in: issue 21 (the game session) replaces it. It keeps the three constants from
// which game-time spans are computed: 15 ticks a second, 60 seconds a minute, 5 minutes a game hour
// (4500 ticks a game hour).
#pragma once

#include <atomic>

#include "PlTypes.h"

class CTimerWorld {
public:
    static constexpr BYTE TIMESCALE_SEC = 15;
    static constexpr BYTE TIMESCALE_MIN = 60;
    static constexpr BYTE TIMESCALE_HOUR = 5;

    CTimerWorld();

    // Starts the clock, unless the game's input mode is one of the cut-scene modes (0x1016E,
    // 0x3016E). The main thread starts it at an area's first render.
    void StartTime();
    void StopTime() { m_active = FALSE; }

    // The game time in ticks and the clock's active flag (read by the game loop while the main
    // thread may start the clock).
    DWORD m_gameTime;
    std::atomic<BOOL> m_active;
};
