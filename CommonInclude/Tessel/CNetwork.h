// CNetwork: the network layer, the member cNetwork of the application object.
//
// TEMPORARY stand-in: the messages-and-network issue replaces it with the session and transport
// layer and moves the checks made on it onto a test double. Sessions are never open unless a test says so;
// the creators answer FALSE; calls are recorded in CStandInLog. Tests set the session state, the
// service provider's type, the local player, the host's address and the six player slots before
// the threads that read them run, and script the answers of the service step.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "PlTypes.h"
#include "afx/CString.h"

class CNetwork {
public:
    // Player slots of a session.
    static constexpr INT MAX_PLAYERS = 6;
    // The service-provider type of a TCP/IP connection.
    static constexpr DWORD SERVICE_PROVIDER_TCPIP = 8;

    CNetwork();
    ~CNetwork();

    // A multiplayer session is open on this machine / this machine hosts it.
    BOOL GetSessionOpen();
    BOOL GetSessionHosting();
    // One service step on the network thread: milliseconds to sleep before the next (0 to 10),
    // negative to go back to waiting for a session. The stand-in answers the scripted values in
    // order (m_aThreadStepAnswers), then -1.
    int ThreadStep();
    // Creates the local player (main thread); *pnError 0 created, 1 name taken, 2 failure,
    // 3 connection lost. The stand-in answers FALSE with error 2.
    BOOL CreatePlayer(int* pnError);
    // Create the session objects on the main thread. The stand-in answers FALSE.
    BOOL CreateDirectPlayLobbyInterface(WPARAM wParam);
    BOOL CreateDirectPlayInterface(const GUID* pInterfaceId, WPARAM wParam);

    // The type of service provider nProvider (SERVICE_PROVIDER_TCPIP for TCP/IP); FALSE for a
    // provider that does not exist. The stand-in answers m_dwServiceProviderType for any index.
    BOOL GetServiceProviderType(INT nProvider, DWORD& dwType);
    // The local player's id (0 until the local player exists).
    DWORD GetLocalPlayerID();
    // The slot (0 to 5) of the player with that id among the visible players, or among all
    // players with bInvisibleToo; -1 when there is none.
    INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL bInvisibleToo);
    // The local player's slot (the host's own slot while hosting); -1 when it has none.
    INT GetLocalPlayerLocation();
    // The id of the player in slot nSlot (0 when the slot is free or out of range) and its name.
    DWORD GetPlayerID(INT nSlot);
    void GetPlayerName(INT nSlot, CString& sName);
    // The address of the session's host as text (empty when unknown).
    void GetHostPlayerAddress(CString& sAddress);
    // Closes the session, at once or through the application's close request. Recorded.
    void CloseSession(BOOL bImmediately);

    // The connection probe: while the first is 1, the window procedure's socket notification
    // sets the second.
    BYTE m_bProbeWaiting;
    BYTE m_bProbeNotified;

    // The selected service provider.
    INT m_nServiceProvider;

    // Test controls.
    std::atomic<BOOL> m_bSessionOpen;
    std::atomic<BOOL> m_bSessionHosting;
    DWORD m_dwServiceProviderType; // answered by GetServiceProviderType (0: none)
    std::atomic<DWORD> m_dwLocalPlayerId;
    INT m_nLocalPlayerLocation;
    CString m_sHostAddress;
    // Per slot: the player's id (0: free), name and whether it is visible.
    DWORD m_aPlayerIds[MAX_PLAYERS];
    CString m_aPlayerNames[MAX_PLAYERS];
    BOOL m_abPlayerVisible[MAX_PLAYERS];
    // Sets the script of ThreadStep's answers (any thread).
    void ScriptThreadStep(std::initializer_list<int> aAnswers);

private:
    std::mutex m_csScript;
    std::deque<int> m_aThreadStepAnswers;
};
