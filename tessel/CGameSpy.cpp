// CGameSpy: heartbeats to the master server and answers to status queries (see the header).
#include "CGameSpy.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// Announces a hosted session to a master server over UDP and answers the status queries that
// arrive on a second socket. Start resolves the server, opens both sockets and sets m_bReporting
// last; Update then sends the heartbeats that are due and handles at most one waiting query per
// call; Stop closes everything. ProcessQuery collects the application's texts in a reply buffer
// that lives for one query, and the buffer leaves in numbered packets. The sockets and the reply
// state are used under the application's m_csMatchmaking lock, and m_bReporting is tested again
// once the lock is held.
const char QUERY_ID_FORMAT[] = "\\queryid\\%d.%d\n";
const char FINAL_TEXT[] = "\\final\\";
const char VALIDATE_TEXT[] = "\\validate\\";
const char ECHO_TEXT[] = "\\echo\\";

// Formats into the global g_logLine and flushes after the line, so the text is handed on at once;
// does nothing while logging is off.
void LogLine(const char* szText)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CGameSpy: %s\n", szText);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

BOOL IsHosting()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionHosting();
}

// Splits "name[:port]"; FALSE for an empty name or a port outside 1..65535.
BOOL ParseMasterServer(const char* szSetting, CString& sName, WORD& nPort)
{
    // The last colon separates the port. Without one the default port stands and the whole setting
    // is the name.
    const char* pColon = strrchr(szSetting, ':');
    nPort = CGameSpy::MASTER_PORT;
    if (pColon == NULL) {
        sName = szSetting;
    } else {
        char* pEnd = NULL;
        errno = 0;
        unsigned long nValue = strtoul(pColon + 1, &pEnd, 10);
        // The port must be digits up to the end of the text: "master:29000" gives "master" and
        // 29000, while "master:", "master:0", "master:70000" and "master:80x" are refused. The
        // upper limit also keeps the cast to WORD from losing bits.
        if (pColon[1] == '\0' || *pEnd != '\0' || errno != 0 || nValue == 0 || nValue > 65535) {
            return FALSE;
        }
        nPort = static_cast<WORD>(nValue);
        sName = CString(szSetting, static_cast<int>(pColon - szSetting));
    }
    sName.TrimLeft();
    sName.TrimRight();
    return !sName.IsEmpty();
}

// Appends the application's reply text of a query kind.
void AppendApplicationText(CGameSpy& spy, BYTE nKind)
{
    if (g_pTessel == NULL) {
        return;
    }
    BYTE* pText = NULL;
    DWORD nSize = 0;
    if (g_pTessel->OnMatchmakingQuery(nKind, &pText, &nSize) && pText != NULL && nSize > 0) {
        spy.AppendReply(pText, nSize);
    }
    // The application hands over a new[] buffer, which is freed here even when it answered FALSE
    // or gave a size of 0. AppendReply has copied the bytes by then.
    delete[] pText;
}

} // namespace

CGameSpy::CGameSpy()
    : m_bWinsockStarted(0)
    , m_bReporting(0)
    , m_nLastHeartbeat(0)
    , m_nMasterAddress(0)
    , m_hHeartbeatSocket(INVALID_SOCKET)
    , m_hQuerySocket(INVALID_SOCKET)
    , m_nQueryPort(0)
    , m_nReplyLength(0)
    , m_nQueryId(0)
    , m_nPacketNumber(0)
    , m_pReplyBuffer(NULL)
    , m_bLookupDone(0)
    , m_nQuickHeartbeats(0)
    , m_nMasterPort(MASTER_PORT)
    , m_hLookupAnswered(NULL)
    , m_lookupBuffer {}
    , m_nReplyAddress(0)
    , m_nReplyPort(0)
    , m_pChallenge(NULL)
{
}

// Works on an object that was never started or was already stopped, since the constructor and Stop
// leave both sockets at INVALID_SOCKET. The sockets are closed before Winsock is shut down.
CGameSpy::~CGameSpy()
{
    if (m_hHeartbeatSocket != INVALID_SOCKET) {
        closesocket(m_hHeartbeatSocket);
    }
    if (m_hQuerySocket != INVALID_SOCKET) {
        closesocket(m_hQuerySocket);
    }
    if (m_bWinsockStarted) {
        WSACleanup();
    }
    m_bWinsockStarted = 0;
    m_bReporting = 0;
}

// Takes no lock, and must not: ResolveMasterServer holds m_csMatchmaking while it polls for this
// flag, so waiting for that lock here would use up the whole look-up time.
void CGameSpy::OnLookupAnswer(HANDLE hRequest)
{
    // The request first: the reporter takes the flag only together with its own request.
    m_hLookupAnswered = hRequest;
    m_bLookupDone = 1;
}

// Reads the setting, starts Winsock and looks the name up, blocking the caller for at most
// LOOKUP_POLLS sleeps of LOOKUP_POLL_MS. On TRUE Winsock stays started, and Start or Stop has to
// give it back; a failed look-up shuts it down here.
BOOL CGameSpy::ResolveMasterServer()
{
    CSingleLock lock(&g_pTessel->m_csMatchmaking, TRUE);

    char szSetting[256] = { 0 };
    GetPrivateProfileString(
        "GameSpy", "Master Server", "", szSetting, sizeof(szSetting), g_pTessel->GetIniFileName());
    CString sName;
    if (szSetting[0] == '\0') {
        LogLine("no master server is set: the session is not listed");
        return FALSE;
    }
    if (!ParseMasterServer(szSetting, sName, m_nMasterPort)) {
        LogLine(
            "the master server setting is not a host name with an optional port: the session is not listed");
        return FALSE;
    }

    if (!m_bWinsockStarted) {
        WSADATA data {};
        if (WSAStartup(MAKEWORD(2, 0), &data) == 0) {
            // WSAStartup can succeed with a version other than the one asked for. That success
            // still counts as a start, so it is paired with a WSACleanup.
            if (data.wVersion == MAKEWORD(2, 0)) {
                m_bWinsockStarted = 1;
            } else {
                WSACleanup();
            }
        }
        if (!m_bWinsockStarted) {
            LogLine("Winsock 2.0 is not available: the session is not listed");
            return FALSE;
        }
    }

    // The zeroed buffer makes h_addr_list NULL if an answer comes without an entry, which the test
    // after the wait relies on. Buffer and flag are reset before the request goes out, so an early
    // answer is not wiped.
    memset(m_lookupBuffer, 0, sizeof(m_lookupBuffer));
    m_bLookupDone = 0;
    HWND hWnd = g_pTessel->GetWnd()->GetSafeHwnd();
    HANDLE hRequest
        = WSAAsyncGetHostByName(hWnd, WM_LOOKUP_DONE, sName, m_lookupBuffer, sizeof(m_lookupBuffer));
    BOOL bAnswered = FALSE;
    if (hRequest != NULL) {
        for (int i = 0; i < LOOKUP_POLLS && !bAnswered; i++) {
            Sleep(LOOKUP_POLL_MS);
            // An answer of an earlier, abandoned request does not count.
            bAnswered = m_bLookupDone.load() != 0 && m_hLookupAnswered.load() == hRequest;
        }
        if (!bAnswered) {
            // A late answer is dropped: the request no longer writes the buffer.
            WSACancelAsyncRequest(hRequest);
        }
    }
    // The buffer is read as a hostent, but its fields count only after an answer, so bAnswered is
    // tested first. The length test admits four-byte IPv4 addresses, the size of m_nMasterAddress.
    const hostent* pEntry = reinterpret_cast<const hostent*>(m_lookupBuffer);
    if (!bAnswered || pEntry->h_addr_list == NULL || pEntry->h_addr_list[0] == NULL
        || pEntry->h_length != static_cast<int>(sizeof(DWORD))) {
        LogLine(hRequest == NULL || !bAnswered ? "the master server's look-up did not answer"
                                               : "the master server has no address");
        WSACleanup();
        m_bWinsockStarted = 0;
        return FALSE;
    }
    // The address stays in network byte order, the form SendTo expects; ports, in contrast, are
    // kept in host order and converted there.
    memcpy(&m_nMasterAddress, pEntry->h_addr_list[0], sizeof(DWORD));
    return m_bWinsockStarted;
}

// Gives a non-blocking socket, so that sending and receiving never stall the caller. On failure
// after the first test, the caller's variable holds INVALID_SOCKET and there is nothing to close.
BOOL CGameSpy::CreateSocket(SOCKET* pSocket, BOOL bUdp)
{
    if (pSocket == NULL || !m_bWinsockStarted) {
        return FALSE;
    }
    *pSocket = socket(AF_INET, bUdp ? SOCK_DGRAM : SOCK_STREAM, bUdp ? IPPROTO_UDP : IPPROTO_TCP);
    if (*pSocket == INVALID_SOCKET) {
        return FALSE;
    }
    unsigned long nNonBlocking = 1;
    if (ioctlsocket(*pSocket, FIONBIO, &nNonBlocking) != 0) {
        closesocket(*pSocket);
        *pSocket = INVALID_SOCKET;
        return FALSE;
    }
    return TRUE;
}

BOOL CGameSpy::BindSocket(SOCKET hSocket, WORD nPort)
{
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(nPort);
    // Listens on all local interfaces.
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    return bind(hSocket, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
}

// Takes the address in network order and the port in host order. TRUE means that the system
// accepted the whole datagram, not that it arrived.
BOOL CGameSpy::SendTo(SOCKET hSocket, DWORD nAddress, WORD nPort, const BYTE* pData, DWORD nLength)
{
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(nPort);
    addr.sin_addr.s_addr = nAddress;
    // Send errors are ignored: the next heartbeat or query tries again.
    return sendto(
               hSocket, pData, nLength, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr))
        == static_cast<ssize_t>(nLength);
}

BOOL CGameSpy::Start()
{
    if (g_pTessel == NULL) {
        return FALSE;
    }
    // A second Start first releases the old sockets, whose handles would otherwise be overwritten
    // and lost.
    if (m_bReporting) {
        Stop();
    }
    if (!ResolveMasterServer()) {
        m_bReporting = 0;
        return FALSE;
    }
    // ResolveMasterServer has released its own lock by now; the lock is taken anew for the sockets
    // and counters.
    CSingleLock lock(&g_pTessel->m_csMatchmaking, TRUE);
    // Backdated by a full interval, so that the first heartbeat does not have to wait for one.
    m_nLastHeartbeat = GetTickCount() - HEARTBEAT_MS;
    WORD nPort = g_pTessel->GetMatchmakingPort();
    if (nPort == 0) {
        nPort = DEFAULT_QUERY_PORT;
    }
    // bReporting drops to 0 at the first step that fails. The later steps are then skipped, and
    // the failing step has closed what was open, so only Winsock is left to give back below.
    BYTE bReporting = m_bWinsockStarted && IsHosting() ? 1 : 0;
    if (bReporting && !CreateSocket(&m_hHeartbeatSocket, TRUE)) {
        bReporting = 0;
    }
    if (bReporting && !CreateSocket(&m_hQuerySocket, TRUE)) {
        closesocket(m_hHeartbeatSocket);
        m_hHeartbeatSocket = INVALID_SOCKET;
        bReporting = 0;
    }
    // Only the query socket needs a known port, because the heartbeat tells the master server this
    // number. The system picks the heartbeat socket's port when it first sends.
    if (bReporting && !BindSocket(m_hQuerySocket, nPort)) {
        LogLine("the query port cannot be bound: the session is not listed");
        closesocket(m_hQuerySocket);
        closesocket(m_hHeartbeatSocket);
        m_hQuerySocket = INVALID_SOCKET;
        m_hHeartbeatSocket = INVALID_SOCKET;
        bReporting = 0;
    }
    m_nQueryPort = nPort;
    m_nQuickHeartbeats = 0;
    if (!bReporting && m_bWinsockStarted) {
        WSACleanup();
        m_bWinsockStarted = 0;
    }
    // Set last, when sockets, port and counters are ready, because Update and SendHeartbeat test
    // it before they take the lock.
    m_bReporting = bReporting;
    return bReporting;
}

BOOL CGameSpy::Update()
{
    if (!m_bReporting || !IsHosting()) {
        return FALSE;
    }
    const DWORD nNow = GetTickCount();
    // The first QUICK_HEARTBEATS heartbeats follow at the short interval, then the long one
    // applies. Unsigned subtraction gives the right distance even when the tick count wraps: from
    // 0xFFFFFFF0 to 0x10 is 32 ms. A quick heartbeat sets the last tick to now, so the test below
    // does not send a second one in the same call.
    if (m_nQuickHeartbeats <= QUICK_HEARTBEATS - 1 && nNow - m_nLastHeartbeat > QUICK_HEARTBEAT_MS) {
        m_nQuickHeartbeats++;
        m_nLastHeartbeat = nNow;
        SendHeartbeat(FALSE);
    }
    if (nNow - m_nLastHeartbeat > HEARTBEAT_MS) {
        m_nLastHeartbeat = nNow;
        SendHeartbeat(FALSE);
    }
    CSingleLock lock(&g_pTessel->m_csMatchmaking, TRUE);
    if (!m_bReporting) {
        return FALSE; // stopped meanwhile
    }
    DWORD nAddress = 0;
    WORD nPort = 0;
    BYTE* pQuery = NULL;
    DWORD nLength = 0;
    // One query is handled per call; others wait in the socket for the next calls. The buffer
    // belongs to this method, and pQuery is still NULL if nothing was received.
    if (ReceiveQuery(&nAddress, &nPort, &pQuery, &nLength)) {
        ProcessQuery(nAddress, nPort, pQuery, nLength);
    }
    delete[] pQuery;
    return TRUE;
}

// Leaves m_nLastHeartbeat alone, so a call from outside Update, for instance to report a changed
// state, does not shift the schedule. TRUE means that a heartbeat was attempted; the result of
// SendTo is not looked at.
BOOL CGameSpy::SendHeartbeat(BOOL bStateChanged)
{
    if (g_pTessel == NULL || !m_bReporting || !IsHosting()) {
        return FALSE;
    }
    CSingleLock lock(&g_pTessel->m_csMatchmaking, TRUE);
    // Stop may have closed the sockets between the first test and the lock.
    if (!m_bReporting) {
        return FALSE;
    }
    CString sGameName;
    g_pTessel->GetMatchmakingGameName(sGameName);
    char szText[HEARTBEAT_BUFFER_SIZE];
    int nLength = snprintf(szText, sizeof(szText),
        bStateChanged ? "\\heartbeat\\%d\\gamename\\%s\\statechanged\\\n"
                      : "\\heartbeat\\%d\\gamename\\%s\\\n",
        static_cast<int>(m_nQueryPort), static_cast<const char*>(sGameName));
    if (nLength < 0) {
        return FALSE;
    }
    // snprintf returns the length the full text would have had, which may exceed the buffer;
    // without the cap SendTo would read past its end. The terminating zero is not sent.
    if (nLength >= static_cast<int>(sizeof(szText))) {
        nLength = sizeof(szText) - 1; // a text cut to the buffer
    }
    SendTo(m_hHeartbeatSocket, m_nMasterAddress, m_nMasterPort, reinterpret_cast<const BYTE*>(szText),
        static_cast<DWORD>(nLength));
    return TRUE;
}

BOOL CGameSpy::Stop()
{
    if (g_pTessel == NULL || !m_bReporting) {
        return FALSE;
    }
    // Waits for a running heartbeat or query to finish, so the sockets are not closed under it.
    // The flag is tested again because another Stop may have come first.
    CSingleLock lock(&g_pTessel->m_csMatchmaking, TRUE);
    if (!m_bReporting) {
        return FALSE;
    }
    closesocket(m_hHeartbeatSocket);
    closesocket(m_hQuerySocket);
    m_hHeartbeatSocket = INVALID_SOCKET;
    m_hQuerySocket = INVALID_SOCKET;
    if (m_bWinsockStarted) {
        WSACleanup();
    }
    m_bWinsockStarted = 0;
    m_bReporting = 0;
    return TRUE;
}

// Never waits: FALSE means no datagram, one that was discarded, or no memory. On TRUE the caller
// owns the buffer and frees it with delete[]. The address stays in network order and the port is
// turned to host order, as SendTo takes them.
BOOL CGameSpy::ReceiveQuery(DWORD* pnAddress, WORD* pnPort, BYTE** ppQuery, DWORD* pnLength)
{
    *ppQuery = NULL;
    *pnLength = 0;
    BYTE peek[QUERY_BUFFER_SIZE];
    // MSG_TRUNC: the datagram's whole length, so one that does not fit is seen as such.
    ssize_t nWaiting
        = recvfrom(m_hQuerySocket, peek, sizeof(peek), MSG_PEEK | MSG_DONTWAIT | MSG_TRUNC, NULL, NULL);
    if (nWaiting < 0) {
        return FALSE;
    }
    BYTE* pQuery = new (std::nothrow) BYTE[QUERY_BUFFER_SIZE]();
    sockaddr_in from {};
    socklen_t nFromLength = sizeof(from);
    // The peek above left the datagram in the socket; this read removes it. If the allocation
    // failed, the bytes go to the stack buffer, so that the datagram is still taken off.
    ssize_t nReceived = recvfrom(m_hQuerySocket, pQuery != NULL ? pQuery : peek, QUERY_BUFFER_SIZE,
        MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &nFromLength);
    if (pQuery == NULL) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "CGameSpy::ReceiveQuery: no query buffer");
        return FALSE;
    }
    if (nReceived < 0 || nWaiting > static_cast<ssize_t>(QUERY_BUFFER_SIZE)) {
        // Taken off the socket all the same: left there it would hide every later query.
        delete[] pQuery;
        return FALSE;
    }
    *pnAddress = from.sin_addr.s_addr;
    *pnPort = ntohs(from.sin_port);
    *ppQuery = pQuery;
    *pnLength = static_cast<DWORD>(nReceived);
    return TRUE;
}

BOOL CGameSpy::GetQueryValue(
    const BYTE* pQuery, DWORD nLength, const char* szKey, BYTE** ppValue, DWORD* pnValueLength)
{
    *ppValue = NULL;
    *pnValueLength = 0;
    const DWORD nKey = static_cast<DWORD>(strlen(szKey));
    // A match needs the key and its two backslashes. This also guards against a NULL query and an
    // empty datagram.
    if (pQuery == NULL || nLength < nKey + 2) {
        return FALSE;
    }
    for (DWORD i = 0; i + nKey + 2 <= nLength; i++) {
        if (pQuery[i] != '\\' || pQuery[i + nKey + 1] != '\\' || memcmp(pQuery + i + 1, szKey, nKey) != 0) {
            continue;
        }
        const DWORD nStart = i + nKey + 2;
        DWORD nEnd = nStart;
        while (nEnd < nLength && pQuery[nEnd] != '\\') {
            nEnd++;
        }
        if (nEnd > nStart) {
            BYTE* pValue = new (std::nothrow) BYTE[nEnd - nStart];
            if (pValue != NULL) {
                memcpy(pValue, pQuery + nStart, nEnd - nStart);
                *ppValue = pValue;
                *pnValueLength = nEnd - nStart;
            }
        }
        return TRUE;
    }
    return FALSE;
}

// Runs with the lock held by Update, as the reply members serve one query at a time. Each
// information kind starts a new packet once text is waiting, and the last packet carries the final
// mark. A query with no known key gets no answer, because nothing reaches the buffer.
void CGameSpy::ProcessQuery(DWORD nAddress, WORD nPort, const BYTE* pQuery, DWORD nLength)
{
    // Query numbers run from 0 to 99 and start again after 99. Packet numbers start at 1 for each
    // query, since SendReply counts up before it writes the number.
    m_nQueryId = m_nQueryId >= 99 ? 0 : m_nQueryId + 1;
    m_nPacketNumber = 0;
    m_nReplyAddress = nAddress;
    m_nReplyPort = nPort;
    m_pReplyBuffer = new (std::nothrow) BYTE[REPLY_BUFFER_SIZE]();
    if (m_pReplyBuffer == NULL) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "CGameSpy::ProcessQuery: no reply buffer");
        return;
    }
    m_nReplyLength = 0;

    BYTE* pValue = NULL;
    DWORD nValue = 0;
    // ComputeValidate reads CHALLENGE_LENGTH bytes without a length check, so a shorter value is
    // not accepted as a challenge. An accepted one passes to m_pChallenge, and clearing pValue
    // keeps the delete[] below from freeing it.
    if (GetQueryValue(pQuery, nLength, "secure", &pValue, &nValue) && nValue >= CHALLENGE_LENGTH) {
        m_pChallenge = pValue; // its first six bytes
        pValue = NULL;
    }
    delete[] pValue;

    auto bPresent = [&](const char* szKey) {
        BYTE* pKeyValue = NULL;
        DWORD nKeyValue = 0;
        BOOL bFound = GetQueryValue(pQuery, nLength, szKey, &pKeyValue, &nKeyValue);
        delete[] pKeyValue;
        return bFound;
    };
    // Sends the text collected so far as a packet of its own, with the validate pair if there is
    // one. For "basic" with "info", the basic text leaves when info's turn comes, and the info
    // text waits for the final packet.
    auto validateIfWaiting = [&]() {
        if (m_nReplyLength > 0) {
            SendValidate();
        }
    };

    if (bPresent("basic")) {
        AppendApplicationText(*this, 0);
    }
    const char* const aszKinds[] = { "info", "rules", "players" };
    // The kind passed to the application is the table index plus one; kind 0 is the basic text.
    for (BYTE nKind = 1; nKind <= 3; nKind++) {
        if (bPresent(aszKinds[nKind - 1])) {
            validateIfWaiting();
            AppendApplicationText(*this, nKind);
        }
    }
    if (bPresent("status")) {
        validateIfWaiting();
        AppendApplicationText(*this, 0);
        for (BYTE nKind = 1; nKind <= 3; nKind++) {
            validateIfWaiting();
            AppendApplicationText(*this, nKind);
        }
    }
    BOOL bEnded = FALSE;
    // GetQueryValue resets pValue and nValue first, so the delete[] further down sees this call's
    // buffer or NULL, not the value freed above.
    if (GetQueryValue(pQuery, nLength, "echo", &pValue, &nValue)) {
        validateIfWaiting();
        // A value this long gets neither an echo nor a final packet; text that was waiting has
        // already gone out.
        if (nValue > REPLY_FLUSH_SIZE - 1) {
            bEnded = TRUE;
        } else {
            BYTE echo[sizeof(ECHO_TEXT) - 1 + QUERY_BUFFER_SIZE];
            memcpy(echo, ECHO_TEXT, sizeof(ECHO_TEXT) - 1);
            const DWORD nCopy = nValue < QUERY_BUFFER_SIZE ? nValue : QUERY_BUFFER_SIZE;
            if (pValue != NULL) {
                memcpy(echo + sizeof(ECHO_TEXT) - 1, pValue, nCopy);
            }
            AppendReply(echo, static_cast<DWORD>(sizeof(ECHO_TEXT) - 1 + nCopy));
        }
    }
    delete[] pValue;
    if (!bEnded && m_nReplyLength > 0) {
        SendFinal();
    }
    // The challenge and the buffer go together with the query; NULL pointers make the append and
    // send methods do nothing between queries.
    delete[] m_pChallenge;
    m_pChallenge = NULL;
    delete[] m_pReplyBuffer;
    m_pReplyBuffer = NULL;
    m_nReplyLength = 0;
}

// Expects a piece that begins with a key's backslash, because the split below counts from there.
// At most REPLY_FLUSH_SIZE - 1 bytes collect before a packet is sent, and SendReply then adds the
// query id behind them.
void CGameSpy::AppendReply(const BYTE* pPiece, DWORD nLength)
{
    if (m_pReplyBuffer == NULL || pPiece == NULL) {
        return;
    }
    // Waiting text is sent first, so a piece that fits into an empty packet is not torn apart. If
    // the loop has to split, it therefore starts with an empty buffer.
    if (m_nReplyLength > 0 && m_nReplyLength + nLength >= REPLY_FLUSH_SIZE) {
        SendReply();
    }
    // A piece that an empty buffer cannot take is sent in parts, each split before a backslash
    // that begins a key; a single pair longer than a packet is cut.
    while (nLength > 0) {
        const DWORD nRoom = REPLY_FLUSH_SIZE - 1 - m_nReplyLength;
        if (nLength <= nRoom) {
            memcpy(m_pReplyBuffer + m_nReplyLength, pPiece, nLength);
            m_nReplyLength += nLength;
            return;
        }
        // The last key start within the room: backslashes alternate key start, value start.
        DWORD nSplit = 0;
        DWORD nSlashes = 0;
        // With a room of 10, \a\1\bb\22\c\3 has key starts at 4 and 10. The last one wins, so the
        // first ten bytes leave and \c\3 opens the next packet. The index may equal nRoom, since a
        // split there fills the room exactly.
        for (DWORD i = 0; i <= nRoom && i < nLength; i++) {
            if (pPiece[i] == '\\') {
                if (nSlashes % 2 == 0 && i > 0) {
                    nSplit = i;
                }
                nSlashes++;
            }
        }
        DWORD nSkip = 0;
        if (nSplit == 0) {
            // One pair is longer than the room: its bytes up to the next key start are cut.
            nSplit = nRoom;
            // With a room of 10, \k\0123456789\n\1 has no key start up to index 10. The packet
            // takes \k\0123456, the next key start is at 13, so 789 is skipped and \n\1 follows.
            // Without a later key start the rest is dropped.
            DWORD nNext = nLength;
            DWORD nCount = 0;
            for (DWORD i = 0; i < nLength; i++) {
                if (pPiece[i] == '\\') {
                    if (nCount % 2 == 0 && i > nRoom) {
                        nNext = i;
                        break;
                    }
                    nCount++;
                }
            }
            nSkip = nNext - nSplit;
        }
        memcpy(m_pReplyBuffer + m_nReplyLength, pPiece, nSplit);
        m_nReplyLength += nSplit;
        SendReply();
        // Lands on a key start or on the end, so the count of backslashes can begin at zero again
        // in the next round.
        pPiece += nSplit + nSkip;
        nLength -= nSplit + nSkip;
    }
}

// Closes the packet with its id, such as \queryid\5.2 for the second packet of query 5, sends it
// to the asker and empties the buffer for the next one. If the id does not fit, the packet leaves
// without it.
void CGameSpy::SendReply()
{
    if (m_pReplyBuffer == NULL) {
        return;
    }
    m_nPacketNumber++;
    char szQueryId[48];
    int nText = snprintf(szQueryId, sizeof(szQueryId), QUERY_ID_FORMAT, static_cast<int>(m_nQueryId),
        static_cast<int>(m_nPacketNumber));
    if (nText > 0 && m_nReplyLength + static_cast<DWORD>(nText) <= REPLY_BUFFER_SIZE) {
        memcpy(m_pReplyBuffer + m_nReplyLength, szQueryId, static_cast<size_t>(nText));
        m_nReplyLength += static_cast<DWORD>(nText);
    }
    SendTo(m_hQuerySocket, m_nReplyAddress, m_nReplyPort, m_pReplyBuffer, m_nReplyLength);
    memset(m_pReplyBuffer, 0, REPLY_BUFFER_SIZE);
    m_nReplyLength = 0;
}

// Appends the validate pair when the query carried a challenge and a key is set.
void CGameSpy::AppendValidatePair()
{
    if (m_pChallenge == NULL || g_pTessel == NULL) {
        return;
    }
    CString sKey;
    g_pTessel->GetMatchmakingSecretKey(sKey);
    char szValidate[VALIDATE_LENGTH + 1];
    const DWORD nPair = sizeof(VALIDATE_TEXT) - 1 + VALIDATE_LENGTH;
    // Without a usable key, or without room for the whole pair, the reply goes out with no
    // validate pair rather than a partial one.
    if (ComputeValidate(m_pChallenge, sKey, szValidate) && m_nReplyLength + nPair <= REPLY_BUFFER_SIZE) {
        memcpy(m_pReplyBuffer + m_nReplyLength, VALIDATE_TEXT, sizeof(VALIDATE_TEXT) - 1);
        memcpy(m_pReplyBuffer + m_nReplyLength + sizeof(VALIDATE_TEXT) - 1, szValidate, VALIDATE_LENGTH);
        m_nReplyLength += nPair;
    }
}

void CGameSpy::SendValidate()
{
    if (m_pReplyBuffer == NULL) {
        return;
    }
    AppendValidatePair();
    SendReply();
}

// The last packet of an answer ends with the validate pair, the final mark and the query id, in
// this order.
void CGameSpy::SendFinal()
{
    if (m_pReplyBuffer == NULL) {
        return;
    }
    AppendValidatePair();
    if (m_nReplyLength + sizeof(FINAL_TEXT) - 1 <= REPLY_BUFFER_SIZE) {
        memcpy(m_pReplyBuffer + m_nReplyLength, FINAL_TEXT, sizeof(FINAL_TEXT) - 1);
        m_nReplyLength += sizeof(FINAL_TEXT) - 1;
    }
    SendReply();
}

// Answers the challenge by encrypting its bytes with the key and writing the result as text. The
// six bytes become eight characters plus a zero, which szOut must have room for. On FALSE szOut is
// an empty string.
BOOL CGameSpy::ComputeValidate(const BYTE* pChallenge, const char* szKey, char szOut[VALIDATE_LENGTH + 1])
{
    szOut[0] = '\0';
    if (pChallenge == NULL || szKey == NULL) {
        return FALSE;
    }
    // The key: its first six characters, up to a zero.
    BYTE key[CHALLENGE_LENGTH + 1] = { 0 };
    DWORD nKey = 0;
    while (nKey < CHALLENGE_LENGTH && szKey[nKey] != '\0') {
        key[nKey] = static_cast<BYTE>(szKey[nKey]);
        nKey++;
    }
    if (nKey == 0) {
        return FALSE; // the key schedule would divide by zero
    }
    // This is RC4's key schedule: the table starts as 0 to 255 and is shuffled by the key, with a
    // key shorter than six characters repeated. The BYTE casts wrap at 256, as the method
    // requires.
    BYTE s[256];
    for (int i = 0; i < 256; i++) {
        s[i] = static_cast<BYTE>(i);
    }
    BYTE j = 0;
    for (int i = 0; i < 256; i++) {
        j = static_cast<BYTE>(j + s[i] + key[i % nKey]);
        BYTE t = s[i];
        s[i] = s[j];
        s[j] = t;
    }
    BYTE x = 0;
    BYTE y = 0;
    BYTE bytes[CHALLENGE_LENGTH];
    for (DWORD n = 0; n < CHALLENGE_LENGTH; n++) {
        const BYTE c = pChallenge[n];
        // Differs from plain RC4, where x moves by one: here the challenge byte is added too, so
        // 65 moves x from 0 to 66. A standard RC4 routine would give other bytes.
        x = static_cast<BYTE>(x + c + 1);
        y = static_cast<BYTE>(y + s[x]);
        BYTE t = s[x];
        s[x] = s[y];
        s[y] = t;
        bytes[n] = static_cast<BYTE>(c ^ s[static_cast<BYTE>(s[x] + s[y])]);
    }
    static const char BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    DWORD nOut = 0;
    // Base64: three bytes form 24 bits, read as four groups of six. The bytes 4D 61 6E (hex) give
    // the indexes 19, 22, 5 and 46, hence "TWFu". Six bytes divide evenly by three, so no padding
    // is needed; another CHALLENGE_LENGTH would have to be a multiple of three too.
    for (DWORD n = 0; n < CHALLENGE_LENGTH; n += 3) {
        const DWORD v
            = (static_cast<DWORD>(bytes[n]) << 16) | (static_cast<DWORD>(bytes[n + 1]) << 8) | bytes[n + 2];
        szOut[nOut++] = BASE64[(v >> 18) & 63];
        szOut[nOut++] = BASE64[(v >> 12) & 63];
        szOut[nOut++] = BASE64[(v >> 6) & 63];
        szOut[nOut++] = BASE64[v & 63];
    }
    szOut[nOut] = '\0';
    return TRUE;
}
