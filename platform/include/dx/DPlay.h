// The peer-to-peer session interfaces the engine's network object calls: service provider
// connections, sessions and their descriptions, players, sends, receives and system messages,
// and the lobby interface that builds and reads compound addresses.
//
// Our own thin layer over ENet (IPv4, UDP):
// - Only the TCP/IP service provider exists (EnumConnections lists it alone); the modem, serial
//   and IPX providers do not, and their GUIDs are declared only so callers can compare with them.
// - Clients connect to the host only. The host relays datagrams between clients and stamps the
//   sender from the connection they came in on; player ids are given by the host, never 0 and
//   never reused within a session.
// - Sends with DPSEND_GUARANTEED travel on a reliable channel, others on an unreliable one.
// - EnumSessions is a small UDP probe: unicast to the DPAID_INet address of the connection, or
//   a broadcast on the local network when it is empty; the host answers from the UDP port of its
//   session (DPAID_INetPort, PLDPLAY_DEFAULT_PORT when absent or 0).
// - A peer that goes silent is dropped by ENet (time-out 5,000 ms minimum, 25,000 ms maximum):
//   the host reports DPSYS_DESTROYPLAYERORGROUP, a client DPSYS_SESSIONLOST.
// - The lobby answers that the program was not started by a lobby (DPERR_NOTLOBBIED).
// - Passwords are compared by the host and never logged.
//
// There is no COM class registration: DirectPlayCreate and DirectPlayLobbyCreate make the objects.
// Every method of one object may be called from any thread. The object has one lock of its own,
// and its ENet host is only ever touched under it (by the methods and by the object's service
// thread); no method holds it while it calls back or waits, so a caller's own locks may be held
// around any call in any order. Callbacks (EnumConnections, EnumSessions, EnumPlayers,
// EnumAddress) run on the calling thread and may call the object again.
// Received messages wait in the object's queue; above PLDPLAY_MAX_QUEUED waiting messages,
// further data messages are dropped (system messages are always kept).
#pragma once

#include "PlTypes.h"
#include "win32/Com.h"

// ---------------------------------------------------------------------------------------------
// Results.

#define _FACDP 0x877
#define MAKE_DPHRESULT(code) MAKE_HRESULT(1, _FACDP, code)

#define DP_OK S_OK
#define DPERR_GENERIC E_FAIL
#define DPERR_INVALIDPARAMS E_INVALIDARG
#define DPERR_OUTOFMEMORY E_OUTOFMEMORY
#define DPERR_UNSUPPORTED E_NOTIMPL
#define DPERR_NOINTERFACE E_NOINTERFACE
#define DPERR_ALREADYINITIALIZED MAKE_DPHRESULT(5)
#define DPERR_ACCESSDENIED MAKE_DPHRESULT(10)
#define DPERR_ACTIVEPLAYERS MAKE_DPHRESULT(20)
#define DPERR_BUFFERTOOSMALL MAKE_DPHRESULT(30)
#define DPERR_CANTCREATEPLAYER MAKE_DPHRESULT(70)
#define DPERR_CANTCREATESESSION MAKE_DPHRESULT(80)
#define DPERR_INVALIDFLAGS MAKE_DPHRESULT(120)
#define DPERR_INVALIDOBJECT MAKE_DPHRESULT(130)
#define DPERR_INVALIDPLAYER MAKE_DPHRESULT(150)
#define DPERR_NOCONNECTION MAKE_DPHRESULT(170)
#define DPERR_NOMESSAGES MAKE_DPHRESULT(190)
#define DPERR_NONAMESERVERFOUND MAKE_DPHRESULT(200)
#define DPERR_NOPLAYERS MAKE_DPHRESULT(210)
#define DPERR_NOSESSIONS MAKE_DPHRESULT(220)
#define DPERR_TIMEOUT MAKE_DPHRESULT(240)
#define DPERR_UNAVAILABLE MAKE_DPHRESULT(250)
#define DPERR_CONNECTING MAKE_DPHRESULT(300)
#define DPERR_UNINITIALIZED MAKE_DPHRESULT(310)
#define DPERR_INVALIDPASSWORD MAKE_DPHRESULT(330)
#define DPERR_NONEWPLAYERS MAKE_DPHRESULT(340)
#define DPERR_NOTLOBBIED MAKE_DPHRESULT(350)

// ---------------------------------------------------------------------------------------------
// Players and their ids.

typedef DWORD DPID;
typedef DPID* LPDPID;

#define DPID_SYSMSG 0 // the sender of system messages
#define DPID_ALLPLAYERS 0 // the addressee "every player"
#define DPID_SERVERPLAYER 1 // stands for the host's server player, whatever its id
#define DPID_UNKNOWN 0xFFFFFFFF

#define DPPLAYERTYPE_PLAYER 0x00000000
#define DPPLAYERTYPE_GROUP 0x00000001

// A player's name: the short name is what the engine shows; both are NUL-terminated.
struct DPNAME {
    DWORD dwSize; // sizeof(DPNAME)
    DWORD dwFlags; // 0
    LPSTR lpszShortNameA;
    LPSTR lpszLongNameA;
};
typedef DPNAME* LPDPNAME;
typedef const DPNAME* LPCDPNAME;

// CreatePlayer flags.
#define DPPLAYER_SERVERPLAYER 0x00000100
// EnumPlayers flags (also the flags handed to the callback).
#define DPENUMPLAYERS_ALL 0x00000000
#define DPENUMPLAYERS_LOCAL 0x00000008
#define DPENUMPLAYERS_REMOTE 0x00000010
#define DPENUMPLAYERS_SERVERPLAYER 0x00000100

// ---------------------------------------------------------------------------------------------
// Sessions.

// Session description. Strings are NUL-terminated; session names and passwords longer than
// PLDPLAY_MAX_SESSION_TEXT bytes are cut to that length.
struct DPSESSIONDESC2 {
    DWORD dwSize; // sizeof(DPSESSIONDESC2)
    DWORD dwFlags; // DPSESSION_*
    GUID guidInstance; // this session
    GUID guidApplication; // the program; GUID_NULL matches any
    DWORD dwMaxPlayers; // 0: no limit below the layer's own (PLDPLAY_MAX_PLAYERS)
    DWORD dwCurrentPlayers; // read only
    LPSTR lpszSessionNameA;
    LPSTR lpszPasswordA;
    DWORD dwReserved1;
    DWORD dwReserved2;
    DWORD dwUser1;
    DWORD dwUser2;
    DWORD dwUser3;
    DWORD dwUser4;
};
typedef DPSESSIONDESC2* LPDPSESSIONDESC2;
typedef const DPSESSIONDESC2* LPCDPSESSIONDESC2;

#define DPSESSION_NEWPLAYERSDISABLED 0x00000001
#define DPSESSION_MIGRATEHOST 0x00000004
#define DPSESSION_NOMESSAGEID 0x00000008
#define DPSESSION_JOINDISABLED 0x00000020
#define DPSESSION_KEEPALIVE 0x00000040
#define DPSESSION_PASSWORDREQUIRED 0x00000400

// Open flags.
#define DPOPEN_JOIN 0x00000001
#define DPOPEN_CREATE 0x00000002
#define DPOPEN_RETURNSTATUS 0x00000080

// EnumSessions flags. AVAILABLE lists only sessions that take new players; PASSWORDREQUIRED is
// accepted and changes nothing (sessions with a password are always listed).
#define DPENUMSESSIONS_AVAILABLE 0x00000001
#define DPENUMSESSIONS_ALL 0x00000002
#define DPENUMSESSIONS_ASYNC 0x00000010
#define DPENUMSESSIONS_STOPASYNC 0x00000020
#define DPENUMSESSIONS_RETURNSTATUS 0x00000040
#define DPENUMSESSIONS_PASSWORDREQUIRED 0x00000080

// The enumeration callback's flags: set on the last call, which carries no session.
#define DPESC_TIMEDOUT 0x00000001

// Send flags: GUARANTEED travels on the reliable channel, anything else on the unreliable one.
#define DPSEND_GUARANTEED 0x00000001

// Receive flags.
#define DPRECEIVE_ALL 0x00000001
#define DPRECEIVE_TOPLAYER 0x00000002
#define DPRECEIVE_FROMPLAYER 0x00000004
#define DPRECEIVE_PEEK 0x00000008

// Capabilities (GetCaps).
struct DPCAPS {
    DWORD dwSize; // sizeof(DPCAPS)
    DWORD dwFlags;
    DWORD dwMaxBufferSize; // the largest message Send takes
    DWORD dwMaxQueueSize;
    DWORD dwMaxPlayers;
    DWORD dwHundredBaud;
    DWORD dwLatency;
    DWORD dwMaxLocalPlayers;
    DWORD dwHeaderLength;
    DWORD dwTimeout;
};
typedef DPCAPS* LPDPCAPS;

// ---------------------------------------------------------------------------------------------
// System messages: received with sender DPID_SYSMSG; the data starts with the DWORD type.

#define DPSYS_CREATEPLAYERORGROUP 0x0003
#define DPSYS_DESTROYPLAYERORGROUP 0x0005
#define DPSYS_SESSIONLOST 0x0031
#define DPSYS_HOST 0x0101
#define DPSYS_SETPLAYERORGROUPNAME 0x0103
#define DPSYS_SETSESSIONDESC 0x0104

struct DPMSG_GENERIC {
    DWORD dwType;
};
typedef DPMSG_GENERIC* LPDPMSG_GENERIC;

// A player joined. The name's strings lie in the same receive buffer, after the structure.
struct DPMSG_CREATEPLAYERORGROUP {
    DWORD dwType; // DPSYS_CREATEPLAYERORGROUP
    DWORD dwPlayerType; // DPPLAYERTYPE_PLAYER
    DPID dpId;
    DWORD dwCurrentPlayers;
    LPVOID lpData; // NULL
    DWORD dwDataSize; // 0
    DPNAME dpnName;
    DPID dpIdParent; // 0
    DWORD dwFlags; // DPPLAYER_SERVERPLAYER for the host's player
};
typedef DPMSG_CREATEPLAYERORGROUP* LPDPMSG_CREATEPLAYERORGROUP;

// A player left (destroyed, or its connection vanished). Strings as above.
struct DPMSG_DESTROYPLAYERORGROUP {
    DWORD dwType; // DPSYS_DESTROYPLAYERORGROUP
    DWORD dwPlayerType; // DPPLAYERTYPE_PLAYER
    DPID dpId;
    LPVOID lpLocalData; // NULL
    DWORD dwLocalDataSize; // 0
    LPVOID lpRemoteData; // NULL
    DWORD dwRemoteDataSize; // 0
    DPNAME dpnName;
    DPID dpIdParent; // 0
    DWORD dwFlags;
};
typedef DPMSG_DESTROYPLAYERORGROUP* LPDPMSG_DESTROYPLAYERORGROUP;

// The connection to the session's host is gone (a client only).
struct DPMSG_SESSIONLOST {
    DWORD dwType; // DPSYS_SESSIONLOST
};
typedef DPMSG_SESSIONLOST* LPDPMSG_SESSIONLOST;

// ---------------------------------------------------------------------------------------------
// Addresses: a compound address is a list of chunks [GUID type][DWORD size][size bytes].

struct DPCOMPOUNDADDRESSELEMENT {
    GUID guidDataType; // DPAID_*
    DWORD dwDataSize;
    LPVOID lpData;
};
typedef DPCOMPOUNDADDRESSELEMENT* LPDPCOMPOUNDADDRESSELEMENT;
typedef const DPCOMPOUNDADDRESSELEMENT* LPCDPCOMPOUNDADDRESSELEMENT;

// The serial port block of DPAID_ComPort (declared for the callers; no serial provider exists).
struct DPCOMPORTADDRESS {
    DWORD dwComPort;
    DWORD dwBaudRate;
    DWORD dwStopBits;
    DWORD dwParity;
    DWORD dwFlowControl;
};

// Lobby connection settings (GetConnectionSettings / SetConnectionSettings).
struct DPLCONNECTION {
    DWORD dwSize; // sizeof(DPLCONNECTION)
    DWORD dwFlags; // DPLCONNECTION_*
    LPDPSESSIONDESC2 lpSessionDesc;
    LPDPNAME lpPlayerName;
    GUID guidSP;
    LPVOID lpAddress;
    DWORD dwAddressSize;
};
typedef DPLCONNECTION* LPDPLCONNECTION;

#define DPLCONNECTION_JOINSESSION DPOPEN_JOIN
#define DPLCONNECTION_CREATESESSION DPOPEN_CREATE

// EnumConnections flags.
#define DPCONNECTION_DIRECTPLAY 0x00000001
#define DPCONNECTION_DIRECTPLAYLOBBY 0x00000002

// ---------------------------------------------------------------------------------------------
// GUIDs: our own 16-byte values.

extern const GUID GUID_NULL;
extern const GUID CLSID_DirectPlay;
extern const GUID IID_IDirectPlay;
extern const GUID IID_IDirectPlay2A;
extern const GUID IID_IDirectPlay3A;
extern const GUID IID_IDirectPlay4A;
extern const GUID IID_IDirectPlayLobby;
extern const GUID IID_IDirectPlayLobbyA;
extern const GUID IID_IDirectPlayLobby2A;
extern const GUID IID_IDirectPlayLobby3A;
// Service providers: only TCP/IP is ever listed.
extern const GUID DPSPGUID_TCPIP;
extern const GUID DPSPGUID_IPX;
extern const GUID DPSPGUID_MODEM;
extern const GUID DPSPGUID_SERIAL;
// Address chunk types. CreateCompoundAddress puts DPAID_TotalSize (a DWORD: the whole address's
// size) first, so that InitializeConnection can bound an address handed over without its size.
extern const GUID DPAID_TotalSize;
extern const GUID DPAID_ServiceProvider; // a GUID
extern const GUID DPAID_INet; // NUL-terminated host name or dotted IPv4 address
extern const GUID DPAID_INetPort; // WORD port
extern const GUID DPAID_Modem; // NUL-terminated names ended by an empty one
extern const GUID DPAID_Phone; // NUL-terminated number
extern const GUID DPAID_ComPort; // DPCOMPORTADDRESS

// ---------------------------------------------------------------------------------------------
// Limits of the layer.

#define PLDPLAY_DEFAULT_PORT 47624 // the session's UDP port when the address names none
#define PLDPLAY_MAX_PLAYERS 16 // players in one session, whatever dwMaxPlayers says
#define PLDPLAY_MAX_NAME 255 // bytes of a player name; longer ones are cut
#define PLDPLAY_MAX_SESSION_TEXT 199 // bytes of a session name or password; longer ones are cut
#define PLDPLAY_MAX_MESSAGE 65536 // the largest message Send takes
#define PLDPLAY_MAX_QUEUED 16384 // received data messages waiting for Receive
#define PLDPLAY_ENUM_TIMEOUT 3000 // ms: a synchronous EnumSessions with time-out 0 waits this long

// ---------------------------------------------------------------------------------------------
// Callbacks. Returning FALSE stops the enumeration.

// One service provider: its GUID, a connection block for InitializeConnection, its name.
typedef BOOL (*LPDPENUMCONNECTIONSCALLBACK)(LPCGUID lpguidSP, LPVOID lpConnection, DWORD dwConnectionSize,
    LPCDPNAME lpName, DWORD dwFlags, LPVOID lpContext);
// One session found (lpThisSD valid), or the end of the search (DPESC_TIMEDOUT, lpThisSD NULL).
typedef BOOL (*LPDPENUMSESSIONSCALLBACK2)(
    LPCDPSESSIONDESC2 lpThisSD, LPDWORD lpdwTimeOut, DWORD dwFlags, LPVOID lpContext);
// One player of the session (dwFlags: DPENUMPLAYERS_SERVERPLAYER, DPENUMPLAYERS_LOCAL).
typedef BOOL (*LPDPENUMPLAYERSCALLBACK2)(
    DPID dpId, DWORD dwPlayerType, LPCDPNAME lpName, DWORD dwFlags, LPVOID lpContext);
// One chunk of a compound address.
typedef BOOL (*LPDPENUMADDRESSCALLBACK)(
    REFGUID guidDataType, DWORD dwDataSize, LPCVOID lpData, LPVOID lpContext);

// ---------------------------------------------------------------------------------------------
// Interfaces. The whole method set lives in IDirectPlay2; the later interface names are the
// same object under the ids the engine asks for.

struct IDirectPlay : IUnknown { };

struct IDirectPlay2 : IDirectPlay {
    // Closes the open session (a client leaves, a host ends the session for everyone).
    virtual HRESULT Close() = 0;
    // Creates a local player; the host gives its id. hEvent (may be NULL) is set whenever a
    // message for this object arrives. DPPLAYER_SERVERPLAYER only on the host.
    virtual HRESULT CreatePlayer(LPDPID lpidPlayer, LPDPNAME lpPlayerName, HANDLE hEvent, LPVOID lpData,
        DWORD dwDataSize, DWORD dwFlags)
        = 0;
    virtual HRESULT DestroyPlayer(DPID idPlayer) = 0;
    // Calls back for every player of the open session (lpguidInstance must be NULL).
    virtual HRESULT EnumPlayers(LPGUID lpguidInstance, LPDPENUMPLAYERSCALLBACK2 lpEnumPlayersCallback2,
        LPVOID lpContext, DWORD dwFlags)
        = 0;
    // Finds sessions of lpsd->guidApplication; see the flags above. dwTimeout 0 means
    // PLDPLAY_ENUM_TIMEOUT for a synchronous search.
    virtual HRESULT EnumSessions(LPDPSESSIONDESC2 lpsd, DWORD dwTimeout,
        LPDPENUMSESSIONSCALLBACK2 lpEnumSessionsCallback2, LPVOID lpContext, DWORD dwFlags)
        = 0;
    virtual HRESULT GetCaps(LPDPCAPS lpDPCaps, DWORD dwFlags) = 0;
    // The compound address (DPAID_ServiceProvider, DPAID_INet, DPAID_INetPort) of a player.
    virtual HRESULT GetPlayerAddress(DPID idPlayer, LPVOID lpData, LPDWORD lpdwDataSize) = 0;
    // The open session's description followed by its strings; DPERR_BUFFERTOOSMALL with the
    // size needed when lpData is NULL or *lpdwDataSize too small.
    virtual HRESULT GetSessionDesc(LPVOID lpData, LPDWORD lpdwDataSize) = 0;
    // DPOPEN_CREATE hosts a new session; DPOPEN_JOIN joins lpsd->guidInstance with lpsd's password.
    virtual HRESULT Open(LPDPSESSIONDESC2 lpsd, DWORD dwFlags) = 0;
    // Takes the oldest message; DPERR_NOMESSAGES when none, DPERR_BUFFERTOOSMALL with the size
    // needed (the message stays) when lpData is NULL or *lpdwDataSize too small.
    virtual HRESULT Receive(
        LPDPID lpidFrom, LPDPID lpidTo, DWORD dwFlags, LPVOID lpData, LPDWORD lpdwDataSize)
        = 0;
    // Sends from a local player to a player or DPID_ALLPLAYERS.
    virtual HRESULT Send(DPID idFrom, DPID idTo, DWORD dwFlags, LPVOID lpData, DWORD dwDataSize) = 0;
    // Host only: the name, password, flags and maximum players of the open session.
    virtual HRESULT SetSessionDesc(LPDPSESSIONDESC2 lpSessDesc, DWORD dwFlags) = 0;

    // Lists the service providers (TCP/IP only).
    virtual HRESULT EnumConnections(LPCGUID lpguidApplication, LPDPENUMCONNECTIONSCALLBACK lpEnumCallback,
        LPVOID lpContext, DWORD dwFlags)
        = 0;
    // Binds the object to a provider by a compound address (TCP/IP only). DPERR_ALREADYINITIALIZED
    // when it is bound.
    virtual HRESULT InitializeConnection(LPVOID lpConnection, DWORD dwFlags) = 0;
};

struct IDirectPlay3 : IDirectPlay2 { };

struct IDirectPlay4 : IDirectPlay3 { };

typedef IDirectPlay2 IDirectPlay2A;
typedef IDirectPlay3 IDirectPlay3A;
typedef IDirectPlay4 IDirectPlay4A;
typedef IDirectPlay* LPDIRECTPLAY;
typedef IDirectPlay2* LPDIRECTPLAY2;
typedef IDirectPlay2* LPDIRECTPLAY2A;
typedef IDirectPlay3* LPDIRECTPLAY3;
typedef IDirectPlay3* LPDIRECTPLAY3A;
typedef IDirectPlay4* LPDIRECTPLAY4;
typedef IDirectPlay4* LPDIRECTPLAY4A;

struct IDirectPlayLobby : IUnknown {
    // DPERR_NOTLOBBIED: no lobby program started this one.
    virtual HRESULT Connect(DWORD dwFlags, LPDIRECTPLAY2* lplpDP, IUnknown* pUnk) = 0;
    // Writes the elements as a compound address; DPERR_BUFFERTOOSMALL with the size needed
    // when lpAddress is NULL or *lpdwAddressSize too small.
    virtual HRESULT CreateCompoundAddress(LPCDPCOMPOUNDADDRESSELEMENT lpElements, DWORD dwElementCount,
        LPVOID lpAddress, LPDWORD lpdwAddressSize)
        = 0;
    // Calls back for every chunk; DPERR_INVALIDPARAMS (after the chunks before it) for a chunk
    // that runs past the end.
    virtual HRESULT EnumAddress(LPDPENUMADDRESSCALLBACK lpEnumAddressCallback, LPCVOID lpAddress,
        DWORD dwAddressSize, LPVOID lpContext)
        = 0;
    // DPERR_NOTLOBBIED: no lobby program started this one.
    virtual HRESULT GetConnectionSettings(DWORD dwAppID, LPVOID lpData, LPDWORD lpdwDataSize) = 0;
    virtual HRESULT SetConnectionSettings(DWORD dwFlags, DWORD dwAppID, LPDPLCONNECTION lpConn) = 0;
};

struct IDirectPlayLobby2 : IDirectPlayLobby { };

struct IDirectPlayLobby3 : IDirectPlayLobby2 { };

typedef IDirectPlayLobby IDirectPlayLobbyA;
typedef IDirectPlayLobby2 IDirectPlayLobby2A;
typedef IDirectPlayLobby3 IDirectPlayLobby3A;
typedef IDirectPlayLobby* LPDIRECTPLAYLOBBY;
typedef IDirectPlayLobby* LPDIRECTPLAYLOBBYA;
typedef IDirectPlayLobby2* LPDIRECTPLAYLOBBY2;
typedef IDirectPlayLobby2* LPDIRECTPLAYLOBBY2A;
typedef IDirectPlayLobby3* LPDIRECTPLAYLOBBY3;
typedef IDirectPlayLobby3* LPDIRECTPLAYLOBBY3A;

// ---------------------------------------------------------------------------------------------
// Entry points.

// A new session object. lpGUIDSP NULL or GUID_NULL: not yet bound to a provider (bind it with
// InitializeConnection); DPSPGUID_TCPIP: the same; any other provider: DPERR_UNAVAILABLE.
// DPERR_INVALIDPARAMS without lplpDP; CLASS_E_NOAGGREGATION with pUnk.
HRESULT DirectPlayCreate(LPCGUID lpGUIDSP, LPDIRECTPLAY* lplpDP, IUnknown* pUnk);
// A new lobby object. DPERR_INVALIDPARAMS without lplpDPL; CLASS_E_NOAGGREGATION with lpUnk.
HRESULT DirectPlayLobbyCreate(
    LPCGUID lpGUIDDSP, LPDIRECTPLAYLOBBY* lplpDPL, IUnknown* lpUnk, LPVOID lpData, DWORD dwDataSize);
inline HRESULT DirectPlayLobbyCreateA(
    LPCGUID lpGUIDDSP, LPDIRECTPLAYLOBBYA* lplpDPL, IUnknown* lpUnk, LPVOID lpData, DWORD dwDataSize)
{
    return DirectPlayLobbyCreate(lpGUIDDSP, lplpDPL, lpUnk, lpData, dwDataSize);
}
