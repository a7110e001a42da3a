// The session object of the layer (dx/DPlay.h): one ENet host per open session, a service
// thread that drives it, the player table and the queue of received messages.
//
// Control datagrams between the objects (first byte the kind, integers little-endian; texts
// carry a one-byte length):
//   client -> host  'J' join: version, instance GUID, password (<= 199)
//                   'C' create player: flags (u32), name (<= 255)
//                   'X' destroy player: id (u32)
//                   'D' data: addressee (u32), payload
//   host -> client  'A' accepted: instance GUID, application GUID, flags, maximum players,
//                       name (<= 199), player count (u8 <= 16), players (id, flags, name)
//                   'R' refused: reason (u8: 1 password, 2 full, 3 not this session or closed)
//                   'P' your player: id (u32; 0 refused)
//                   'N' new player: id, flags, name;  'G' gone player: id
//                   'S' session: flags, maximum players, name
//                   'd' data: sender (u32), addressee (u32), payload
// Channel 0 is reliable (control and DPSEND_GUARANTEED data), channel 1 unreliable.
// The host never believes a sender field: it stamps the player of the connection the datagram
// came in on. Every datagram is read through the bounded reader; a malformed one is dropped
// with one log line naming the peer.
#pragma once

#include <enet/enet.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CPlSessionProbe.h"
#include "dx/DPlay.h"

class CPlDirectPlay final : public IDirectPlay4 {
public:
    enum Role { ROLE_NONE, ROLE_HOST, ROLE_CLIENT };
    enum { CHANNEL_RELIABLE = 0, CHANNEL_UNRELIABLE = 1, CHANNEL_COUNT = 2 };
    enum { REFUSED_PASSWORD = 1, REFUSED_FULL = 2, REFUSED_SESSION = 3 };
    static constexpr BYTE JOIN_VERSION = 1;
    static constexpr DWORD HOST_PEERS = 32;
    // ENet's try limit for a connection's reliable commands (ApplyPeerTimeouts): a retransmission
    // time-out that has doubled 16 times is far beyond any maximum the layer sets.
    static constexpr enet_uint32 PEER_TIMEOUT_TRIES = 1u << 16;

    CPlDirectPlay();

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Close() override;
    HRESULT CreatePlayer(LPDPID lpidPlayer, LPDPNAME lpPlayerName, HANDLE hEvent, LPVOID lpData,
        DWORD dwDataSize, DWORD dwFlags) override;
    HRESULT DestroyPlayer(DPID idPlayer) override;
    HRESULT EnumPlayers(LPGUID lpguidInstance, LPDPENUMPLAYERSCALLBACK2 lpEnumPlayersCallback2,
        LPVOID lpContext, DWORD dwFlags) override;
    HRESULT EnumSessions(LPDPSESSIONDESC2 lpsd, DWORD dwTimeout,
        LPDPENUMSESSIONSCALLBACK2 lpEnumSessionsCallback2, LPVOID lpContext, DWORD dwFlags) override;
    HRESULT GetCaps(LPDPCAPS lpDPCaps, DWORD dwFlags) override;
    HRESULT GetPlayerAddress(DPID idPlayer, LPVOID lpData, LPDWORD lpdwDataSize) override;
    HRESULT GetSessionDesc(LPVOID lpData, LPDWORD lpdwDataSize) override;
    HRESULT Open(LPDPSESSIONDESC2 lpsd, DWORD dwFlags) override;
    HRESULT Receive(
        LPDPID lpidFrom, LPDPID lpidTo, DWORD dwFlags, LPVOID lpData, LPDWORD lpdwDataSize) override;
    HRESULT Send(DPID idFrom, DPID idTo, DWORD dwFlags, LPVOID lpData, DWORD dwDataSize) override;
    HRESULT SetSessionDesc(LPDPSESSIONDESC2 lpSessDesc, DWORD dwFlags) override;
    HRESULT EnumConnections(LPCGUID lpguidApplication, LPDPENUMCONNECTIONSCALLBACK lpEnumCallback,
        LPVOID lpContext, DWORD dwFlags) override;
    HRESULT InitializeConnection(LPVOID lpConnection, DWORD dwFlags) override;

    // Test controls (DPlayTestHooks.h).
    BOOL SimulateVanish();
    // Hands one datagram to the handlers as if it came from a peer without a socket: nRole 0 a
    // client's connection to this host, 1 this client's host, 2 a probe. The object must have
    // been made by MakeFuzzObject.
    BOOL FeedDatagram(int nRole, const BYTE* pData, DWORD dwSize);
    // A host (nRole 0 or 2) or client (1) with an open session and no socket, for FeedDatagram.
    static CPlDirectPlay* MakeFuzzObject(int nRole);

private:
    struct Player {
        DPID id;
        std::string sName;
        DWORD dwFlags; // DPPLAYER_SERVERPLAYER
        BOOL bLocal;
        ENetPeer* pPeer; // host: the connection that owns it (NULL for the host's own)
        HANDLE hEvent;
    };
    struct Connection {
        BOOL bJoined;
        DPID idPlayer; // 0 until it created its player
    };
    struct Incoming {
        DPID idFrom; // DPID_SYSMSG for system messages
        DPID idTo;
        DWORD dwSysType; // 0 for data
        DPID idSubject; // system messages: the player concerned
        DWORD dwSubjectFlags;
        std::string sSubjectName;
        std::vector<BYTE> data;
    };

    ~CPlDirectPlay();

    // Everything below runs with m_lock held.
    void ResetSessionLocked();
    HRESULT HostLocked(LPDPSESSIONDESC2 lpsd);
    Player* FindPlayer(DPID id);
    DPID ResolveId(DPID id) const;
    DWORD MaxPlayersLocked() const;
    void QueueIncoming(Incoming in);
    void QueueSystem(DWORD dwType, const Player& p);
    void SendPacket(ENetPeer* pPeer, int nChannel, const std::vector<BYTE>& bytes);
    void SendToJoined(const std::vector<BYTE>& bytes, ENetPeer* pExcept);
    // Tells every joined peer but pExcept of a new player ('N' notice).
    void AnnouncePlayer(const Player& pl, ENetPeer* pExcept);
    std::vector<BYTE> DataToClient(DPID idFrom, DPID idTo, const BYTE* p, DWORD n) const;
    void ServiceLocked();
    void WatchAcknowledgements();
    void OnEvent(ENetEvent& ev);
    void OnHostDatagram(ENetPeer* pPeer, Connection& conn, int nChannel, const BYTE* p, DWORD n);
    void OnClientDatagram(int nChannel, const BYTE* p, DWORD n);
    void OnPeerGone(ENetPeer* pPeer);
    void RemovePlayerLocked(DPID id, ENetPeer* pExcept, BOOL bTellLocal);
    BOOL AnswerProbe(const BYTE* p, size_t n, const ENetAddress& from);
    std::string PeerText(ENetPeer* pPeer) const;
    void DropMalformed(ENetPeer* pPeer, const BYTE* p, DWORD n);
    void ApplyPeerTimeouts(ENetPeer* pPeer) const;
    std::vector<BYTE> AddressOfLocked(DPID id, HRESULT* phr) const;

    static int InterceptCallback(ENetHost* pHost, ENetEvent* pEvent);

    // The service thread: started by Open, stopped by Close (never with m_lock held).
    void StartThread();
    void StopThread();
    void ThreadMain();

    std::atomic<ULONG> m_nRefs;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;

    // Connection.
    BOOL m_bInitialized;
    std::string m_sINet;
    WORD m_nPort;

    // Session.
    Role m_eRole;
    BOOL m_bLost;
    ENetHost* m_pHost;
    ENetSocket m_socket;
    ENetPeer* m_pServerPeer;
    GUID m_guidInstance;
    GUID m_guidApplication;
    DWORD m_dwSessionFlags;
    DWORD m_dwMaxPlayers;
    std::string m_sSessionName;
    std::string m_sPassword; // the host's only; never logged
    std::vector<Player> m_players;
    std::map<ENetPeer*, Connection> m_connections;
    DPID m_idNext;
    std::deque<Incoming> m_queue;
    BOOL m_bQueueFull; // the queue overflowed and has not been read below its limit since
    // A client's join in progress.
    int m_nJoinState; // 0 waiting, 1 accepted, 2 refused, 3 connection lost
    int m_nRefusal;
    DPID m_idCreated; // answer to 'C': 0 waiting or refused
    BOOL m_bCreateAnswered;

    // Enumeration.
    std::vector<CPlSessionProbe::Found> m_found;
    std::unique_ptr<CPlSessionProbe> m_pAsyncProbe;

    std::thread m_thread;
    enet_uint32 m_nReportedTimeout = 0; // the silence last reported (WatchAcknowledgements)
    std::atomic<bool> m_bStop;
};
