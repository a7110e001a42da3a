// CWeather: the world screen's weather.
#include "CWeather.h"

#include "CGameArea.h"
#include "CGameOptions.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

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
    if (pArea == NULL) {
        return;
    }
    // TEMPORARY (a later issue: weather): the weather is handed straight to the area's viewport:
    // rain as a grey sky at the heaviest level with very frequent lightning, snow at the heaviest
    // level, or none. The storms themselves do not run yet.
    COmnara& viewport = pArea->m_cOmnara;
    // The weather before ends first: no rain, no lightning, no snow.
    viewport.SetCurrentWeather(0xFFFFFF, COMNARA_WEATHER_TYPE_NOWEATHER, 0, 0);
    viewport.SetCurrentWeather(0xFFFFFF, COMNARA_WEATHER_TYPE_SNOW, 0, 0);
    switch (nType) {
    case COMNARA_WEATHER_TYPE_RAIN:
        viewport.SetCurrentWeather(RAIN_TINT, COMNARA_WEATHER_TYPE_RAIN, HEAVIEST_LEVEL, 0xC0);
        break;
    case COMNARA_WEATHER_TYPE_SNOW:
        viewport.SetCurrentWeather(0xFFFFFF, COMNARA_WEATHER_TYPE_SNOW, HEAVIEST_LEVEL, 0);
        break;
    default:
        break;
    }
}

void CWeather::ApplyWeatherState(CGameArea* pArea, WORD wState)
{
    Reset(pArea, 0);
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    const DWORD nTime = pGame != NULL ? pGame->GetWorldTimer().m_gameTime.load(std::memory_order_relaxed) : 0;
    if (pGame == NULL || !pGame->GetOptions().m_bWeatherEnabled) {
        // The weather before ends; nothing new starts.
        SetWeather(pArea, nTime, 0);
        return;
    }
    SetPackedState(wState);
    SetWeather(pArea, nTime, static_cast<BYTE>(m_wState & 0x3));
}
