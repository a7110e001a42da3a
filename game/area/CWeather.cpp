// CWeather: the world screen's weather.
#include "CWeather.h"

#include "CGameArea.h"
#include "CStandInLog.h"

CWeather::CWeather()
    : m_nAmbientVolume(100)
{
}

void CWeather::OnAreaLoaded(const CResRef& area)
{
    CStandInLog::Add("CWeather::OnAreaLoaded %s", area.GetTerminated().c_str());
}

void CWeather::ResetWeather(BOOL bFlag)
{
    CStandInLog::Add("CWeather::ResetWeather %d", bFlag ? 1 : 0);
}

void CWeather::Reset(CGameArea* /*pArea*/, BYTE /*nFlag*/)
{
    CStandInLog::Add("CWeather::Reset");
    m_wState = 0;
}

void CWeather::SetWeather(CGameArea* pArea, DWORD nGameTime, BYTE nType)
{
    CStandInLog::Add("CWeather::SetWeather %s %lu %d",
        pArea != NULL ? pArea->m_resRef.GetTerminated().c_str() : "", static_cast<unsigned long>(nGameTime),
        static_cast<int>(nType));
}
