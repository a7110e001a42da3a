// CSnowStorm: the weather's snow (m_pSnowFlakes of CWeatherStorm): 250 flakes drawn as dots at
// 230/256 of the colour they are given.
#pragma once

#include "CSnowFlake.h"
#include "CWeatherStorm.h"

class CSnowStorm : public CWeatherStorm<CSnowFlake> {
public:
    CSnowStorm() = default;
    ~CSnowStorm() override = default;

    // Each channel of rgbColor times 230, shifted right by 8.
    static COLORREF FlakeColor(COLORREF rgbColor);

protected:
    void OnReseedWithoutArray(BOOL bBuilt) override;
};
