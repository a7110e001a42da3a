// The session object's players, addresses, session description, sends and receives
// (CPlDirectPlay.h).
#include "CPlDirectPlay.h"

#include <chrono>
#include <cstring>

#include "CPlDirectPlayLobby.h"
#include "DPlayInternal.h"
#include "win32/Kernel.h"

// ---------------------------------------------------------------------------------------------
// Players.

CPlDirectPlay::Player* CPlDirectPlay::FindPlayer(DPID id)
{
    // The pointer leads into m_players and goes stale as soon as a player is added or removed, so
    // use it before either happens and only under m_lock.
    for (Player& p : m_players) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

// Turns the alias DPID_SERVERPLAYER into the id of the player that carries the server flag. If
// there is none, the alias comes back unchanged and the caller's own lookup decides what to
// answer.
DPID CPlDirectPlay::ResolveId(DPID id) const
{
    if (id == DPID_SERVERPLAYER) {
        for (const Player& p : m_players) {
            if ((p.dwFlags & DPPLAYER_SERVERPLAYER) != 0) {
                return p.id;
            }
        }
    }
    return id;
}

DWORD CPlDirectPlay::MaxPlayersLocked() const
{
    // A maximum of 0 means the session sets no limit of its own, so the layer's limit applies; it
    // also applies when the session asks for more than that.
    return m_dwMaxPlayers != 0 && m_dwMaxPlayers < PLDPLAY_MAX_PLAYERS ? m_dwMaxPlayers : PLDPLAY_MAX_PLAYERS;
}

HRESULT CPlDirectPlay::CreatePlayer(
    LPDPID lpidPlayer, LPDPNAME lpPlayerName, HANDLE hEvent, LPVOID, DWORD, DWORD dwFlags)
{
    if (lpidPlayer == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    std::string sName;
    if (lpPlayerName != nullptr) {
        sName = PlDPlayCut(lpPlayerName->lpszShortNameA, PLDPLAY_MAX_NAME);
    }
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_eRole == ROLE_NONE) {
        return DPERR_INVALIDOBJECT;
    }
    if (m_bLost || m_pHost == nullptr) {
        return DPERR_NOCONNECTION;
    }
    for (const Player& p : m_players) {
        if (p.bLocal) {
            return DPERR_CANTCREATEPLAYER; // one local player per object
        }
    }
    if (m_eRole == ROLE_HOST) {
        if (m_players.size() >= MaxPlayersLocked()) {
            return DPERR_CANTCREATEPLAYER;
        }
        // The host hands out ids itself, so its own player needs no round trip. Of the caller's
        // flags only the server flag is kept, and the null peer marks a player without a
        // connection.
        Player pl { m_idNext++, sName, dwFlags & DPPLAYER_SERVERPLAYER, TRUE, nullptr, hEvent };
        m_players.push_back(pl);
        AnnouncePlayer(pl, nullptr);
        enet_host_flush(m_pHost);
        *lpidPlayer = pl.id;
        return DP_OK;
    }
    // Only the host's object can own the server player, so a client is turned away before anything
    // is sent.
    if ((dwFlags & DPPLAYER_SERVERPLAYER) != 0) {
        return DPERR_ACCESSDENIED;
    }
    // The answer fields are cleared before the request goes out, so an answer to an earlier
    // request cannot be taken for this one. m_lock is held from here until the wait, so the
    // service thread cannot record the new answer too early.
    m_bCreateAnswered = FALSE;
    m_idCreated = 0;
    std::vector<BYTE> create;
    PlDPlayPut8(create, 'C');
    PlDPlayPut32(create, 0);
    PlDPlayPutText(create, sName, PLDPLAY_MAX_NAME);
    SendPacket(m_pServerPeer, CHANNEL_RELIABLE, create);
    enet_host_flush(m_pHost);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlDPlayJoinWait());
    // The wait gives up m_lock while it sleeps, which lets the service thread take the host's
    // answer; it is held again on return. A lost connection also ends the wait, so the caller need
    // not sit out the full time.
    m_changed.wait_until(lock, deadline, [this] { return m_bCreateAnswered || m_bLost; });
    if (m_bLost) {
        return DPERR_NOCONNECTION;
    }
    if (!m_bCreateAnswered) {
        return DPERR_TIMEOUT;
    }
    // The host did answer, but with id 0, which is its refusal.
    if (m_idCreated == 0) {
        return DPERR_CANTCREATEPLAYER;
    }
    // The player enters the table only once the host has given it an id, so a timeout or refusal
    // leaves no local player behind and CreatePlayer can be called again.
    Player pl { m_idCreated, sName, 0, TRUE, nullptr, hEvent };
    m_players.push_back(pl);
    *lpidPlayer = pl.id;
    return DP_OK;
}

HRESULT CPlDirectPlay::DestroyPlayer(DPID idPlayer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Player* pl = FindPlayer(idPlayer);
    // Only the object's own player can be destroyed here; the id of a remote player gets the same
    // answer as an unknown one.
    if (pl == nullptr || !pl->bLocal) {
        return DPERR_INVALIDPLAYER;
    }
    if (m_eRole == ROLE_CLIENT && m_pServerPeer != nullptr) {
        std::vector<BYTE> destroy;
        PlDPlayPut8(destroy, 'X');
        PlDPlayPut32(destroy, idPlayer);
        SendPacket(m_pServerPeer, CHANNEL_RELIABLE, destroy);
        enet_host_flush(m_pHost);
    }
    // The removal may invalidate pl, so nothing after this line may use it. The flush that follows
    // sends anything the removal queued without waiting for the service thread.
    RemovePlayerLocked(idPlayer, nullptr, FALSE);
    if (m_pHost != nullptr) {
        enet_host_flush(m_pHost);
    }
    return DP_OK;
}

HRESULT CPlDirectPlay::EnumPlayers(
    LPGUID lpguidInstance, LPDPENUMPLAYERSCALLBACK2 lpCallback, LPVOID lpContext, DWORD)
{
    if (lpCallback == nullptr || lpguidInstance != nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    // The callback runs on a copy of the table with m_lock released. The mutex is not recursive,
    // so a callback that called Send or GetPlayerAddress under the lock would deadlock. In return,
    // a reported player may already have left.
    std::vector<Player> players;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_eRole == ROLE_NONE) {
            return DPERR_INVALIDOBJECT;
        }
        players = m_players;
    }
    for (Player& p : players) {
        // Both name pointers lead into the copied player, so they are valid only during the
        // callback; a callback that wants to keep the name must copy it.
        DPNAME name = { static_cast<DWORD>(sizeof(DPNAME)), 0, p.sName.data(), p.sName.data() };
        DWORD dwFlags = (p.bLocal ? DPENUMPLAYERS_LOCAL : DPENUMPLAYERS_REMOTE)
            | ((p.dwFlags & DPPLAYER_SERVERPLAYER) != 0 ? DPENUMPLAYERS_SERVERPLAYER : 0);
        if (!lpCallback(p.id, DPPLAYERTYPE_PLAYER, &name, dwFlags, lpContext)) {
            break;
        }
    }
    return DP_OK;
}

HRESULT CPlDirectPlay::GetPlayerAddress(DPID idPlayer, LPVOID lpData, LPDWORD lpdwDataSize)
{
    if (lpdwDataSize == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    HRESULT hr = DP_OK;
    std::vector<BYTE> v = AddressOfLocked(ResolveId(idPlayer), &hr);
    if (hr != DP_OK) {
        return hr;
    }
    // On a short or null buffer only the needed size is written, and the caller repeats the call
    // with that much room.
    if (lpData == nullptr || *lpdwDataSize < v.size()) {
        *lpdwDataSize = static_cast<DWORD>(v.size());
        return DPERR_BUFFERTOOSMALL;
    }
    memcpy(lpData, v.data(), v.size());
    *lpdwDataSize = static_cast<DWORD>(v.size());
    return DP_OK;
}

std::vector<BYTE> CPlDirectPlay::AddressOfLocked(DPID id, HRESULT* phr) const
{
    const Player* pl = nullptr;
    for (const Player& p : m_players) {
        if (p.id == id) {
            pl = &p;
        }
    }
    if (m_eRole == ROLE_NONE || pl == nullptr) {
        *phr = DPERR_INVALIDPLAYER;
        return {};
    }
    // A null peer after this choice stands for this machine. It is what the host's own player and
    // a client's own player end up with.
    const ENetPeer* pPeer = nullptr;
    if (m_eRole == ROLE_HOST) {
        pPeer = pl->pPeer;
    } else if ((pl->dwFlags & DPPLAYER_SERVERPLAYER) != 0) {
        pPeer = m_pServerPeer;
    } else if (!pl->bLocal) {
        *phr = DPERR_UNAVAILABLE; // a client knows the address of its host only
        return {};
    }
    if (pPeer == nullptr) {
        // This machine's own player: the address it was given, else the loopback address.
        return CPlDirectPlayLobby::BuildInetAddress(m_sINet.empty() ? "127.0.0.1" : m_sINet, m_nPort);
    }
    // The address is the one ENet sees for the connection, so behind an address translator it is
    // the translator's and not the player's own.
    char host[32] = "";
    enet_address_get_host_ip(&pPeer->address, host, sizeof(host));
    return CPlDirectPlayLobby::BuildInetAddress(host, pPeer->address.port);
}

// ---------------------------------------------------------------------------------------------
// Session description.

HRESULT CPlDirectPlay::GetSessionDesc(LPVOID lpData, LPDWORD lpdwDataSize)
{
    if (lpdwDataSize == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_eRole == ROLE_NONE) {
        return DPERR_INVALIDOBJECT;
    }
    if (m_bLost) {
        return DPERR_NOCONNECTION;
    }
    // Only the host's object returns the password; on a client neither the text nor its length
    // shows up in the result.
    BOOL bPassword = m_eRole == ROLE_HOST && !m_sPassword.empty();
    // The texts follow the structure in the same buffer, each with its NUL. With the name "Fuzz"
    // and the password "pw" that is sizeof(DPSESSIONDESC2) + 5 + 3, and the password starts 5
    // bytes after the name.
    DWORD dwNeeded = static_cast<DWORD>(
        sizeof(DPSESSIONDESC2) + m_sSessionName.size() + 1 + (bPassword ? m_sPassword.size() + 1 : 0));
    if (lpData == nullptr || *lpdwDataSize < dwNeeded) {
        *lpdwDataSize = dwNeeded;
        return DPERR_BUFFERTOOSMALL;
    }
    BYTE* p = static_cast<BYTE*>(lpData);
    // The structure is filled in a local and copied at the end, so lpData needs no particular
    // alignment. Its text pointers lead into the caller's buffer, so they do not follow if the
    // caller moves the bytes elsewhere.
    DPSESSIONDESC2 sd;
    memset(&sd, 0, sizeof(sd));
    sd.dwSize = sizeof(sd);
    sd.dwFlags = m_dwSessionFlags;
    sd.guidInstance = m_guidInstance;
    sd.guidApplication = m_guidApplication;
    sd.dwMaxPlayers = m_dwMaxPlayers;
    sd.dwCurrentPlayers = static_cast<DWORD>(m_players.size());
    char* pszName = reinterpret_cast<char*>(p + sizeof(sd));
    memcpy(pszName, m_sSessionName.c_str(), m_sSessionName.size() + 1);
    sd.lpszSessionNameA = pszName;
    if (bPassword) {
        char* pszPassword = pszName + m_sSessionName.size() + 1;
        memcpy(pszPassword, m_sPassword.c_str(), m_sPassword.size() + 1);
        sd.lpszPasswordA = pszPassword;
        sd.dwFlags |= DPSESSION_PASSWORDREQUIRED;
    }
    memcpy(p, &sd, sizeof(sd));
    *lpdwDataSize = dwNeeded;
    return DP_OK;
}

HRESULT CPlDirectPlay::SetSessionDesc(LPDPSESSIONDESC2 lpSessDesc, DWORD)
{
    if (lpSessDesc == nullptr || lpSessDesc->dwSize != sizeof(DPSESSIONDESC2)) {
        return DPERR_INVALIDPARAMS;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_eRole != ROLE_HOST) {
        return DPERR_ACCESSDENIED;
    }
    // The password bit is not stored: it is worked out from m_sPassword when a description is
    // given out, so the two cannot disagree.
    m_dwSessionFlags = lpSessDesc->dwFlags & ~static_cast<DWORD>(DPSESSION_PASSWORDREQUIRED);
    m_dwMaxPlayers = lpSessDesc->dwMaxPlayers;
    // A null name or password keeps the present one, while an empty password text removes the
    // password.
    if (lpSessDesc->lpszSessionNameA != nullptr) {
        m_sSessionName = PlDPlayCut(lpSessDesc->lpszSessionNameA, PLDPLAY_MAX_SESSION_TEXT);
    }
    if (lpSessDesc->lpszPasswordA != nullptr) {
        m_sPassword = PlDPlayCut(lpSessDesc->lpszPasswordA, PLDPLAY_MAX_SESSION_TEXT);
    }
    // Clients learn that a password is required but not the password itself. A maximum below the
    // present number of players removes nobody here; it only holds back new ones.
    std::vector<BYTE> desc;
    PlDPlayPut8(desc, 'S');
    PlDPlayPut32(desc, m_dwSessionFlags | (m_sPassword.empty() ? 0 : DPSESSION_PASSWORDREQUIRED));
    PlDPlayPut32(desc, m_dwMaxPlayers);
    PlDPlayPutText(desc, m_sSessionName, PLDPLAY_MAX_SESSION_TEXT);
    SendToJoined(desc, nullptr);
    if (m_pHost != nullptr) {
        enet_host_flush(m_pHost);
    }
    return DP_OK;
}

// ---------------------------------------------------------------------------------------------
// Messages.

void CPlDirectPlay::SendPacket(ENetPeer* pPeer, int nChannel, const std::vector<BYTE>& bytes)
{
    // Having no peer or no host is not an error here: the datagram is dropped silently. The
    // objects from MakeFuzzObject rely on this.
    if (pPeer == nullptr || m_pHost == nullptr) {
        return;
    }
    int nCopies = 1;
    if (nChannel == CHANNEL_UNRELIABLE) {
        BOOL bDouble = FALSE;
        // Simulated loss and doubling touch the unreliable channel only, since a lost datagram on
        // the reliable one would break the promise that control messages arrive.
        if (PlDPlayUnreliableFault(&bDouble)) {
            return;
        }
        nCopies = bDouble ? 2 : 1;
    }
    for (int i = 0; i < nCopies; ++i) {
        // Each copy is a datagram of its own, so a doubled one really arrives twice.
        ENetPacket* pPacket = enet_packet_create(
            bytes.data(), bytes.size(), nChannel == CHANNEL_RELIABLE ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet takes over the packet when the send succeeds; when it fails the packet is still
        // ours and would leak without the destroy.
        if (pPacket != nullptr && enet_peer_send(pPeer, static_cast<enet_uint8>(nChannel), pPacket) != 0) {
            enet_packet_destroy(pPacket);
        }
    }
}

void CPlDirectPlay::QueueIncoming(Incoming in)
{
    // The limit holds for data only. System messages are let in even when the queue is full,
    // because a program that missed one would have a wrong picture of who is in the session.
    if (in.dwSysType == 0 && m_queue.size() >= PLDPLAY_MAX_QUEUED) {
        if (!m_bQueueFull) {
            PlDPlayLog("session layer: %u messages wait unread; data from player %u and later is dropped",
                static_cast<unsigned>(m_queue.size()), in.idFrom);
        }
        m_bQueueFull = TRUE;
        return;
    }
    m_bQueueFull = FALSE;
    HANDLE hEvent = nullptr;
    for (const Player& p : m_players) {
        if (p.bLocal && p.hEvent != nullptr) {
            hEvent = p.hEvent;
        }
    }
    // The message is queued before the event is set, so a thread woken by the event finds it.
    // Without a local player there is no event to set, and the message simply waits for Receive.
    m_queue.push_back(std::move(in));
    if (hEvent != nullptr) {
        SetEvent(hEvent);
    }
}

void CPlDirectPlay::QueueSystem(DWORD dwType, const Player& p)
{
    // With no local player yet the message is addressed to 0, so a Receive that filters by
    // addressee will not match it under the id of a player created later.
    DPID idTo = 0;
    for (const Player& pl : m_players) {
        if (pl.bLocal) {
            idTo = pl.id;
        }
    }
    Incoming in { DPID_SYSMSG, idTo, dwType, p.id, p.dwFlags, p.sName, {} };
    QueueIncoming(in);
}

HRESULT CPlDirectPlay::Send(DPID idFrom, DPID idTo, DWORD dwFlags, LPVOID lpData, DWORD dwDataSize)
{
    if ((lpData == nullptr && dwDataSize != 0) || dwDataSize > PLDPLAY_MAX_MESSAGE) {
        return DPERR_INVALIDPARAMS;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_eRole == ROLE_NONE) {
        return DPERR_INVALIDOBJECT;
    }
    if (m_bLost || m_pHost == nullptr) {
        return DPERR_NOCONNECTION;
    }
    Player* pFrom = FindPlayer(idFrom);
    if (pFrom == nullptr || !pFrom->bLocal) {
        return DPERR_INVALIDPLAYER;
    }
    // The alias must be resolved before the lookup, since the table holds real ids only. A null
    // pTo past the check below therefore means all players.
    idTo = ResolveId(idTo);
    Player* pTo = idTo == DPID_ALLPLAYERS ? nullptr : FindPlayer(idTo);
    if (idTo != DPID_ALLPLAYERS && pTo == nullptr) {
        return DPERR_INVALIDPLAYER;
    }
    const BYTE* p = static_cast<const BYTE*>(lpData);
    int nChannel = (dwFlags & DPSEND_GUARANTEED) != 0 ? CHANNEL_RELIABLE : CHANNEL_UNRELIABLE;
    // A message to the own player skips the network and goes straight into the queue. One to all
    // players does not take this path, so the sender gets no copy from here.
    if (pTo != nullptr && pTo->bLocal) {
        QueueIncoming(
            Incoming { idFrom, idTo, 0, 0, 0, std::string(), std::vector<BYTE>(p, p + dwDataSize) });
        return DP_OK;
    }
    if (m_eRole == ROLE_CLIENT) {
        std::vector<BYTE> v;
        // The 5 bytes are the kind (1) and the addressee (4). No sender goes along, and messages
        // to other clients also travel by way of the host.
        v.reserve(5 + dwDataSize);
        PlDPlayPut8(v, 'D');
        PlDPlayPut32(v, idTo);
        v.insert(v.end(), p, p + dwDataSize);
        SendPacket(m_pServerPeer, nChannel, v);
    } else {
        std::vector<BYTE> v = DataToClient(idFrom, idTo, p, dwDataSize);
        for (const auto& c : m_connections) {
            // A connection that has joined but not yet created its player has id 0 and gets no
            // data.
            if (c.second.idPlayer != 0 && (idTo == DPID_ALLPLAYERS || c.second.idPlayer == idTo)) {
                SendPacket(c.first, nChannel, v);
            }
        }
    }
    enet_host_flush(m_pHost);
    return DP_OK;
}

HRESULT CPlDirectPlay::Receive(
    LPDPID lpidFrom, LPDPID lpidTo, DWORD dwFlags, LPVOID lpData, LPDWORD lpdwDataSize)
{
    if (lpidFrom == nullptr || lpidTo == nullptr || lpdwDataSize == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // Finds the oldest message that passes the filters; older ones that do not match stay queued
    // in their order. With a filter flag set, the id parameters are input here and are overwritten
    // with the message's ids on success.
    auto it = m_queue.begin();
    for (; it != m_queue.end(); ++it) {
        if ((dwFlags & DPRECEIVE_TOPLAYER) != 0 && it->idTo != *lpidTo) {
            continue;
        }
        if ((dwFlags & DPRECEIVE_FROMPLAYER) != 0 && it->idFrom != *lpidFrom) {
            continue;
        }
        break;
    }
    if (it == m_queue.end()) {
        return DPERR_NOMESSAGES;
    }
    const Incoming& in = *it;
    DWORD dwNeeded = 0;
    switch (in.dwSysType) {
    case 0:
        dwNeeded = static_cast<DWORD>(in.data.size());
        break;
    case DPSYS_CREATEPLAYERORGROUP:
        dwNeeded = static_cast<DWORD>(sizeof(DPMSG_CREATEPLAYERORGROUP) + in.sSubjectName.size() + 1);
        break;
    case DPSYS_DESTROYPLAYERORGROUP:
        dwNeeded = static_cast<DWORD>(sizeof(DPMSG_DESTROYPLAYERORGROUP) + in.sSubjectName.size() + 1);
        break;
    default:
        dwNeeded = sizeof(DPMSG_GENERIC);
        break;
    }
    // The message stays in the queue when the buffer is too small, so a second call with the
    // reported size gets it. Empty data needs no buffer at all, so a null lpData is accepted for
    // it.
    if ((lpData == nullptr && dwNeeded > 0) || *lpdwDataSize < dwNeeded) {
        *lpdwDataSize = dwNeeded;
        return DPERR_BUFFERTOOSMALL;
    }
    BYTE* p = static_cast<BYTE*>(lpData);
    if (in.dwSysType == DPSYS_CREATEPLAYERORGROUP) {
        DPMSG_CREATEPLAYERORGROUP m;
        memset(&m, 0, sizeof(m));
        // The name is placed right behind the structure, so a player called "Host" takes 5 bytes
        // more than the structure. The pointers in the message lead into the caller's buffer.
        char* pszName = reinterpret_cast<char*>(p + sizeof(m));
        memcpy(pszName, in.sSubjectName.c_str(), in.sSubjectName.size() + 1);
        m.dwType = DPSYS_CREATEPLAYERORGROUP;
        m.dwPlayerType = DPPLAYERTYPE_PLAYER;
        m.dpId = in.idSubject;
        // The count is taken from the table at the time of reading, not from when the message was
        // queued.
        m.dwCurrentPlayers = static_cast<DWORD>(m_players.size());
        m.dpnName = DPNAME { static_cast<DWORD>(sizeof(DPNAME)), 0, pszName, pszName };
        m.dwFlags = in.dwSubjectFlags;
        memcpy(p, &m, sizeof(m));
    } else if (in.dwSysType == DPSYS_DESTROYPLAYERORGROUP) {
        DPMSG_DESTROYPLAYERORGROUP m;
        memset(&m, 0, sizeof(m));
        char* pszName = reinterpret_cast<char*>(p + sizeof(m));
        memcpy(pszName, in.sSubjectName.c_str(), in.sSubjectName.size() + 1);
        m.dwType = DPSYS_DESTROYPLAYERORGROUP;
        m.dwPlayerType = DPPLAYERTYPE_PLAYER;
        m.dpId = in.idSubject;
        m.dpnName = DPNAME { static_cast<DWORD>(sizeof(DPNAME)), 0, pszName, pszName };
        m.dwFlags = in.dwSubjectFlags;
        memcpy(p, &m, sizeof(m));
    } else if (in.dwSysType != 0) {
        DPMSG_GENERIC m = { in.dwSysType };
        memcpy(p, &m, sizeof(m));
    } else if (!in.data.empty()) {
        memcpy(p, in.data.data(), in.data.size());
    }
    *lpidFrom = in.idFrom;
    *lpidTo = in.idTo;
    *lpdwDataSize = dwNeeded;
    // Erasing ends the life of the message that in refers to, so it comes after everything has
    // been copied out. A peek leaves it for the next call.
    if ((dwFlags & DPRECEIVE_PEEK) == 0) {
        m_queue.erase(it);
    }
    return DP_OK;
}

// ---------------------------------------------------------------------------------------------
// Fuzzing.

CPlDirectPlay* CPlDirectPlay::MakeFuzzObject(int nRole)
{
    CPlDirectPlay* p = new CPlDirectPlay();
    p->m_bInitialized = TRUE;
    p->m_nPort = PLDPLAY_DEFAULT_PORT;
    p->m_guidInstance = GUID();
    p->m_guidInstance.Data1 = 1;
    p->m_sSessionName = "Fuzz";
    p->m_sPassword = "pw";
    p->m_dwMaxPlayers = 6;
    if (nRole == 1) {
        p->m_eRole = ROLE_CLIENT;
        p->m_nJoinState = 0;
    } else {
        p->m_eRole = ROLE_HOST;
        // The server flag on this player gives DPID_SERVERPLAYER something to resolve to, as in a
        // real hosted session.
        p->m_players.push_back(
            Player { p->m_idNext++, "Host", DPPLAYER_SERVERPLAYER, TRUE, nullptr, nullptr });
    }
    return p;
}

BOOL CPlDirectPlay::FeedDatagram(int nRole, const BYTE* pData, DWORD dwSize)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (nRole == 2) {
        ENetAddress from;
        from.host = 0x0100007F;
        from.port = 1;
        // AnswerProbe runs only for bytes that pass the probe check, and here the result tells
        // whether the probe was answered.
        return CPlSessionProbe::LooksLikeProbe(pData, dwSize) && AnswerProbe(pData, dwSize, from);
    }
    if (nRole == 0) {
        // A connection without a socket: answers to it are dropped by SendPacket (no host).
        // The one connection stays for the object's life, so a run of datagrams can join,
        // create a player and send.
        ENetPeer* pFake = reinterpret_cast<ENetPeer*>(static_cast<uintptr_t>(0x1000));
        // The made-up pointer serves only as a map key and must not be dereferenced; the handler
        // is given a null peer instead.
        Connection& conn = m_connections[pFake];
        for (int nChannel = 0; nChannel < CHANNEL_COUNT; ++nChannel) {
            // The same bytes go in once for each channel, so code that depends on the channel is
            // reached both ways; a datagram that changes state is therefore handled twice.
            OnHostDatagram(nullptr, conn, nChannel, pData, dwSize);
        }
    } else {
        OnClientDatagram(CHANNEL_RELIABLE, pData, dwSize);
        OnClientDatagram(CHANNEL_UNRELIABLE, pData, dwSize);
    }
    // For a host or client connection TRUE only means the bytes were handed over, not that they
    // were well formed.
    return TRUE;
}
