// CTimerWorld: the world clock of one game.
//
// Game time is an unsigned 32-bit count of ticks (15 a second of game time, 4500 a game hour,
// 108000 a game day) that wraps modulo 2^32. While the clock runs it advances one tick on every
// second update of the game loop and tells the visible area when dawn, day, dusk and night begin
// and how far a dawn or dusk has got. It jumps forward for rests, travel, scripts and the console
// and hands the skipped time to the world screen, keeps the clocks of a session in step with the
// host's, and turns a game time into talk-table tokens through the MONTHS and YEARS calendar
// tables (GetCurrentTimeString).
//
// The area's day and night operations have these names here: StartDawn and StartDusk (the
// preparations 450 ticks ahead, "PrepareDawn"/"PrepareDusk"), UpdateDawn and UpdateDusk (the
// blend levels, "SetDawnLevel"/"SetDuskLevel"), SetDay and SetNight.
//
// Threads: ticks, jumps, starts, stops and synchronisations run on the game-loop thread. The
// render path reads the time and the running flag while the game loop changes them, so both are
// relaxed atomics; the blend level is the game loop's alone. The clock holds no lock.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CString.h"

class C2DArray;
class CGameArea;

class CTimerWorld {
public:
    // The time scale.
    static constexpr BYTE TIMESCALE_MSEC_PER_SEC = 15; // ticks per second of game time
    static constexpr BYTE TIMESCALE_SEC_PER_MIN = 60; // seconds per game minute (900 ticks)
    static constexpr BYTE TIMESCALE_MIN_PER_HOUR = 5; // game minutes per game hour
    static constexpr BYTE TIMESCALE_HOUR_PER_DAY = 24;
    static constexpr DWORD TIMESCALE_HOUR_SIZE = 4500; // ticks per game hour
    static constexpr DWORD TIMESCALE_DAY_SIZE = 108000; // ticks per game day
    static_assert(TIMESCALE_HOUR_SIZE == DWORD(TIMESCALE_MSEC_PER_SEC) * TIMESCALE_SEC_PER_MIN * TIMESCALE_MIN_PER_HOUR);
    static_assert(TIMESCALE_DAY_SIZE == TIMESCALE_HOUR_SIZE * TIMESCALE_HOUR_PER_DAY);

    // Times of day in ticks: dawn begins (hour 6), full day (7), dusk begins (21), full night (22).
    // A dawn and a dusk last one hour; the area prepares for each 450 ticks ahead.
    static constexpr DWORD TIME_DAWN = 27000;
    static constexpr DWORD TIME_DAY = 31500;
    static constexpr DWORD TIME_DUSK = 94500;
    static constexpr DWORD TIME_NIGHT = 99000;
    static constexpr DWORD TIME_PREPARE_AHEAD = 450;

    // The smallest jump that moves the clock is one tick more than a game minute: every object's
    // time compression needs more than that.
    static constexpr DWORD MINIMUM_JUMP = DWORD(TIMESCALE_MSEC_PER_SEC) * TIMESCALE_SEC_PER_MIN;

    // Stopped, time 0, blend level 0.
    CTimerWorld();

    // One tick of the game loop (the world screen's tick passes FALSE): nothing while stopped
    // unless bForce, nothing on an odd update count of the application; otherwise one tick more
    // and CheckDayNightTransition.
    void UpdateTime(BOOL bForce);
    // Tells the loaded visible area of the moment of the day that this tick reached: full day,
    // full night, the two preparations and each change of the dawn or dusk blend level.
    void CheckDayNightTransition();
    // Puts the loaded visible area into the light state of the present time of day (after every
    // jump, at game set-up, after the game record is read, when a client adopts the host's time).
    void UpdateDayNight();
    // Jumps to the next moment whose time of day is timeOfDay (a target of a day or more jumps
    // further than a day); jumps of a game minute or less are ignored.
    void AdvanceCurrentTime(DWORD timeOfDay);
    // Jumps deltaTime ticks ahead: ignored for a game minute or less; a client asks the host
    // instead; otherwise the host tells every player, the area's light follows and the world
    // screen gets the skipped time to let the loaded areas catch up.
    void AddCurrentTime(DWORD deltaTime);
    // A time synchronisation from the host (the session message layer calls it on a client):
    // the host's time is taken when bAdvanced or when this clock is more than 5 ticks off, with
    // UpdateDayNight; with bAdvanced the host's lead (none when this clock is ahead) becomes the world
    // screen's skipped time.
    // Nothing outside a session or on the host.
    void OnTimeSynchronize(DWORD nTime, BOOL bAdvanced);
    // Lets the clock run; outside the cut-scene input modes an interface that StopTime showed is
    // hidden again.
    void StartTime();
    // Holds the clock, taking the last tick back; outside the cut-scene input modes a hidden
    // interface is shown for the pause and counted.
    void StopTime();

    // Sets the time tokens of the talk table for nTime and answers in sResult the text of
    // strFormat with them: "MINUTE", "HOUR", "DAY", "MONTH", "YEAR", "MONTHNAME", "DAYANDMONTH",
    // "GAMEDAY", "GAMEDAYS", "DURATION", "DURATIONNOAND". The calendar is the game's MONTHS and
    // YEARS tables, read on every call. A calendar without a month of at least one day stops on
    // "dwMonthsPerYear > 0".
    static void GetCurrentTimeString(DWORD nTime, STRREF strFormat, CString& sResult);
    // The same over the given calendar tables.
    static void GetCurrentTimeString(
        DWORD nTime, STRREF strFormat, CString& sResult, const C2DArray& tMonths, const C2DArray& tYears);
    // The months of a calendar: rows "0", "1", ... up to the first whose "DAYS" reads 0 (a
    // negative count reads 0; rows past the table's row count end the year). The number of
    // months, and in *pnDaysPerYear the sum of their days.
    static DWORD CountMonths(const C2DArray& tMonths, ULONGLONG* pnDaysPerYear);

    // The names of the time tokens.
    static const char* const TOKEN_MINUTE;
    static const char* const TOKEN_HOUR;
    static const char* const TOKEN_DAY;
    static const char* const TOKEN_MONTH;
    static const char* const TOKEN_YEAR;
    static const char* const TOKEN_MONTHNAME;
    static const char* const TOKEN_DAYANDMONTH;
    static const char* const TOKEN_GAMEDAY;
    static const char* const TOKEN_GAMEDAYS;
    static const char* const TOKEN_DURATION;
    static const char* const TOKEN_DURATIONNOAND;

    // "TKMain: rest, dream <n>, clock <t>" in the game's log: the rest's dream (-1 none) and the
    // clock after its jump. The host tells it when it rests; a client's rest keeps its dream in
    // m_nRestLineDream until the host's jump arrives, and tells it then with the host's clock.
    static void LogRest(LONG nDream, DWORD nClock);
    static constexpr LONG NO_REST_LINE = -2;
    LONG m_nRestLineDream = NO_REST_LINE;

    // Game time in ticks.
    std::atomic<DWORD> m_gameTime;
    // Nonzero while the clock runs.
    std::atomic<BYTE> m_active;
    // The last dawn or dusk blend level handed to the visible area; 255 while no blend runs.
    BYTE m_nDayNightLevel;

private:
    // The visible area when it is loaded, else NULL.
    static CGameArea* GetLoadedVisibleArea();
    // AddCurrentTime from its session test on (deltaTime above a game minute).
    void JumpForward(DWORD deltaTime);
};
