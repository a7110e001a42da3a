// CTavrelMessage: the settings messages ('M') - the whole settings body from the host, the client
// requests with their handlers on the host and the host's two flag announcements (see the
// header).
//
// Request bodies (after the 3 header bytes; sizes count the header):
//   'M','y'  8  DWORD player id, BYTE ready
//   'M','c' 13  DWORD character slot, DWORD player id (0: none), BYTE send to all, BYTE update
//   'M','r'  8  DWORD character slot, BYTE ready
//   'M','s'  6  WORD character slot, BYTE status signal (8..12)
//   'M','p' 12  DWORD player id (0: the default set), DWORD permission (0..7), BYTE value
//   'M','i'  4  BYTE importing (7, 3 or 1)   'M','9'  4  BYTE restrict store
//   'M','j'  4  BYTE join requests           'M','L'  4  BYTE lock (0 or 1)
//   'M','6' 11  DWORD "Memory Level", DWORD "Memory Access"
//   'M','l'  4  BYTE lock            'M','a'  4  BYTE game loaded      (host to all)
#include "CTavrelMessage.h"

#include "CGameOptions.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

namespace {

// Keeps the multiplayer settings of a session in step. Clients send small requests through
// SendToHost; the handlers check sender and values, change the settings object, and several then
// send the whole body out again with SendSettings. A client takes that body and the two flag
// announcements only from the host's slot, and logs the differences between a copy taken before
// and one taken after. Settings() gives nullptr without a game, so it is tested before use. Some
// handlers also run on a client for messages from the host, and there their SendSettings call
// sends nothing.
CMultiplayerSettings* Settings()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->GetMultiplayerSettings() : nullptr;
}

BOOL IsCharacterSlot(DWORD n)
{
    // The value is compared unsigned, so a slot of -1 sent as a DWORD arrives as 4294967295 and
    // fails here without a test for negative numbers. Handlers call this before casting the slot
    // to INT and using it.
    return n < static_cast<DWORD>(CMultiplayerSettings::MAX_CHARACTERS);
}

// What a client tells of the host's settings: the stored permissions of each player slot, the
// options, the flags and the character slots' statuses and ready flags, taken before and after a
// body applies.
struct SSettingsSeen {
    BYTE aPermissions[CMultiplayerSettings::MAX_PLAYERS][CGamePermission::TOTAL_PERMISSIONS];
    BYTE aStatus[CMultiplayerSettings::MAX_CHARACTERS];
    BYTE aReady[CMultiplayerSettings::MAX_CHARACTERS];
    BYTE nImporting;
    BYTE bRestrictStore;
    BYTE bJoinRequests;
    BYTE bLock;
    BYTE bGameLoaded;

    // Copies the values out instead of keeping a reference, since the same settings object is
    // about to be overwritten. A setting added here also needs its comparison in
    // LogSettingsChanges.
    explicit SSettingsSeen(const CMultiplayerSettings& settings)
    {
        for (INT p = 0; p < CMultiplayerSettings::MAX_PLAYERS; p++) {
            for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
                // Reduced to 0 or 1 so that two different nonzero values do not show up as a
                // change.
                aPermissions[p][n] = settings.m_pPermissions[p].GetStoredPermission(n) ? 1 : 0;
            }
        }
        for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
            // The status is kept as it is because its number goes into the log, while the ready
            // flag needs only 0 or 1.
            aStatus[n] = settings.GetCharacterStatus(n);
            aReady[n] = settings.GetCharacterReady(n) ? 1 : 0;
        }
        nImporting = settings.GetImportingOption();
        bRestrictStore = settings.m_bRestrictStore;
        bJoinRequests = settings.m_bJoinRequests;
        bLock = settings.m_bArbitrationLockStatus;
        bGameLoaded = settings.m_bGameLoaded;
    }
};

// Builds the line in the shared g_logLine, so the caller's text must be a string of its own. The
// flush is left to LogSettingsChanges, which does it once after its last line.
void LogSettingsLine(const CString& sLine)
{
    g_logLine.Format("TKMain: settings: %s\n", static_cast<const char*>(sLine));
    LogWrite(&g_logFile, &g_logLine);
}

// One line in the game's log for each value the host's body changed (permissions of the player
// slots that hold a player, named).
void LogSettingsChanges(
    CTavrelMessage::CNetworkPort& net, const SSettingsSeen& before, const SSettingsSeen& after)
{
    // With logging off the whole comparison is skipped, as its only result is log lines.
    if (!g_bLoggingOn) {
        return;
    }
    CString sLine;
    for (INT p = 0; p < CMultiplayerSettings::MAX_PLAYERS; p++) {
        // A player id of 0 marks an empty slot. Permissions that change there are not logged.
        if (net.GetPlayerID(p) == 0) {
            continue;
        }
        CString sName;
        net.GetPlayerName(p, sName);
        for (INT n = 0; n < CGamePermission::TOTAL_PERMISSIONS; n++) {
            // A stored 0 that becomes 1 is logged as granted and a 1 that becomes 0 as withdrawn;
            // equal values leave no line.
            if (before.aPermissions[p][n] != after.aPermissions[p][n]) {
                sLine.Format("player %d %s permission %d %s", p, static_cast<const char*>(sName), n,
                    after.aPermissions[p][n] != 0 ? "granted" : "withdrawn");
                LogSettingsLine(sLine);
            }
        }
    }
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        if (before.aStatus[n] != after.aStatus[n]) {
            sLine.Format("character slot %d status %u", n, static_cast<unsigned>(after.aStatus[n]));
            LogSettingsLine(sLine);
        }
        if (before.aReady[n] != after.aReady[n]) {
            sLine.Format("character slot %d ready %u", n, static_cast<unsigned>(after.aReady[n]));
            LogSettingsLine(sLine);
        }
    }
    // The single flags are put in a table of name, old and new value so that one loop compares
    // them all. Another flag needs only a row here and its field in SSettingsSeen.
    const struct {
        const char* szName;
        BYTE nBefore;
        BYTE nAfter;
    } aValues[] = { { "importing option", before.nImporting, after.nImporting },
        { "restrict store", before.bRestrictStore, after.bRestrictStore },
        { "join requests", before.bJoinRequests, after.bJoinRequests },
        { "arbitration lock", before.bLock, after.bLock },
        { "game loaded", before.bGameLoaded, after.bGameLoaded } };
    for (const auto& value : aValues) {
        if (value.nBefore != value.nAfter) {
            sLine.Format("%s %u", value.szName, static_cast<unsigned>(value.nAfter));
            LogSettingsLine(sLine);
        }
    }
    LogFlush(&g_logFile);
}

// A request's body after the header when the packet has exactly dwExpected bytes; else one log
// line naming the handler and nullptr.
const BYTE* Body(const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, DWORD dwExpected)
{
    // dwExpected counts the header, unlike the nBody of AcceptFromHost. A handler that asks for 8
    // bytes gets a body of 5, and that is the length it must give its CReadStream.
    if (pMessage == nullptr || dwSize != dwExpected) {
        CTavrelMessage::LogLine("%s: Bad message size (%lu bytes from slot %d).", szHandler,
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return nullptr;
    }
    return pMessage + CTavrelMessage::SPEC_MSG_HEADER_LENGTH;
}

} // namespace

// Sends the complete settings to the named player or, with an empty name, to everybody. It returns
// FALSE unless this machine hosts an open session, so handlers that run in both roles may call it
// without asking which one they are in. TRUE does not mean that the send succeeded.
BOOL CTavrelMessage::SendSettings(const CString& sPlayerName)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pSettings == nullptr) {
        return FALSE;
    }
    std::vector<BYTE> body;
    pSettings->Marshal(body);
    // Only the broadcast carries SEND_INVISIBLE_TOO. The two flag announcements further down go
    // out with SEND_ALL_PLAYERS alone.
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
    // The copy must be taken before Unmarshal, which writes into this same object; taken later, it
    // would equal the second copy and no change would be logged.
    const SSettingsSeen before(*pSettings);
    // Unmarshal gets the whole packet with its header, not a pointer past it as Body would give.
    if (!pSettings->Unmarshal(pMessage, dwSize)) {
        return FALSE;
    }
    LogSettingsChanges(net, before, SSettingsSeen(*pSettings));
    return TRUE;
}

// The body has 4 + 4 + 1 = 9 bytes, which makes the 12-byte packet that OnSettingsPermissionSet
// demands. The value is reduced to 0 or 1 because that handler refuses anything higher.
BOOL CTavrelMessage::SettingsPermissionSet(DWORD idPlayer, INT nPermission, BOOL bValue)
{
    CWriteStream out;
    out.WriteUint32LE(idPlayer);
    out.WriteUint32LE(static_cast<DWORD>(nPermission));
    out.WriteUint8(bValue ? 1 : 0);
    return SendToHost(MSG_SUBTYPE_SETTINGS_PERMISSION, out.Buffer());
}

// The value is sent unchecked. The handler accepts only three import combinations, so another
// value leaves here with TRUE but changes nothing on the host.
BOOL CTavrelMessage::SettingsImportingOptionSet(BYTE nValue)
{
    return SendToHost(MSG_SUBTYPE_SETTINGS_IMPORTING, { nValue });
}

// Every nonzero value means on, because the handler stores only whether the byte differs from 0.
BOOL CTavrelMessage::SettingsRestrictStoreOptionSet(BYTE nValue)
{
    return SendToHost(MSG_SUBTYPE_SETTINGS_RESTRICT_STORE, { nValue });
}

BOOL CTavrelMessage::SettingsJoinRequestOptionSet(BYTE nValue)
{
    return SendToHost(MSG_SUBTYPE_SETTINGS_JOIN_REQUEST, { nValue });
}

// Unlike the store and join options, the lock must be exactly 0 or 1: the handler refuses a 2
// instead of reading it as on.
BOOL CTavrelMessage::SettingsArbitrationLockRequest(BYTE nValue)
{
    return SendToHost(MSG_SUBTYPE_SETTINGS_LOCK_REQUEST, { nValue });
}

// The level goes first and the access second. Both are plain DWORDs, so a swapped order would pass
// the handler's size check unnoticed.
BOOL CTavrelMessage::SettingsMemoryOptions(DWORD nMemoryLevel, DWORD nMemoryAccess)
{
    CWriteStream out;
    out.WriteUint32LE(nMemoryLevel);
    out.WriteUint32LE(nMemoryAccess);
    return SendToHost(MSG_SUBTYPE_SETTINGS_MEMORY, out.Buffer());
}

// ---- requests from a client ----

CString CTavrelMessage::HostName()
{
    CNetworkPort& net = Network();
    CString sName;
    const INT nHostSlot = net.GetHostPlayerSlot();
    // A negative slot means that no host is known. The name then stays empty, which the sending
    // functions take as a reason not to send.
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
    // The lower bound matters when no host is known: without it a sender slot of -1 would equal a
    // host slot of -1 and pass for the host.
    return nHostSlot >= 0 && nHostSlot < MAX_PLAYERS && nPlayerSlot == nHostSlot;
}

// Checks role, size and sender for a message with a body of fixed length, where nBody leaves out
// the header. The pointer returned lies inside the caller's packet and is good only as long as
// that packet is.
const BYTE* CTavrelMessage::AcceptFromHost(
    const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, DWORD nBody)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return nullptr;
    }
    if (pMessage == nullptr || dwSize != SPEC_MSG_HEADER_LENGTH + nBody) {
        LogLine("%s: Bad message size (%lu bytes from slot %d).", szHandler, static_cast<unsigned long>(dwSize),
            nPlayerSlot);
        return nullptr;
    }
    // The shorter form tests the role a second time, but what it adds here is the check of the
    // sender's slot.
    return AcceptFromHost(szHandler, nPlayerSlot) ? pMessage + SPEC_MSG_HEADER_LENGTH : nullptr;
}

// For handlers whose body varies in length; they must check the size themselves. A wrong role is
// refused silently, a wrong sender with a log line.
BOOL CTavrelMessage::AcceptFromHost(const char* szHandler, INT nPlayerSlot)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("%s: from slot %d, not the host's, ignored.", szHandler, nPlayerSlot);
        return FALSE;
    }
    return TRUE;
}

// The common way out for all client requests in the settings group. It returns FALSE without an
// open session, on the host itself or when no host name is known, so on a hosting machine these
// requests send nothing. A failed send is only logged and still returns TRUE.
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

// The character slot is written before the player id, the reverse of the parameter order.
// OnSettingsCharacterControlSet reads the slot first, and both are DWORDs, so a mix-up would not
// change the size.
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

// The slot takes only two bytes here, while the control and ready requests send it as a DWORD. The
// packet is therefore 3 + 2 + 1 = 6 bytes.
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
    // Five bytes remain of the 8 once the header is off: the id and the ready flag.
    CReadStream in(pBody, 5);
    const DWORD idPlayer = in.ReadUint32LE();
    const BYTE nReady = in.ReadUint8();
    // A player says only whether it is ready itself; a leader may say it of any visible player.
    const DWORD idSender = net.GetPlayerID(nPlayerSlot);
    // The permission is looked up only for a sender with an id, so an empty slot cannot count as a
    // leader.
    const BOOL bLeader
        = idSender != 0 && pSettings->GetPermission(nPlayerSlot, CMultiplayerSettings::PERMISSION_LEADER);
    // A sender with id 7 may ask for 7. For 9 it needs the leader permission, and 9 must be found
    // in the session. The test for 0 comes first because a sender without an id that asks for
    // player 0 would otherwise match itself.
    if (idSender == 0
        || (idPlayer != idSender && !(bLeader && net.FindPlayerLocationByID(idPlayer, FALSE) >= 0))) {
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
    // MayChangeSettings covers both roles: on the host the sender must be a leader, on a client it
    // must be the host. The handler therefore has no role test of its own.
    if (!MayChangeSettings(nPlayerSlot)) {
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
    // The range is tested before the cast to INT below, while a huge value still shows as huge.
    if (!IsCharacterSlot(nCharacterSlot)) {
        LogLine("OnSettingsCharacterControlSet: character slot %lu from slot %d; ignored",
            static_cast<unsigned long>(nCharacterSlot), nPlayerSlot);
        return FALSE;
    }
    // Player id 0 means nobody and becomes slot -1 without a search.
    const INT nTarget = idPlayer != 0 ? net.FindPlayerLocationByID(idPlayer, FALSE) : -1;
    pSettings->SetCharacterControlledByPlayer(
        static_cast<INT>(nCharacterSlot), nTarget, bSendToAll != 0, bUpdateCharacter != 0);
    // On the host this passes the new assignment on to all players. On a client the call returns
    // FALSE and nothing goes out.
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
    // On the host any sender gets this far and is judged below by whether it controls the
    // character slot. On a client only the host's slot is let through.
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
    // This has to come before the controller lookup, which uses the number as a slot index.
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
    // The flag is set before SendSettings so that the body sent out already contains it.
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
    // This request is for the host alone, while OnSettingsCharacterReadySet also runs on a client.
    if (!net.GetSessionHosting()) {
        LogLine("OnSettingsCharacterSlotStatus: a request for the host from slot %d ignored", nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody
        = Body("CTavrelMessage::OnSettingsCharacterSlotStatus", nPlayerSlot, pMessage, dwSize, 6);
    if (pBody == nullptr) {
        return FALSE;
    }
    // Three bytes: the two-byte slot and the signal.
    CReadStream in(pBody, 3);
    const WORD nCharacterSlot = in.ReadUint16LE();
    const BYTE nSignal = in.ReadUint8();
    // Both ends of the signal range are included, so 8 and 12 pass while 7 and 13 are refused. The
    // test relies on the signal constants lying between these two without a gap.
    if (!IsCharacterSlot(nCharacterSlot) || nSignal < CMultiplayerSettings::CHARSTATUS_SIGNAL_CREATION_START
        || nSignal > CMultiplayerSettings::CHARSTATUS_SIGNAL_CHARACTER_REMOVED) {
        LogLine("OnSettingsCharacterSlotStatus: character slot %u, signal %u from slot %d; ignored",
            static_cast<unsigned>(nCharacterSlot), static_cast<unsigned>(nSignal), nPlayerSlot);
        return FALSE;
    }
    // A negative sender slot is refused first. OnSettingsCharacterControlSet uses -1 for no
    // player, so such a sender could otherwise match a character slot that nobody controls.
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
    // The body is the parameter's own single byte, which makes a packet of 4 bytes. A failed send
    // is logged and the result stays TRUE, so FALSE tells only that this machine is not hosting an
    // open session.
    if (!net.SendSpecificMessage(CString(), SEND_GAME_MESSAGE | SEND_ALL_PLAYERS, MSG_TYPE_SETTINGS,
            MSG_SUBTYPE_SETTINGS_LOCK_STATUS, &nValue, 1)) {
        LogLine("bSuccess == TRUE: the arbitration lock was not sent");
    }
    return TRUE;
}

// Works like the lock announcement. OnSettingsGameLoaded accepts only 0 or 1, so any other value
// would be sent but ignored by the clients.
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
    // The host is where these announcements start, so one that arrives there is logged and dropped
    // before its body is looked at.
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
    // The value may be read here, also for the log line, because Body has already confirmed the
    // packet's size. Only 0 and 1 are taken over.
    if (!IsFromHost(nPlayerSlot) || pBody[0] > 1) {
        LogLine("OnSettingsArbitrationLockStatus: value %u from slot %d ignored",
            static_cast<unsigned>(pBody[0]), nPlayerSlot);
        return FALSE;
    }
    // The lock is stored before the change of screen below, so the lobby is entered with the new
    // value in place. A lock of 0 is stored the same way but leaves the running game alone.
    pSettings->SetArbitrationLockStatus(pBody[0]);
    // The host called everybody back: a running game goes to the pre-game lobby.
    if (pBody[0] == 1) {
        CScreenMultiPlayer::EnterFromRunningGame(FALSE);
    }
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
    // Sender and value share one test and one log line, so the log alone does not tell which of
    // the two was wrong.
    if (!IsFromHost(nPlayerSlot) || pBody[0] > 1) {
        LogLine("OnSettingsGameLoaded: value %u from slot %d ignored", static_cast<unsigned>(pBody[0]),
            nPlayerSlot);
        return FALSE;
    }
    pSettings->SetGameLoadedFlag(pBody[0]);
    return TRUE;
}

// ---- the option requests ----

BOOL CTavrelMessage::MayChangeSettings(INT nPlayerSlot)
{
    // Whether a session is open is not asked here; the callers test that first.
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (pSettings == nullptr) {
        return FALSE;
    }
    // On the host the sender must be a leader; a client takes the host's word only.
    if (net.GetSessionHosting()) {
        // The bounds come first because the slot is used for the lookups after them. The id must
        // be nonzero as well, so permissions stored for an empty slot give nobody the right to
        // change settings.
        return nPlayerSlot >= 0 && nPlayerSlot < MAX_PLAYERS && net.GetPlayerID(nPlayerSlot) != 0
            && pSettings->GetPermission(nPlayerSlot, CMultiplayerSettings::PERMISSION_LEADER);
    }
    return IsFromHost(nPlayerSlot);
}

// The one-byte body of an option request that the sender may make; nullptr (one log line) else.
const BYTE* CTavrelMessage::OptionRequestBody(
    const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, BOOL bHostOnly)
{
    CNetworkPort& net = Network();
    // These cases return without a log line. A non-null result also means that Settings() was
    // found, which is why the option handlers use it afterwards without testing it again.
    // bHostOnly is TRUE just for the lock request.
    if (!net.GetSessionOpen() || Settings() == nullptr || (bHostOnly && !net.GetSessionHosting())) {
        return nullptr;
    }
    // The sender is checked before the size, so a wrong packet from a player without the right is
    // logged for the missing right.
    if (!MayChangeSettings(nPlayerSlot)) {
        LogLine("%s: slot %d may not change the settings; ignored", szHandler, nPlayerSlot);
        return nullptr;
    }
    return Body(szHandler, nPlayerSlot, pMessage, dwSize, 4);
}

BOOL CTavrelMessage::OnSettingsPermissionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    CMultiplayerSettings* pSettings = Settings();
    if (!net.GetSessionOpen() || pSettings == nullptr) {
        return FALSE;
    }
    if (!MayChangeSettings(nPlayerSlot)) {
        LogLine("CTavrelMessage::OnSettingsPermissionSet: slot %d may not change permissions; ignored",
            nPlayerSlot);
        return FALSE;
    }
    const BYTE* pBody = Body("CTavrelMessage::OnSettingsPermissionSet", nPlayerSlot, pMessage, dwSize, 12);
    if (pBody == nullptr) {
        return FALSE;
    }
    // Nine bytes: the player id, the permission number and the value.
    CReadStream in(pBody, 9);
    const DWORD idPlayer = in.ReadUint32LE();
    const DWORD nPermission = in.ReadUint32LE();
    const BYTE bValue = in.ReadUint8();
    // Id 0 is the default set; any other id must be a visible player's (an unknown one would
    // otherwise change the default set).
    const INT nTarget = idPlayer != 0 ? net.FindPlayerLocationByID(idPlayer, FALSE) : -1;
    // Player 0 with permission 3 and value 1 passes with nTarget at -1. Permission 8 is refused,
    // and so is an id that no player has. nPermission is compared unsigned, so a negative number
    // sent by a client fails as well.
    if (nPermission >= static_cast<DWORD>(CGamePermission::TOTAL_PERMISSIONS) || bValue > 1
        || (idPlayer != 0 && nTarget < 0)) {
        LogLine("CTavrelMessage::OnSettingsPermissionSet: permission %lu = %u of player %lu from slot %d; "
                "ignored",
            static_cast<unsigned long>(nPermission), static_cast<unsigned>(bValue),
            static_cast<unsigned long>(idPlayer), nPlayerSlot);
        return FALSE;
    }
    // This machine's own permission is its game's flag too.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // Id 0 is ruled out first, so a change to the default set cannot be taken for this player's
    // own even if the local id is 0.
    if (idPlayer != 0 && idPlayer == net.GetLocalPlayerID() && pGame != nullptr) {
        pGame->m_singlePlayerPermissions.SetPermission(static_cast<INT>(nPermission), bValue);
    }
    // For the default set nTarget is -1 here. The check above has made sure that no other id gets
    // this far with a negative slot.
    pSettings->SetPermission(nTarget, static_cast<INT>(nPermission), bValue, TRUE);
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsImportingOptionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* pBody = OptionRequestBody(
        "CTavrelMessage::OnSettingsImportingOptionSet", nPlayerSlot, pMessage, dwSize, FALSE);
    if (pBody == nullptr) {
        return FALSE;
    }
    const BYTE nValue = pBody[0];
    // Just three combinations are valid: everything, experience with statistics, or statistics
    // alone. Experience without statistics is refused, although its bit exists.
    if (nValue != CMultiplayerSettings::IMPORT_ALL
        && nValue != (CMultiplayerSettings::IMPORT_EXPERIENCE | CMultiplayerSettings::IMPORT_STATISTICS)
        && nValue != CMultiplayerSettings::IMPORT_STATISTICS) {
        LogLine(
            "CTavrelMessage::OnSettingsImportingOptionSet: %u from slot %d is no importing option; ignored",
            static_cast<unsigned>(nValue), nPlayerSlot);
        return FALSE;
    }
    // The option is stored first so that the body sent next carries it. When this runs on a
    // client, the second call sends nothing.
    Settings()->SetImportingOption(nValue);
    SendSettings(CString());
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsRestrictStoreOptionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* pBody = OptionRequestBody(
        "CTavrelMessage::OnSettingsRestrictStoreOptionSet", nPlayerSlot, pMessage, dwSize, FALSE);
    if (pBody == nullptr) {
        return FALSE;
    }
    // The byte becomes a plain on or off, so a 2 is accepted and stored as on.
    Settings()->SetRestrictStoreOption(pBody[0] != 0);
    SendSettings(CString());
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsJoinRequestOptionSet(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    const BYTE* pBody = OptionRequestBody(
        "CTavrelMessage::OnSettingsJoinRequestOptionSet", nPlayerSlot, pMessage, dwSize, FALSE);
    if (pBody == nullptr) {
        return FALSE;
    }
    Settings()->SetJoinRequestOption(pBody[0] != 0, TRUE);
    SendSettings(CString());
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsArbitrationLockRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    // TRUE limits this handler to the host, so the sender must be a leader. Clients learn of the
    // lock through OnSettingsArbitrationLockStatus instead.
    const BYTE* pBody = OptionRequestBody(
        "CTavrelMessage::OnSettingsArbitrationLockRequest", nPlayerSlot, pMessage, dwSize, TRUE);
    if (pBody == nullptr) {
        return FALSE;
    }
    // The byte is passed on as it is, and clients ignore an announced lock above 1, so such a
    // value is stopped here.
    if (pBody[0] > 1) {
        LogLine("CTavrelMessage::OnSettingsArbitrationLockRequest: lock %u from slot %d; ignored",
            static_cast<unsigned>(pBody[0]), nPlayerSlot);
        return FALSE;
    }
    // The setter stores the lock and announces it ('M','l'); no settings body follows.
    Settings()->SetArbitrationLockStatus(pBody[0]);
    return TRUE;
}

BOOL CTavrelMessage::OnSettingsMemoryOptions(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // No permission is asked for, because each machine reports its own values and a report can
    // only lower what is stored.
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    const BYTE* pBody = Body("CTavrelMessage::OnSettingsMemoryOptions", nPlayerSlot, pMessage, dwSize, 11);
    if (pBody == nullptr) {
        return FALSE;
    }
    // Eight bytes: the level, then the access, in the order SettingsMemoryOptions wrote them.
    CReadStream in(pBody, 8);
    const DWORD nLevel = in.ReadUint32LE();
    const DWORD nAccess = in.ReadUint32LE();
    // The session keeps the lowest values of all its machines.
    CGameOptions& options = pGame->GetOptions();
    BOOL bChanged = FALSE;
    // The two values are lowered independently. With a stored access of 2 and level of 3, a report
    // of access 1 and level 5 leaves access 1 and level 3.
    if (nAccess < options.m_bMemoryAccess) {
        options.m_bMemoryAccess = nAccess;
        bChanged = TRUE;
    }
    // The level is kept in m_gore. An equal value changes nothing and so does not count as a
    // change.
    if (nLevel < options.m_gore) {
        options.m_gore = nLevel;
        bChanged = TRUE;
    }
    // The settings go out only when something was lowered, so a client that repeats its report
    // causes no further traffic.
    if (bChanged) {
        SendSettings(CString());
    }
    return TRUE;
}
