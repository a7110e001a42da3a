// CFakeDirectPlay: an in-process session object and lobby for the network object's tests. It keeps
// the session's players, the listed sessions, the datagrams to hand out and every call made, and
// answers as the tests set it up; nothing leaves the process.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "dx/DPlay.h"

class CFakeDirectPlay : public IDirectPlay4, public IDirectPlayLobby3 {
public:
    struct Player {
        DPID id;
        std::string sName;
        BOOL bHost;
    };
    struct Session {
        std::string sName;
        GUID guid;
        BOOL bPassworded;
    };
    struct Datagram {
        DPID idFrom;
        DPID idTo;
        std::vector<BYTE> aData;
    };
    struct Element {
        GUID guidType;
        std::vector<BYTE> aData;
    };

    CFakeDirectPlay();
    ~CFakeDirectPlay();

    // The object as each interface (the network object releases what it is given; the fake
    // lives on until the test ends).
    IDirectPlay4* DirectPlay() { return this; }
    IDirectPlayLobby3* Lobby() { return this; }

    // Set-up.
    std::vector<Player> m_aPlayers; // the session's players (EnumPlayers)
    std::vector<Session> m_aSessions; // what EnumSessions finds
    std::deque<Datagram> m_aIncoming; // what Receive hands out
    std::string m_sPassword; // the hosted session's password (joins compare it)
    HRESULT m_hrOpen; // Open's answer when not a password failure
    HRESULT m_hrCreatePlayer;
    DPID m_idNextPlayer;
    DWORD m_dwCurrentPlayers; // GetSessionDesc's player count
    DWORD m_dwMaxPlayers;
    std::string m_sHostAddress; // the host's DPAID_INet text

    // Record.
    std::vector<std::string> m_aCalls;
    std::vector<Element> m_aLastAddress; // elements of the last compound address built
    DPSESSIONDESC2 m_lastOpen; // the description of the last Open (strings copied below)
    std::string m_sLastOpenName;
    std::string m_sLastOpenPassword;
    DWORD m_dwLastOpenFlags;
    DPSESSIONDESC2 m_lastSetDesc;
    DWORD m_dwLastEnumTimeout;
    DWORD m_dwLastEnumFlags;
    std::vector<Datagram> m_aSent;

    // IUnknown.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDirectPlay2.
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

    // IDirectPlayLobby.
    HRESULT Connect(DWORD dwFlags, LPDIRECTPLAY2* lplpDP, IUnknown* pUnk) override;
    HRESULT CreateCompoundAddress(LPCDPCOMPOUNDADDRESSELEMENT lpElements, DWORD dwElementCount,
        LPVOID lpAddress, LPDWORD lpdwAddressSize) override;
    HRESULT EnumAddress(LPDPENUMADDRESSCALLBACK lpEnumAddressCallback, LPCVOID lpAddress, DWORD dwAddressSize,
        LPVOID lpContext) override;
    HRESULT GetConnectionSettings(DWORD dwAppID, LPVOID lpData, LPDWORD lpdwDataSize) override;
    HRESULT SetConnectionSettings(DWORD dwFlags, DWORD dwAppID, LPDPLCONNECTION lpConn) override;

    // A system message as the platform layer hands it out: the structure and, behind it, the
    // player's short name.
    static std::vector<BYTE> CreatePlayerMessage(DPID id, const std::string& sName);
    static std::vector<BYTE> DestroyPlayerMessage(DPID id, const std::string& sName);
    static std::vector<BYTE> SessionLostMessage();
};
