// CWeather: the world screen's weather.
#include "CWeather.h"

#include "CStandInLog.h"

CWeather::CWeather()
    : m_nAmbientVolume(100)
{
}

void CWeather::OnAreaLoaded(const CResRef& area)
{
    CStandInLog::Add("CWeather::OnAreaLoaded %s", area.GetTerminated().c_str());
}
