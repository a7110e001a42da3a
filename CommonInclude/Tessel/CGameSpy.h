// CGameSpy: the matchmaking reporter, the member cGameSpy of the application object.
//
// TEMPORARY stand-in of the reporter (a later issue: matchmaking and voice chat). It keeps the flag that the
// window procedure sets when the master server's host-name look-up has answered, and records
// the start of reporting, heartbeats and the closing of its sockets in CStandInLog.
#pragma once

#include <atomic>

#include "PlTypes.h"

class CGameSpy {
public:
    CGameSpy();
    ~CGameSpy();

    // Opens the sockets and starts reporting the session (heartbeats with the application's
    // matchmaking port and game name). Recorded.
    void StartReporting();
    // Sends a heartbeat; bStateChanged marks the last one of a session. Recorded.
    void SendHeartbeat(BOOL bStateChanged);
    // Closes the sockets. Recorded.
    void CloseSockets();

    BYTE m_bLookupDone; // the host-name look-up has answered
    std::atomic<BOOL> m_bReporting; // between StartReporting and CloseSockets
};
