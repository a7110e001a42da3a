// CWeather (TEMPORARY stand-in, replaced by a later issue; see the header).
#include "CWeather.h"

#include "CStandInLog.h"

void CWeather::ResetWeather(BOOL bFlag) { CStandInLog::Add("CWeather::ResetWeather %d", bFlag ? 1 : 0); }

void CWeather::OnAreaLoaded() { CStandInLog::Add("CWeather::OnAreaLoaded"); }
