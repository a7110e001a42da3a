// CNetwork: the session and transport object, the member cNetwork of the application object.
//
// It finds the service providers, opens, joins and closes sessions of up to six players, keeps the
// player table, and carries the game's messages between the machines: framed as
// [0xFF][type][subtype][body], compressed from 960 bytes, cut into fragments of 1024 bytes and
// carried in order by a sliding window per peer (CNetworkWindow) that the network thread services.
//
// Sources: CNetwork.cpp (the object, service providers, modems, addresses, connections),
// CNetwork_Framing.cpp (framing, fragments, fetching, the windows' per-step drivers and the frame
// CRC), CNetwork_Players.cpp (player table, system messages, the network step),
// CNetwork_Sessions.cpp (enumeration, hosting, joining, closing), CNetwork_Windows.cpp (the
// object's own use of its windows).
//
// Locks. The window lock guards every window's lists and counters; the DirectPlay lock guards every
// call on the DirectPlay and lobby interfaces and their replacement. Sending a frame takes the
// DirectPlay lock inside the window lock, and nothing here takes them the other way round: the
// player refresh collects the players under the DirectPlay lock and updates the table and the
// windows after leaving it. The player table (ids, names, visible and present flags, count, local
// and host slots, kicked list, host address) has a lock of its own, never held while another lock
// is taken or a hook of the application runs; its lookups hand back copies. The session, hosting,
// local id and probe flags are atomics read by every thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "CNetworkWindow.h"
#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CString.h"

// The session interfaces of the platform layer (dx/DPlay.h).
struct IDirectPlay4;
struct IDirectPlayLobby3;
struct DPSESSIONDESC2;
typedef IDirectPlay4 IDirectPlay4A;
typedef IDirectPlayLobby3 IDirectPlayLobby3A;
typedef DWORD DPID;

class CNetwork : public CNetworkWindowOwner {
public:
    // Player slots of a session.
    static constexpr INT MAX_PLAYERS = 6;
    // Slot number of the system window, which only receives this machine's own notices.
    static constexpr BYTE SYSTEM_WINDOW_SLOT = 0xFF;
    // Service-provider types answered by GetServiceProviderType.
    static constexpr INT SERVICE_PROVIDER_IPX = 1;
    static constexpr INT SERVICE_PROVIDER_SERIAL = 2;
    static constexpr INT SERVICE_PROVIDER_MODEM = 4;
    static constexpr INT SERVICE_PROVIDER_TCPIP = 8;
    // List sizes.
    static constexpr INT MAX_SERVICE_PROVIDERS = 4;
    static constexpr INT MAX_MODEMS = 20;
    static constexpr INT MAX_SESSIONS = 64;
    // Longest session name, password, modem name, phone number and address (200-byte copies).
    static constexpr INT MAX_SESSION_TEXT = 199;
    // Longest player name (a 256-byte copy; the notices carry one-byte lengths).
    static constexpr INT MAX_PLAYER_NAME = 255;
    // Frame and fragment size of the windows.
    static constexpr INT MAXIMAL_PACKET_SIZE = 1024;
    // [0xFF][type][subtype] in front of a game message's body.
    static constexpr INT SPEC_MSG_HEADER_LENGTH = 3;
    // Framed size from which a game message (and a raw message) is compressed.
    static constexpr DWORD COMPRESSION_THRESHOLD = 960;
    // Send flags of SendSpecificMessage and SendRawMessage.
    static constexpr DWORD SEND_TO_ALL = 0x100;
    static constexpr DWORD SEND_GAME_MESSAGE = 0x200;
    static constexpr DWORD SEND_COMPRESSED = 0x400;
    static constexpr DWORD SEND_INVISIBLE_TOO = 0x800;
    // Session flag of a kept-alive session.
    static constexpr DWORD SESSION_KEEP_ALIVE = 0x40;
    // Silence after which a client is kicked, or a host given up, in milliseconds.
    static constexpr DWORD INACTIVITY_TIMEOUT = 25000;
    // Longest sleep between two network steps, in milliseconds.
    static constexpr int MAX_STEP_SLEEP = 10;
    // Wait of a close that is not immediate, in milliseconds.
    static constexpr DWORD CLOSE_WAIT = 1000;
    // Wait of a synchronous session enumeration, in milliseconds.
    static constexpr DWORD ENUM_SESSIONS_TIMEOUT = 3000;
    // Most datagrams taken in by one network step.
    static constexpr INT MAX_RECEIVES_PER_STEP = 256;

    CNetwork();
    ~CNetwork() override;
    CNetwork(const CNetwork&) = delete;
    CNetwork& operator=(const CNetwork&) = delete;

    // --- The object, service providers and connections (CNetwork.cpp) ---

    // A new DirectPlay interface: GUID_NULL makes the layer's own object; another GUID asks for
    // that provider's. FALSE on failure (reported).
    BOOL CreateDirectPlayInterface(const GUID& guidProvider, IDirectPlay4A** ppDirectPlay);
    BOOL CreateDirectPlayLobbyInterface(IDirectPlayLobby3A** ppLobby);
    // Makes a fresh DirectPlay and lobby interface and lists the supported providers.
    BOOL EnumerateServiceProviders();
    void FreeServiceProviders();
    // The type (SERVICE_PROVIDER_...) of provider nIndex; type 0 and FALSE when there is none.
    BOOL GetServiceProviderType(INT nIndex, INT* pnType);
    BOOL SelectServiceProvider(INT nIndex);
    void UnselectServiceProvider();
    // Lists the installed modems when a modem provider exists.
    void EnumerateModems();
    // Whether the machine has modems installed; this platform has none.
    BOOL AreModemsInstalled();
    INT FindModem(const CString& sName);
    BOOL GetModemName(INT nIndex, CString* pName);
    BOOL SelectModem(INT nIndex);
    void UnselectModem();
    BOOL SetComPort(DWORD dwPort);
    BOOL SetBaudRate(DWORD dwRate);
    BOOL SetStopBits(DWORD dwStopBits);
    BOOL SetParity(DWORD dwParity);
    BOOL SetFlowControl(DWORD dwFlowControl);
    // Builds the compound address of the selected provider into m_pAddress.
    BOOL CreateDirectPlayAddress(BOOL bHosting);
    void FreeDirectPlayAddress();
    BOOL InitializeConnectionToServiceProvider(BOOL bHosting);
    void ReleaseConnection();
    BOOL OnTCPIPSelected();
    void SetMaxPlayers(INT nMaxPlayers);
    void SetSessionKeepAlive(BOOL bKeepAlive);
    void SetJoinEnabled(BOOL bEnabled);
    BOOL GetSessionOpen() { return m_bSessionOpen.load(); }
    BOOL GetSessionHosting() { return m_bSessionHosting.load(); }
    // Writes a failed DirectPlay call's label and result to the log.
    void ReportDirectPlayError(HRESULT hr, const char* szLabel);

    // --- Framing and fetching (CNetwork_Framing.cpp) ---

    BOOL SendSpecificMessage(
        CString sPlayerName, DWORD dwFlags, BYTE nType, BYTE nSubType, BYTE* pData, DWORD dwSize);
    BOOL SendRawMessage(CString sPlayerName, DWORD dwFlags, BYTE* pData, DWORD dwSize);
    void AddMessageToWindow(DPID idTo, DWORD dwFlags, BYTE* pData, DWORD dwSize);
    BYTE* CreateCopyMessage(BYTE* pData, DWORD dwSize, BYTE bCompressed, BOOL bWindowed, int nPackets);
    // The next complete message for the packet dispatcher (sender slot -1: the system window);
    // the caller frees it with delete[].
    BYTE* FetchMessage(int* pFromSlot, int* pToSlot, DWORD* pdwSize);
    BOOL IsMessageWaiting();
    BYTE* FetchSpecificMessage(CString sPlayerName, BYTE nType, BYTE nSubType, DWORD* pdwSize);
    BOOL PeekSpecificMessage(CString sPlayerName, BYTE nType, BYTE nSubType);
    BYTE* UncompressMessage(BYTE* pData, DWORD* pdwSize);

    // --- The windows' drivers and the frame CRC (CNetwork_Framing.cpp) ---

    void SlidingWindowSend();
    void SlidingWindowReceive();
    void StampCRC(BYTE* pFrame, DWORD dwSize);
    BOOL CheckCRC(BYTE* pFrame, DWORD dwSize);
    DWORD ComputeCRC(const BYTE* pData, DWORD dwSize);
    void InitCRCTable();

    // --- Players, system messages and the network step (CNetwork_Players.cpp) ---

    void ResetPlayerList();
    void ClearPlayers();
    BOOL AddPlayer(DPID id, CString* pName, BOOL bHost, BOOL bVisible);
    BOOL RemovePlayer(DPID id, BOOL bImmediate);
    BOOL KickPlayer(DPID id, BOOL bImmediate);
    BOOL AddToKickedList(DPID id);
    BOOL RemoveFromKickedList(DPID id);
    BOOL IsKicked(DPID id);
    // Entry nEntry (0..5) of the kicked list; 0 for a free entry or one outside the list.
    DPID GetKickedPlayerID(INT nEntry);
    void RefreshPlayerList(BOOL bAnnounce);
    BOOL MakePlayerVisible(DPID id);
    BOOL MakePlayersVisible();
    // Lookups; each hands back a copy taken under the table's lock.
    DPID GetPlayerID(INT nSlot);
    void GetPlayerName(INT nSlot, CString& sName);
    void GetPlayerName(INT nSlot, CString* pName) { GetPlayerName(nSlot, *pName); }
    DPID GetSlotPlayerID(INT nSlot);
    void GetSlotPlayerName(INT nSlot, CString& sName);
    BOOL GetSlotPlayerVisible(INT nSlot);
    DPID FindPlayerIDByName(const CString& sName, BOOL bInvisibleToo);
    INT FindPlayerLocationByID(DPID id, BOOL bInvisibleToo);
    INT FindPlayerLocationByName(const CString& sName, BOOL bInvisibleToo);
    INT GetPlayerCount();
    // The local player's id (0 until it exists), its slot and the host's slot (-1 for none).
    DPID GetLocalPlayerID() { return m_idPlayer.load(); }
    INT GetLocalPlayerLocation();
    INT GetHostPlayerLocation();
    // The host's player id (0 when unknown).
    DPID GetHostPlayerID();
    // Creates the local player (main thread); *pnError 0 created, 1 name taken, 2 failure,
    // 3 connection lost.
    BOOL CreatePlayer(int* pnError);
    BOOL DestroyPlayer();
    // Sets the local player's name (cut to 255 bytes).
    void SetPlayerName(const CString& sName);
    BOOL HandleSystemMessage(BYTE* pMessage, DWORD dwSize);
    // One service step of the network thread: milliseconds to sleep (0 to 10), -1 when no
    // session is open.
    int ThreadStep();
    void CheckTimeouts();
    // One log line when a peer's silence ends its part in the session (network thread).
    void LogInactivity(INT nSlot, const char* szWhat);
    DWORD GetNextEventTime();
    // The notice "[a][name][b][text]" that this machine gives itself about a player.
    void AddNotice(const CString& sName, const CString& sText);
    static DWORD BuildNotice(const CString& sName, const CString& sText, BYTE* pBuffer, DWORD dwBufferSize);

    // --- Sessions (CNetwork_Sessions.cpp) ---

    BOOL EnumerateSessions(BOOL bAsync, BOOL bStopAsync);
    BOOL SelectSession(INT nIndex);
    void UnselectSession();
    BOOL GetSessionName(INT nIndex, CString* pName);
    BOOL GetSessionGUID(INT nIndex, GUID* pGuid);
    BOOL IsSelectedSessionPassworded();
    // Sets the session name and the password (each cut to 199 bytes).
    void SetSessionName(const CString& sName);
    void SetPassword(const CString& sPassword);
    BOOL HostNewSession();
    // *pnError 3 no selection or failure, 4 wrong password.
    BOOL JoinSelectedSession(int* pnError);
    BOOL SetInSessionOptions();
    BOOL CheckSessionStatus(BOOL bFromNetworkThread);
    BOOL CheckAutoConnect();
    void GetHostPlayerAddress(CString& sAddress);
    void GetHostPlayerAddress(CString* pAddress) { GetHostPlayerAddress(*pAddress); }
    void CloseSession(BOOL bImmediate);
    void OnCloseSession();

    // --- The object's own use of its windows (CNetwork_Windows.cpp) ---

    // The window of player slot nSlot (0..5), or the system window for SYSTEM_WINDOW_SLOT.
    CNetworkWindow* GetWindow(INT nSlot);
    CNetworkWindow* GetSystemWindow() { return &m_systemWindow; }

    // What the windows ask of the object (CNetwork_Framing.cpp).
    CCriticalSection& WindowLock() override;
    DWORD WindowLocalPlayerID() override;
    DWORD WindowPeerID(BYTE nSlot) override;
    DWORD WindowHostPlayerID() override;
    CNetworkWindow* WindowHost() override;
    void WindowSendFrame(DWORD idFrom, DWORD idTo, const BYTE* pFrame, DWORD dwSize) override;
    BOOL WindowFilterRedirected(const BYTE* pMessage, DWORD dwSize) override;

    // --- Test hooks ---

    // While set, ThreadStep answers the hook instead of stepping (the network thread's tests).
    void SetThreadStepHookForTest(std::function<int()> fnHook);
    // Puts a player into a slot directly (id 0 frees it), with no window or hook involved.
    void SetPlayerForTest(INT nSlot, DPID id, const CString& sName, BOOL bVisible);
    // Sets the local player's id and slot directly.
    void SetLocalPlayerForTest(DPID id, INT nSlot);
    // Sets the host's slot directly.
    void SetHostSlotForTest(INT nSlot);
    // Lists one service provider of the given type and selects it (0: none listed).
    void SetServiceProviderForTest(INT nType);
    // Sets the address that GetHostPlayerAddress answers while there is no DirectPlay interface.
    void SetHostAddressForTest(const CString& sAddress);
    // Makes the next DirectPlay interface come from this factory instead of the platform's.
    void SetDirectPlayFactoryForTest(
        std::function<IDirectPlay4A*()> fnDirectPlay, std::function<IDirectPlayLobby3A*()> fnLobby);

    // --- Members (in the order of the object) ---

    IDirectPlay4A* m_pDirectPlay;
    IDirectPlayLobby3A* m_pLobby;
    GUID m_guidApplication;
    BYTE m_bApplicationGuidSet;
    BYTE m_bLobbyConnectAttempted;
    BYTE m_bServiceProvidersEnumerated;
    BYTE m_bServiceProviderSelected;
    INT m_nServiceProvider; // selected provider, -1 for none
    INT m_nServiceProviders;
    BYTE* m_apServiceProviderConnections[MAX_SERVICE_PROVIDERS];
    DWORD m_adwServiceProviderConnectionSizes[MAX_SERVICE_PROVIDERS];
    CString m_asServiceProviderNames[MAX_SERVICE_PROVIDERS];
    GUID m_aguidServiceProviders[MAX_SERVICE_PROVIDERS];
    BYTE m_bConnectionInitialized;
    BYTE m_bModemsEnumerated;
    BYTE m_bModemSelected;
    INT m_nModem;
    INT m_nModems;
    CString m_asModemNames[MAX_MODEMS];
    CString m_sTCPIPAddress;
    CString m_sPhoneNumber;
    DWORD m_dwComPort;
    DWORD m_dwBaudRate;
    DWORD m_dwStopBits;
    DWORD m_dwParity;
    DWORD m_dwFlowControl;
    BYTE m_bAddressValid;
    BYTE* m_pAddress;
    DWORD m_dwAddressSize;
    BYTE m_bSessionsEnumerated;
    BYTE m_bSessionSelected;
    INT m_nSession; // selected session, -1 for none
    INT m_nSessions;
    CString m_asSessionNames[MAX_SESSIONS];
    GUID m_aguidSessions[MAX_SESSIONS];
    BYTE m_abSessionPassworded[MAX_SESSIONS];
    GUID m_guidSelectedSession;
    BYTE m_bSessionNameSet;
    CString m_sSessionName;
    BYTE m_bPasswordSet;
    CString m_sPassword;
    BYTE m_bJoinEnabled;
    DPSESSIONDESC2* m_pSessionDesc; // the description last written or read (owned)
    BYTE* m_pSessionDescBuffer;
    DWORD m_dwSessionDescBufferSize;
    std::atomic<BOOL> m_bSessionOpen;
    std::atomic<BOOL> m_bSessionHosting;
    INT m_nMaxPlayers;
    DWORD m_dwSessionFlags;
    BYTE m_bMaxPlayersSet;
    BYTE m_bSessionFlagsSet;
    CString m_sJoinText;
    CString m_sLeaveText;
    CString m_sKickText;
    BYTE m_bPlayerNameSet;
    BYTE m_bPlayerCreated;
    std::atomic<DPID> m_idPlayer;
    CString m_sPlayerName;

    // The connection probe of the window procedure: while the first is 1, the socket
    // notification sets the second.
    std::atomic<BYTE> m_bProbeWaiting;
    std::atomic<BYTE> m_bProbeNotified;

    // The window lock and the DirectPlay lock (recursive).
    CCriticalSection m_csWindows;
    CCriticalSection m_csDirectPlay;

private:
    // A player of the session as DirectPlay lists it.
    struct SessionPlayer {
        DPID id;
        CString sName;
        BOOL bHost;
    };
    // Lists the session's players under the DirectPlay lock.
    void CollectSessionPlayers(std::vector<SessionPlayer>& aPlayers);
    // The steps of the work that the main thread runs for the other threads.
    BOOL RequestDirectPlayInterface();
    BOOL RequestLobbyInterface();
    // Window helpers (CNetwork_Windows.cpp).
    void CreateWindows();
    void DestroyWindows();
    void InitWindow(INT nSlot);
    void InitAllWindows();
    void ClearSystemWindow();
    void CheckWindowTimers(INT nSlot);
    BOOL WindowInactivityExpired(INT nSlot);
    DWORD GetWindowNextWakeUp(INT nSlot);
    BOOL IsWindowInitialized(INT nSlot);
    void RedirectWindowToHost(INT nSlot);
    void AddToSystemWindow(BYTE* pEnvelope, DWORD dwSize);
    // Empties the six slots under the table lock.
    void ClearPlayersLocked();
    // A player entered into the table, for the calls that follow outside the table's lock.
    struct AddedPlayer {
        INT nSlot;
        DPID id;
        CString sName;
        BOOL bInitWindow;
    };
    // AddPlayer's work. nOwnSlot >= 0: the player takes that slot when it is free and keeps the
    // slot's window as it stands (a player who stays through a refresh); otherwise the first free
    // slot outside dwReservedSlots (a bit per slot), whose window is initialised. bAnnounce adds
    // the join notice.
    BOOL AddPlayerToSlot(DPID id, CString* pName, BOOL bHost, BOOL bVisible, INT nOwnSlot,
        DWORD dwReservedSlots, BOOL bAnnounce);
    // The table's part of it, called with m_csPlayers held; fills added on success.
    BOOL AddPlayerLocked(DPID id, const CString& sName, BOOL bHost, BOOL bVisible, INT nOwnSlot,
        DWORD dwReservedSlots, AddedPlayer& added);
    // The rest, after the table's lock is left: the window, the application's hook, the notice.
    void FinishAddPlayer(const AddedPlayer& added, BOOL bAnnounce);
    // Resets every session member after a close.
    void ResetSessionState();

    // Player table, guarded by m_csPlayers.
    mutable std::mutex m_csPlayers;
    INT m_nPlayers;
    CString m_asPlayerNames[MAX_PLAYERS];
    DPID m_aidPlayers[MAX_PLAYERS];
    BYTE m_abPlayerVisible[MAX_PLAYERS];
    BYTE m_abPlayerPresent[MAX_PLAYERS];
    DPID m_aidKicked[MAX_PLAYERS];
    INT m_nLocalPlayerSlot;
    INT m_nHostPlayerSlot;
    CString m_sHostAddress;

    // The seven windows: one per player slot and the system window.
    CNetworkWindow m_aWindows[MAX_PLAYERS];
    CNetworkWindow m_systemWindow;
    // The frame CRC's table.
    DWORD m_adwCRCTable[256];

    // Test hooks.
    std::mutex m_csTestHooks;
    std::function<int()> m_fnThreadStepHook;
    std::function<IDirectPlay4A*()> m_fnDirectPlayFactory;
    std::function<IDirectPlayLobby3A*()> m_fnLobbyFactory;
};
