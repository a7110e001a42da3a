// CTavrelMessage: removing players from a session ('K') and handing over the objects of players
// who left, and the session hooks' events that the game loop carries out (see the header).
//
// Only the host removes a player: it tells the others ('K','S' with the player's id), tells the
// player ('K','H'), waits half a second so that both can leave the window, and removes it; a
// client with the leader permission asks the host to ('K','R').
//
// The network thread's hooks only record: a leaver goes into the departed list and every event
// (joined, visible, left) into the event list, both under m_critSect. The message pass drains the
// events first, on the game loop, where the settings and the game's flags may be touched.
#include "CTavrelMessage.h"

#include <utility>

#include "CGameRemoteObjectArray.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "afx/CSingleLock.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"
#include "win32/Kernel.h"

namespace {

// Milliseconds the host waits after telling a player it is removed.
constexpr DWORD KICK_WAIT = 500;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

// ---- removing players ---------------------------------------------------------------------------

BOOL CTavrelMessage::KickPlayer(const CString& sPlayerName)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen()) {
        return FALSE;
    }
    const CString sHost = HostName();
    if (sHost.IsEmpty() || sPlayerName.IsEmpty() || sPlayerName == sHost) {
        return FALSE;
    }
    if (net.GetSessionHosting()) {
        const DWORD idPlayer = net.FindPlayerIDByName(sPlayerName, FALSE);
        if (idPlayer == 0 || net.FindPlayerLocationByID(idPlayer, FALSE) < 0) {
            return FALSE;
        }
        RemovePlayerFromSession(sPlayerName, idPlayer);
        return TRUE;
    }
    // The name is cut to what the request carries.
    const DWORD nName = static_cast<DWORD>(sPlayerName.GetLength()) < MAX_KICK_NAME
        ? static_cast<DWORD>(sPlayerName.GetLength())
        : MAX_KICK_NAME;
    CWriteStream out;
    out.WriteUint8(static_cast<BYTE>(nName));
    out.WriteBytes(static_cast<const char*>(sPlayerName), nName);
    if (!net.SendSpecificMessage(
            sHost, SEND_GAME_MESSAGE, MSG_TYPE_KICK, MSG_SUBTYPE_KICK_REQUEST, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: CNetwork::KickPlayer: Can not send Kick Message.");
    }
    return TRUE;
}

void CTavrelMessage::RemovePlayerFromSession(const CString& sPlayerName, DWORD idPlayer)
{
    CNetworkPort& net = Network();
    SendPlayerKicked(sPlayerName);
    if (!net.SendSpecificMessage(
            sPlayerName, SEND_GAME_MESSAGE, MSG_TYPE_KICK, MSG_SUBTYPE_KICKED_BY_HOST, nullptr, 0)) {
        LogLine("bSuccess == TRUE: CNetwork::KickPlayer: Can not send Kick Message.");
    }
    SleepEx(KICK_WAIT, FALSE);
    SessionLine("player %s removed by the host", static_cast<const char*>(sPlayerName));
    net.KickPlayer(idPlayer, TRUE);
}

BOOL CTavrelMessage::OnKickRequest(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    COmnGame* pGame = Game();
    if (!net.GetSessionOpen() || !net.GetSessionHosting() || pGame == nullptr) {
        return FALSE;
    }
    if (nPlayerSlot < 0 || nPlayerSlot >= MAX_PLAYERS
        || !pGame->GetMultiplayerSettings().GetPermission(
            nPlayerSlot, CMultiplayerSettings::PERMISSION_LEADER)) {
        LogLine("a removal request from slot %d ignored: not the leader", nPlayerSlot);
        return FALSE;
    }
    const BYTE nName = pMessage != nullptr && dwSize > SPEC_MSG_HEADER_LENGTH ? pMessage[3] : 0;
    if (nName == 0 || nName > MAX_KICK_NAME || dwSize != SPEC_MSG_HEADER_LENGTH + 1 + nName) {
        LogLine("cnt == dwSize: a removal request of %lu bytes from slot %d dropped",
            static_cast<unsigned long>(dwSize), nPlayerSlot);
        return FALSE;
    }
    const CString sName(reinterpret_cast<const char*>(pMessage + 4), static_cast<int>(nName));
    const DWORD idPlayer = net.FindPlayerIDByName(sName, FALSE);
    if (idPlayer == 0 || idPlayer == net.GetLocalPlayerID()) {
        LogLine("a removal request from slot %d ignored: no other visible player of that name", nPlayerSlot);
        return FALSE;
    }
    RemovePlayerFromSession(sName, idPlayer);
    return TRUE;
}

void CTavrelMessage::SendPlayerKicked(const CString& sPlayerName)
{
    CNetworkPort& net = Network();
    const DWORD idPlayer = net.FindPlayerIDByName(sPlayerName, FALSE);
    if (idPlayer == 0) {
        return;
    }
    CWriteStream out;
    out.WriteUint32LE(idPlayer);
    const DWORD idLocal = net.GetLocalPlayerID();
    for (INT nSlot = 0; nSlot < MAX_PLAYERS; nSlot++) {
        const DWORD id = net.GetPlayerID(nSlot);
        if (id == 0 || id == idLocal || id == idPlayer) {
            continue;
        }
        CString sName;
        net.GetPlayerName(nSlot, sName);
        if (!net.SendSpecificMessage(
                sName, SEND_GAME_MESSAGE, MSG_TYPE_KICK, MSG_SUBTYPE_PLAYER_KICKED, out.Data(), out.Size())) {
            LogLine("bSuccess == TRUE: the removal of %s was not sent to slot %d",
                static_cast<const char*>(sPlayerName), nSlot);
        }
    }
}

BOOL CTavrelMessage::OnPlayerKicked(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    if (AcceptFromHost("CTavrelMessage::OnPlayerKicked", nPlayerSlot, pMessage, dwSize, 4) == nullptr) {
        return FALSE;
    }
    CNetworkPort& net = Network();
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, 4);
    const DWORD idPlayer = in.ReadUint32LE();
    if (idPlayer == 0 || idPlayer == net.GetLocalPlayerID() || idPlayer == net.GetPlayerID(nPlayerSlot)) {
        // This machine leaves on 'K','H', and the host is never removed.
        LogLine("a player's removal of id %lu ignored: this machine or the host",
            static_cast<unsigned long>(idPlayer));
        return FALSE;
    }
    net.KickPlayer(idPlayer, TRUE);
    return TRUE;
}

BOOL CTavrelMessage::OnKickedByHost(INT nPlayerSlot, const BYTE* /*pMessage*/, DWORD /*dwSize*/)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("a removal from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    SessionLine("this machine removed by the host");
    net.CloseSession(TRUE);
    return TRUE;
}

// ---- departed players ------------------------------------------------------------------------

BOOL CTavrelMessage::AddDepartedPlayer(DWORD idPlayer)
{
    if (idPlayer == 0) {
        return TRUE;
    }
    CSingleLock lock(&m_critSect, TRUE);
    for (const DWORD id : m_pnDepartedPlayers) {
        if (id == idPlayer) {
            return TRUE;
        }
    }
    if (m_pnDepartedPlayers.size() >= MAX_DEPARTED_PLAYERS) {
        LogLine("departed player %lu not recorded: %lu wait already", static_cast<unsigned long>(idPlayer),
            static_cast<unsigned long>(m_pnDepartedPlayers.size()));
        return TRUE;
    }
    m_pnDepartedPlayers.push_back(idPlayer);
    m_bDepartedPlayers = TRUE;
    return TRUE;
}

BOOL CTavrelMessage::PurgeDepartedPlayers()
{
    if (!m_bDepartedPlayers) {
        return TRUE;
    }
    // The ids are taken out under the lock and handed over outside it: the hand-over takes the
    // object tables' locks and queues messages, and the network thread records leavers meanwhile.
    std::vector<DWORD> aDeparted;
    {
        CSingleLock lock(&m_critSect, TRUE);
        aDeparted.swap(m_pnDepartedPlayers);
        m_bDepartedPlayers = FALSE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return TRUE;
    }
    for (const DWORD id : aDeparted) {
        pGame->m_cRemoteObjectArray.RemovePlayer(static_cast<LONG>(id));
    }
    return TRUE;
}

// ---- the session hooks' events ------------------------------------------------------------------

void CTavrelMessage::RecordPlayerJoined(const CString& sName)
{
    CSingleLock lock(&m_critSect, TRUE);
    m_aSessionEvents.push_back({ 'j', 0, -1, sName });
}

void CTavrelMessage::RecordPlayerVisible(DWORD idPlayer)
{
    CSingleLock lock(&m_critSect, TRUE);
    m_aSessionEvents.push_back({ 'v', idPlayer, -1, CString() });
}

void CTavrelMessage::RecordPlayerLeft(DWORD idPlayer, const CString& sName, INT nPlayerSlot)
{
    AddDepartedPlayer(idPlayer);
    CSingleLock lock(&m_critSect, TRUE);
    m_aSessionEvents.push_back({ 'l', idPlayer, nPlayerSlot, sName });
}

void CTavrelMessage::HandleSessionEvents()
{
    CSingleLock lock(&m_critSect, TRUE);
    // Most passes have no event: an empty queue is left as it is (a new one would be allocated).
    if (m_aSessionEvents.empty()) {
        return;
    }
    std::deque<SSessionEvent> aEvents;
    aEvents.swap(m_aSessionEvents);
    lock.Unlock();
    CNetworkPort& net = Network();
    for (const SSessionEvent& e : aEvents) {
        COmnGame* pGame = Game();
        if (!net.GetSessionOpen()) {
            continue;
        }
        const BOOL bHosting = net.GetSessionHosting();
        switch (e.nKind) {
        case 'j':
            if (bHosting) {
                // The version goes first; the settings follow on the next frame.
                SendVersion(e.sName);
                if (pGame != nullptr) {
                    std::atomic_ref<BOOL>(pGame->m_bResendMultiplayerSettings).store(TRUE);
                }
            }
            break;
        case 'v':
            if (bHosting && pGame != nullptr) {
                const INT nSlot = net.FindPlayerLocationByID(e.idPlayer, FALSE);
                if (nSlot >= 0 && nSlot < MAX_PLAYERS) {
                    pGame->GetMultiplayerSettings().SetPermission(nSlot, FALSE);
                }
            }
            break;
        case 'l':
            if (e.nPlayerSlot == -1) {
                break;
            }
            SessionLine("player %s left", static_cast<const char*>(e.sName));
            if (pGame != nullptr) {
                // The slot gets its default permissions back before the settings go out.
                if (bHosting) {
                    pGame->GetMultiplayerSettings().SetPermission(e.nPlayerSlot, FALSE);
                }
                pGame->GetMultiplayerSettings().OnPlayerLeave(e.idPlayer);
            }
            if (bHosting) {
                SendSettings(CString());
            }
            break;
        default:
            break;
        }
    }
}
