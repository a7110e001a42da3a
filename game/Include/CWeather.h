// CWeather: the weather of the visible area, kept by the world screen.
//
// TEMPORARY stand-in (replaced by a later issue: weather): the ambient volume it answers is
// settable (100 while no weather runs); ResetWeather and OnAreaLoaded are recorded in CStandInLog
// ("CWeather::ResetWeather <flag>", "CWeather::OnAreaLoaded").
#pragma once

#include "PlTypes.h"

class CWeather {
public:
    // Percent of the area's ambient sound volume the weather leaves.
    BYTE GetAmbientVolume() const { return m_nAmbientVolume; }
    // Restarts (or stops) the weather of the visible area.
    void ResetWeather(BOOL bFlag);
    // The master area was loaded.
    void OnAreaLoaded();

    // Stand-in control.
    BYTE m_nAmbientVolume = 100;
};
