// CNetwork: session enumeration, selection, hosting, joining, the session status and closing.
#include "CNetwork.h"

#include <cstring>

#include "CTessel.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "dx/DPlay.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// Keeps at most MAX_SESSION_TEXT characters: a text five longer than that loses its last five, a
// shorter one comes back unchanged. Buffers of MAX_SESSION_TEXT + 1 bytes then still have room for
// the terminator.
CString CutSessionText(const CString& sText)
{
    return sText.GetLength() > CNetwork::MAX_SESSION_TEXT ? sText.Left(CNetwork::MAX_SESSION_TEXT) : sText;
}

BOOL SameGuid(const GUID& a, const GUID& b)
{
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

// The 200-byte copy of a session name or password that a description points at.
void CopySessionText(char* szOut, const CString& sText)
{
    const CString sCut = CutSessionText(sText);
    // The copy below brings no terminator, so the zero fill is what ends the string, even for an
    // empty or a full-length text.
    memset(szOut, 0, CNetwork::MAX_SESSION_TEXT + 1);
    memcpy(szOut, static_cast<const char*>(sCut), static_cast<size_t>(sCut.GetLength()));
}

// Runs inside EnumSessions, once for each session found, and appends to the CNetwork passed as
// context. TRUE keeps the enumeration going, FALSE ends it.
BOOL EnumSessionsCallback(
    LPCDPSESSIONDESC2 lpThisSD, LPDWORD /*lpdwTimeOut*/, DWORD dwFlags, LPVOID lpContext)
{
    // A timeout call carries no description, so it must be caught before lpThisSD is read. FALSE
    // here stops EnumSessions from waiting another period.
    if ((dwFlags & DPESC_TIMEDOUT) != 0 || lpThisSD == NULL) {
        return FALSE;
    }
    CNetwork* pNetwork = static_cast<CNetwork*>(lpContext);
    // With the arrays full, further sessions are dropped, but the enumeration still runs on to its
    // timeout.
    if (pNetwork->m_nSessions >= CNetwork::MAX_SESSIONS) {
        return TRUE;
    }
    // The count before the increment is the free slot; name, GUID and password flag of one session
    // share this index.
    const INT n = pNetwork->m_nSessions++;
    pNetwork->m_asSessionNames[n] = lpThisSD->lpszSessionNameA != NULL
        ? CutSessionText(CString(lpThisSD->lpszSessionNameA))
        : CString();
    pNetwork->m_aguidSessions[n] = lpThisSD->guidInstance;
    pNetwork->m_abSessionPassworded[n] = (lpThisSD->dwFlags & DPSESSION_PASSWORDREQUIRED) != 0 ? 1 : 0;
    return TRUE;
}

// Walks the parts of a DirectPlay address and copies the internet one into the CString behind
// lpContext. It goes on to the end, so a later DPAID_INet part replaces an earlier one.
BOOL EnumAddressCallback(REFGUID guidDataType, DWORD dwDataSize, LPCVOID lpData, LPVOID lpContext)
{
    if (SameGuid(guidDataType, DPAID_INet) && lpData != NULL && dwDataSize != 0) {
        const char* sz = static_cast<const char*>(lpData);
        DWORD n = 0;
        // The data may lack a terminator, so the size bounds the scan: "abc" gives n = 3 both with
        // dwDataSize 3 and with a closing null and dwDataSize 4.
        while (n < dwDataSize && sz[n] != 0) {
            n++;
        }
        *static_cast<CString*>(lpContext) = CString(sz, static_cast<int>(n));
    }
    return TRUE;
}

} // namespace

// ----- The session list -----

BOOL CNetwork::EnumerateSessions(BOOL bAsync, BOOL bStopAsync)
{
    DPSESSIONDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.guidApplication = m_guidApplication;
    INT nType = 0;
    GetServiceProviderType(m_nServiceProvider, &nType);
    // Only a plain blocking call sets its own wait; zero leaves the timeout to the service
    // provider's default.
    const DWORD dwTimeout = (!bAsync && !bStopAsync) ? ENUM_SESSIONS_TIMEOUT : 0;
    DWORD dwFlags = DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_RETURNSTATUS;
    if (nType != SERVICE_PROVIDER_MODEM && nType != SERVICE_PROVIDER_TCPIP) {
        dwFlags |= DPENUMSESSIONS_PASSWORDREQUIRED;
    }
    // Stopping wins when both arguments are TRUE, so a stop request never starts a new
    // asynchronous enumeration.
    if (bStopAsync) {
        dwFlags |= DPENUMSESSIONS_STOPASYNC;
    } else if (bAsync) {
        dwFlags |= DPENUMSESSIONS_ASYNC;
    }
    if (m_bSessionsEnumerated) {
        for (INT i = 0; i < MAX_SESSIONS; i++) {
            m_asSessionNames[i].Empty();
            m_aguidSessions[i] = GUID();
            m_abSessionPassworded[i] = 0;
        }
        m_nSessions = 0;
    }
    // This value survives when there is no DirectPlay object, which sends the call down the
    // failure path below.
    HRESULT hr = DPERR_NOCONNECTION;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            DPCAPS caps;
            memset(&caps, 0, sizeof(caps));
            caps.dwSize = sizeof(caps);
            // A failure here is only reported; the enumeration is tried regardless.
            const HRESULT hrCaps = m_pDirectPlay->GetCaps(&caps, 0);
            if (FAILED(hrCaps)) {
                ReportDirectPlayError(hrCaps, "GetCaps(EnumerateSessions)");
            }
            // EnumSessionsCallback appends at m_nSessions, so the count must be zero before
            // EnumSessions starts calling it.
            m_nSessions = 0;
            // DPERR_CONNECTING means the connection is still being made, so the call is repeated
            // until it gives another result. m_csDirectPlay stays held throughout.
            do {
                hr = m_pDirectPlay->EnumSessions(&desc, dwTimeout, EnumSessionsCallback, this, dwFlags);
            } while (hr == DPERR_CONNECTING && m_pDirectPlay != NULL);
        }
    }
    // The failed list is emptied and marked as not enumerated, so SelectSession and the getters
    // refuse every index. The selection is left alone, and its GUID can still be used for joining.
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "EnumSessions(EnumerateSessions)");
        m_bSessionsEnumerated = 0;
        for (INT i = 0; i < MAX_SESSIONS; i++) {
            m_asSessionNames[i].Empty();
            m_aguidSessions[i] = GUID();
            m_abSessionPassworded[i] = 0;
        }
        m_nSessions = 0;
        return FALSE;
    }
    m_bSessionsEnumerated = 1;
    if (m_bSessionSelected) {
        // The selection follows its session to its new index, or goes when it is gone.
        m_bSessionSelected = 0;
        m_nSession = -1;
        // Matching is by GUID because indexes change between enumerations: a session selected at
        // index 2 and now listed first gets m_nSession = 0. The stored GUID is the search key and
        // may be cleared only after this loop.
        for (INT i = 0; i < m_nSessions; i++) {
            if (SameGuid(m_aguidSessions[i], m_guidSelectedSession)) {
                m_bSessionSelected = 1;
                m_nSession = i;
                break;
            }
        }
        if (!m_bSessionSelected) {
            m_guidSelectedSession = GUID();
        }
    }
    return TRUE;
}

BOOL CNetwork::SelectSession(INT nIndex)
{
    if (!m_bSessionsEnumerated || nIndex < 0 || nIndex >= m_nSessions) {
        return FALSE;
    }
    m_bSessionSelected = 1;
    m_nSession = nIndex;
    // JoinSelectedSession uses this copy, not the index, so the choice does not depend on the list
    // staying as it is.
    m_guidSelectedSession = m_aguidSessions[nIndex];
    return TRUE;
}

void CNetwork::UnselectSession()
{
    m_bSessionSelected = 0;
    m_nSession = -1;
    m_guidSelectedSession = GUID();
}

BOOL CNetwork::GetSessionName(INT nIndex, CString* pName)
{
    // On refusal the caller's string is left untouched; valid indexes run from 0 to m_nSessions -
    // 1.
    if (!m_bSessionsEnumerated || nIndex < 0 || nIndex >= m_nSessions || pName == NULL) {
        return FALSE;
    }
    *pName = m_asSessionNames[nIndex];
    return TRUE;
}

BOOL CNetwork::GetSessionGUID(INT nIndex, GUID* pGuid)
{
    if (!m_bSessionsEnumerated || nIndex < 0 || nIndex >= m_nSessions || pGuid == NULL) {
        return FALSE;
    }
    *pGuid = m_aguidSessions[nIndex];
    return TRUE;
}

BOOL CNetwork::IsSelectedSessionPassworded()
{
    // The range check matters even with a selection, since a failed enumeration empties the list
    // but keeps the selection.
    if (!m_bSessionSelected || m_nSession < 0 || m_nSession >= m_nSessions) {
        return FALSE;
    }
    return m_abSessionPassworded[m_nSession] != 0;
}

void CNetwork::SetSessionName(const CString& sName)
{
    m_sSessionName = CutSessionText(sName);
    m_bSessionNameSet = 1;
}

void CNetwork::SetPassword(const CString& sPassword)
{
    // The flag, not the text, decides whether hosting, joining and option changes pass a password
    // or NULL.
    m_sPassword = CutSessionText(sPassword);
    m_bPasswordSet = 1;
}

// ----- Hosting and joining -----

BOOL CNetwork::HostNewSession()
{
    // Hosting needs an initialized connection, no open session and a name set beforehand through
    // SetSessionName.
    if (!m_bConnectionInitialized || m_bSessionOpen || !m_bSessionNameSet) {
        return FALSE;
    }
    // The description only points at these buffers, so they must live until Open has returned.
    char szName[MAX_SESSION_TEXT + 1];
    char szPassword[MAX_SESSION_TEXT + 1];
    CopySessionText(szName, m_sSessionName);
    CopySessionText(szPassword, m_sPassword);
    DPSESSIONDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = m_dwSessionFlags;
    desc.guidApplication = m_guidApplication;
    desc.dwMaxPlayers = static_cast<DWORD>(m_nMaxPlayers);
    desc.lpszSessionNameA = szName;
    desc.lpszPasswordA = m_bPasswordSet ? szPassword : NULL;
    INT nType = 0;
    GetServiceProviderType(m_nServiceProvider, &nType);
    DWORD dwFlags = DPOPEN_CREATE;
    if (nType != SERVICE_PROVIDER_MODEM && nType != SERVICE_PROVIDER_TCPIP) {
        dwFlags |= DPOPEN_RETURNSTATUS;
    }
    HRESULT hr = DPERR_NOCONNECTION;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            do {
                hr = m_pDirectPlay->Open(&desc, dwFlags);
            } while (hr == DPERR_CONNECTING && m_pDirectPlay != NULL);
        }
    }
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "Open(HostNewSession)");
        return FALSE;
    }
    *m_pSessionDesc = desc;
    // The stored description outlives this call but the local buffers do not, so their pointers
    // must not be kept.
    m_pSessionDesc->lpszSessionNameA = NULL;
    m_pSessionDesc->lpszPasswordA = NULL;
    // A new session starts open to players; SetInSessionOptions adds the join-blocking flags only
    // while this is zero.
    m_bJoinEnabled = 1;
    m_bSessionOpen = TRUE;
    m_bSessionHosting = TRUE;
    ResetPlayerList();
    return TRUE;
}

BOOL CNetwork::JoinSelectedSession(int* pnError)
{
    // Error 3 covers both a missing selection and a general failure to open; 4 is kept for a wrong
    // password. pnError may be NULL and is not written on success.
    if (!m_bSessionSelected) {
        if (pnError != NULL) {
            *pnError = 3;
        }
        return FALSE;
    }
    char szPassword[MAX_SESSION_TEXT + 1];
    CopySessionText(szPassword, m_sPassword);
    DPSESSIONDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    // The instance GUID names the session to join, so no session name is filled in.
    desc.guidInstance = m_guidSelectedSession;
    desc.guidApplication = m_guidApplication;
    desc.lpszPasswordA = m_bPasswordSet ? szPassword : NULL;
    HRESULT hr = DPERR_NOCONNECTION;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            do {
                hr = m_pDirectPlay->Open(&desc, DPOPEN_JOIN);
            } while (hr == DPERR_CONNECTING && m_pDirectPlay != NULL);
        }
    }
    if (hr == DPERR_INVALIDPASSWORD) {
        ReportDirectPlayError(hr, "Open(JoinSelectedSession)");
        if (pnError != NULL) {
            *pnError = 4;
        }
        return FALSE;
    }
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "Open(JoinSelectedSession)");
        if (pnError != NULL) {
            *pnError = 3;
        }
        return FALSE;
    }
    m_bSessionOpen = TRUE;
    // This bars a joined player from SetInSessionOptions and from the host's branch in
    // CheckSessionStatus.
    m_bSessionHosting = FALSE;
    ResetPlayerList();
    return TRUE;
}

BOOL CNetwork::SetInSessionOptions()
{
    if (!m_bSessionOpen || !m_bSessionHosting) {
        return FALSE;
    }
    char szName[MAX_SESSION_TEXT + 1];
    char szPassword[MAX_SESSION_TEXT + 1];
    CopySessionText(szName, m_sSessionName);
    CopySessionText(szPassword, m_sPassword);
    // Starting from the stored description keeps the fields that are not overwritten below.
    DPSESSIONDESC2 desc = *m_pSessionDesc;
    desc.dwSize = sizeof(desc);
    desc.dwMaxPlayers = static_cast<DWORD>(m_nMaxPlayers);
    desc.lpszSessionNameA = szName;
    // Blocking flags are added to a copy, so m_dwSessionFlags stays as set and joining can be
    // enabled again later.
    desc.dwFlags = m_bJoinEnabled
        ? m_dwSessionFlags
        : (m_dwSessionFlags | DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED);
    desc.lpszPasswordA = m_bPasswordSet ? szPassword : NULL;
    HRESULT hr = DPERR_NOCONNECTION;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            hr = m_pDirectPlay->SetSessionDesc(&desc, 0);
        }
    }
    desc.lpszSessionNameA = NULL;
    desc.lpszPasswordA = NULL;
    *m_pSessionDesc = desc;
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "SetSessionDesc(SetInSessionOptions)");
        return FALSE;
    }
    return TRUE;
}

BOOL CNetwork::CheckSessionStatus(BOOL bFromNetworkThread)
{
    // With no session open there is nothing to check, and that counts as success.
    if (!m_bSessionOpen) {
        return TRUE;
    }
    DPSESSIONDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    // Without a DirectPlay object this value makes the check fail but leaves the session open, as
    // only DPERR_NOCONNECTION closes it.
    HRESULT hr = E_OUTOFMEMORY;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            DWORD dwSize = 0;
            // The NULL buffer asks only for the size; the answer DPERR_BUFFERTOOSMALL is the
            // expected one and leads to the real read.
            hr = m_pDirectPlay->GetSessionDesc(NULL, &dwSize);
            if (hr == DPERR_BUFFERTOOSMALL) {
                // The memcpy below reads a whole DPSESSIONDESC2, so the buffer must never be
                // smaller than that.
                if (dwSize < sizeof(DPSESSIONDESC2)) {
                    dwSize = sizeof(DPSESSIONDESC2);
                }
                // The buffer is reused and only grows: with 300 bytes held, a need for 250 keeps
                // it and a need for 400 replaces it. ResetSessionState frees it.
                if (m_dwSessionDescBufferSize < dwSize) {
                    delete[] m_pSessionDescBuffer;
                    m_pSessionDescBuffer = new BYTE[dwSize];
                    m_dwSessionDescBufferSize = dwSize;
                }
                DWORD dwRead = m_dwSessionDescBufferSize;
                hr = m_pDirectPlay->GetSessionDesc(m_pSessionDescBuffer, &dwRead);
                if (SUCCEEDED(hr)) {
                    memcpy(&desc, m_pSessionDescBuffer, sizeof(desc));
                    // These pointers lead into the shared buffer, which a later check may
                    // overwrite or free.
                    desc.lpszSessionNameA = NULL;
                    desc.lpszPasswordA = NULL;
                }
            }
        }
    }
    if (hr == DPERR_NOCONNECTION) {
        ReportDirectPlayError(hr, "GetSessionDesc(CheckSessionStatus)");
        // The network thread takes the delayed close, other callers the immediate one. The
        // DirectPlay lock has been released by now.
        CloseSession(!bFromNetworkThread);
        return FALSE;
    }
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "GetSessionDesc(CheckSessionStatus)");
        return FALSE;
    }
    if (!bFromNetworkThread) {
        *m_pSessionDesc = desc;
        SetMaxPlayers(static_cast<INT>(desc.dwMaxPlayers));
    } else if (m_bSessionHosting) {
        // The hosted session takes one more player than it has, up to the program's maximum.
        INT nMax = static_cast<INT>(desc.dwCurrentPlayers) + 1;
        const INT nLimit = g_pTessel != NULL ? g_pTessel->m_nMaxPlayers : MAX_PLAYERS;
        // With a limit of 8, three players give a maximum of 4, while eight would give 9 and are
        // cut back to 8.
        if (nMax > nLimit) {
            nMax = nLimit;
        }
        // The session description is sent out only when the maximum really changes, not on every
        // check.
        if (m_nMaxPlayers != nMax) {
            SetMaxPlayers(nMax);
            SetInSessionOptions();
        }
    }
    if (static_cast<INT>(desc.dwCurrentPlayers) != GetPlayerCount()) {
        RefreshPlayerList(bFromNetworkThread);
    }
    return TRUE;
}

BOOL CNetwork::CheckAutoConnect()
{
    if (!m_bApplicationGuidSet || !m_bMaxPlayersSet || !m_bSessionFlagsSet || m_bLobbyConnectAttempted) {
        return FALSE;
    }
    CSingleLock lock(&m_csDirectPlay, TRUE);
    if (m_pLobby == NULL && !RequestLobbyInterface()) {
        return FALSE;
    }
    // Set before the query, so the attempt is made once whatever its result. A failure to get the
    // lobby interface returns earlier and can be retried.
    m_bLobbyConnectAttempted = 1;
    DWORD dwSize = 0;
    const HRESULT hr = m_pLobby->GetConnectionSettings(0, NULL, &dwSize);
    if (hr != DPERR_BUFFERTOOSMALL) {
        // "Not lobbied" on this platform: there is no lobby program to connect through.
        ReportDirectPlayError(hr, "GetConnectionSettings(CheckAutoConnect)");
        return FALSE;
    }
    // No lobby program exists here; a layer that claims one is not trusted with a connection.
    ReportDirectPlayError(DPERR_UNSUPPORTED, "Connect(CheckAutoConnect)");
    return FALSE;
}

void CNetwork::GetHostPlayerAddress(CString& sAddress)
{
    CString sFound;
    BOOL bAsked = FALSE;
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL && m_pLobby != NULL && m_bSessionOpen) {
            bAsked = TRUE;
            DWORD dwSize = 0;
            HRESULT hr = m_pDirectPlay->GetPlayerAddress(DPID_SERVERPLAYER, NULL, &dwSize);
            if (hr == DPERR_BUFFERTOOSMALL && dwSize != 0) {
                std::vector<BYTE> aAddress(dwSize);
                hr = m_pDirectPlay->GetPlayerAddress(DPID_SERVERPLAYER, aAddress.data(), &dwSize);
                if (SUCCEEDED(hr)) {
                    // EnumAddress calls back before it returns, so passing the address of the
                    // local sFound is valid.
                    m_pLobby->EnumAddress(EnumAddressCallback, aAddress.data(), dwSize, &sFound);
                }
            }
            if (FAILED(hr)) {
                ReportDirectPlayError(hr, "GetPlayerAddress(GetHostPlayerAddress)");
            }
        }
    }
    std::lock_guard<std::mutex> lock(m_csPlayers);
    // If DirectPlay was asked, its answer replaces the stored address, even with an empty one
    // after a failure. If not, the caller gets the address stored earlier.
    if (bAsked) {
        m_sHostAddress = sFound;
    }
    sAddress = m_sHostAddress;
}

// ----- Closing -----

void CNetwork::CloseSession(BOOL bImmediate)
{
    if (bImmediate) {
        OnCloseSession();
        return;
    }
    // The delayed close announces itself first, then gives the rest of the program CLOSE_WAIT to
    // react.
    if (g_pTessel != NULL) {
        g_pTessel->OnMultiplayerSessionClosing();
    }
    SleepEx(CLOSE_WAIT, FALSE);
    // The session may have been closed during the wait.
    if (m_bSessionOpen) {
        OnCloseSession();
    }
}

void CNetwork::OnCloseSession()
{
    // Makes a repeated close harmless: the notice, the player's removal and the reset happen once
    // per open session.
    if (!m_bSessionOpen) {
        return;
    }
    if (g_pTessel != NULL) {
        g_pTessel->OnMultiplayerSessionClosed();
    }
    // The local player is destroyed before Close, while the DirectPlay session it belongs to still
    // exists.
    if (m_bPlayerCreated) {
        DestroyPlayer();
    }
    ClearPlayers();
    {
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            const HRESULT hr = m_pDirectPlay->Close();
            // A failed Close is reported, yet the state is reset all the same, so the object does
            // not stay marked as in a session.
            if (FAILED(hr)) {
                ReportDirectPlayError(hr, "Close Direct Play Object(OnCloseSession)");
            }
        }
    }
    ResetSessionState();
}

void CNetwork::ResetSessionState()
{
    // The connection must be initialized again before the next HostNewSession, and the name,
    // maximum and flags set anew.
    m_bConnectionInitialized = 0;
    m_bSessionsEnumerated = 0;
    m_bSessionSelected = 0;
    for (INT i = 0; i < MAX_SESSIONS; i++) {
        m_asSessionNames[i].Empty();
        m_aguidSessions[i] = GUID();
        m_abSessionPassworded[i] = 0;
    }
    m_nSession = -1;
    m_nSessions = 0;
    m_guidSelectedSession = GUID();
    m_bSessionNameSet = 0;
    m_sSessionName.Empty();
    m_bJoinEnabled = 0;
    m_bPasswordSet = 0;
    m_sPassword.Empty();
    delete[] m_pSessionDescBuffer;
    m_pSessionDescBuffer = NULL;
    // Size and pointer must be reset together; a stale size would make CheckSessionStatus skip the
    // allocation and read into NULL.
    m_dwSessionDescBufferSize = 0;
    m_bSessionHosting = FALSE;
    m_bSessionOpen = FALSE;
    m_bMaxPlayersSet = 0;
    m_bSessionFlagsSet = 0;
    m_nMaxPlayers = MAX_PLAYERS;
    m_dwSessionFlags = 0;
    m_bPlayerNameSet = 0;
    m_bPlayerCreated = 0;
    m_idPlayer = 0;
    m_sPlayerName.Empty();
    {
        // Both slot numbers and the player list change under one hold of m_csPlayers, so a thread
        // taking that lock never sees slots of a cleared list. The lock is dropped before the
        // window calls.
        std::lock_guard<std::mutex> lock(m_csPlayers);
        m_nHostPlayerSlot = -1;
        m_nLocalPlayerSlot = -1;
        ClearPlayersLocked();
    }
    InitAllWindows();
    ClearSystemWindow();
}
