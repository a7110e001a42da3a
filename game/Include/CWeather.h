// CWeather: the weather of the area in play, a member of the world screen. It rolls every hour
// for rain or snow in areas whose type allows weather (AREA_TYPE bit 0x4), runs a storm through
// its stages (0, 4, 8 rising to 12, full strength, then 8, 4, 0 falling), darkens and brightens
// the sky by its tint, drives the density of the rain and snow storms, the two weather sounds and
// the loudness of the area's own ambient sounds, and hands the result to the area's viewport
// (COmnara::SetCurrentWeather). In a session only the host decides; it sends each new weather to
// the other players as the weather word.
//
// Time is the world clock's game time (15 ticks a second, an hour 4500 ticks). Earlier forms of
// the world screen called RestoreWeather OnAreaLoaded, StopWeather with no area Reset, and the
// weather word the packed state (GetPackedState / SetPackedState).
//
// The next hourly roll after a storm waits 4500 + rand() mod 108000 ticks. With the 15-bit rand
// (RAND_MAX 32767) that is 4,500 to 37,267 ticks, not the 1 to 25 hours the modulus suggests.
//
// Values that could leave their range are held in it: a density is clamped to 0 to 250, the tint
// channel to 180 to 255, and an elapsed value counted back from the stage length is never below 0.
//
// Threads: everything here runs on the game loop (the world screen's tick, the session message
// handler, the area code). The main thread only draws the storms, each under its own lock.
#pragma once

#include "CRainStorm.h"
#include "CSnowStorm.h"
#include "CSound.h"
#include "PlTypes.h"

class CGameArea;

class CWeather {
public:
    CWeather();
    ~CWeather();
    CWeather(const CWeather&) = delete;
    CWeather& operator=(const CWeather&) = delete;

    // The per-tick step of the world screen's game tick.
    void AIUpdate();
    // The hourly roll for rain, then snow, in the master area.
    void CheckWeather();
    // Starts rain (1) or snow (2) in the area at game time t, or stops the weather (0).
    void SetWeather(CGameArea* pArea, DWORD t, WORD nKind);
    // Stops the running weather; with an area also schedules the next roll and tells the viewport.
    void StopWeather(CGameArea* pArea, DWORD t);
    // The stage and its direction from the time since the storm began.
    void UpdateStage(DWORD t);
    // Rebuilds the stage after game time was skipped.
    void CompressTime();
    // Rebuilds storms, tint and stage after the area was loaded.
    void RestoreWeather(CGameArea* pArea);
    // A session's client takes the host's weather word.
    void ApplyHostWeather(CGameArea* pArea, WORD wWord);
    // Bits 0-1 type, 2-3 stage, 6-7 lightning, 8 rising.
    WORD GetWeatherWord() const;
    void SetFromWord(WORD wWord);
    // Re-plays (bStop FALSE) or stops the rain sounds when the visible area changes.
    void ResetWeather(BOOL bStop);
    void SetFirstSound(WORD nStage, DWORD nElapsed);
    void SetSecondSound(WORD nLevel, DWORD nElapsed, BYTE bRestore);
    WORD GetSecondSoundLevel(WORD nStage) const;
    // Percent of its ambient volume the area may play at.
    BYTE GetAmbientVolume() const;

    // The per-tick stage step of rain (bRain) or snow in the area at time t.
    void StormStep(CGameArea* pArea, DWORD t, BOOL bRain);
    // The full-strength duration of a new storm.
    static DWORD NewDuration();
    // The lightning bits of a lightning probability.
    static WORD LightningBits(WORD nProbability);

    static constexpr DWORD STAGE_LENGTH = 150;
    static constexpr DWORD SHORTEST_FULL = 5400;
    static constexpr DWORD LONGEST_FULL = 6300;
    static constexpr DWORD SESSION_FULL = 5400;
    static constexpr DWORD HOUR = 4500;
    static constexpr DWORD DAY = 108000;
    static constexpr COLORREF CLEAR_TINT = 0xFFFFFF;
    static constexpr COLORREF DARK_TINT = 0xB4B4B4;
    static constexpr WORD AREA_HAS_WEATHER = 0x4;
    static const char* const FIRST_SOUND;
    static const char* const SECOND_SOUND;

    WORD m_nLightning = 0;
    WORD m_nType = 0; // COMNARA_WEATHER_TYPE_*
    WORD m_nStage = 0; // 0, 4, 8 or 12
    DWORD m_nEndTime = 0;
    DWORD m_nStageEnd = 0;
    DWORD m_nDuration = 0;
    DWORD m_nLastUpdate = 0;
    WORD m_nSecondSoundLevel = 0;
    COLORREF m_rgbTint = CLEAR_TINT;
    DWORD m_nElapsed = 0;
    CSnowStorm m_cSnowStorm; // m_pSnowFlakes
    CRainStorm m_cRainStorm; // m_pRainDrops
    CSound m_cFirstSound;
    CSound m_cSecondSound;
    BYTE m_bSecondSoundPlaying = FALSE;
    BYTE m_bRising = FALSE;
    DWORD m_nNextChange = 0;
    DWORD m_nSecondSoundElapsed = 0;
    DWORD m_nFirstSoundElapsed = 0;
    BYTE m_bRestorePending = FALSE;

private:
    // Sets the tint to the grey of channel c, held in 180 to 255.
    void SetTintChannel(int64_t c);
    // The density of the running storm.
    void SetStormDensity(int64_t nDensity);
    // The stage values of a restore or a catch-up at time t (times, tint, the storm's density).
    void ApplyStageValues(DWORD t);
    // The rain's sounds at full strength after a restore or a catch-up.
    void SetFullStrengthSounds();
    // Builds the running kind's storm over the area's view.
    void BuildStorm(CGameArea* pArea, WORD nKind);
    // Hands the viewport of the area the weather (nothing without an area).
    void TellViewport(CGameArea* pArea, INT nLightning);
    // The host sends the weather word to every player.
    void SendWordWhenHosting();
};
