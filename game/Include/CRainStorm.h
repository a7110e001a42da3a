// CRainStorm: the weather's rain (m_pRainDrops of CWeatherStorm): 250 drops drawn as lines in the
// viewport's rain colour.
#pragma once

#include "CRainDrop.h"
#include "CWeatherStorm.h"

class CRainStorm : public CWeatherStorm<CRainDrop> {
public:
    CRainStorm() = default;
    ~CRainStorm() override = default;

protected:
    void OnReseedWithoutArray(BOOL bBuilt) override;
};
