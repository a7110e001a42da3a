// CGameSpy: the matchmaking reporter, the member cGameSpy of the application object.
//
// While this machine hosts a TCP/IP session it tells the master server by UDP heartbeats that
// the session exists and answers the status queries sent to the query port. The master server
// is the [GameSpy] "Master Server" setting (a host name or IPv4 address, optionally ":port",
// default port 27900; none by default, and then nothing is reported). The reply texts come from
// the application's matchmaking query callback (CTessel::OnMatchmakingQuery).
//
// Threads: Start, Update and the heartbeats run on the game loop; Stop runs where the network
// closes the session (the network thread). All of them hold the application's matchmaking lock
// (CTessel::m_csMatchmaking), so Stop never closes a socket that Update is using. The main
// thread's window procedure only signals the look-up's answer (OnLookupAnswer).
//
// Nothing secret leaves the machine: the secret key only shapes the validate answer; it is
// never sent, logged or written.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CString.h"
#include "win32/Winsock.h"

class CGameSpy {
public:
    static constexpr WORD MASTER_PORT = 27900;
    static constexpr WORD DEFAULT_QUERY_PORT = 1470;
    static constexpr DWORD HEARTBEAT_BUFFER_SIZE = 80;
    static constexpr DWORD QUERY_BUFFER_SIZE = 256;
    static constexpr DWORD REPLY_BUFFER_SIZE = 1400;
    // Waiting bytes are sent before they would reach this: the rest of the buffer holds the
    // validate pair, "\final\" and the query-id text.
    static constexpr DWORD REPLY_FLUSH_SIZE = 1350;
    static constexpr int LOOKUP_POLLS = 10;
    static constexpr DWORD LOOKUP_POLL_MS = 300;
    static constexpr DWORD QUICK_HEARTBEATS = 6;
    static constexpr DWORD QUICK_HEARTBEAT_MS = 3750;
    static constexpr DWORD HEARTBEAT_MS = 30000;
    static constexpr UINT WM_LOOKUP_DONE = 0x0400 + 2; // WM_USER + 2
    static constexpr DWORD VALIDATE_LENGTH = 8;
    static constexpr DWORD CHALLENGE_LENGTH = 6;

    CGameSpy();
    ~CGameSpy();

    // Looks the master server up, opens the heartbeat socket and binds the query socket to the
    // query port ([GameSpy] "Port", 0: 1470). FALSE, with every socket closed and Winsock
    // cleaned up, on any failure: the session then goes on unlisted.
    BOOL Start();
    // Heartbeat timing and at most one query per call; FALSE (nothing done) unless reporting
    // and hosting. Once per frame on the game loop while hosting.
    BOOL Update();
    // One heartbeat (the state-changed form with bStateChanged); FALSE unless reporting and
    // hosting.
    BOOL SendHeartbeat(BOOL bStateChanged);
    // Closes both sockets and cleans Winsock up; FALSE unless reporting.
    BOOL Stop();
    // A UDP (bUdp) or TCP socket in non-blocking mode; only once the reporter started Winsock.
    BOOL CreateSocket(SOCKET* pSocket, BOOL bUdp);

    // The window procedure's part of the look-up: the answer for request hRequest arrived
    // without an error. The reporter takes only the answer of the request it waits for.
    void OnLookupAnswer(HANDLE hRequest);

    // The steps of the algorithms (public for the tests).
    BOOL ResolveMasterServer();
    BOOL BindSocket(SOCKET hSocket, WORD nPort);
    BOOL SendTo(SOCKET hSocket, DWORD nAddress, WORD nPort, const BYTE* pData, DWORD nLength);
    // The waiting datagram, if any: its sender, its bytes (a new zeroed buffer of 256 bytes,
    // freed with delete[]) and its length. A datagram above 256 bytes is taken off the socket
    // and dropped (FALSE).
    BOOL ReceiveQuery(DWORD* pnAddress, WORD* pnPort, BYTE** ppQuery, DWORD* pnLength);
    // Answers one query of nLength bytes to the sender.
    void ProcessQuery(DWORD nAddress, WORD nPort, const BYTE* pQuery, DWORD nLength);
    // The value of "\key\" within the nLength bytes: to the next backslash or the end. TRUE
    // when the key is present; *ppValue is a new buffer (delete[]) or NULL for an empty value.
    static BOOL GetQueryValue(
        const BYTE* pQuery, DWORD nLength, const char* szKey, BYTE** ppValue, DWORD* pnValueLength);
    void AppendReply(const BYTE* pPiece, DWORD nLength);
    void SendReply();
    void AppendValidatePair();
    void SendValidate();
    void SendFinal();
    // The 8-character answer (plus a zero) to a 6-byte challenge with the given key (its first
    // six characters). FALSE for an empty key.
    static BOOL ComputeValidate(const BYTE* pChallenge, const char* szKey, char szOut[VALIDATE_LENGTH + 1]);

    BYTE m_bWinsockStarted; // Winsock was started by the reporter
    std::atomic<BYTE> m_bReporting; // sockets open, hosting
    DWORD m_nLastHeartbeat; // tick count of the last heartbeat
    DWORD m_nMasterAddress; // IPv4, network byte order
    SOCKET m_hHeartbeatSocket; // not bound
    SOCKET m_hQuerySocket; // bound to the query port
    DWORD m_nQueryPort;
    DWORD m_nReplyLength; // bytes waiting in the reply buffer
    DWORD m_nQueryId; // 0..99
    DWORD m_nPacketNumber; // from 1 within a query
    BYTE* m_pReplyBuffer; // 1400 bytes, during ProcessQuery only
    std::atomic<BYTE> m_bLookupDone; // the look-up has answered (set by the main thread)
    DWORD m_nQuickHeartbeats; // 0..6

    WORD m_nMasterPort; // from the setting, default 27900
    std::atomic<HANDLE> m_hLookupAnswered; // the request whose answer arrived last
    char m_lookupBuffer[MAXGETHOSTSTRUCT]; // its answer (a host entry)
    // The query being answered: its sender and its challenge (during ProcessQuery only).
    DWORD m_nReplyAddress;
    WORD m_nReplyPort;
    BYTE* m_pChallenge;
};
