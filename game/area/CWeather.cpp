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

void CWeather::ResetWeather(BOOL bFlag) { CStandInLog::Add("CWeather::ResetWeather %d", bFlag ? 1 : 0); }

void CWeather::Reset(CGameArea* /*pArea*/, BYTE /*nFlag*/)
{
    CStandInLog::Add("CWeather::Reset");
    m_wState = 0;
}
