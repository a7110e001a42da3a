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

// ---- options ----
BOOL CMultiplayerSettings::GetPermission(INT nPlayerSlot, INT nPermission) const
{
    if (nPlayerSlot < -1 || nPlayerSlot > 5 || nPermission < 0 || nPermission >= PERMISSION_COUNT) {
        return FALSE;
    }
    return m_aPermissions[nPlayerSlot + 1][nPermission] != 0;
}

void CMultiplayerSettings::SetPermission(INT nPlayerSlot, INT nPermission, BOOL bValue, BOOL bSend)
{
    CStandInLog::Add("CMultiplayerSettings::SetPermission %d %d %d", nPlayerSlot, nPermission, bValue ? 1 : 0);
    (void)bSend;
    if (nPlayerSlot < -1 || nPlayerSlot > 5 || nPermission < 0 || nPermission >= PERMISSION_COUNT) {
        return;
    }
    m_aPermissions[nPlayerSlot + 1][nPermission] = bValue ? 1 : 0;
}

void CMultiplayerSettings::SetRestrictStoreOption(BOOL bValue)
{
    CStandInLog::Add("CMultiplayerSettings::SetRestrictStoreOption %d", bValue ? 1 : 0);
    m_bRestrictStoreOption = bValue ? TRUE : FALSE;
}

void CMultiplayerSettings::SetImportingOption(BYTE nOption)
{
    CStandInLog::Add("CMultiplayerSettings::SetImportingOption %d", static_cast<int>(nOption));
    if (nOption == IMPORT_ALL || nOption == IMPORT_STATISTICS || nOption == (IMPORT_EXPERIENCE | IMPORT_STATISTICS)) {
        m_nImportingOption = nOption;
    }
}
// ---- end options ----
