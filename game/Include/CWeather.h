// CWeather: the world screen's weather (rain, snow, fog, lightning and the ambient volume they
// leave).
//
// TEMPORARY stand-in (a later issue: weather): the ambient volume it answers is settable (100 while
// no weather runs); ResetWeather and OnAreaLoaded are recorded in CStandInLog
// ("CWeather::ResetWeather <flag>", "CWeather::OnAreaLoaded <area>").
// TEMPORARY (a later issue: weather): SetWeather records its call ("CWeather::SetWeather <area>
// <game time> <type>") and hands the weather straight to the area's viewport.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CGameArea;

class CWeather {
public:
    CWeather();

    // The master area was loaded: the weather takes its probabilities.
    void OnAreaLoaded(const CResRef& area);
    // Percent of the area's ambient sound volume the weather leaves.
    BYTE GetAmbientVolume() const { return m_nAmbientVolume; }
    // Restarts (or stops) the weather of the visible area.
    void ResetWeather(BOOL bFlag);
    // Starts rain (1) or snow (2) in the area, or stops the weather (0), at the game time.
    void SetWeather(CGameArea* pArea, DWORD nGameTime, BYTE nType);
    // What SetWeather hands the viewport: rain's grey sky and the heaviest rain or snow level.
    static constexpr DWORD RAIN_TINT = 0x969696;
    static constexpr INT HEAVIEST_LEVEL = 12;

    BYTE m_nAmbientVolume;

    // ---- game session ----
    // Stops rain or snow and resets the weather state (recorded: "CWeather::Reset").
    void Reset(CGameArea* pArea, BYTE nFlag);
    // The state word the game record keeps (bits 0-1, 2-3, 6-7 and 8 are meaningful).
    WORD GetPackedState() const { return m_wState; }
    void SetPackedState(WORD wState) { m_wState = static_cast<WORD>(wState & PACKED_STATE_MASK); }
    static constexpr WORD PACKED_STATE_MASK = 0x01CF;
    // The host's state word arrived (a session's client): the current weather of the area ends
    // and, when weather is enabled in the game options, the state is taken and its rain or snow
    // (bits 0-1) starts.
    void ApplyWeatherState(CGameArea* pArea, WORD wState);
    WORD m_wState = 0;
    // ---- end game session ----
};
