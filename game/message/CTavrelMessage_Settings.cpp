// CTavrelMessage: the settings messages ('M') - the whole settings body from the host, and the
// client requests, which are recorded until their handlers exist (see the header).
#include "CTavrelMessage.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

namespace {

CMultiplayerSettings* Settings()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->GetMultiplayerSettings() : nullptr;
}

} // namespace

BOOL CTavrelMessage::SendSettings(const CString& sPlayerName)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pSettings == nullptr) {
        return FALSE;
    }
    std::vector<BYTE> body;
    pSettings->Marshal(body);
    const DWORD dwFlags = sPlayerName.IsEmpty() ? (SEND_GAME_MESSAGE | SEND_ALL_PLAYERS | SEND_INVISIBLE_TOO)
                                                : SEND_GAME_MESSAGE;
    // A failed send is not retried: the next change sends the whole body again.
    net.SendSpecificMessage(sPlayerName, dwFlags, MSG_TYPE_SETTINGS, MSG_SUBTYPE_SETTINGS_FULL, body.data(),
        static_cast<DWORD>(body.size()));
    return TRUE;
}

BOOL CTavrelMessage::OnSettings(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || net.GetSessionHosting() || pSettings == nullptr) {
        return FALSE;
    }
    // The settings are the host's alone: the sender is the slot the message came in under, and
    // it must be the host player's slot on this machine.
    const INT nHostSlot = net.GetHostPlayerSlot();
    const DWORD idHost = nHostSlot >= 0 ? net.GetPlayerID(nHostSlot) : 0;
    if (idHost == 0 || nPlayerSlot < 0 || net.FindPlayerLocationByID(idHost, FALSE) != nPlayerSlot) {
        LogLine("OnSettings: a settings body from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    return pSettings->Unmarshal(pMessage, dwSize);
}

BOOL CTavrelMessage::RecordClientRequest(const char* szLine)
{
    // TEMPORARY (the multiplayer-session-services issue): the request is recorded, not sent.
    CStandInLog::Add("%s", szLine);
    return FALSE;
}

BOOL CTavrelMessage::SettingsPermissionSet(DWORD idPlayer, INT nPermission, BOOL bValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsPermissionSet %lu %d %d", static_cast<unsigned long>(idPlayer),
        nPermission, bValue ? 1 : 0);
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsPlayerReadySet(DWORD idPlayer, BOOL bValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsPlayerReadySet %lu %d", static_cast<unsigned long>(idPlayer),
        bValue ? 1 : 0);
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsCharacterControlSet(
    DWORD idPlayer, INT nCharacterSlot, BOOL bSendToAll, BOOL bUpdateCharacter)
{
    CString s;
    s.Format("CTavrelMessage::SettingsCharacterControlSet %lu %d %d %d", static_cast<unsigned long>(idPlayer),
        nCharacterSlot, bSendToAll ? 1 : 0, bUpdateCharacter ? 1 : 0);
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsCharacterReadySet(INT nCharacterSlot, BOOL bValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsCharacterReadySet %d %d", nCharacterSlot, bValue ? 1 : 0);
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsCharacterSlotStatus(WORD nCharacterSlot, BYTE nSignal)
{
    CString s;
    s.Format("CTavrelMessage::SettingsCharacterSlotStatus %u %u", static_cast<unsigned>(nCharacterSlot),
        static_cast<unsigned>(nSignal));
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsImportingOptionSet(BYTE nValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsImportingOptionSet %u", static_cast<unsigned>(nValue));
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsRestrictStoreOptionSet(BYTE nValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsRestrictStoreOptionSet %u", static_cast<unsigned>(nValue));
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsJoinRequestOptionSet(BYTE nValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsJoinRequestOptionSet %u", static_cast<unsigned>(nValue));
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsMemoryOptions(DWORD nMemoryLevel, DWORD nMemoryAccess)
{
    CString s;
    s.Format("CTavrelMessage::SettingsMemoryOptions %lu %lu", static_cast<unsigned long>(nMemoryLevel),
        static_cast<unsigned long>(nMemoryAccess));
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsArbitrationLockStatus(BYTE nValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsArbitrationLockStatus %u", static_cast<unsigned>(nValue));
    return RecordClientRequest(s);
}

BOOL CTavrelMessage::SettingsGameLoaded(BYTE nValue)
{
    CString s;
    s.Format("CTavrelMessage::SettingsGameLoaded %u", static_cast<unsigned>(nValue));
    return RecordClientRequest(s);
}
