// CMultiplayerSettings (TEMPORARY stand-in, replaced by a later issue: network sessions).
#include "CMultiplayerSettings.h"

#include "CStandInLog.h"

CMultiplayerSettings::CMultiplayerSettings() = default;

void CMultiplayerSettings::SetDefaultPermissions(INT nPlayerSlot, BOOL bSend)
{
    CStandInLog::Add("CMultiplayerSettings::SetDefaultPermissions %d %d", nPlayerSlot, bSend ? 1 : 0);
}

void CMultiplayerSettings::OnPlayerLeave(LONG nPlayerId)
{
    CStandInLog::Add("CMultiplayerSettings::OnPlayerLeave %d", static_cast<int>(nPlayerId));
}
