// The session object of the layer (CPlDirectPlay.h): connections, sessions, players, sends,
// receives and system messages over ENet.
#include "CPlDirectPlay.h"

#include <chrono>
#include <cstring>
#include <random>

#include "CPlDirectPlayLobby.h"
#include "DPlayInternal.h"
#include "stream/CReadStream.h"
#include "win32/Kernel.h"

namespace {

// The object whose ENet host the current thread is servicing (the intercept callback has no
// context pointer of its own).
thread_local CPlDirectPlay* t_pServicing = nullptr;

GUID RandomGuid()
{
    std::random_device rd;
    GUID g;
    g.Data1 = rd();
    DWORD d = rd();
    g.Data2 = static_cast<WORD>(d);
    g.Data3 = static_cast<WORD>((d >> 16 & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; i += 4) {
        DWORD e = rd();
        memcpy(g.Data4 + i, &e, 4);
    }
    return g;
}

BOOL SameGuid(const GUID& a, const GUID& b)
{
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

BOOL InitEnet()
{
    static const int s_nResult = enet_initialize();
    return s_nResult == 0;
}

} // namespace

CPlDirectPlay::CPlDirectPlay()
    : m_nRefs(1)
    , m_bInitialized(FALSE)
    , m_nPort(0)
    , m_eRole(ROLE_NONE)
    , m_bLost(FALSE)
    , m_pHost(nullptr)
    , m_socket(ENET_SOCKET_NULL)
    , m_pServerPeer(nullptr)
    , m_guidInstance()
    , m_guidApplication()
    , m_dwSessionFlags(0)
    , m_dwMaxPlayers(0)
    , m_idNext(2)
    , m_bQueueFull(FALSE)
    , m_nJoinState(0)
    , m_nRefusal(0)
    , m_idCreated(0)
    , m_bCreateAnswered(FALSE)
    , m_bStop(false)
{
}

CPlDirectPlay::~CPlDirectPlay()
{
    Close();
}

HRESULT CPlDirectPlay::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    if (IsEqualGUID(riid, IID_IDirectPlay) || IsEqualGUID(riid, IID_IDirectPlay2A)
        || IsEqualGUID(riid, IID_IDirectPlay3A) || IsEqualGUID(riid, IID_IDirectPlay4A)) {
        AddRef();
        *ppvObject = static_cast<IDirectPlay4*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CPlDirectPlay::AddRef()
{
    return ++m_nRefs;
}

ULONG CPlDirectPlay::Release()
{
    ULONG n = --m_nRefs;
    if (n == 0) {
        delete this;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------
// Connections.

HRESULT CPlDirectPlay::EnumConnections(
    LPCGUID, LPDPENUMCONNECTIONSCALLBACK lpEnumCallback, LPVOID lpContext, DWORD dwFlags)
{
    if (lpEnumCallback == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    if (dwFlags != 0 && (dwFlags & DPCONNECTION_DIRECTPLAY) == 0) {
        return DP_OK; // lobby providers: there are none
    }
    DPCOMPOUNDADDRESSELEMENT e;
    e.guidDataType = DPAID_ServiceProvider;
    e.dwDataSize = sizeof(GUID);
    e.lpData = const_cast<GUID*>(&DPSPGUID_TCPIP);
    std::vector<BYTE> block = CPlDirectPlayLobby::BuildAddress(&e, 1);
    char szName[] = "TCP/IP";
    DPNAME name = { static_cast<DWORD>(sizeof(DPNAME)), 0, szName, szName };
    lpEnumCallback(&DPSPGUID_TCPIP, block.data(), static_cast<DWORD>(block.size()), &name,
        DPCONNECTION_DIRECTPLAY, lpContext);
    return DP_OK;
}

HRESULT CPlDirectPlay::InitializeConnection(LPVOID lpConnection, DWORD)
{
    if (lpConnection == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    const BYTE* p = static_cast<const BYTE*>(lpConnection);
    DWORD dwSize = CPlDirectPlayLobby::AddressSizeOf(p);
    std::vector<CPlDirectPlayLobby::Chunk> chunks;
    if (dwSize == 0 || !CPlDirectPlayLobby::SplitAddress(p, dwSize, &chunks)) {
        return DPERR_INVALIDPARAMS;
    }
    BOOL bTcpip = FALSE;
    std::string sINet;
    WORD nPort = 0;
    for (const CPlDirectPlayLobby::Chunk& c : chunks) {
        if (IsEqualGUID(c.guidType, DPAID_ServiceProvider)) {
            if (c.dwSize != sizeof(GUID)) {
                return DPERR_INVALIDPARAMS;
            }
            CReadStream r(c.pData, c.dwSize);
            bTcpip = IsEqualGUID(PlDPlayGetGuid(r), DPSPGUID_TCPIP);
        } else if (IsEqualGUID(c.guidType, DPAID_INet)) {
            sINet = PlDPlayCut(reinterpret_cast<const char*>(c.pData), c.dwSize < 256 ? c.dwSize : 255);
        } else if (IsEqualGUID(c.guidType, DPAID_INetPort)) {
            if (c.dwSize != sizeof(WORD)) {
                return DPERR_INVALIDPARAMS;
            }
            nPort = static_cast<WORD>(c.pData[0] | c.pData[1] << 8);
        }
    }
    if (!bTcpip) {
        return DPERR_UNAVAILABLE; // only the TCP/IP provider exists
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_bInitialized) {
        return DPERR_ALREADYINITIALIZED;
    }
    m_bInitialized = TRUE;
    m_sINet = sINet;
    m_nPort = nPort != 0 ? nPort : PLDPLAY_DEFAULT_PORT;
    return DP_OK;
}

HRESULT CPlDirectPlay::GetCaps(LPDPCAPS lpDPCaps, DWORD)
{
    if (lpDPCaps == nullptr || lpDPCaps->dwSize != sizeof(DPCAPS)) {
        return DPERR_INVALIDPARAMS;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_bInitialized) {
        return DPERR_UNINITIALIZED;
    }
    memset(lpDPCaps, 0, sizeof(DPCAPS));
    lpDPCaps->dwSize = sizeof(DPCAPS);
    lpDPCaps->dwMaxBufferSize = PLDPLAY_MAX_MESSAGE;
    lpDPCaps->dwMaxPlayers = PLDPLAY_MAX_PLAYERS;
    lpDPCaps->dwMaxLocalPlayers = 1;
    lpDPCaps->dwLatency = 50;
    lpDPCaps->dwHeaderLength = 9;
    lpDPCaps->dwTimeout = 5000;
    return DP_OK;
}

// ---------------------------------------------------------------------------------------------
// Enumeration.

HRESULT CPlDirectPlay::EnumSessions(LPDPSESSIONDESC2 lpsd, DWORD dwTimeout,
    LPDPENUMSESSIONSCALLBACK2 lpCallback, LPVOID lpContext, DWORD dwFlags)
{
    if (lpsd == nullptr || lpsd->dwSize != sizeof(DPSESSIONDESC2)) {
        return DPERR_INVALIDPARAMS;
    }
    std::string sHost;
    WORD nPort = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_bInitialized) {
            return DPERR_UNINITIALIZED;
        }
        sHost = m_sINet;
        nPort = m_nPort;
    }
    if ((dwFlags & DPENUMSESSIONS_STOPASYNC) != 0) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pAsyncProbe.reset();
        return DP_OK;
    }
    if (lpCallback == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    std::vector<CPlSessionProbe::Found> found;
    if ((dwFlags & DPENUMSESSIONS_ASYNC) != 0) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_pAsyncProbe) {
            m_pAsyncProbe = std::make_unique<CPlSessionProbe>();
            if (!m_pAsyncProbe->Start(sHost, nPort, lpsd->guidApplication)) {
                m_pAsyncProbe.reset();
                return DPERR_GENERIC;
            }
        } else {
            m_pAsyncProbe->Resend();
        }
        m_pAsyncProbe->Collect(0);
        found = m_pAsyncProbe->Sessions();
    } else {
        CPlSessionProbe probe;
        if (!probe.Start(sHost, nPort, lpsd->guidApplication)) {
            return DPERR_GENERIC;
        }
        probe.Collect(dwTimeout != 0 ? dwTimeout : PLDPLAY_ENUM_TIMEOUT);
        found = probe.Sessions();
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_found = found;
    }
    for (const CPlSessionProbe::Found& f : found) {
        if ((dwFlags & DPENUMSESSIONS_AVAILABLE) != 0
            && ((f.dwFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED)) != 0
                || (f.dwMaxPlayers != 0 && f.dwCurrentPlayers >= f.dwMaxPlayers))) {
            continue;
        }
        DPSESSIONDESC2 sd;
        memset(&sd, 0, sizeof(sd));
        sd.dwSize = sizeof(sd);
        sd.dwFlags = f.dwFlags;
        sd.guidInstance = f.guidInstance;
        sd.guidApplication = f.guidApplication;
        sd.dwMaxPlayers = f.dwMaxPlayers;
        sd.dwCurrentPlayers = f.dwCurrentPlayers;
        std::string sName = f.sName;
        sd.lpszSessionNameA = sName.data();
        DWORD dwTimeOut = dwTimeout;
        if (!lpCallback(&sd, &dwTimeOut, 0, lpContext)) {
            return DP_OK;
        }
    }
    DWORD dwTimeOut = dwTimeout;
    lpCallback(nullptr, &dwTimeOut, DPESC_TIMEDOUT, lpContext);
    return DP_OK;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing.

HRESULT CPlDirectPlay::Open(LPDPSESSIONDESC2 lpsd, DWORD dwFlags)
{
    if (lpsd == nullptr || lpsd->dwSize != sizeof(DPSESSIONDESC2)
        || ((dwFlags & DPOPEN_CREATE) != 0) == ((dwFlags & DPOPEN_JOIN) != 0)) {
        return DPERR_INVALIDPARAMS;
    }
    if (!InitEnet()) {
        return DPERR_GENERIC;
    }
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_bInitialized) {
        return DPERR_UNINITIALIZED;
    }
    if (m_eRole != ROLE_NONE) {
        return DPERR_ALREADYINITIALIZED;
    }
    if ((dwFlags & DPOPEN_CREATE) != 0) {
        HRESULT hr = HostLocked(lpsd);
        if (hr == DP_OK) {
            lock.unlock();
            StartThread();
        }
        return hr;
    }

    // Join: the address that answered the enumeration for this instance, else the connection's.
    ENetAddress address;
    address.host = 0;
    address.port = 0;
    for (const CPlSessionProbe::Found& f : m_found) {
        if (SameGuid(f.guidInstance, lpsd->guidInstance)) {
            address = f.address;
        }
    }
    if (address.host == 0) {
        if (m_sINet.empty() || enet_address_set_host(&address, m_sINet.c_str()) != 0) {
            return DPERR_NOSESSIONS;
        }
        address.port = m_nPort;
    }
    m_pHost = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    if (m_pHost == nullptr) {
        return DPERR_GENERIC;
    }
    m_pHost->maximumPacketSize = PLDPLAY_MAX_MESSAGE + 64;
    m_socket = m_pHost->socket;
    m_pServerPeer = enet_host_connect(m_pHost, &address, CHANNEL_COUNT, 0);
    if (m_pServerPeer == nullptr) {
        enet_host_destroy(m_pHost);
        m_pHost = nullptr;
        return DPERR_GENERIC;
    }
    ApplyPeerTimeouts(m_pServerPeer);
    m_eRole = ROLE_CLIENT;
    m_bLost = FALSE;
    m_guidInstance = lpsd->guidInstance;
    m_sPassword = PlDPlayCut(lpsd->lpszPasswordA, PLDPLAY_MAX_SESSION_TEXT);
    m_nJoinState = 0;
    m_nRefusal = 0;
    lock.unlock();
    StartThread();
    lock.lock();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlDPlayJoinWait());
    m_changed.wait_until(lock, deadline, [this] { return m_nJoinState != 0; });
    int nState = m_nJoinState;
    int nRefusal = m_nRefusal;
    m_sPassword.clear(); // a client keeps no password once the host has judged it
    if (nState == 1) {
        return DP_OK;
    }
    lock.unlock();
    StopThread();
    lock.lock();
    if (m_pHost != nullptr) {
        enet_host_destroy(m_pHost);
    }
    m_pHost = nullptr;
    m_pServerPeer = nullptr;
    ResetSessionLocked();
    if (nState == 2 && nRefusal == REFUSED_PASSWORD) {
        return DPERR_INVALIDPASSWORD;
    }
    if (nState == 2 && nRefusal == REFUSED_FULL) {
        return DPERR_NONEWPLAYERS;
    }
    return nState == 0 ? DPERR_TIMEOUT : DPERR_NOSESSIONS;
}

HRESULT CPlDirectPlay::HostLocked(LPDPSESSIONDESC2 lpsd)
{
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = m_nPort;
    m_pHost = enet_host_create(&address, HOST_PEERS, CHANNEL_COUNT, 0, 0);
    if (m_pHost == nullptr) {
        PlDPlayLog("session layer: cannot host on UDP port %u", m_nPort);
        return DPERR_CANTCREATESESSION;
    }
    m_pHost->maximumPacketSize = PLDPLAY_MAX_MESSAGE + 64;
    m_pHost->intercept = &CPlDirectPlay::InterceptCallback;
    m_socket = m_pHost->socket;
    m_eRole = ROLE_HOST;
    m_bLost = FALSE;
    m_guidInstance = RandomGuid();
    m_guidApplication = lpsd->guidApplication;
    m_dwSessionFlags = lpsd->dwFlags & ~static_cast<DWORD>(DPSESSION_PASSWORDREQUIRED);
    m_dwMaxPlayers = lpsd->dwMaxPlayers;
    m_sSessionName = PlDPlayCut(lpsd->lpszSessionNameA, PLDPLAY_MAX_SESSION_TEXT);
    m_sPassword = PlDPlayCut(lpsd->lpszPasswordA, PLDPLAY_MAX_SESSION_TEXT);
    return DP_OK;
}

HRESULT CPlDirectPlay::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_eRole == ROLE_NONE) {
            return DP_OK;
        }
        if (m_pHost != nullptr) {
            // Say goodbye; a peer that misses it finds out by its time-out.
            for (size_t i = 0; i < m_pHost->peerCount; ++i) {
                ENetPeer* pPeer = &m_pHost->peers[i];
                if (pPeer->state == ENET_PEER_STATE_CONNECTED) {
                    enet_peer_disconnect(pPeer, 0);
                }
            }
            enet_host_flush(m_pHost);
        }
    }
    StopThread();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pHost != nullptr) {
        enet_host_destroy(m_pHost);
        m_pHost = nullptr;
    }
    ResetSessionLocked();
    return DP_OK;
}

void CPlDirectPlay::ResetSessionLocked()
{
    m_eRole = ROLE_NONE;
    m_bLost = FALSE;
    m_socket = ENET_SOCKET_NULL;
    m_pServerPeer = nullptr;
    m_guidInstance = GUID();
    m_dwSessionFlags = 0;
    m_dwMaxPlayers = 0;
    m_sSessionName.clear();
    m_sPassword.clear();
    m_players.clear();
    m_connections.clear();
    m_queue.clear();
    m_nJoinState = 0;
    m_bCreateAnswered = FALSE;
    m_idCreated = 0;
    // Ids are never reused within a session; a new session counts on from here as well.
}

BOOL CPlDirectPlay::SimulateVanish()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_eRole == ROLE_NONE || m_pHost == nullptr) {
            return FALSE;
        }
    }
    StopThread();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pHost != nullptr) {
        for (size_t i = 0; i < m_pHost->peerCount; ++i) {
            enet_peer_reset(&m_pHost->peers[i]); // no word to the peer
        }
        enet_host_destroy(m_pHost);
        m_pHost = nullptr;
    }
    m_pServerPeer = nullptr;
    m_connections.clear();
    m_bLost = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The service thread.

void CPlDirectPlay::StartThread()
{
    m_bStop = false;
    m_thread = std::thread(&CPlDirectPlay::ThreadMain, this);
}

void CPlDirectPlay::StopThread()
{
    m_bStop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CPlDirectPlay::ThreadMain()
{
    ENetSocket socket;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        socket = m_socket;
    }
    while (!m_bStop) {
        // Wait on the socket outside the lock, so senders are never held up by the wait.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        enet_socket_wait(socket, &condition, PlDPlayServiceWait());
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pHost != nullptr) {
            ServiceLocked();
        }
    }
}

void CPlDirectPlay::ServiceLocked()
{
    t_pServicing = this;
    ENetEvent ev;
    int nEvents = 0;
    // A bounded number of events per pass keeps the lock's hold short.
    while (nEvents < 256 && m_pHost != nullptr && enet_host_service(m_pHost, &ev, 0) > 0) {
        ++nEvents;
        OnEvent(ev);
    }
    t_pServicing = nullptr;
}

int CPlDirectPlay::InterceptCallback(ENetHost* pHost, ENetEvent*)
{
    CPlDirectPlay* pThis = t_pServicing;
    if (pThis == nullptr || pThis->m_pHost != pHost || pThis->m_eRole != ROLE_HOST) {
        return 0;
    }
    if (!CPlSessionProbe::LooksLikeProbe(pHost->receivedData, pHost->receivedDataLength)) {
        return 0;
    }
    pThis->AnswerProbe(pHost->receivedData, pHost->receivedDataLength, pHost->receivedAddress);
    return 1;
}

BOOL CPlDirectPlay::AnswerProbe(const BYTE* p, size_t n, const ENetAddress& from)
{
    DWORD dwNonce = 0;
    GUID guidApplication;
    if (n > 64 || !CPlSessionProbe::ParseProbe(p, static_cast<DWORD>(n), &dwNonce, &guidApplication)) {
        char host[32] = "?";
        enet_address_get_host_ip(&from, host, sizeof(host));
        PlDPlayLog("session layer: dropped a malformed session probe (%u bytes) from %s:%u",
            static_cast<unsigned>(n), host, from.port);
        return FALSE;
    }
    if (!SameGuid(guidApplication, GUID()) && !SameGuid(guidApplication, m_guidApplication)) {
        return TRUE; // another program's search
    }
    CPlSessionProbe::Found s;
    s.guidInstance = m_guidInstance;
    s.guidApplication = m_guidApplication;
    s.dwFlags = m_dwSessionFlags | (m_sPassword.empty() ? 0 : DPSESSION_PASSWORDREQUIRED);
    s.dwMaxPlayers = MaxPlayersLocked();
    s.dwCurrentPlayers = static_cast<DWORD>(m_players.size());
    s.sName = m_sSessionName;
    std::vector<BYTE> reply = CPlSessionProbe::BuildReply(dwNonce, s);
    if (m_pHost != nullptr) {
        ENetBuffer buffer;
        buffer.data = reply.data();
        buffer.dataLength = reply.size();
        enet_socket_send(m_pHost->socket, &from, &buffer, 1);
    }
    return TRUE;
}

void CPlDirectPlay::ApplyPeerTimeouts(ENetPeer* pPeer) const
{
    DWORD dwMin = 0;
    DWORD dwMax = 0;
    PlDPlayPeerTimeouts(&dwMin, &dwMax);
    enet_peer_timeout(pPeer, 0, dwMin, dwMax);
}

std::string CPlDirectPlay::PeerText(ENetPeer* pPeer) const
{
    if (pPeer == nullptr) {
        return "a peer";
    }
    char host[32] = "?";
    enet_address_get_host_ip(&pPeer->address, host, sizeof(host));
    std::string s = std::string("peer ") + host + ":" + std::to_string(pPeer->address.port);
    auto it = m_connections.find(pPeer);
    if (it != m_connections.end() && it->second.idPlayer != 0) {
        s += " (player " + std::to_string(it->second.idPlayer) + ")";
    }
    return s;
}

void CPlDirectPlay::DropMalformed(ENetPeer* pPeer, const BYTE* p, DWORD n)
{
    PlDPlayLog("session layer: dropped a malformed datagram (kind 0x%02x, %u bytes) from %s",
        n > 0 ? p[0] : 0, n, PeerText(pPeer).c_str());
}

void CPlDirectPlay::OnEvent(ENetEvent& ev)
{
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
        // ENet's own throttle would drop unreliable datagrams when round trips vary; the game's
        // window above paces itself, so the throttle never slows down. Each end sets its own
        // side once connected (the handshake checks the values it started with).
        ev.peer->packetThrottleDeceleration = 0;
        if (m_eRole == ROLE_HOST) {
            ApplyPeerTimeouts(ev.peer);
            m_connections[ev.peer] = Connection { FALSE, 0 };
        } else if (m_eRole == ROLE_CLIENT && ev.peer == m_pServerPeer) {
            std::vector<BYTE> join;
            PlDPlayPut8(join, 'J');
            PlDPlayPut8(join, JOIN_VERSION);
            PlDPlayPutGuid(join, m_guidInstance);
            PlDPlayPutText(join, m_sPassword, PLDPLAY_MAX_SESSION_TEXT);
            SendPacket(m_pServerPeer, CHANNEL_RELIABLE, join);
        }
        break;
    case ENET_EVENT_TYPE_RECEIVE: {
        const BYTE* p = ev.packet->data;
        DWORD n = static_cast<DWORD>(ev.packet->dataLength);
        int nChannel = ev.channelID;
        if (m_eRole == ROLE_HOST) {
            auto it = m_connections.find(ev.peer);
            if (it != m_connections.end()) {
                OnHostDatagram(ev.peer, it->second, nChannel, p, n);
            }
        } else if (m_eRole == ROLE_CLIENT && ev.peer == m_pServerPeer) {
            OnClientDatagram(nChannel, p, n);
        }
        enet_packet_destroy(ev.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
        OnPeerGone(ev.peer);
        break;
    default:
        break;
    }
}

void CPlDirectPlay::OnPeerGone(ENetPeer* pPeer)
{
    if (m_eRole == ROLE_HOST) {
        auto it = m_connections.find(pPeer);
        if (it == m_connections.end()) {
            return;
        }
        DPID id = it->second.idPlayer;
        m_connections.erase(it);
        if (id != 0) {
            RemovePlayerLocked(id, nullptr, TRUE);
        }
    } else if (m_eRole == ROLE_CLIENT && pPeer == m_pServerPeer) {
        m_pServerPeer = nullptr;
        if (m_nJoinState == 1) {
            if (!m_bLost) {
                m_bLost = TRUE;
                Incoming in { DPID_SYSMSG, 0, DPSYS_SESSIONLOST, 0, 0, std::string(), {} };
                for (const Player& p : m_players) {
                    if (p.bLocal) {
                        in.idTo = p.id;
                    }
                }
                QueueIncoming(in);
            }
        } else if (m_nJoinState == 0) {
            m_nJoinState = 3;
        }
        m_changed.notify_all();
    }
}

// ---------------------------------------------------------------------------------------------
// Host side.

void CPlDirectPlay::OnHostDatagram(ENetPeer* pPeer, Connection& conn, int nChannel, const BYTE* p, DWORD n)
{
    CReadStream r(p, n);
    BYTE kind = r.ReadUint8();
    if (!r.Good()) {
        DropMalformed(pPeer, p, n);
        return;
    }
    if (kind != 'D' && nChannel != CHANNEL_RELIABLE) {
        DropMalformed(pPeer, p, n); // control travels on the reliable channel only
        return;
    }
    switch (kind) {
    case 'J': {
        BYTE version = r.ReadUint8();
        GUID guid = PlDPlayGetGuid(r);
        std::string sPassword = PlDPlayGetText(r, PLDPLAY_MAX_SESSION_TEXT);
        if (!r.Good() || r.Remaining() != 0 || version != JOIN_VERSION || conn.bJoined) {
            DropMalformed(pPeer, p, n);
            return;
        }
        int nRefusal = 0;
        size_t nPending = 0;
        for (const auto& c : m_connections) {
            if (c.second.bJoined && c.second.idPlayer == 0) {
                ++nPending;
            }
        }
        if (!SameGuid(guid, m_guidInstance)) {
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
            if (pPeer != nullptr) {
                enet_peer_disconnect_later(pPeer, 0);
            }
            return;
        }
        conn.bJoined = TRUE;
        std::vector<BYTE> accept;
        PlDPlayPut8(accept, 'A');
        PlDPlayPutGuid(accept, m_guidInstance);
        PlDPlayPutGuid(accept, m_guidApplication);
        PlDPlayPut32(accept, m_dwSessionFlags | (m_sPassword.empty() ? 0 : DPSESSION_PASSWORDREQUIRED));
        PlDPlayPut32(accept, m_dwMaxPlayers);
        PlDPlayPutText(accept, m_sSessionName, PLDPLAY_MAX_SESSION_TEXT);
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
        if (conn.idPlayer != 0 || m_players.size() >= MaxPlayersLocked()) {
            PlDPlayPut32(answer, 0);
            SendPacket(pPeer, CHANNEL_RELIABLE, answer);
            return;
        }
        Player pl { m_idNext++, sName, 0, FALSE, pPeer, nullptr };
        conn.idPlayer = pl.id;
        m_players.push_back(pl);
        PlDPlayPut32(answer, pl.id);
        SendPacket(pPeer, CHANNEL_RELIABLE, answer);
        std::vector<BYTE> notice;
        PlDPlayPut8(notice, 'N');
        PlDPlayPut32(notice, pl.id);
        PlDPlayPut32(notice, pl.dwFlags);
        PlDPlayPutText(notice, pl.sName, PLDPLAY_MAX_NAME);
        SendToJoined(notice, pPeer);
        QueueSystem(DPSYS_CREATEPLAYERORGROUP, pl);
        return;
    }
    case 'X': {
        DPID id = r.ReadUint32LE();
        if (!r.Good() || r.Remaining() != 0) {
            DropMalformed(pPeer, p, n);
            return;
        }
        if (id == 0 || id != conn.idPlayer) {
            PlDPlayLog("session layer: %s may not destroy player %u", PeerText(pPeer).c_str(), id);
            return;
        }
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
        const BYTE* pPayload = p + r.Tell();
        DWORD dwPayload = r.Remaining();
        DPID idFrom = conn.idPlayer; // the connection's player, whatever the datagram might claim
        std::vector<BYTE> relay = DataToClient(idFrom, idTo, pPayload, dwPayload);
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

void CPlDirectPlay::RemovePlayerLocked(DPID id, ENetPeer* pExcept, BOOL bTellLocal)
{
    for (size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i].id != id) {
            continue;
        }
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
    v.reserve(9 + n);
    PlDPlayPut8(v, 'd');
    PlDPlayPut32(v, idFrom);
    PlDPlayPut32(v, idTo);
    v.insert(v.end(), p, p + n);
    return v;
}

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
        for (BYTE i = 0; i < nCount && r.Good() && nCount <= PLDPLAY_MAX_PLAYERS; ++i) {
            Player pl { r.ReadUint32LE(), std::string(), r.ReadUint32LE(), FALSE, nullptr, nullptr };
            pl.sName = PlDPlayGetText(r, PLDPLAY_MAX_NAME);
            if (pl.id == 0) {
                r.SetError();
            }
            players.push_back(pl);
        }
        if (!r.Good() || r.Remaining() != 0 || nCount > PLDPLAY_MAX_PLAYERS || m_nJoinState != 0
            || !SameGuid(guidInstance, m_guidInstance) || dwMax > PLDPLAY_MAX_PLAYERS) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
        m_guidApplication = guidApplication;
        m_dwSessionFlags = dwFlags;
        m_dwMaxPlayers = dwMax;
        m_sSessionName = sName;
        m_players = players;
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
        if (!r.Good() || r.Remaining() != 0 || m_nJoinState != 1 || m_bCreateAnswered
            || (id != 0 && FindPlayer(id))) {
            DropMalformed(m_pServerPeer, p, n);
            return;
        }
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

// ---------------------------------------------------------------------------------------------
// Players.

CPlDirectPlay::Player* CPlDirectPlay::FindPlayer(DPID id)
{
    for (Player& p : m_players) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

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
        Player pl { m_idNext++, sName, dwFlags & DPPLAYER_SERVERPLAYER, TRUE, nullptr, hEvent };
        m_players.push_back(pl);
        std::vector<BYTE> notice;
        PlDPlayPut8(notice, 'N');
        PlDPlayPut32(notice, pl.id);
        PlDPlayPut32(notice, pl.dwFlags);
        PlDPlayPutText(notice, pl.sName, PLDPLAY_MAX_NAME);
        SendToJoined(notice, nullptr);
        enet_host_flush(m_pHost);
        *lpidPlayer = pl.id;
        return DP_OK;
    }
    if ((dwFlags & DPPLAYER_SERVERPLAYER) != 0) {
        return DPERR_ACCESSDENIED;
    }
    m_bCreateAnswered = FALSE;
    m_idCreated = 0;
    std::vector<BYTE> create;
    PlDPlayPut8(create, 'C');
    PlDPlayPut32(create, 0);
    PlDPlayPutText(create, sName, PLDPLAY_MAX_NAME);
    SendPacket(m_pServerPeer, CHANNEL_RELIABLE, create);
    enet_host_flush(m_pHost);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlDPlayJoinWait());
    m_changed.wait_until(lock, deadline, [this] { return m_bCreateAnswered || m_bLost; });
    if (m_bLost) {
        return DPERR_NOCONNECTION;
    }
    if (!m_bCreateAnswered) {
        return DPERR_TIMEOUT;
    }
    if (m_idCreated == 0) {
        return DPERR_CANTCREATEPLAYER;
    }
    Player pl { m_idCreated, sName, 0, TRUE, nullptr, hEvent };
    m_players.push_back(pl);
    *lpidPlayer = pl.id;
    return DP_OK;
}

HRESULT CPlDirectPlay::DestroyPlayer(DPID idPlayer)
{
    std::lock_guard<std::mutex> lock(m_lock);
    Player* pl = FindPlayer(idPlayer);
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
    std::vector<Player> players;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_eRole == ROLE_NONE) {
            return DPERR_INVALIDOBJECT;
        }
        players = m_players;
    }
    for (Player& p : players) {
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
    BOOL bPassword = m_eRole == ROLE_HOST && !m_sPassword.empty();
    DWORD dwNeeded = static_cast<DWORD>(
        sizeof(DPSESSIONDESC2) + m_sSessionName.size() + 1 + (bPassword ? m_sPassword.size() + 1 : 0));
    if (lpData == nullptr || *lpdwDataSize < dwNeeded) {
        *lpdwDataSize = dwNeeded;
        return DPERR_BUFFERTOOSMALL;
    }
    BYTE* p = static_cast<BYTE*>(lpData);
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
    m_dwSessionFlags = lpSessDesc->dwFlags & ~static_cast<DWORD>(DPSESSION_PASSWORDREQUIRED);
    m_dwMaxPlayers = lpSessDesc->dwMaxPlayers;
    if (lpSessDesc->lpszSessionNameA != nullptr) {
        m_sSessionName = PlDPlayCut(lpSessDesc->lpszSessionNameA, PLDPLAY_MAX_SESSION_TEXT);
    }
    if (lpSessDesc->lpszPasswordA != nullptr) {
        m_sPassword = PlDPlayCut(lpSessDesc->lpszPasswordA, PLDPLAY_MAX_SESSION_TEXT);
    }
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
    if (pPeer == nullptr || m_pHost == nullptr) {
        return;
    }
    int nCopies = 1;
    if (nChannel == CHANNEL_UNRELIABLE) {
        BOOL bDouble = FALSE;
        if (PlDPlayUnreliableFault(&bDouble)) {
            return;
        }
        nCopies = bDouble ? 2 : 1;
    }
    for (int i = 0; i < nCopies; ++i) {
        // Each copy is a datagram of its own, so a doubled one really arrives twice.
        ENetPacket* pPacket = enet_packet_create(
            bytes.data(), bytes.size(), nChannel == CHANNEL_RELIABLE ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (pPacket != nullptr && enet_peer_send(pPeer, static_cast<enet_uint8>(nChannel), pPacket) != 0) {
            enet_packet_destroy(pPacket);
        }
    }
}

void CPlDirectPlay::QueueIncoming(Incoming in)
{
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
    m_queue.push_back(std::move(in));
    if (hEvent != nullptr) {
        SetEvent(hEvent);
    }
}

void CPlDirectPlay::QueueSystem(DWORD dwType, const Player& p)
{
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
    idTo = ResolveId(idTo);
    Player* pTo = idTo == DPID_ALLPLAYERS ? nullptr : FindPlayer(idTo);
    if (idTo != DPID_ALLPLAYERS && pTo == nullptr) {
        return DPERR_INVALIDPLAYER;
    }
    const BYTE* p = static_cast<const BYTE*>(lpData);
    int nChannel = (dwFlags & DPSEND_GUARANTEED) != 0 ? CHANNEL_RELIABLE : CHANNEL_UNRELIABLE;
    if (pTo != nullptr && pTo->bLocal) {
        QueueIncoming(
            Incoming { idFrom, idTo, 0, 0, 0, std::string(), std::vector<BYTE>(p, p + dwDataSize) });
        return DP_OK;
    }
    if (m_eRole == ROLE_CLIENT) {
        std::vector<BYTE> v;
        v.reserve(5 + dwDataSize);
        PlDPlayPut8(v, 'D');
        PlDPlayPut32(v, idTo);
        v.insert(v.end(), p, p + dwDataSize);
        SendPacket(m_pServerPeer, nChannel, v);
    } else {
        std::vector<BYTE> v = DataToClient(idFrom, idTo, p, dwDataSize);
        for (const auto& c : m_connections) {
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
    if ((lpData == nullptr && dwNeeded > 0) || *lpdwDataSize < dwNeeded) {
        *lpdwDataSize = dwNeeded;
        return DPERR_BUFFERTOOSMALL;
    }
    BYTE* p = static_cast<BYTE*>(lpData);
    if (in.dwSysType == DPSYS_CREATEPLAYERORGROUP) {
        DPMSG_CREATEPLAYERORGROUP m;
        memset(&m, 0, sizeof(m));
        char* pszName = reinterpret_cast<char*>(p + sizeof(m));
        memcpy(pszName, in.sSubjectName.c_str(), in.sSubjectName.size() + 1);
        m.dwType = DPSYS_CREATEPLAYERORGROUP;
        m.dwPlayerType = DPPLAYERTYPE_PLAYER;
        m.dpId = in.idSubject;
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
        return CPlSessionProbe::LooksLikeProbe(pData, dwSize) && AnswerProbe(pData, dwSize, from);
    }
    if (nRole == 0) {
        // A connection without a socket: answers to it are dropped by SendPacket (no host).
        // The one connection stays for the object's life, so a run of datagrams can join,
        // create a player and send.
        ENetPeer* pFake = reinterpret_cast<ENetPeer*>(static_cast<uintptr_t>(0x1000));
        Connection& conn = m_connections[pFake];
        for (int nChannel = 0; nChannel < CHANNEL_COUNT; ++nChannel) {
            OnHostDatagram(nullptr, conn, nChannel, pData, dwSize);
        }
    } else {
        OnClientDatagram(CHANNEL_RELIABLE, pData, dwSize);
        OnClientDatagram(CHANNEL_UNRELIABLE, pData, dwSize);
    }
    return TRUE;
}
