// The session object of the layer (CPlDirectPlay.h): the object, its connection, the session
// search, opening and closing, and the service thread with its ENet events. The control
// datagrams are in CPlDirectPlay_Wire.cpp, players and messages in CPlDirectPlay_Players.cpp.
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

// Builds a random GUID with the leading digit of Data3 set to 4, the mark of a random one. A draw
// of 0x1234ABCD gives Data2 0xABCD and Data3 (0x1234 & 0x0FFF) | 0x4000 = 0x4234.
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

BOOL InitEnet()
{
    // The static runs enet_initialize once, even when several threads arrive together. A failure
    // is remembered too, so later calls fail without another try.
    static const int s_nResult = enet_initialize();
    return s_nResult == 0;
}

} // namespace

// Starts with one reference, held by the creator, and with no connection or session. Open, GetCaps
// and EnumSessions refuse to work until InitializeConnection has succeeded.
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
    // The service thread uses this object, so it must be joined before the members go; destroying
    // a std::thread that is still joinable would end the program.
    Close();
}

HRESULT CPlDirectPlay::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr) {
        return E_POINTER;
    }
    // The accepted ids all get the same IDirectPlay4 pointer.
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
    // Flags of 0 count as asking for DirectPlay connections, so only flags without that bit end
    // here.
    if (dwFlags != 0 && (dwFlags & DPCONNECTION_DIRECTPLAY) == 0) {
        return DP_OK; // lobby providers: there are none
    }
    DPCOMPOUNDADDRESSELEMENT e;
    e.guidDataType = DPAID_ServiceProvider;
    e.dwDataSize = sizeof(GUID);
    e.lpData = const_cast<GUID*>(&DPSPGUID_TCPIP);
    // The block holds just the provider chunk. Given back to InitializeConnection, it selects
    // TCP/IP with no host name and the default port. It lives until this method returns, so the
    // callback has to copy what it wants to keep.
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
    // The caller gives no length, so the size is taken from the block itself; the chunks are then
    // split within that size.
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
            // The size is checked before the GUID is read, so the read stays within the chunk.
            if (c.dwSize != sizeof(GUID)) {
                return DPERR_INVALIDPARAMS;
            }
            CReadStream r(c.pData, c.dwSize);
            bTcpip = IsEqualGUID(PlDPlayGetGuid(r), DPSPGUID_TCPIP);
        } else if (IsEqualGUID(c.guidType, DPAID_INet)) {
            // The limit is the chunk's own size, but at most 255: a chunk of 300 bytes is cut at
            // 255.
            sINet = PlDPlayCut(reinterpret_cast<const char*>(c.pData), c.dwSize < 256 ? c.dwSize : 255);
        } else if (IsEqualGUID(c.guidType, DPAID_INetPort)) {
            if (c.dwSize != sizeof(WORD)) {
                return DPERR_INVALIDPARAMS;
            }
            // The port is stored low byte first: 0x39, 0x30 gives 0x3039, which is 12345.
            nPort = static_cast<WORD>(c.pData[0] | c.pData[1] << 8);
        }
    }
    if (!bTcpip) {
        return DPERR_UNAVAILABLE; // only the TCP/IP provider exists
    }
    // Parsing works on locals and needs no lock. The members change only once the whole address
    // has been accepted, so a bad one leaves the object ready for another attempt.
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
    // Latency, header length and time-out are fixed figures, not measurements of the connection.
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
        // Host and port are copied out so that a search that waits can run without the lock.
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_bInitialized) {
            return DPERR_UNINITIALIZED;
        }
        sHost = m_sINet;
        nPort = m_nPort;
    }
    // Handled before the callback check, because stopping a search needs no callback.
    if ((dwFlags & DPENUMSESSIONS_STOPASYNC) != 0) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_pAsyncProbe.reset();
        return DP_OK;
    }
    if (lpCallback == nullptr) {
        return DPERR_INVALIDPARAMS;
    }
    std::vector<CPlSessionProbe::Found> found;
    // The first asynchronous call starts a probe that stays with the object; later calls send
    // again on the same one. Collect is given a wait of 0, so sessions are gathered over repeated
    // calls.
    if ((dwFlags & DPENUMSESSIONS_ASYNC) != 0) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_pAsyncProbe) {
            m_pAsyncProbe = std::make_unique<CPlSessionProbe>();
            if (!m_pAsyncProbe->Start(sHost, nPort, lpsd->guidApplication)) {
                // A probe that did not start is dropped, so the next call starts afresh and does
                // not resend on a dead one.
                m_pAsyncProbe.reset();
                return DPERR_GENERIC;
            }
        } else {
            m_pAsyncProbe->Resend();
        }
        m_pAsyncProbe->Collect(0);
        found = m_pAsyncProbe->Sessions();
    } else {
        // This probe is local and is used without the lock, so other threads can work with the
        // object during the wait.
        CPlSessionProbe probe;
        if (!probe.Start(sHost, nPort, lpsd->guidApplication)) {
            return DPERR_GENERIC;
        }
        probe.Collect(dwTimeout != 0 ? dwTimeout : PLDPLAY_ENUM_TIMEOUT);
        found = probe.Sessions();
    }
    {
        // Open looks here for the address behind an instance GUID. Each search replaces the
        // earlier list, and sessions filtered out below are kept in it as well.
        std::lock_guard<std::mutex> lock(m_lock);
        m_found = found;
    }
    // The callbacks run without the lock, which is not recursive, so they may call back into this
    // object.
    for (const CPlSessionProbe::Found& f : found) {
        // A maximum of 0 means no limit: 4 players of 4 is full and skipped, while 4 with a
        // maximum of 0 is still reported.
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
        // A copy, since the description takes a writable pointer. It is valid only during the
        // callback.
        std::string sName = f.sName;
        sd.lpszSessionNameA = sName.data();
        DWORD dwTimeOut = dwTimeout;
        // A FALSE from the callback ends the enumeration at once, without the closing time-out
        // call below.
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
    // Exactly one of create and join must be asked for; both or neither make the two sides equal
    // and are refused.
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
            // The new thread takes m_lock straight away, so the lock is released before it starts.
            lock.unlock();
            StartThread();
        }
        return hr;
    }

    // Join: the address that answered the enumeration for this instance, else the connection's.
    ENetAddress address;
    address.host = 0;
    address.port = 0;
    // If an instance was found at several addresses, the last one in the list is used.
    for (const CPlSessionProbe::Found& f : m_found) {
        if (PlDPlaySameGuid(f.guidInstance, lpsd->guidInstance)) {
            address = f.address;
        }
    }
    if (address.host == 0) {
        if (m_sINet.empty() || enet_address_set_host(&address, m_sINet.c_str()) != 0) {
            return DPERR_NOSESSIONS;
        }
        address.port = m_nPort;
    }
    // A client needs one peer, the host of the session, and no fixed local port. The zeros leave
    // the bandwidth unlimited.
    m_pHost = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    if (m_pHost == nullptr) {
        return DPERR_GENERIC;
    }
    // ENet refuses packets above this size, so it has to exceed the largest message the layer
    // allows. HostLocked sets the same limit.
    m_pHost->maximumPacketSize = PLDPLAY_MAX_MESSAGE + 64;
    m_socket = m_pHost->socket;
    m_pServerPeer = enet_host_connect(m_pHost, &address, CHANNEL_COUNT, 0);
    if (m_pServerPeer == nullptr) {
        enet_host_destroy(m_pHost);
        m_pHost = nullptr;
        return DPERR_GENERIC;
    }
    ApplyPeerTimeouts(m_pServerPeer);
    // From here to the unlock, the state the service thread works with is set up. The connect
    // event needs the role, the instance and the password to build the join request.
    m_eRole = ROLE_CLIENT;
    m_bLost = FALSE;
    m_guidInstance = lpsd->guidInstance;
    m_sPassword = PlDPlayCut(lpsd->lpszPasswordA, PLDPLAY_MAX_SESSION_TEXT);
    // Must be 0 before the thread starts, or the wait below would end on the result of an earlier
    // attempt.
    m_nJoinState = 0;
    m_nRefusal = 0;
    lock.unlock();
    StartThread();
    lock.lock();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PlDPlayJoinWait());
    // The service thread reports through m_nJoinState: 0 is still waiting, 1 joined, 2 refused
    // with the reason in m_nRefusal, 3 connection gone before an answer. The condition is checked
    // again on each wake-up, so unrelated notifications do not end the wait.
    m_changed.wait_until(lock, deadline, [this] { return m_nJoinState != 0; });
    // Copied now because ResetSessionLocked sets the state back to 0, which the last line would
    // then take for a time-out.
    int nState = m_nJoinState;
    int nRefusal = m_nRefusal;
    m_sPassword.clear(); // a client keeps no password once the host has judged it
    if (nState == 1) {
        return DP_OK;
    }
    // StopThread waits for a thread that itself takes m_lock, so holding the lock here would
    // deadlock.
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
    // Still 0 means that no answer came in time. A lost connection or any other refusal is
    // reported as no session.
    return nState == 0 ? DPERR_TIMEOUT : DPERR_NOSESSIONS;
}

// Runs with m_lock held and leaves starting the service thread to Open, which does so after
// unlocking.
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
    // ENet calls this for each datagram before parsing it, which lets session probes from programs
    // without a connection be answered on the session's own port.
    m_pHost->intercept = &CPlDirectPlay::InterceptCallback;
    m_socket = m_pHost->socket;
    m_eRole = ROLE_HOST;
    m_bLost = FALSE;
    m_guidInstance = RandomGuid();
    m_guidApplication = lpsd->guidApplication;
    // The password flag is not stored; AnswerProbe derives it from whether a password is set.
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
        // Closing twice is harmless, so the destructor can call this after an explicit Close.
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
            // Disconnects are only queued until ENet next runs. The service thread is about to
            // stop, so they are sent here.
            enet_host_flush(m_pHost);
        }
    }
    // Called between the two locked parts, because the thread needs m_lock to finish its pass. The
    // host is destroyed after the join, when nothing waits on its socket any more.
    StopThread();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pHost != nullptr) {
        enet_host_destroy(m_pHost);
        m_pHost = nullptr;
    }
    ResetSessionLocked();
    return DP_OK;
}

// Expects m_lock held, the service thread stopped and the ENet host destroyed. The keys of
// m_connections point to peers inside that host, so they must go with it. The connection's
// address, port and initialized flag stay, so Open can be called again without
// InitializeConnection.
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

// Drops off the network without a goodbye, so the other side has to find out by its time-out. The
// role, players and queue stay and the session is marked lost; Close is still needed before
// another Open.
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
    // Cleared before the thread is created, or the new thread would leave its loop at once. The
    // previous thread must already be joined, since assigning over a running std::thread ends the
    // program.
    m_bStop = false;
    m_thread = std::thread(&CPlDirectPlay::ThreadMain, this);
}

void CPlDirectPlay::StopThread()
{
    // The thread sees the flag after its current wait and pass. Call this without m_lock and not
    // from the service thread, which cannot join itself. With no thread running it does nothing
    // more than set the flag.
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
        // Copied once for use outside the lock. The handle stays valid because Close, a failed
        // Open and SimulateVanish join this thread before they destroy the host.
        socket = m_socket;
    }
    while (!m_bStop) {
        // Wait on the socket outside the lock, so senders are never held up by the wait.
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        // Returns on data or when the wait runs out. The pass below runs either way, since ENet
        // also does its resends and time-outs there.
        enet_socket_wait(socket, &condition, PlDPlayServiceWait());
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_pHost != nullptr) {
            ServiceLocked();
        }
    }
}

void CPlDirectPlay::ServiceLocked()
{
    // Set for the length of the pass so that InterceptCallback can find the object; cleared below
    // so that it cannot pick up a stale one.
    t_pServicing = this;
    WatchAcknowledgements();
    ENetEvent ev;
    int nEvents = 0;
    // A bounded number of events per pass keeps the lock's hold short.
    while (nEvents < 256 && m_pHost != nullptr && enet_host_service(m_pHost, &ev, 0) > 0) {
        ++nEvents;
        OnEvent(ev);
    }
    t_pServicing = nullptr;
}

void CPlDirectPlay::WatchAcknowledgements()
{
    // A connection is given up after the maximum time-out with nothing acknowledged; say so once
    // when a peer has acknowledged nothing for a third of it, so a lost session leaves a trace.
    DWORD dwMin = 0;
    DWORD dwMax = 0;
    PlDPlayPeerTimeouts(&dwMin, &dwMax);
    const enet_uint32 now = enet_time_get();
    for (size_t i = 0; i < m_pHost->peerCount; ++i) {
        ENetPeer& peer = m_pHost->peers[i];
        // An earliestTimeout of 0 means that nothing is waiting for an acknowledgement, so silence
        // says nothing about the peer.
        if (peer.state != ENET_PEER_STATE_CONNECTED || peer.earliestTimeout == 0) {
            continue;
        }
        // Unsigned subtraction holds across the wrap: from 0xFFFFFF00 to 0x00000100 gives 0x200,
        // which is 512 ms.
        const enet_uint32 nSilent = now - peer.earliestTimeout; // wraps as the clock does
        // With a maximum of 15000 ms, the line is due from 5000 ms of silence.
        if (nSilent >= dwMax / 3 && peer.earliestTimeout != m_nReportedTimeout) {
            m_nReportedTimeout = peer.earliestTimeout;
            PlDPlayLog("session layer: %s has acknowledged nothing for %u ms (%u resends so far)",
                PeerText(&peer).c_str(), nSilent, peer.packetsLost);
        }
    }
}

int CPlDirectPlay::InterceptCallback(ENetHost* pHost, ENetEvent*)
{
    CPlDirectPlay* pThis = t_pServicing;
    // Returning 0 passes the datagram on to ENet as ordinary traffic. This runs inside
    // ServiceLocked with m_lock held, so neither this method nor AnswerProbe may lock it again.
    if (pThis == nullptr || pThis->m_pHost != pHost || pThis->m_eRole != ROLE_HOST) {
        return 0;
    }
    if (!CPlSessionProbe::LooksLikeProbe(pHost->receivedData, pHost->receivedDataLength)) {
        return 0;
    }
    // The result is ignored: a malformed probe is consumed as well, so ENet does not try to parse
    // it.
    pThis->AnswerProbe(pHost->receivedData, pHost->receivedDataLength, pHost->receivedAddress);
    return 1;
}

BOOL CPlDirectPlay::AnswerProbe(const BYTE* p, size_t n, const ENetAddress& from)
{
    DWORD dwNonce = 0;
    GUID guidApplication;
    // The length is checked first, so a datagram of more than 64 bytes is dropped without being
    // parsed.
    if (n > 64 || !CPlSessionProbe::ParseProbe(p, static_cast<DWORD>(n), &dwNonce, &guidApplication)) {
        char host[32] = "?";
        enet_address_get_host_ip(&from, host, sizeof(host));
        PlDPlayLog("session layer: dropped a malformed session probe (%u bytes) from %s:%u",
            static_cast<unsigned>(n), host, from.port);
        return FALSE;
    }
    // A search with a default GUID matches any application; any other id must be this session's
    // own.
    if (!PlDPlaySameGuid(guidApplication, GUID()) && !PlDPlaySameGuid(guidApplication, m_guidApplication)) {
        return TRUE; // another program's search
    }
    CPlSessionProbe::Found s;
    s.guidInstance = m_guidInstance;
    s.guidApplication = m_guidApplication;
    // The searcher learns that a password is needed, but not the password itself.
    s.dwFlags = m_dwSessionFlags | (m_sPassword.empty() ? 0 : DPSESSION_PASSWORDREQUIRED);
    s.dwMaxPlayers = MaxPlayersLocked();
    s.dwCurrentPlayers = static_cast<DWORD>(m_players.size());
    s.sName = m_sSessionName;
    std::vector<BYTE> reply = CPlSessionProbe::BuildReply(dwNonce, s);
    if (m_pHost != nullptr) {
        ENetBuffer buffer;
        buffer.data = reply.data();
        buffer.dataLength = reply.size();
        // Sent straight through ENet's socket, outside any connection, so it may get lost. It
        // leaves from the session's port, so its source address is one that a joining program can
        // connect to.
        enet_socket_send(m_pHost->socket, &from, &buffer, 1);
    }
    return TRUE;
}

void CPlDirectPlay::ApplyPeerTimeouts(ENetPeer* pPeer) const
{
    DWORD dwMin = 0;
    DWORD dwMax = 0;
    PlDPlayPeerTimeouts(&dwMin, &dwMax);
    // ENet gives a connection up when a reliable command (a ping among them) has waited for its
    // acknowledgement for the maximum, and also once its retransmission time-out has doubled up
    // to the try limit (its default: five doublings) after the minimum. On a path that loses
    // datagrams now and then, that second rule drops a live peer after a handful of unlucky
    // losses, long before the session's own rule (a peer from which nothing came for 25 s) would.
    // The try limit is set so high that the maximum alone decides.
    enet_peer_timeout(pPeer, PEER_TIMEOUT_TRIES, dwMin, dwMax);
}

std::string CPlDirectPlay::PeerText(ENetPeer* pPeer) const
{
    if (pPeer == nullptr) {
        return "a peer";
    }
    char host[32] = "?";
    enet_address_get_host_ip(&pPeer->address, host, sizeof(host));
    std::string s = std::string("peer ") + host + ":" + std::to_string(pPeer->address.port);
    // The player number is added only when the connection has one; 0 means that its player does
    // not exist yet.
    auto it = m_connections.find(pPeer);
    if (it != m_connections.end() && it->second.idPlayer != 0) {
        s += " (player " + std::to_string(it->second.idPlayer) + ")";
    }
    return s;
}

void CPlDirectPlay::DropMalformed(ENetPeer* pPeer, const BYTE* p, DWORD n)
{
    // The kind is the datagram's first byte, read only when there is one.
    PlDPlayLog("session layer: dropped a malformed datagram (kind 0x%02x, %u bytes) from %s",
        n > 0 ? p[0] : 0, n, PeerText(pPeer).c_str());
}

// Runs on the service thread with m_lock held, through ServiceLocked. What it changes in the join
// state is what Open waits for.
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
            // The entry starts with player id 0. If the peer leaves before it has a player,
            // OnPeerGone removes just the entry.
            m_connections[ev.peer] = Connection { FALSE, 0 };
        } else if (m_eRole == ROLE_CLIENT && ev.peer == m_pServerPeer) {
            // The join request is the client's first message: its kind, the version, the wanted
            // instance and the password. It goes over the reliable channel, so a lost datagram is
            // sent again and does not leave Open waiting in vain.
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
            // Datagrams from a peer without an entry are ignored; the entry is made by the connect
            // event.
            auto it = m_connections.find(ev.peer);
            if (it != m_connections.end()) {
                OnHostDatagram(ev.peer, it->second, nChannel, p, n);
            }
        } else if (m_eRole == ROLE_CLIENT && ev.peer == m_pServerPeer) {
            OnClientDatagram(nChannel, p, n);
        }
        // ENet leaves a received packet to the receiver to free. p points into it, so the handlers
        // above must copy what they keep.
        enet_packet_destroy(ev.packet);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT:
        // Why a session ends is otherwise invisible here (ENet has reset the peer by now).
        PlDPlayLog("session layer: %s gone (word %u)", PeerText(ev.peer).c_str(), ev.data);
        // Comes after the log line, because this erases the connection entry from which PeerText
        // takes the player number.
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
        // Copied before the erase, which invalidates the iterator. The entry goes first, so
        // RemovePlayerLocked no longer finds the lost peer among the connections.
        DPID id = it->second.idPlayer;
        m_connections.erase(it);
        if (id != 0) {
            RemovePlayerLocked(id, nullptr, TRUE);
        }
    } else if (m_eRole == ROLE_CLIENT && pPeer == m_pServerPeer) {
        m_pServerPeer = nullptr;
        if (m_nJoinState == 1) {
            // The flag keeps the session-lost message from being queued twice.
            if (!m_bLost) {
                m_bLost = TRUE;
                Incoming in { DPID_SYSMSG, 0, DPSYS_SESSIONLOST, 0, 0, std::string(), {} };
                // The message is addressed to the local player; the id stays 0 when none has been
                // created.
                for (const Player& p : m_players) {
                    if (p.bLocal) {
                        in.idTo = p.id;
                    }
                }
                QueueIncoming(in);
            }
        } else if (m_nJoinState == 0) {
            // Ends the wait in Open early, which then reports no session. A refusal already
            // recorded as 2 is kept, so a host that refuses and then disconnects does not hide its
            // reason.
            m_nJoinState = 3;
        }
        // Wakes all threads waiting on m_changed; the wait in Open checks its own condition again.
        m_changed.notify_all();
    }
}
