// CTavrelMessage: the settings messages ('M') - the whole settings body from the host, the client
// requests of the lobby with their handlers on the host, the host's two flag announcements, and
// the client requests of later families, which are recorded until their handlers exist (see the
// header).
//
// Request bodies (after the 3 header bytes; sizes count the header):
//   'M','y'  8  DWORD player id, BYTE ready
//   'M','c' 13  DWORD character slot, DWORD player id (0: none), BYTE send to all, BYTE update
//   'M','r'  8  DWORD character slot, BYTE ready
//   'M','s'  6  WORD character slot, BYTE status signal (8..12)
//   'M','l'  4  BYTE lock            'M','a'  4  BYTE game loaded      (host to all)
#include "CTavrelMessage.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

namespace {

CMultiplayerSettings* Settings()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->GetMultiplayerSettings() : nullptr;
}

BOOL IsCharacterSlot(DWORD n)
{
    return n < static_cast<DWORD>(CMultiplayerSettings::MAX_CHARACTERS);
}

// A request's body after the header when the packet has exactly dwExpected bytes; else one log
// line naming the handler and nullptr.
const BYTE* Body(const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, DWORD dwExpected)
{
    if (pMessage == nullptr || dwSize != dwExpected) {
        CTavrelMessage::LogLine("%s: Bad message size (%lu bytes from slot %d).", szHandler,
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return nullptr;
    }
    return pMessage + CTavrelMessage::SPEC_MSG_HEADER_LENGTH;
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
    if (!IsFromHost(nPlayerSlot)) {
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

// ---- requests from a client ----

CString CTavrelMessage::HostName()
{
    CNetworkPort& net = Network();
    CString sName;
    const INT nHostSlot = net.GetHostPlayerSlot();
    if (nHostSlot >= 0) {
        net.GetPlayerName(nHostSlot, sName);
    }
    return sName;
}

BOOL CTavrelMessage::IsFromHost(INT nPlayerSlot)
{
    // The network layer's own record of the host's slot (a joining client hears the host before
    // the host's player is visible to it); the sender's slot is the one the packet came in under.
    const INT nHostSlot = Network().GetHostPlayerSlot();
    return nHostSlot >= 0 && nHostSlot < MAX_PLAYERS && nPlayerSlot == nHostSlot;
}

BOOL CTavrelMessage::SendToHost(BYTE nSubtype, const std::vector<BYTE>& body)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(sHost, SEND_GAME_MESSAGE, MSG_TYPE_SETTINGS, nSubtype, body.data(),
            static_cast<DWORD>(body.size()))) {
        LogLine("bSuccess == TRUE: the request %c%c to the host was not sent", MSG_TYPE_SETTINGS, nSubtype);
    }
    return TRUE;
}

BOOL CTavrelMessage::SettingsPlayerReadySet(DWORD idPlayer, BOOL bValue)
{
    CWriteStream out;
    out.WriteUint32LE(idPlayer);
    out.WriteUint8(bValue ? 1 : 0);
    return SendToHost(MSG_SUBTYPE_SETTINGS_PLAYER_READY, out.Buffer());
}

BOOL CTavrelMessage::SettingsCharacterControlSet(
    DWORD idPlayer, INT nCharacterSlot, BOOL bSendToAll, BOOL bUpdateCharacter)
{
    CWriteStream out;
    out.WriteUint32LE(static_cast<DWORD>(nCharacterSlot));
    out.WriteUint32LE(idPlayer);
    out.WriteUint8(bSendToAll ? 1 : 0);
    out.WriteUint8(bUpdateCharacter ? 1 : 0);
    return SendToHost(MSG_SUBTYPE_SETTINGS_CHARACTER_CONTROL, out.Buffer());
}

BOOL CTavrelMessage::SettingsCharacterReadySet(INT nCharacterSlot, BOOL bValue)
{
    CWriteStream out;
    out.WriteUint32LE(static_cast<DWORD>(nCharacterSlot));
    out.WriteUint8(bValue ? 1 : 0);
    return SendToHost(MSG_SUBTYPE_SETTINGS_CHARACTER_READY, out.Buffer());
}

BOOL CTavrelMessage::SettingsCharacterSlotStatus(WORD nCharacterSlot, BYTE nSignal)
{
    CWriteStream out;
    out.WriteUint16LE(nCharacterSlot);
    out.WriteUint8(nSignal);
    return SendToHost(MSG_SUBTYPE_SETTINGS_CHARACTER_STATUS, out.Buffer());
}

// ---- their handlers ----

BOOL CTavrelMessage::OnSettingsPlayerReadySet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || pSettings == nullptr) {
        return FALSE;
    }
    if (!net.GetSessionHosting()) {
        LogLine("OnSettingsPlayerReadySet: a request for the host from slot %d ignored", nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody = Body("CTavrelMessage::OnSettingsPlayerReadySet", nPlayerSlot, pMessage, dwSize, 8);
    if (pBody == nullptr) {
        return FALSE;
    }
    CReadStream in(pBody, 5);
    const DWORD idPlayer = in.ReadUint32LE();
    const BYTE nReady = in.ReadUint8();
    // A player says only whether it is ready itself.
    const DWORD idSender = net.GetPlayerID(nPlayerSlot);
    if (idSender == 0 || idPlayer != idSender) {
        LogLine("OnSettingsPlayerReadySet: slot %d asked for player %lu, not its own; ignored", nPlayerSlot,
            static_cast<unsigned long>(idPlayer));
        return FALSE;
    }
    pSettings->SetPlayerReady(idPlayer, nReady != 0, TRUE);
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsCharacterControlSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || pSettings == nullptr) {
        return FALSE;
    }
    const BOOL bHosting = net.GetSessionHosting();
    // On the host the sender must be a leader; a client takes it from the host only.
    const BOOL bAllowed = bHosting ? nPlayerSlot >= 0 && net.GetPlayerID(nPlayerSlot) != 0
            && pSettings->GetPermission(nPlayerSlot, CMultiplayerSettings::PERMISSION_LEADER)
                                   : IsFromHost(nPlayerSlot);
    if (!bAllowed) {
        LogLine(
            "OnSettingsCharacterControlSet: slot %d may not assign character slots; ignored", nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody
        = Body("CTavrelMessage::OnSettingsCharacterControlSet", nPlayerSlot, pMessage, dwSize, 13);
    if (pBody == nullptr) {
        return FALSE;
    }
    CReadStream in(pBody, 10);
    const DWORD nCharacterSlot = in.ReadUint32LE();
    const DWORD idPlayer = in.ReadUint32LE();
    const BYTE bSendToAll = in.ReadUint8();
    const BYTE bUpdateCharacter = in.ReadUint8();
    if (!IsCharacterSlot(nCharacterSlot)) {
        LogLine("OnSettingsCharacterControlSet: character slot %lu from slot %d; ignored",
            static_cast<unsigned long>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    const INT nTarget = idPlayer != 0 ? net.FindPlayerLocationByID(idPlayer, FALSE) : -1;
    pSettings->SetCharacterControlledByPlayer(
        static_cast<INT>(nCharacterSlot), nTarget, bSendToAll != 0, bUpdateCharacter != 0);
    SendSettings(CString());
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsCharacterReadySet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || pSettings == nullptr) {
        return FALSE;
    }
    if (!net.GetSessionHosting() && !IsFromHost(nPlayerSlot)) {
        LogLine("OnSettingsCharacterReadySet: from slot %d, not the host's; ignored", nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody = Body("CTavrelMessage::OnSettingsCharacterReadySet", nPlayerSlot, pMessage, dwSize, 8);
    if (pBody == nullptr) {
        return FALSE;
    }
    CReadStream in(pBody, 5);
    const DWORD nCharacterSlot = in.ReadUint32LE();
    const BYTE nReady = in.ReadUint8();
    if (!IsCharacterSlot(nCharacterSlot)) {
        LogLine("OnSettingsCharacterReadySet: character slot %lu from slot %d; ignored",
            static_cast<unsigned long>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    // Only the slot's controller says whether its character is ready.
    if (nPlayerSlot < 0
        || pSettings->GetCharacterControlledByPlayer(static_cast<INT>(nCharacterSlot)) != nPlayerSlot) {
        LogLine("OnSettingsCharacterReadySet: slot %d does not control character slot %lu; ignored",
            nPlayerSlot, static_cast<unsigned long>(nCharacterSlot));
        return FALSE;
    }
    pSettings->SetCharacterReady(static_cast<INT>(nCharacterSlot), nReady != 0, TRUE);
    SendSettings(CString());
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsCharacterSlotStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || pSettings == nullptr) {
        return FALSE;
    }
    if (!net.GetSessionHosting()) {
        LogLine("OnSettingsCharacterSlotStatus: a request for the host from slot %d ignored", nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody
        = Body("CTavrelMessage::OnSettingsCharacterSlotStatus", nPlayerSlot, pMessage, dwSize, 6);
    if (pBody == nullptr) {
        return FALSE;
    }
    CReadStream in(pBody, 3);
    const WORD nCharacterSlot = in.ReadUint16LE();
    const BYTE nSignal = in.ReadUint8();
    if (!IsCharacterSlot(nCharacterSlot) || nSignal < CMultiplayerSettings::CHARSTATUS_SIGNAL_CREATION_START
        || nSignal > CMultiplayerSettings::CHARSTATUS_SIGNAL_CHARACTER_REMOVED) {
        LogLine("OnSettingsCharacterSlotStatus: character slot %u, signal %u from slot %d; ignored",
            static_cast<unsigned>(nCharacterSlot), static_cast<unsigned>(nSignal), nPlayerSlot);
        return FALSE;
    }
    if (nPlayerSlot < 0 || pSettings->GetCharacterControlledByPlayer(nCharacterSlot) != nPlayerSlot) {
        LogLine("OnSettingsCharacterSlotStatus: slot %d does not control character slot %u; ignored",
            nPlayerSlot, static_cast<unsigned>(nCharacterSlot));
        return FALSE;
    }
    pSettings->SignalCharacterStatus(nCharacterSlot, nSignal, FALSE, TRUE);
    return TRUE;
}

// ---- host announcements ----

BOOL CTavrelMessage::SettingsArbitrationLockStatus(BYTE nValue)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SETTINGS,
            MSG_SUBTYPE_SETTINGS_LOCK_STATUS, &nValue, 1)) {
        LogLine("bSuccess == TRUE: the arbitration lock was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::SettingsGameLoaded(BYTE nValue)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SETTINGS,
            MSG_SUBTYPE_SETTINGS_GAME_LOADED, &nValue, 1)) {
        LogLine("bSuccess == TRUE: the game-loaded flag was not sent");
    }
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsArbitrationLockStatus(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || pSettings == nullptr) {
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        LogLine("OnSettingsArbitrationLockStatus: a host's announcement from slot %d ignored on the host",
            nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody
        = Body("CTavrelMessage::OnSettingsArbitrationLockStatus", nPlayerSlot, pMessage, dwSize, 4);
    if (pBody == nullptr) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot) || pBody[0] > 1) {
        LogLine("OnSettingsArbitrationLockStatus: value %u from slot %d ignored",
            static_cast<unsigned>(pBody[0]), nPlayerSlot);
        return FALSE;
    }
    // TEMPORARY (the multiplayer-screens-completion issue): the lock only is stored; the move of
    // a running game into the lobby comes with the lobby's arbitration.
    pSettings->SetArbitrationLockStatus(pBody[0]);
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsGameLoaded(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || pSettings == nullptr) {
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        LogLine("OnSettingsGameLoaded: a host's announcement from slot %d ignored on the host", nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody = Body("CTavrelMessage::OnSettingsGameLoaded", nPlayerSlot, pMessage, dwSize, 4);
    if (pBody == nullptr) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot) || pBody[0] > 1) {
        LogLine("OnSettingsGameLoaded: value %u from slot %d ignored", static_cast<unsigned>(pBody[0]),
            nPlayerSlot);
        return FALSE;
    }
    pSettings->SetGameLoadedFlag(pBody[0]);
    return TRUE;
}
