// CNetwork: session enumeration, selection, hosting, joining, the session status and closing.
#include "CNetwork.h"

#include <cstring>

#include "CTessel.h"
#include "TsLog.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

CString CutSessionText(const CString& sText)
{
    return sText.GetLength() > CNetwork::MAX_SESSION_TEXT ? sText.Left(CNetwork::MAX_SESSION_TEXT) : sText;
}

} // namespace

// ----- The session list -----

BOOL CNetwork::EnumerateSessions(BOOL /*bAsync*/, BOOL /*bStopAsync*/)
{
    return m_bSessionsEnumerated;
}

BOOL CNetwork::SelectSession(INT nIndex)
{
    if (!m_bSessionsEnumerated || nIndex < 0 || nIndex >= m_nSessions) {
        return FALSE;
    }
    m_bSessionSelected = 1;
    m_nSession = nIndex;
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
    m_sPassword = CutSessionText(sPassword);
    m_bPasswordSet = 1;
}

// ----- Hosting and joining -----

BOOL CNetwork::HostNewSession()
{
    if (!m_bConnectionInitialized || m_bSessionOpen || !m_bSessionNameSet) {
        return FALSE;
    }
    return FALSE;
}

BOOL CNetwork::JoinSelectedSession(int* pnError)
{
    if (!m_bSessionSelected) {
        if (pnError != NULL) {
            *pnError = 3;
        }
        return FALSE;
    }
    if (pnError != NULL) {
        *pnError = 3;
    }
    return FALSE;
}

BOOL CNetwork::SetInSessionOptions()
{
    return FALSE;
}

BOOL CNetwork::CheckSessionStatus(BOOL /*bFromNetworkThread*/)
{
    return TRUE;
}

BOOL CNetwork::CheckAutoConnect()
{
    if (!m_bApplicationGuidSet || !m_bMaxPlayersSet || !m_bSessionFlagsSet || m_bLobbyConnectAttempted) {
        return FALSE;
    }
    m_bLobbyConnectAttempted = 1;
    return FALSE;
}

void CNetwork::GetHostPlayerAddress(CString& sAddress)
{
    std::lock_guard<std::mutex> lock(m_csPlayers);
    sAddress = m_sHostAddress;
}

// ----- Closing -----

void CNetwork::CloseSession(BOOL bImmediate)
{
    if (bImmediate) {
        OnCloseSession();
        return;
    }
    if (g_pTessel != NULL) {
        g_pTessel->OnMultiplayerSessionClosing();
    }
    SleepEx(CLOSE_WAIT, FALSE);
    if (m_bSessionOpen) {
        OnCloseSession();
    }
}

void CNetwork::OnCloseSession()
{
    if (!m_bSessionOpen) {
        return;
    }
    if (g_pTessel != NULL) {
        g_pTessel->OnMultiplayerSessionClosed();
    }
    if (m_bPlayerCreated) {
        DestroyPlayer();
    }
    ClearPlayers();
    ResetSessionState();
}

void CNetwork::ResetSessionState()
{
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
        std::lock_guard<std::mutex> lock(m_csPlayers);
        m_nHostPlayerSlot = -1;
        m_nLocalPlayerSlot = -1;
        ClearPlayersLocked();
    }
    InitAllWindows();
    ClearSystemWindow();
}
