// CWeather: the world screen's weather (rain, snow, fog, lightning and the ambient volume they
// leave).
//
// TEMPORARY stand-in (replaced by a later issue, with the weather): the ambient volume is 100;
// OnAreaLoaded is recorded in CStandInLog ("CWeather::OnAreaLoaded <area>").
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CWeather {
public:
    CWeather();

    // The master area was loaded: the weather takes its probabilities.
    void OnAreaLoaded(const CResRef& area);

    BYTE m_nAmbientVolume;
};
