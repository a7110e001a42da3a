// CNetwork: the object, its service providers, modems, addresses and the connection.
#include "CNetwork.h"

#include <cstring>
#include <new>
#include <vector>

#include "CTessel.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "dx/DPlay.h"
#include "win32/Ini.h"
#include "win32/Messages.h"

namespace {

// Messages to the main window that run work on the main thread.
const UINT WM_NETWORK_CREATE_LOBBY = 0x405;
const UINT WM_NETWORK_CREATE_SESSION = 0x406;

// GUID has no padding, so comparing its 16 raw bytes is the same as comparing it field by field.
BOOL SameGuid(const GUID& a, const GUID& b)
{
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

// A text cut to the 199 characters that the 200-byte copies take.
CString CutAddressText(const CString& sText)
{
    // A text of 250 characters comes back as its first 199, and a shorter one comes back
    // unchanged. With the terminator that CreateDirectPlayAddress counts in, an address element
    // made from it takes at most 200 bytes.
    return sText.GetLength() > CNetwork::MAX_SESSION_TEXT ? sText.Left(CNetwork::MAX_SESSION_TEXT) : sText;
}

// DirectPlay runs this once per connection while EnumerateServiceProviders waits in
// EnumConnections, with the CNetwork object as context. Every path returns TRUE, because FALSE
// would end the enumeration and one skipped provider would hide those after it.
BOOL EnumConnectionsCallback(LPCGUID lpguidSP, LPVOID lpConnection, DWORD dwConnectionSize,
    LPCDPNAME /*lpName*/, DWORD /*dwFlags*/, LPVOID lpContext)
{
    CNetwork* pNetwork = static_cast<CNetwork*>(lpContext);
    // The limit protects the four parallel arrays filled below; providers beyond it are passed
    // over.
    if (lpguidSP == NULL || pNetwork->m_nServiceProviders >= CNetwork::MAX_SERVICE_PROVIDERS) {
        return TRUE;
    }
    // These names are also keys: GetServiceProviderType compares the stored text to find the type,
    // so a changed spelling must be changed there and in SetServiceProviderForTest too.
    const char* szName = SameGuid(*lpguidSP, DPSPGUID_TCPIP) ? "TCP/IP"
        : SameGuid(*lpguidSP, DPSPGUID_IPX)                  ? "IPX"
        : SameGuid(*lpguidSP, DPSPGUID_MODEM)                ? "Modem"
        : SameGuid(*lpguidSP, DPSPGUID_SERIAL)               ? "Serial"
                                                             : NULL;
    // Providers outside the four known kinds take no slot, so an index into the arrays is not the
    // position in DirectPlay's own enumeration.
    if (szName == NULL) {
        return TRUE;
    }
    BYTE* pCopy = NULL;
    // The connection data belongs to DirectPlay and need not outlast this call, so the object
    // keeps its own copy, which FreeServiceProviders deletes.
    if (lpConnection != NULL && dwConnectionSize != 0) {
        pCopy = new (std::nothrow) BYTE[dwConnectionSize];
        if (pCopy == NULL) {
            return TRUE;
        }
        memcpy(pCopy, lpConnection, dwConnectionSize);
    }
    // The slot is claimed only after the copy has succeeded, so a failed allocation leaves no
    // half-filled entry. With two providers stored, n is 2 and the count becomes 3.
    const INT n = pNetwork->m_nServiceProviders++;
    pNetwork->m_asServiceProviderNames[n] = szName;
    pNetwork->m_aguidServiceProviders[n] = *lpguidSP;
    pNetwork->m_apServiceProviderConnections[n] = pCopy;
    // The size is kept at 0 whenever the pointer is NULL, so the two agree.
    pNetwork->m_adwServiceProviderConnectionSizes[n] = pCopy != NULL ? dwConnectionSize : 0;
    return TRUE;
}

} // namespace

// Indexes start at -1, meaning nothing is chosen, and the serial settings start at values their
// setters would accept. No DirectPlay object is made here; that waits for
// EnumerateServiceProviders or the first request.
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
{
    // FreeServiceProviders runs delete[] on every slot, used or not, so the pointers must be NULL
    // before it is first called.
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
    }
    m_pSessionDesc = new DPSESSIONDESC2();
    memset(m_pSessionDesc, 0, sizeof(DPSESSIONDESC2));
    // DirectPlay reads dwSize to recognise the structure, and the memset would wipe it, so it is
    // set afterwards.
    m_pSessionDesc->dwSize = sizeof(DPSESSIONDESC2);
    InitCRCTable();
    CreateWindows();
}

CNetwork::~CNetwork()
{
    // An open session is closed first, while m_pDirectPlay has not yet been released.
    if (m_bSessionOpen) {
        CloseSession(TRUE);
    }
    FreeServiceProviders();
    FreeDirectPlayAddress();
    {
        // The inner block gives the lock back before DestroyWindows runs.
        CSingleLock lock(&m_csDirectPlay, TRUE);
        if (m_pDirectPlay != NULL) {
            m_pDirectPlay->Release();
            m_pDirectPlay = NULL;
        }
        if (m_pLobby != NULL) {
            m_pLobby->Release();
            m_pLobby = NULL;
        }
    }
    DestroyWindows();
    delete m_pSessionDesc;
    delete[] m_pSessionDescBuffer;
}

// Only writes to the log; callers choose their own return value. Some also call it when a call
// succeeded but delivered a NULL pointer, in which case the line shows 0x00000000.
void CNetwork::ReportDirectPlayError(HRESULT hr, const char* szLabel)
{
    if (g_bLoggingOn) {
        g_logLine.Format(
            "Tessel: network call %s failed: 0x%08lX\n", szLabel, static_cast<unsigned long>(hr));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// ----- Service providers -----

BOOL CNetwork::EnumerateServiceProviders()
{
    // The lock covers replacing both interfaces and filling the provider arrays. If either
    // interface cannot be made, the function leaves before FreeServiceProviders, so the earlier
    // provider list stays as it was.
    CSingleLock lock(&m_csDirectPlay, TRUE);
    if (m_pDirectPlay != NULL) {
        m_pDirectPlay->Release();
        m_pDirectPlay = NULL;
    }
    // GUID_NULL asks for an object bound to no provider; InitializeConnection binds it to one
    // later.
    if (!CreateDirectPlayInterface(GUID_NULL, &m_pDirectPlay)) {
        return FALSE;
    }
    if (m_pLobby != NULL) {
        m_pLobby->Release();
        m_pLobby = NULL;
    }
    if (!RequestLobbyInterface()) {
        return FALSE;
    }
    // This clears m_bServiceProvidersEnumerated, so it has to come before the flag is set to 1.
    FreeServiceProviders();
    m_bServiceProvidersEnumerated = 1;
    // An index chosen from the old list could name a different provider in the new one, so the
    // choice is dropped.
    m_bServiceProviderSelected = 0;
    m_nServiceProvider = -1;
    m_nServiceProviders = 0;
    // The callback runs inside this call and raises m_nServiceProviders, so the list is complete
    // when the call returns.
    m_pDirectPlay->EnumConnections(
        &m_guidApplication, EnumConnectionsCallback, this, DPCONNECTION_DIRECTPLAY);
    lock.Unlock();
    for (INT i = 0; i < m_nServiceProviders; i++) {
        INT nType = 0;
        // The modem list is refreshed only when a modem provider is among those found.
        if (GetServiceProviderType(i, &nType) && nType == SERVICE_PROVIDER_MODEM) {
            EnumerateModems();
        }
    }
    return TRUE;
}

// Clears all slots rather than just the counted ones. Pointers go back to NULL, so calling it
// again does no harm. The selected index is left alone: callers that refill the list reset it, and
// the range check against a count of 0 rejects it until then.
void CNetwork::FreeServiceProviders()
{
    for (INT i = 0; i < MAX_SERVICE_PROVIDERS; i++) {
        delete[] m_apServiceProviderConnections[i];
        m_apServiceProviderConnections[i] = NULL;
        m_adwServiceProviderConnectionSizes[i] = 0;
        m_asServiceProviderNames[i].Empty();
        m_aguidServiceProviders[i] = GUID();
    }
    m_nServiceProviders = 0;
    m_bServiceProvidersEnumerated = 0;
}

// Derives the type from the stored name. An index out of range or an unknown name gives type 0 and
// FALSE, which relies on the SERVICE_PROVIDER constants being nonzero. pnType may be NULL when
// only the answer matters.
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

// Needs a finished enumeration. With two providers, 0 and 1 are accepted and 2 is refused; a
// refused index leaves the previous choice in place.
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

// Because AreModemsInstalled returns FALSE, this ends with the list marked as enumerated but
// empty. The lookups below then find nothing, and SelectModem refuses every index.
void CNetwork::EnumerateModems()
{
    m_bModemsEnumerated = 1;
    m_nModems = 0;
    if (!AreModemsInstalled()) {
        return;
    }
}

// Returns the first exact match. The result -1 stands both for a name not found and for a list not
// enumerated yet.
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
    // On failure the text behind pName is not touched.
    if (!m_bModemsEnumerated || nIndex < 0 || nIndex >= m_nModems || pName == NULL) {
        return FALSE;
    }
    *pName = m_asModemNames[nIndex];
    return TRUE;
}

// Index 0 can be selected when the list has an entry, but CreateDirectPlayAddress adds a modem
// element only from index 1 up.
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
    // Like the four setters after it, this refuses a bad value and keeps the old one. The settings
    // take effect when CreateDirectPlayAddress next builds a serial address.
    if (dwPort < 1 || dwPort > 4) {
        return FALSE;
    }
    m_dwComPort = dwPort;
    return TRUE;
}

BOOL CNetwork::SetBaudRate(DWORD dwRate)
{
    static const DWORD RATES[] = { 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };
    // Only an exact match passes: 57600 is stored, while 9600 or 57601 is refused.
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
    // The type is unsigned, so testing the upper end is enough to limit the value to 0, 1 or 2.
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
    // Accepts 0 to 4; the constructor's default of 4 is the highest of these.
    if (dwFlowControl >= 5) {
        return FALSE;
    }
    m_dwFlowControl = dwFlowControl;
    return TRUE;
}

// ----- Address and connection -----

void CNetwork::FreeDirectPlayAddress()
{
    // Also correct when there is no address, since delete[] on NULL does nothing. It serves as the
    // reset before a build, the cleanup after a failure and the release after use.
    delete[] m_pAddress;
    m_pAddress = NULL;
    m_dwAddressSize = 0;
    m_bAddressValid = 0;
}

// Collects typed elements for the selected provider, then has the lobby object pack them into one
// block. On TRUE, m_pAddress owns that block until FreeDirectPlayAddress; on FALSE, no address is
// left.
BOOL CNetwork::CreateDirectPlayAddress(BOOL bHosting)
{
    FreeDirectPlayAddress();
    // The index is checked against the count again, because the provider list may have been
    // cleared or rebuilt since the selection.
    if (!m_bServiceProviderSelected || m_nServiceProvider < 0 || m_nServiceProvider >= m_nServiceProviders) {
        return FALSE;
    }
    const GUID guidProvider = m_aguidServiceProviders[m_nServiceProvider];
    INT nType = 0;
    GetServiceProviderType(m_nServiceProvider, &nType);

    // The texts and numbers the elements point at live until the address is built.
    std::vector<DPCOMPOUNDADDRESSELEMENT> aElements;
    // The element stores only the pointer, so a variable must not be changed once it has been
    // added: assigning to sAddress afterwards could leave the element pointing at freed text.
    auto add = [&aElements](const GUID& guidType, DWORD dwSize, const void* pData) {
        DPCOMPOUNDADDRESSELEMENT element;
        element.guidDataType = guidType;
        element.dwDataSize = dwSize;
        element.lpData = const_cast<void*>(pData);
        aElements.push_back(element);
    };
    add(DPAID_ServiceProvider, sizeof(GUID), &guidProvider);
    CString sModem;
    CString sPhone;
    CString sAddress;
    WORD nPort = 0;
    DPCOMPORTADDRESS comPort;
    if (nType == SERVICE_PROVIDER_MODEM) {
        // Index 0 leaves the choice of modem to the provider.
        if (m_bModemSelected && m_nModem >= 1 && m_nModem < m_nModems) {
            sModem = CutAddressText(m_asModemNames[m_nModem]);
            // The extra 1 counts the terminator: a name of 12 characters gives an element of 13
            // bytes.
            add(DPAID_Modem, static_cast<DWORD>(sModem.GetLength()) + 1, static_cast<const char*>(sModem));
        }
        // Only the joining side dials; a host gets no phone element even if a number is set.
        if (!m_sPhoneNumber.IsEmpty() && !bHosting) {
            sPhone = CutAddressText(m_sPhoneNumber);
            add(DPAID_Phone, static_cast<DWORD>(sPhone.GetLength()) + 1, static_cast<const char*>(sPhone));
        }
    } else if (nType == SERVICE_PROVIDER_TCPIP) {
        const char* szIni = g_pTessel != NULL ? g_pTessel->GetIniFileName() : NULL;
        // A missing entry reads as 0. When the setting is on, neither address nor port is added,
        // and the provider GUID is the only element.
        const BOOL bForceLocal
            = szIni != NULL && GetPrivateProfileInt("Program Options", "Force Local IP", 0, szIni) != 0;
        if (!bForceLocal) {
            sAddress = CutAddressText(m_sTCPIPAddress);
            // Only a host falls back to the loopback address. When joining without an address, the
            // element is still added and holds just the terminator, one byte long.
            if (sAddress.IsEmpty() && bHosting) {
                sAddress = "127.0.0.1";
            }
            add(DPAID_INet, static_cast<DWORD>(sAddress.GetLength()) + 1, static_cast<const char*>(sAddress));
            nPort = g_pTessel != NULL ? g_pTessel->GetNetworkPort() : 0;
            // Port 0 means none is configured, so the element is left out rather than sent as
            // zero.
            if (nPort != 0) {
                add(DPAID_INetPort, sizeof(WORD), &nPort);
            }
        }
    } else if (nType == SERVICE_PROVIDER_SERIAL) {
        // IPX has no branch in this chain: its address consists of the provider GUID alone.
        comPort.dwComPort = m_dwComPort;
        comPort.dwBaudRate = m_dwBaudRate;
        comPort.dwStopBits = m_dwStopBits;
        comPort.dwParity = m_dwParity;
        comPort.dwFlowControl = m_dwFlowControl;
        add(DPAID_ComPort, sizeof(comPort), &comPort);
    }

    CSingleLock lock(&m_csDirectPlay, TRUE);
    if (m_pLobby == NULL && !RequestLobbyInterface()) {
        return FALSE;
    }
    DWORD dwSize = 0;
    // The first call passes no buffer and only asks for the size, so DPERR_BUFFERTOOSMALL is the
    // expected answer. Any other result, even success, gives no usable size and ends the build.
    HRESULT hr = m_pLobby->CreateCompoundAddress(
        aElements.data(), static_cast<DWORD>(aElements.size()), NULL, &dwSize);
    if (hr != DPERR_BUFFERTOOSMALL || dwSize == 0) {
        ReportDirectPlayError(hr, "CreateCompoundAddress(CreateDirectPlayAddress)");
        return FALSE;
    }
    m_pAddress = new (std::nothrow) BYTE[dwSize];
    if (m_pAddress == NULL) {
        return FALSE;
    }
    hr = m_pLobby->CreateCompoundAddress(
        aElements.data(), static_cast<DWORD>(aElements.size()), m_pAddress, &dwSize);
    // The block is already allocated here, so it is freed to keep a failed build from leaving an
    // address behind.
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "CreateCompoundAddress(CreateDirectPlayAddress)");
        FreeDirectPlayAddress();
        return FALSE;
    }
    m_dwAddressSize = dwSize;
    m_bAddressValid = 1;
    return TRUE;
}

// Binds the DirectPlay object to the selected provider, using an address built for hosting or
// joining. The flag is cleared first, so each failing path leaves it at 0.
BOOL CNetwork::InitializeConnectionToServiceProvider(BOOL bHosting)
{
    m_bConnectionInitialized = 0;
    if (!CreateDirectPlayAddress(bHosting)) {
        return FALSE;
    }
    CSingleLock lock(&m_csDirectPlay, TRUE);
    // The object is missing after ReleaseConnection, for instance, and is then made on demand.
    if (m_pDirectPlay == NULL && !RequestDirectPlayInterface()) {
        FreeDirectPlayAddress();
        return FALSE;
    }
    const HRESULT hr = m_pDirectPlay->InitializeConnection(m_pAddress, 0);
    // The address serves only the call above, so it is freed before the result is examined, which
    // covers success and failure alike.
    FreeDirectPlayAddress();
    if (FAILED(hr)) {
        ReportDirectPlayError(hr, "InitializeConnection(InitializeConnectionToServiceProvider)");
        return FALSE;
    }
    m_bConnectionInitialized = 1;
    return TRUE;
}

// Ends the binding by dropping the whole DirectPlay object; the next
// InitializeConnectionToServiceProvider creates a fresh one.
void CNetwork::ReleaseConnection()
{
    CSingleLock lock(&m_csDirectPlay, TRUE);
    if (m_pDirectPlay != NULL) {
        m_pDirectPlay->Release();
        m_pDirectPlay = NULL;
    }
    m_bConnectionInitialized = 0;
}

BOOL CNetwork::OnTCPIPSelected()
{
    return TRUE;
}

// Takes the object from the test factory if one is set, otherwise from DirectPlay. The target is
// overwritten with NULL without a Release, so a caller must release an old interface first. On
// success the caller owns the reference.
BOOL CNetwork::CreateDirectPlayInterface(const GUID& guidProvider, IDirectPlay4A** ppDirectPlay)
{
    if (ppDirectPlay == NULL) {
        return FALSE;
    }
    *ppDirectPlay = NULL;
    std::function<IDirectPlay4A*()> fnFactory;
    {
        // The factory is copied under the lock and called after it is released, since std::mutex
        // is not recursive and a factory that set a hook itself would otherwise block.
        std::lock_guard<std::mutex> lock(m_csTestHooks);
        fnFactory = m_fnDirectPlayFactory;
    }
    if (fnFactory) {
        *ppDirectPlay = fnFactory();
        return *ppDirectPlay != NULL;
    }
    LPDIRECTPLAY pBase = NULL;
    GUID guid = guidProvider;
    // GUID_NULL becomes a null pointer, DirectPlay's way of asking for an object without a
    // provider. The local copy exists because the parameter is not const.
    HRESULT hr = DirectPlayCreate(SameGuid(guid, GUID_NULL) ? NULL : &guid, &pBase, NULL);
    if (FAILED(hr) || pBase == NULL) {
        ReportDirectPlayError(hr, "DirectPlayCreate(CreateDirectPlayInterface)");
        return FALSE;
    }
    void* pInterface = NULL;
    hr = pBase->QueryInterface(IID_IDirectPlay4A, &pInterface);
    // A successful query holds its own reference, so the base interface is released whatever the
    // outcome.
    pBase->Release();
    if (FAILED(hr) || pInterface == NULL) {
        ReportDirectPlayError(hr, "QueryInterace(CreateDirectPlayInterface)");
        return FALSE;
    }
    *ppDirectPlay = static_cast<IDirectPlay4A*>(pInterface);
    return TRUE;
}

// Follows the same steps and the same ownership rule as CreateDirectPlayInterface, with its own
// factory hook.
BOOL CNetwork::CreateDirectPlayLobbyInterface(IDirectPlayLobby3A** ppLobby)
{
    if (ppLobby == NULL) {
        return FALSE;
    }
    *ppLobby = NULL;
    std::function<IDirectPlayLobby3A*()> fnFactory;
    {
        std::lock_guard<std::mutex> lock(m_csTestHooks);
        fnFactory = m_fnLobbyFactory;
    }
    if (fnFactory) {
        *ppLobby = fnFactory();
        return *ppLobby != NULL;
    }
    LPDIRECTPLAYLOBBYA pBase = NULL;
    HRESULT hr = DirectPlayLobbyCreateA(NULL, &pBase, NULL, NULL, 0);
    if (FAILED(hr) || pBase == NULL) {
        ReportDirectPlayError(hr, "DirectPlayLobbyCreate(CreateDirectPlayLobbyInterface)");
        return FALSE;
    }
    void* pInterface = NULL;
    hr = pBase->QueryInterface(IID_IDirectPlayLobby3A, &pInterface);
    pBase->Release();
    if (FAILED(hr) || pInterface == NULL) {
        ReportDirectPlayError(hr, "QueryInterface(CreateDirectPlayLobbyInterface)");
        return FALSE;
    }
    *ppLobby = static_cast<IDirectPlayLobby3A*>(pInterface);
    return TRUE;
}

// The interfaces are made on the main thread when the program has its main window (the window
// procedure answers 0x405 and 0x406); a program without one makes them on the calling thread.
BOOL CNetwork::RequestDirectPlayInterface()
{
    HWND hWnd = g_pTessel != NULL && g_pTessel->GetWnd() != NULL ? g_pTessel->GetWnd()->m_hWnd : NULL;
    if (hWnd == NULL) {
        return CreateDirectPlayInterface(GUID_NULL, &m_pDirectPlay);
    }
    // SendMessage returns only after the window procedure has handled the message, so the member's
    // address can be passed directly. Success needs both a nonzero answer and a filled pointer.
    return SendMessage(hWnd, WM_NETWORK_CREATE_SESSION, reinterpret_cast<WPARAM>(&m_pDirectPlay), 0) != 0
        && m_pDirectPlay != NULL;
}

BOOL CNetwork::RequestLobbyInterface()
{
    HWND hWnd = g_pTessel != NULL && g_pTessel->GetWnd() != NULL ? g_pTessel->GetWnd()->m_hWnd : NULL;
    if (hWnd == NULL) {
        return CreateDirectPlayLobbyInterface(&m_pLobby);
    }
    return SendMessage(hWnd, WM_NETWORK_CREATE_LOBBY, reinterpret_cast<WPARAM>(&m_pLobby), 0) != 0
        && m_pLobby != NULL;
}

// ----- Session settings -----

void CNetwork::SetMaxPlayers(INT nMaxPlayers)
{
    // A limit of 6 is stored; 7 or more is ignored, and both the old limit and its flag stay as
    // they were.
    if (nMaxPlayers >= 7) {
        return;
    }
    m_nMaxPlayers = nMaxPlayers;
    m_bMaxPlayersSet = 1;
}

void CNetwork::SetSessionKeepAlive(BOOL bKeepAlive)
{
    // The whole flag word is replaced, not just one bit. The second field also marks a deliberate
    // FALSE, which tells it apart from never having been set.
    m_dwSessionFlags = bKeepAlive ? SESSION_KEEP_ALIVE : 0;
    m_bSessionFlagsSet = 1;
}

void CNetwork::SetJoinEnabled(BOOL bEnabled)
{
    // Reduced to 0 or 1 before the comparison, so an argument of 5 equals a stored 1 and causes no
    // extra heartbeat.
    BYTE bNew = bEnabled ? 1 : 0;
    if (bNew != m_bJoinEnabled) {
        m_bJoinEnabled = bNew;
        // The matchmaking listing shows whether the session takes players.
        if (g_pTessel != NULL) {
            g_pTessel->cGameSpy.SendHeartbeat(TRUE);
        }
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
    // Both factories change under one lock. An empty function brings back the real creation path,
    // while an interface that already exists stays in use until it is released.
    std::lock_guard<std::mutex> lock(m_csTestHooks);
    m_fnDirectPlayFactory = std::move(fnDirectPlay);
    m_fnLobbyFactory = std::move(fnLobby);
}

// Sets up a list of one selected provider without calling DirectPlay. Its GUID stays zero and its
// connection data NULL, as FreeServiceProviders left them.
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
    // An unknown type leaves the list empty and nothing selected.
    if (szName == NULL) {
        return;
    }
    m_asServiceProviderNames[0] = szName;
    m_nServiceProviders = 1;
    m_bServiceProvidersEnumerated = 1;
    // Must come last, because SelectServiceProvider checks the count and the enumerated flag set
    // just above.
    SelectServiceProvider(0);
}
