// The session object's control datagrams (CPlDirectPlay.h): what a host takes from its clients'
// connections and what a client takes from its host.
#include "CPlDirectPlay.h"

#include <cstring>

#include "DPlayInternal.h"
#include "stream/CReadStream.h"

// ---------------------------------------------------------------------------------------------
// Host side.

void CPlDirectPlay::OnHostDatagram(ENetPeer* pPeer, Connection& conn, int nChannel, const BYTE* p, DWORD n)
{
    // Control datagrams (join, create, destroy) must be consumed to the last byte, so a short or
    // overlong one is dropped as malformed before any state changes. Only 'D' carries a
    // free-length tail.
    CReadStream r(p, n);
    BYTE kind = r.ReadUint8();
    if (!r.Good()) {
        DropMalformed(pPeer, p, n);
        return;
    }
    // Data keeps whatever channel the sender chose.
    if (kind != 'D' && nChannel != CHANNEL_RELIABLE) {
        DropMalformed(pPeer, p, n); // control travels on the reliable channel only
        return;
    }
    switch (kind) {
    case 'J': {
        BYTE version = r.ReadUint8();
        GUID guid = PlDPlayGetGuid(r);
        std::string sPassword = PlDPlayGetText(r, PLDPLAY_MAX_SESSION_TEXT);
        // bJoined is set once, on acceptance, so a second 'J' on the same connection counts as
        // malformed rather than being answered again.
        if (!r.Good() || r.Remaining() != 0 || version != JOIN_VERSION || conn.bJoined) {
            DropMalformed(pPeer, p, n);
            return;
        }
        int nRefusal = 0;
        // Joined connections without a player yet hold a seat, or several clients could be
        // accepted for the last one. With a maximum of 4, three players and one such connection
        // give 3 + 1 >= 4, and the next join is refused. The asking connection is not counted, as
        // its bJoined is still false.
        size_t nPending = 0;
        for (const auto& c : m_connections) {
            if (c.second.bJoined && c.second.idPlayer == 0) {
                ++nPending;
            }
        }
        // The first failing test decides the answer: a wrong password on a full session is
        // reported as a wrong password.
        if (!PlDPlaySameGuid(guid, m_guidInstance)) {
            nRefusal = REFUSED_SESSION;
        } else if (sPassword != m_sPassword) {
            nRefusal = REFUSED_PASSWORD;
        } else if ((m_dwSessionFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED)) != 0
            || m_players.size() + nPending >= MaxPlayersLocked()) {
            nRefusal = REFUSED_FULL;
        }
        if (nRefusal != 0) {
            PlDPlayLog("session layer: refused the join of %s (%s)", PeerText(pPeer).c_str(),
                nRefusal == REFUSED_PASSWORD
                    ? "wrong password"
                    : (nRefusal == REFUSED_FULL ? "session full" : "no such session"));
            std::vector<BYTE> refuse;
            PlDPlayPut8(refuse, 'R');
            PlDPlayPut8(refuse, static_cast<BYTE>(nRefusal));
            SendPacket(pPeer, CHANNEL_RELIABLE, refuse);
            // ENet's "later" disconnect waits until queued packets are out; an immediate one could
            // discard the refusal just queued.
            if (pPeer != nullptr) {
                enet_peer_disconnect_later(pPeer, 0);
            }
            return;
        }
        // From here SendToJoined includes this connection. Its client drops player notices until
        // it has processed the accept, so the accept has to go out ahead of them.
        conn.bJoined = TRUE;
        std::vector<BYTE> accept;
        PlDPlayPut8(accept, 'A');
        PlDPlayPutGuid(accept, m_guidInstance);
        PlDPlayPutGuid(accept, m_guidApplication);
        // The client learns only that a password exists, through a bit derived here, not the
        // password itself.
        PlDPlayPut32(accept, m_dwSessionFlags | (m_sPassword.empty() ? 0 : DPSESSION_PASSWORDREQUIRED));
        PlDPlayPut32(accept, m_dwMaxPlayers);
        PlDPlayPutText(accept, m_sSessionName, PLDPLAY_MAX_SESSION_TEXT);
        // The count is followed by id, flags and name for each player, the order in which the
        // client's 'A' case reads them.
        PlDPlayPut8(accept, static_cast<BYTE>(m_players.size()));
        for (const Player& pl : m_players) {
            PlDPlayPut32(accept, pl.id);
            PlDPlayPut32(accept, pl.dwFlags);
            PlDPlayPutText(accept, pl.sName, PLDPLAY_MAX_NAME);
        }
        SendPacket(pPeer, CHANNEL_RELIABLE, accept);
        return;
    }
    case 'C': {
        DWORD dwFlags = r.ReadUint32LE();
        std::string sName = PlDPlayGetText(r, PLDPLAY_MAX_NAME);
        if (!r.Good() || r.Remaining() != 0 || !conn.bJoined) {
            DropMalformed(pPeer, p, n);
            return;
        }
        (void)dwFlags; // a client never creates the server player
        std::vector<BYTE> answer;
        PlDPlayPut8(answer, 'P');
        // An id of 0 in the answer means no player was created: the connection already has one, or
        // the session is full. The client still gets an answer, so a waiting create can end.
        if (conn.idPlayer != 0 || m_players.size() >= MaxPlayersLocked()) {
            PlDPlayPut32(answer, 0);
            SendPacket(pPeer, CHANNEL_RELIABLE, answer);
            return;
        }
        // The new player is remote: bLocal is FALSE and its peer is the connection that asked,
        // which is where 'D' relays data addressed to it.
        Player pl { m_idNext++, sName, 0, FALSE, pPeer, nullptr };
        // This moves the connection from seat holder to player in the join count: the pending
        // number falls by one as m_players grows by one.
        conn.idPlayer = pl.id;
        m_players.push_back(pl);
        PlDPlayPut32(answer, pl.id);
        SendPacket(pPeer, CHANNEL_RELIABLE, answer);
        // The creator is left out because it has its 'P' answer. A notice handled first would put
        // the id in its list, and it would then reject that answer as a duplicate.
        AnnouncePlayer(pl, pPeer);
        QueueSystem(DPSYS_CREATEPLAYERORGROUP, pl);
        return;
    }
    case 'X': {
        DPID id = r.ReadUint32LE();
        if (!r.Good() || r.Remaining() != 0) {
            DropMalformed(pPeer, p, n);
            return;
        }
        // The test for 0 is needed because a connection without a player has idPlayer 0, which a
        // request for id 0 would otherwise match.
        if (id == 0 || id != conn.idPlayer) {
            PlDPlayLog("session layer: %s may not destroy player %u", PeerText(pPeer).c_str(), id);
            return;
        }
        // RemovePlayerLocked does not touch the connection, so its id is cleared here. The
        // connection stays joined, takes up a pending seat again and may send another 'C'.
        conn.idPlayer = 0;
        RemovePlayerLocked(id, pPeer, TRUE);
        return;
    }
    case 'D': {
        DPID idTo = ResolveId(r.ReadUint32LE());
        if (!r.Good()) {
            DropMalformed(pPeer, p, n);
            return;
        }
        if (conn.idPlayer == 0) {
            PlDPlayLog("session layer: dropped data from %s, which has no player", PeerText(pPeer).c_str());
            return;
        }
        // The payload is what follows the kind byte and the 4-byte target, so a 12-byte datagram
        // carries 7 bytes. An empty payload is accepted.
        const BYTE* pPayload = p + r.Tell();
        DWORD dwPayload = r.Remaining();
        DPID idFrom = conn.idPlayer; // the connection's player, whatever the datagram might claim
        std::vector<BYTE> relay = DataToClient(idFrom, idTo, pPayload, dwPayload);
        // Each local player gets its own copy under its own id, while a remote connection gets one
        // relay still marked DPID_ALLPLAYERS, which its client spreads over its local players. The
        // sender is skipped.
        if (idTo == DPID_ALLPLAYERS) {
            for (const Player& pl : m_players) {
                if (pl.bLocal) {
                    Incoming in { idFrom, pl.id, 0, 0, 0, std::string(),
                        std::vector<BYTE>(pPayload, pPayload + dwPayload) };
                    QueueIncoming(in);
                }
            }
            for (const auto& c : m_connections) {
                if (c.first != pPeer && c.second.idPlayer != 0) {
                    SendPacket(c.first, nChannel, relay);
                }
            }
            return;
        }
        Player* pTo = FindPlayer(idTo);
        if (pTo == nullptr) {
            return; // a player that just left
        }
        if (pTo->bLocal) {
            Incoming in { idFrom, idTo, 0, 0, 0, std::string(),
                std::vector<BYTE>(pPayload, pPayload + dwPayload) };
            // Relays keep the incoming channel. Data a client addresses to its own player is not
            // sent back to it.
            QueueIncoming(in);
        } else if (pTo->pPeer != nullptr && pTo->pPeer != pPeer) {
            SendPacket(pTo->pPeer, nChannel, relay);
        }
        return;
    }
    default:
        DropMalformed(pPeer, p, n);
        return;
    }
}

// Serves both roles, but only a host passes the removal on as 'G'. An unknown id does nothing. The
// erase invalidates pointers FindPlayer returned into m_players, so callers must not use them
// afterwards.
void CPlDirectPlay::RemovePlayerLocked(DPID id, ENetPeer* pExcept, BOOL bTellLocal)
{
    for (size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i].id != id) {
            continue;
        }
        // Copied before the erase because the system message below still needs the player's data.
        Player pl = m_players[i];
        m_players.erase(m_players.begin() + static_cast<std::ptrdiff_t>(i));
        if (m_eRole == ROLE_HOST) {
            std::vector<BYTE> gone;
            PlDPlayPut8(gone, 'G');
            PlDPlayPut32(gone, id);
            SendToJoined(gone, pExcept);
        }
        if (bTellLocal) {
            QueueSystem(DPSYS_DESTROYPLAYERORGROUP, pl);
        }
        return;
    }
}

std::vector<BYTE> CPlDirectPlay::DataToClient(DPID idFrom, DPID idTo, const BYTE* p, DWORD n) const
{
    std::vector<BYTE> v;
    // The header is 1 byte of kind plus two 4-byte ids, so 7 payload bytes make a 16-byte
    // datagram. The client's 'd' case reads the same layout.
    v.reserve(9 + n);
    PlDPlayPut8(v, 'd');
    PlDPlayPut32(v, idFrom);
    PlDPlayPut32(v, idTo);
    v.insert(v.end(), p, p + n);
    return v;
}

void CPlDirectPlay::AnnouncePlayer(const Player& pl, ENetPeer* pExcept)
{
    std::vector<BYTE> notice;
    PlDPlayPut8(notice, 'N');
    PlDPlayPut32(notice, pl.id);
    PlDPlayPut32(notice, pl.dwFlags);
    PlDPlayPutText(notice, pl.sName, PLDPLAY_MAX_NAME);
    SendToJoined(notice, pExcept);
}

// Connections that have not joined are skipped, since their clients would reject the notice.
// Joined ones without a player are included, so their lists stay current. A null pExcept leaves
// nobody out.
void CPlDirectPlay::SendToJoined(const std::vector<BYTE>& bytes, ENetPeer* pExcept)
{
    for (const auto& c : m_connections) {
        if (c.first != pExcept && c.second.bJoined) {
            SendPacket(c.first, CHANNEL_RELIABLE, bytes);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Client side.

void CPlDirectPlay::OnClientDatagram(int nChannel, const BYTE* p, DWORD n)
{
    // m_nJoinState gates each kind: 0 awaits the host's verdict and admits only 'A' and 'R', 1 is
    // joined and admits the rest, and 2 is refused and admits nothing.
    CReadStream r(p, n);
    BYTE kind = r.ReadUint8();
    if (!r.Good() || (kind != 'd' && nChannel != CHANNEL_RELIABLE)) {
        DropMalformed(m_pServerPeer, p, n);
        return;
    }
    switch (kind) {
    case 'A': {
        GUID guidInstance = PlDPlayGetGuid(r);
        GUID guidApplication = PlDPlayGetGuid(r);
        DWORD dwFlags = r.ReadUint32LE();
        DWORD dwMax = r.ReadUint32LE();
        std::string sName = PlDPlayGetText(r, PLDPLAY_MAX_SESSION_TEXT);
        BYTE nCount = r.ReadUint8();
        std::vector<Player> players;
        // The count is tested inside the loop too, so an oversized one reads no entries, and a
        // truncated list stops at the first failed read.
        for (BYTE i = 0; i < nCount && r.Good() && nCount <= PLDPLAY_MAX_PLAYERS; ++i) {
            // Braced initialisers run left to right, so id and flags are read in wire order. The
            // name comes after the flags on the wire and is therefore filled in next.
            Player pl { r.ReadUint32LE(), std::string(), r.ReadUint32LE(), FALSE, nullptr, nullptr };
            pl.sName = PlDPlayGetText(r, PLDPLAY_MAX_NAME);
            // 0 stands for "no player" throughout the protocol, so such an entry spoils the whole
            // accept.
            if (pl.id == 0) {
                r.SetError();
            }
            players.push_back(pl);
        }
        // Everything is parsed into locals and checked first, so a bad accept leaves the session
        // as it was. The instance must be the one this client holds.
        if (!r.Good() || r.Remaining() != 0 || nCount > PLDPLAY_MAX_PLAYERS || m_nJoinState != 0
            || !PlDPlaySameGuid(guidInstance, m_guidInstance) || dwMax > PLDPLAY_MAX_PLAYERS) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        m_guidApplication = guidApplication;
        m_dwSessionFlags = dwFlags;
        m_dwMaxPlayers = dwMax;
        m_sSessionName = sName;
        m_players = players;
        // Set after the session fields and before the wake, so a woken waiter that sees 1 finds
        // them filled in.
        m_nJoinState = 1;
        m_changed.notify_all();
        return;
    }
    case 'R': {
        BYTE reason = r.ReadUint8();
        if (!r.Good() || r.Remaining() != 0 || m_nJoinState != 0) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        m_nRefusal = reason;
        m_nJoinState = 2;
        m_changed.notify_all();
        return;
    }
    case 'P': {
        DPID id = r.ReadUint32LE();
        // One answer is taken per request: m_bCreateAnswered has to be false again before another
        // 'C', or its answer is dropped here.
        if (!r.Good() || r.Remaining() != 0 || m_nJoinState != 1 || m_bCreateAnswered
            || (id != 0 && FindPlayer(id))) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        // Only the id is handed over, and 0 means the host refused. The player is not added to
        // m_players here.
        m_idCreated = id;
        m_bCreateAnswered = TRUE;
        m_changed.notify_all();
        return;
    }
    case 'N': {
        DPID id = r.ReadUint32LE();
        DWORD dwFlags = r.ReadUint32LE();
        std::string sName = PlDPlayGetText(r, PLDPLAY_MAX_NAME);
        if (!r.Good() || r.Remaining() != 0 || id == 0 || m_nJoinState != 1 || FindPlayer(id) != nullptr
            || m_players.size() >= PLDPLAY_MAX_PLAYERS) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        // Of the announced flags only the server-player bit is kept, and an announced player is
        // never local.
        Player pl { id, sName, dwFlags & DPPLAYER_SERVERPLAYER, FALSE, nullptr, nullptr };
        m_players.push_back(pl);
        QueueSystem(DPSYS_CREATEPLAYERORGROUP, pl);
        return;
    }
    case 'G': {
        DPID id = r.ReadUint32LE();
        if (!r.Good() || r.Remaining() != 0 || m_nJoinState != 1) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        // An unknown id is ignored quietly, and a notice from the host cannot remove a player that
        // lives on this client.
        Player* pl = FindPlayer(id);
        if (pl != nullptr && !pl->bLocal) {
            RemovePlayerLocked(id, nullptr, TRUE);
        }
        return;
    }
    case 'S': {
        DWORD dwFlags = r.ReadUint32LE();
        DWORD dwMax = r.ReadUint32LE();
        std::string sName = PlDPlayGetText(r, PLDPLAY_MAX_SESSION_TEXT);
        if (!r.Good() || r.Remaining() != 0 || dwMax > PLDPLAY_MAX_PLAYERS || m_nJoinState != 1) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        // Only the settings change; players stay listed even if the new maximum is below their
        // number.
        m_dwSessionFlags = dwFlags;
        m_dwMaxPlayers = dwMax;
        m_sSessionName = sName;
        return;
    }
    case 'd': {
        DPID idFrom = r.ReadUint32LE();
        DPID idTo = r.ReadUint32LE();
        if (!r.Good() || idFrom == 0 || m_nJoinState != 1) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        const BYTE* pPayload = p + r.Tell();
        DWORD dwPayload = r.Remaining();
        // The payload is copied per recipient, each under its own id. If no local player matches,
        // the data is dropped without a log entry.
        for (const Player& pl : m_players) {
            if (pl.bLocal && (idTo == DPID_ALLPLAYERS || idTo == pl.id)) {
                Incoming in { idFrom, pl.id, 0, 0, 0, std::string(),
                    std::vector<BYTE>(pPayload, pPayload + dwPayload) };
                QueueIncoming(in);
            }
        }
        return;
    }
    default:
        DropMalformed(m_pServerPeer, p, n);
        return;
    }
}
