// CNetwork: the network layer, the member cNetwork of the application object.
//
// TEMPORARY stand-in: a later issue replaces it with the session and transport layer and
// moves the checks made on it onto a test double. Sessions are never open unless a test says so;
// the creators answer FALSE; calls are recorded in CStandInLog.
#pragma once

#include "PlTypes.h"

class CNetwork {
public:
    CNetwork();
    ~CNetwork();

    // A multiplayer session is open on this machine / this machine hosts it.
    BOOL GetSessionOpen();
    BOOL GetSessionHosting();
    // One service step on the network thread: milliseconds to sleep before the next, negative to
    // go back to waiting for a session. The stand-in answers -1.
    int ThreadStep();
    // Creates the local player (main thread); *pnError 0 created, 1 name taken, 2 failure,
    // 3 connection lost. The stand-in answers FALSE with error 2.
    BOOL CreatePlayer(int* pnError);
    // Create the session objects on the main thread. The stand-in answers FALSE.
    BOOL CreateDirectPlayLobbyInterface(WPARAM wParam);
    BOOL CreateDirectPlayInterface(const GUID* pInterfaceId, WPARAM wParam);

    // The connection probe: while the first is 1, the window procedure's socket notification
    // sets the second.
    BYTE m_bProbeWaiting;
    BYTE m_bProbeNotified;

    // Test controls.
    BOOL m_bSessionOpen;
    BOOL m_bSessionHosting;
};
