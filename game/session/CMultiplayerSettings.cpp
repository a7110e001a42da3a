// CMultiplayerSettings (TEMPORARY (the messages-and-network issue)).
#include "CMultiplayerSettings.h"

#include "CStandInLog.h"

namespace {

BOOL IsCharacterSlot(INT n) { return n >= 0 && n < CMultiplayerSettings::NUM_CHARACTERS; }

} // namespace

CMultiplayerSettings::CMultiplayerSettings()
{
    for (INT& nPlayer : m_anControlledBy) {
        nPlayer = 0;
    }
}

void CMultiplayerSettings::SetDefaultPermissions(INT nPlayerSlot, BOOL bSend)
{
    CStandInLog::Add("CMultiplayerSettings::SetDefaultPermissions %d %d", nPlayerSlot, bSend ? 1 : 0);
}

void CMultiplayerSettings::OnPlayerLeave(LONG nPlayerId)
{
    CStandInLog::Add("CMultiplayerSettings::OnPlayerLeave %d", static_cast<int>(nPlayerId));
}

BOOL CMultiplayerSettings::GetPermission(INT nPlayerSlot, INT nPermission) const
{
    if (nPlayerSlot < -1 || nPlayerSlot >= NUM_PLAYERS) {
        return FALSE;
    }
    return m_aPermissions[nPlayerSlot + 1].GetPermission(nPermission);
}

void CMultiplayerSettings::SetPermission(INT nPlayerSlot, INT nPermission, BOOL bValue, BOOL /*bSend*/)
{
    if (nPlayerSlot >= -1 && nPlayerSlot < NUM_PLAYERS) {
        m_aPermissions[nPlayerSlot + 1].SetPermission(nPermission, bValue);
    }
}

void CMultiplayerSettings::SetJoinRequestOption(BYTE nOption, BOOL /*bSend*/) { m_nJoinRequestOption = nOption; }

void CMultiplayerSettings::SetImportingOption(BYTE nOption)
{
    CStandInLog::Add("CMultiplayerSettings::SetImportingOption %d", static_cast<int>(nOption));
    if (nOption == IMPORT_ALL || nOption == (IMPORT_STATISTICS | IMPORT_EXPERIENCE) || nOption == IMPORT_STATISTICS) {
        m_nImportingOption = nOption;
    }
}

INT CMultiplayerSettings::GetCharacterControlledByPlayer(INT nCharacterSlot) const
{
    return IsCharacterSlot(nCharacterSlot) ? m_anControlledBy[nCharacterSlot] : -1;
}

void CMultiplayerSettings::SetCharacterControlledByPlayer(INT nCharacterSlot, INT nPlayerSlot, BOOL bFlag1, BOOL bFlag2)
{
    CStandInLog::Add("CMultiplayerSettings::SetCharacterControlledByPlayer %d %d %d %d", nCharacterSlot, nPlayerSlot,
        bFlag1 ? 1 : 0, bFlag2 ? 1 : 0);
    if (IsCharacterSlot(nCharacterSlot)) {
        m_anControlledBy[nCharacterSlot] = nPlayerSlot;
    }
}

BYTE CMultiplayerSettings::GetCharacterStatus(INT nCharacterSlot) const
{
    return IsCharacterSlot(nCharacterSlot) ? m_anCharacterStatus[nCharacterSlot] : 0;
}

void CMultiplayerSettings::SignalCharacterStatus(INT nCharacterSlot, BYTE nSignal, BOOL /*bFlag*/, BOOL bSend)
{
    CStandInLog::Add("CMultiplayerSettings::SignalCharacterStatus %d %d %d", nCharacterSlot,
        static_cast<int>(nSignal), bSend ? 1 : 0);
    if (!IsCharacterSlot(nCharacterSlot)) {
        return;
    }
    if (nSignal == 11) {
        m_anCharacterStatus[nCharacterSlot] = 1;
    } else if (nSignal == 12) {
        m_anCharacterStatus[nCharacterSlot] = 0;
    }
}

BOOL CMultiplayerSettings::GetCharacterReady(INT nCharacterSlot) const
{
    return IsCharacterSlot(nCharacterSlot) ? m_abCharacterReady[nCharacterSlot] : FALSE;
}

void CMultiplayerSettings::SetCharacterReady(INT nCharacterSlot, BOOL bReady, BOOL /*bFlag*/)
{
    if (IsCharacterSlot(nCharacterSlot)) {
        m_abCharacterReady[nCharacterSlot] = bReady ? TRUE : FALSE;
    }
}

void CMultiplayerSettings::SetStartArea(const CString& sArea, LONG x, LONG y)
{
    CStandInLog::Add("CMultiplayerSettings::SetStartArea %s %ld %ld", static_cast<const char*>(sArea),
        static_cast<long>(x), static_cast<long>(y));
    m_sStartArea = sArea;
    m_nStartX = x;
    m_nStartY = y;
}
