// CNetwork: the object, its service providers, modems, addresses and the connection.
#include "CNetwork.h"

#include <cstring>

#include "CTessel.h"
#include "TsLog.h"

CNetwork::CNetwork()
    : m_pDirectPlay(NULL)
    , m_pLobby(NULL)
    , m_guidApplication()
    , m_bApplicationGuidSet(0)
    , m_bLobbyConnectAttempted(0)
    , m_bServiceProvidersEnumerated(0)
    , m_bServiceProviderSelected(0)
    , m_nServiceProvider(-1)
    , m_nServiceProviders(0)
    , m_bConnectionInitialized(0)
    , m_bModemsEnumerated(0)
    , m_bModemSelected(0)
    , m_nModem(-1)
    , m_nModems(0)
    , m_dwComPort(1)
    , m_dwBaudRate(57600)
    , m_dwStopBits(0)
    , m_dwParity(0)
    , m_dwFlowControl(4)
    , m_bAddressValid(0)
    , m_pAddress(NULL)
    , m_dwAddressSize(0)
    , m_bSessionsEnumerated(0)
    , m_bSessionSelected(0)
    , m_nSession(-1)
    , m_nSessions(0)
    , m_guidSelectedSession()
    , m_bSessionNameSet(0)
    , m_bPasswordSet(0)
    , m_bJoinEnabled(1)
    , m_pSessionDesc(NULL)
    , m_pSessionDescBuffer(NULL)
    , m_dwSessionDescBufferSize(0)
    , m_bSessionOpen(FALSE)
    , m_bSessionHosting(FALSE)
    , m_nMaxPlayers(MAX_PLAYERS)
    , m_dwSessionFlags(0)
    , m_bMaxPlayersSet(0)
    , m_bSessionFlagsSet(0)
    , m_bPlayerNameSet(0)
    , m_bPlayerCreated(0)
    , m_idPlayer(0)
    , m_bProbeWaiting(0)
    , m_bProbeNotified(0)
    , m_nPlayers(0)
    , m_nLocalPlayerSlot(-1)
    , m_nHostPlayerSlot(-1)
    , m_bAnnounceJoins(FALSE)
    , m_pSystemWindow(NULL)
{
    for (INT i = 0; i < MAX_SERVICE_PROVIDERS; i++) {
        m_apServiceProviderConnections[i] = NULL;
        m_adwServiceProviderConnectionSizes[i] = 0;
        m_aguidServiceProviders[i] = GUID();
    }
    for (INT i = 0; i < MAX_SESSIONS; i++) {
        m_aguidSessions[i] = GUID();
        m_abSessionPassworded[i] = 0;
    }
    for (INT i = 0; i < MAX_PLAYERS; i++) {
        m_aidPlayers[i] = 0;
        m_abPlayerVisible[i] = 0;
        m_abPlayerPresent[i] = 0;
        m_aidKicked[i] = 0;
        m_apWindows[i] = NULL;
    }
    InitCRCTable();
    CreateWindows();
}

CNetwork::~CNetwork()
{
    if (m_bSessionOpen) {
        CloseSession(TRUE);
    }
    FreeServiceProviders();
    FreeDirectPlayAddress();
    DestroyWindows();
}

void CNetwork::ReportDirectPlayError(HRESULT hr, const char* szLabel)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tessel: network call %s failed: 0x%08lX\n", szLabel, static_cast<unsigned long>(hr));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// ----- Service providers -----

BOOL CNetwork::EnumerateServiceProviders()
{
    // TEMPORARY (the messages-and-network issue): the platform's session layer lands beside this
    // object; until then no provider is found.
    return FALSE;
}

void CNetwork::FreeServiceProviders()
{
    for (INT i = 0; i < MAX_SERVICE_PROVIDERS; i++) {
        delete[] m_apServiceProviderConnections[i];
        m_apServiceProviderConnections[i] = NULL;
        m_adwServiceProviderConnectionSizes[i] = 0;
    }
    m_bServiceProvidersEnumerated = 0;
}

BOOL CNetwork::GetServiceProviderType(INT nIndex, INT* pnType)
{
    INT nType = 0;
    if (nIndex >= 0 && nIndex < m_nServiceProviders && nIndex < MAX_SERVICE_PROVIDERS) {
        const CString& sName = m_asServiceProviderNames[nIndex];
        if (sName == "IPX") {
            nType = SERVICE_PROVIDER_IPX;
        } else if (sName == "Serial") {
            nType = SERVICE_PROVIDER_SERIAL;
        } else if (sName == "Modem") {
            nType = SERVICE_PROVIDER_MODEM;
        } else if (sName == "TCP/IP") {
            nType = SERVICE_PROVIDER_TCPIP;
        }
    }
    if (pnType != NULL) {
        *pnType = nType;
    }
    return nType != 0;
}

BOOL CNetwork::SelectServiceProvider(INT nIndex)
{
    if (!m_bServiceProvidersEnumerated || nIndex < 0 || nIndex >= m_nServiceProviders) {
        return FALSE;
    }
    m_bServiceProviderSelected = 1;
    m_nServiceProvider = nIndex;
    return TRUE;
}

void CNetwork::UnselectServiceProvider()
{
    m_bServiceProviderSelected = 0;
    m_nServiceProvider = -1;
}

// ----- Modems -----

BOOL CNetwork::AreModemsInstalled()
{
    // This platform has no modems: the modem path stops here and lists none.
    return FALSE;
}

void CNetwork::EnumerateModems()
{
    m_bModemsEnumerated = 1;
    m_nModems = 0;
    if (!AreModemsInstalled()) {
        return;
    }
}

INT CNetwork::FindModem(const CString& sName)
{
    if (!m_bModemsEnumerated) {
        return -1;
    }
    for (INT i = 0; i < m_nModems; i++) {
        if (m_asModemNames[i] == sName) {
            return i;
        }
    }
    return -1;
}

BOOL CNetwork::GetModemName(INT nIndex, CString* pName)
{
    if (!m_bModemsEnumerated || nIndex < 0 || nIndex >= m_nModems || pName == NULL) {
        return FALSE;
    }
    *pName = m_asModemNames[nIndex];
    return TRUE;
}

BOOL CNetwork::SelectModem(INT nIndex)
{
    if (!m_bModemsEnumerated || nIndex < 0 || nIndex >= m_nModems) {
        return FALSE;
    }
    m_bModemSelected = 1;
    m_nModem = nIndex;
    return TRUE;
}

void CNetwork::UnselectModem()
{
    m_bModemSelected = 0;
    m_nModem = -1;
}

// ----- Serial settings -----

BOOL CNetwork::SetComPort(DWORD dwPort)
{
    if (dwPort < 1 || dwPort > 4) {
        return FALSE;
    }
    m_dwComPort = dwPort;
    return TRUE;
}

BOOL CNetwork::SetBaudRate(DWORD dwRate)
{
    static const DWORD RATES[] = { 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };
    for (DWORD dwAllowed : RATES) {
        if (dwRate == dwAllowed) {
            m_dwBaudRate = dwRate;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CNetwork::SetStopBits(DWORD dwStopBits)
{
    if (dwStopBits >= 3) {
        return FALSE;
    }
    m_dwStopBits = dwStopBits;
    return TRUE;
}

BOOL CNetwork::SetParity(DWORD dwParity)
{
    if (dwParity >= 4) {
        return FALSE;
    }
    m_dwParity = dwParity;
    return TRUE;
}

BOOL CNetwork::SetFlowControl(DWORD dwFlowControl)
{
    if (dwFlowControl >= 5) {
        return FALSE;
    }
    m_dwFlowControl = dwFlowControl;
    return TRUE;
}

// ----- Address and connection -----

void CNetwork::FreeDirectPlayAddress()
{
    delete[] m_pAddress;
    m_pAddress = NULL;
    m_dwAddressSize = 0;
    m_bAddressValid = 0;
}

BOOL CNetwork::CreateDirectPlayAddress(BOOL /*bHosting*/)
{
    FreeDirectPlayAddress();
    return FALSE;
}

BOOL CNetwork::InitializeConnectionToServiceProvider(BOOL bHosting)
{
    m_bConnectionInitialized = 0;
    if (!CreateDirectPlayAddress(bHosting)) {
        return FALSE;
    }
    FreeDirectPlayAddress();
    return FALSE;
}

void CNetwork::ReleaseConnection()
{
    m_bConnectionInitialized = 0;
}

BOOL CNetwork::OnTCPIPSelected()
{
    return TRUE;
}

BOOL CNetwork::CreateDirectPlayInterface(const GUID& /*guidProvider*/, IDirectPlay4A** ppDirectPlay)
{
    if (ppDirectPlay != NULL) {
        *ppDirectPlay = NULL;
    }
    return FALSE;
}

BOOL CNetwork::CreateDirectPlayLobbyInterface(IDirectPlayLobby3A** ppLobby)
{
    if (ppLobby != NULL) {
        *ppLobby = NULL;
    }
    return FALSE;
}

BOOL CNetwork::RequestDirectPlayInterface()
{
    return m_pDirectPlay != NULL;
}

BOOL CNetwork::RequestLobbyInterface()
{
    return m_pLobby != NULL;
}

// ----- Session settings -----

void CNetwork::SetMaxPlayers(INT nMaxPlayers)
{
    if (nMaxPlayers >= 7) {
        return;
    }
    m_nMaxPlayers = nMaxPlayers;
    m_bMaxPlayersSet = 1;
}

void CNetwork::SetSessionKeepAlive(BOOL bKeepAlive)
{
    m_dwSessionFlags = bKeepAlive ? SESSION_KEEP_ALIVE : 0;
    m_bSessionFlagsSet = 1;
}

void CNetwork::SetJoinEnabled(BOOL bEnabled)
{
    BYTE bNew = bEnabled ? 1 : 0;
    if (bNew != m_bJoinEnabled) {
        m_bJoinEnabled = bNew;
    }
}

// ----- Test hooks -----

void CNetwork::SetThreadStepHookForTest(std::function<int()> fnHook)
{
    std::lock_guard<std::mutex> lock(m_csTestHooks);
    m_fnThreadStepHook = std::move(fnHook);
}

void CNetwork::SetDirectPlayFactoryForTest(
    std::function<IDirectPlay4A*()> fnDirectPlay, std::function<IDirectPlayLobby3A*()> fnLobby)
{
    std::lock_guard<std::mutex> lock(m_csTestHooks);
    m_fnDirectPlayFactory = std::move(fnDirectPlay);
    m_fnLobbyFactory = std::move(fnLobby);
}

void CNetwork::SetServiceProviderForTest(INT nType)
{
    FreeServiceProviders();
    m_nServiceProviders = 0;
    m_nServiceProvider = -1;
    m_bServiceProviderSelected = 0;
    const char* szName = nType == SERVICE_PROVIDER_TCPIP ? "TCP/IP"
        : nType == SERVICE_PROVIDER_IPX                  ? "IPX"
        : nType == SERVICE_PROVIDER_MODEM                ? "Modem"
        : nType == SERVICE_PROVIDER_SERIAL               ? "Serial"
                                                         : NULL;
    if (szName == NULL) {
        return;
    }
    m_asServiceProviderNames[0] = szName;
    m_nServiceProviders = 1;
    m_bServiceProvidersEnumerated = 1;
    SelectServiceProvider(0);
}
