// CWeather: the world screen's weather (rain, snow, fog, lightning and the ambient volume they
// leave).
//
// TEMPORARY stand-in (replaced by a later issue, with the weather): the ambient volume it answers
// is settable (100 while no weather runs); ResetWeather and OnAreaLoaded are recorded in
// CStandInLog ("CWeather::ResetWeather <flag>", "CWeather::OnAreaLoaded <area>").
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CWeather {
public:
    CWeather();

    // The master area was loaded: the weather takes its probabilities.
    void OnAreaLoaded(const CResRef& area);
    // Percent of the area's ambient sound volume the weather leaves.
    BYTE GetAmbientVolume() const { return m_nAmbientVolume; }
    // Restarts (or stops) the weather of the visible area.
    void ResetWeather(BOOL bFlag);

    BYTE m_nAmbientVolume;

    // ---- record ----
    // The packed weather state the game record stores (bits 0-1, 2-3, 6-7 and 8).
    WORD m_nPackedState = 0;
    // ---- end record ----
};
