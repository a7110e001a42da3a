// CFakeDirectPlay: the in-process session object and lobby of the network object's tests.
#include "CFakeDirectPlay.h"

#include <cstring>

namespace {

// Comparing raw bytes is enough here because a GUID is 16 bytes with no padding between its
// fields.
BOOL SameGuid(const GUID& a, const GUID& b)
{
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

// Points the name of a player system message at the text behind the structure in pBuffer.
template <typename T> void FixName(BYTE* pBuffer, DWORD dwSize)
{
    // Equality counts as no text: without at least one byte behind the structure there is nothing
    // to point at, so the message is left as it is.
    if (dwSize <= sizeof(T)) {
        return;
    }
    // The structure is edited in a local copy and written back, because a byte buffer need not be
    // aligned for T.
    T msg;
    memcpy(&msg, pBuffer, sizeof(T));
    msg.dpnName.lpszShortNameA = reinterpret_cast<LPSTR>(pBuffer + sizeof(T));
    msg.dpnName.lpszLongNameA = msg.dpnName.lpszShortNameA;
    memcpy(pBuffer, &msg, sizeof(T));
}

// Builds the structure followed by the name and its terminator. For "Bob" that is sizeof(T) + 4
// bytes, the last one being the zero left by the vector's fill.
template <typename T> std::vector<BYTE> PlayerMessage(DWORD dwType, DPID id, const std::string& sName)
{
    std::vector<BYTE> aData(sizeof(T) + sName.size() + 1, 0);
    T msg;
    memset(&msg, 0, sizeof(T));
    msg.dwType = dwType;
    msg.dwPlayerType = DPPLAYERTYPE_PLAYER;
    msg.dpId = id;
    msg.dpnName.dwSize = sizeof(DPNAME);
    memcpy(aData.data(), &msg, sizeof(T));
    memcpy(aData.data() + sizeof(T), sName.c_str(), sName.size());
    // These pointers refer to this vector's own storage, so a copy of the vector still points into
    // the original. Receive therefore sets them again for the buffer it fills.
    FixName<T>(aData.data(), static_cast<DWORD>(aData.size()));
    return aData;
}

} // namespace

// By default opening and creating players succeed. The player count and limit are plain settings,
// not derived from m_aPlayers, so a test that lists players sets the count itself.
CFakeDirectPlay::CFakeDirectPlay()
    : m_hrOpen(DP_OK)
    , m_hrCreatePlayer(DP_OK)
    , m_idNextPlayer(100)
    , m_dwCurrentPlayers(0)
    , m_dwMaxPlayers(6)
    , m_lastOpen()
    , m_dwLastOpenFlags(0)
    , m_lastSetDesc()
    , m_dwLastEnumTimeout(0)
    , m_dwLastEnumFlags(0)
{
}

CFakeDirectPlay::~CFakeDirectPlay() = default;

HRESULT CFakeDirectPlay::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == NULL) {
        return E_POINTER;
    }
    // The casts matter: the two interfaces are separate base subobjects with different addresses.
    // Any id other than the two lobby ones gets the session interface, so an unknown id is not
    // refused.
    if (SameGuid(riid, IID_IDirectPlayLobby3A) || SameGuid(riid, IID_IDirectPlayLobbyA)) {
        *ppvObject = static_cast<IDirectPlayLobby3*>(this);
    } else {
        *ppvObject = static_cast<IDirectPlay4*>(this);
    }
    return S_OK;
}

// The count is constant, so AddRef and Release have no effect on lifetime and the object's owner
// destroys it.
ULONG CFakeDirectPlay::AddRef()
{
    return 1;
}

ULONG CFakeDirectPlay::Release()
{
    return 1;
}

HRESULT CFakeDirectPlay::Close()
{
    m_aCalls.push_back("Close");
    return DP_OK;
}

HRESULT CFakeDirectPlay::CreatePlayer(LPDPID lpidPlayer, LPDPNAME lpPlayerName, HANDLE /*hEvent*/,
    LPVOID /*lpData*/, DWORD /*dwDataSize*/, DWORD dwFlags)
{
    // The call is logged before the result is chosen, so a refused creation is recorded too, for
    // example as "CreatePlayer Bob host".
    m_aCalls.push_back(std::string("CreatePlayer ")
        + (lpPlayerName != NULL && lpPlayerName->lpszShortNameA != NULL ? lpPlayerName->lpszShortNameA : "")
        + ((dwFlags & DPPLAYER_SERVERPLAYER) != 0 ? " host" : ""));
    // A failure leaves the id counter alone. Successful calls hand out 100, 101 and so on, but do
    // not add to m_aPlayers, so EnumPlayers won't report the new player.
    if (FAILED(m_hrCreatePlayer)) {
        return m_hrCreatePlayer;
    }
    *lpidPlayer = m_idNextPlayer++;
    return DP_OK;
}

HRESULT CFakeDirectPlay::DestroyPlayer(DPID idPlayer)
{
    // Only the log changes; the player list and the count stay as the test set them.
    m_aCalls.push_back("DestroyPlayer " + std::to_string(idPlayer));
    return DP_OK;
}

HRESULT CFakeDirectPlay::EnumPlayers(LPGUID /*lpguidInstance*/,
    LPDPENUMPLAYERSCALLBACK2 lpEnumPlayersCallback2, LPVOID lpContext, DWORD /*dwFlags*/)
{
    m_aCalls.push_back("EnumPlayers");
    for (const Player& p : m_aPlayers) {
        // DPNAME takes non-const pointers, so the callback gets a local copy of the name, valid
        // only until it returns.
        std::string sName = p.sName;
        DPNAME name;
        name.dwSize = sizeof(DPNAME);
        name.dwFlags = 0;
        name.lpszShortNameA = &sName[0];
        name.lpszLongNameA = &sName[0];
        // A FALSE answer from the callback ends the listing, which still counts as success.
        if (!lpEnumPlayersCallback2(
                p.id, DPPLAYERTYPE_PLAYER, &name, p.bHost ? DPENUMPLAYERS_SERVERPLAYER : 0, lpContext)) {
            break;
        }
    }
    return DP_OK;
}

HRESULT CFakeDirectPlay::EnumSessions(LPDPSESSIONDESC2 /*lpsd*/, DWORD dwTimeout,
    LPDPENUMSESSIONSCALLBACK2 lpEnumSessionsCallback2, LPVOID lpContext, DWORD dwFlags)
{
    m_aCalls.push_back("EnumSessions");
    m_dwLastEnumTimeout = dwTimeout;
    m_dwLastEnumFlags = dwFlags;
    for (const Session& s : m_aSessions) {
        std::string sName = s.sName;
        DPSESSIONDESC2 desc;
        memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        desc.guidInstance = s.guid;
        desc.dwFlags = s.bPassworded ? DPSESSION_PASSWORDREQUIRED : 0;
        desc.lpszSessionNameA = &sName[0];
        // Each callback gets a fresh copy of the timeout, so a value it writes there is dropped.
        DWORD dwTime = dwTimeout;
        // Stopping here also skips the closing timed-out call below.
        if (!lpEnumSessionsCallback2(&desc, &dwTime, 0, lpContext)) {
            return DP_OK;
        }
    }
    DWORD dwTime = dwTimeout;
    // The end of the listing is signalled by a NULL description with DPESC_TIMEDOUT. The answer is
    // ignored, so asking for another round has no effect.
    lpEnumSessionsCallback2(NULL, &dwTime, DPESC_TIMEDOUT, lpContext);
    return DP_OK;
}

HRESULT CFakeDirectPlay::GetCaps(LPDPCAPS /*lpDPCaps*/, DWORD /*dwFlags*/)
{
    return DP_OK;
}

HRESULT CFakeDirectPlay::GetPlayerAddress(DPID /*idPlayer*/, LPVOID lpData, LPDWORD lpdwDataSize)
{
    // The size includes the terminator: a text of 8 characters needs 9 bytes. The player id is
    // ignored, so every player has the same address.
    const DWORD dwNeed = static_cast<DWORD>(m_sHostAddress.size()) + 1;
    if (lpData == NULL || *lpdwDataSize < dwNeed) {
        *lpdwDataSize = dwNeed;
        return DPERR_BUFFERTOOSMALL;
    }
    memcpy(lpData, m_sHostAddress.c_str(), dwNeed);
    *lpdwDataSize = dwNeed;
    return DP_OK;
}

HRESULT CFakeDirectPlay::GetSessionDesc(LPVOID lpData, LPDWORD lpdwDataSize)
{
    if (lpData == NULL || *lpdwDataSize < sizeof(DPSESSIONDESC2)) {
        *lpdwDataSize = sizeof(DPSESSIONDESC2);
        return DPERR_BUFFERTOOSMALL;
    }
    // The base is the description of the last Open, all zero before the first one. The counts come
    // from the members instead, so a limit set through SetSessionDesc shows up here.
    DPSESSIONDESC2 desc = m_lastOpen;
    desc.dwSize = sizeof(desc);
    desc.dwCurrentPlayers = m_dwCurrentPlayers;
    desc.dwMaxPlayers = m_dwMaxPlayers;
    // The stored pointers belong to whoever called Open and may no longer be valid, so they are
    // not handed out.
    desc.lpszSessionNameA = NULL;
    desc.lpszPasswordA = NULL;
    memcpy(lpData, &desc, sizeof(desc));
    return DP_OK;
}

HRESULT CFakeDirectPlay::Open(LPDPSESSIONDESC2 lpsd, DWORD dwFlags)
{
    m_aCalls.push_back((dwFlags & DPOPEN_CREATE) != 0 ? "Open create" : "Open join");
    // Everything is recorded before the password check, so a refused join can still be inspected.
    m_lastOpen = *lpsd;
    m_dwLastOpenFlags = dwFlags;
    m_sLastOpenName = lpsd->lpszSessionNameA != NULL ? lpsd->lpszSessionNameA : "";
    m_sLastOpenPassword = lpsd->lpszPasswordA != NULL ? lpsd->lpszPasswordA : "";
    // Only joins are checked. Creating a session does not set m_sPassword; the test does.
    if ((dwFlags & DPOPEN_JOIN) != 0 && m_sLastOpenPassword != m_sPassword) {
        return DPERR_INVALIDPASSWORD;
    }
    return m_hrOpen;
}

HRESULT CFakeDirectPlay::Receive(
    LPDPID lpidFrom, LPDPID lpidTo, DWORD /*dwFlags*/, LPVOID lpData, LPDWORD lpdwDataSize)
{
    if (m_aIncoming.empty()) {
        return DPERR_NOMESSAGES;
    }
    Datagram& d = m_aIncoming.front();
    const DWORD dwNeed = static_cast<DWORD>(d.aData.size());
    // The datagram stays at the front when the buffer is missing or too small, so a caller can ask
    // for the size, allocate and call again for the same message.
    if (lpData == NULL || *lpdwDataSize < dwNeed) {
        *lpdwDataSize = dwNeed;
        return DPERR_BUFFERTOOSMALL;
    }
    BYTE* pOut = static_cast<BYTE*>(lpData);
    if (dwNeed > 0) {
        memcpy(pOut, d.aData.data(), dwNeed);
    }
    // Player system messages carry pointers to their name, which must refer to the caller's buffer
    // rather than the queued copy. Other messages are passed on byte for byte.
    if (d.idFrom == DPID_SYSMSG && dwNeed >= sizeof(DWORD)) {
        DWORD dwType = 0;
        memcpy(&dwType, pOut, sizeof(DWORD));
        if (dwType == DPSYS_CREATEPLAYERORGROUP) {
            FixName<DPMSG_CREATEPLAYERORGROUP>(pOut, dwNeed);
        } else if (dwType == DPSYS_DESTROYPLAYERORGROUP) {
            FixName<DPMSG_DESTROYPLAYERORGROUP>(pOut, dwNeed);
        }
    }
    *lpidFrom = d.idFrom;
    *lpidTo = d.idTo;
    *lpdwDataSize = dwNeed;
    m_aIncoming.pop_front();
    return DP_OK;
}

HRESULT CFakeDirectPlay::Send(DPID idFrom, DPID idTo, DWORD /*dwFlags*/, LPVOID lpData, DWORD dwDataSize)
{
    const BYTE* p = static_cast<const BYTE*>(lpData);
    // The bytes are copied, so the caller may reuse its buffer. Nothing is looped back into
    // m_aIncoming, and sends are not in m_aCalls.
    m_aSent.push_back({ idFrom, idTo, std::vector<BYTE>(p, p + dwDataSize) });
    return DP_OK;
}

HRESULT CFakeDirectPlay::SetSessionDesc(LPDPSESSIONDESC2 lpSessDesc, DWORD /*dwFlags*/)
{
    m_aCalls.push_back("SetSessionDesc " + std::to_string(lpSessDesc->dwMaxPlayers));
    m_lastSetDesc = *lpSessDesc;
    m_dwMaxPlayers = lpSessDesc->dwMaxPlayers;
    return DP_OK;
}

HRESULT CFakeDirectPlay::EnumConnections(LPCGUID /*lpguidApplication*/,
    LPDPENUMCONNECTIONSCALLBACK lpEnumCallback, LPVOID lpContext, DWORD /*dwFlags*/)
{
    // The connection data and name live on the stack, so a callback that needs them later must
    // copy them.
    BYTE aConnection[4] = { 1, 2, 3, 4 };
    char szName[] = "Internet TCP/IP";
    DPNAME name;
    name.dwSize = sizeof(DPNAME);
    name.dwFlags = 0;
    name.lpszShortNameA = szName;
    name.lpszLongNameA = szName;
    lpEnumCallback(&DPSPGUID_TCPIP, aConnection, sizeof(aConnection), &name, 0, lpContext);
    return DP_OK;
}

HRESULT CFakeDirectPlay::InitializeConnection(LPVOID /*lpConnection*/, DWORD /*dwFlags*/)
{
    m_aCalls.push_back("InitializeConnection");
    return DP_OK;
}

// Answers as for a program that was not launched from a lobby, with the output pointer cleared.
HRESULT CFakeDirectPlay::Connect(DWORD /*dwFlags*/, LPDIRECTPLAY2* lplpDP, IUnknown* /*pUnk*/)
{
    if (lplpDP != NULL) {
        *lplpDP = NULL;
    }
    return DPERR_NOTLOBBIED;
}

HRESULT CFakeDirectPlay::CreateCompoundAddress(
    LPCDPCOMPOUNDADDRESSELEMENT lpElements, DWORD dwElementCount, LPVOID lpAddress, LPDWORD lpdwAddressSize)
{
    const DWORD dwNeed = 4;
    // A size query returns before the record is touched, so m_aLastAddress changes only when an
    // address is really built.
    if (lpAddress == NULL || *lpdwAddressSize < dwNeed) {
        *lpdwAddressSize = dwNeed;
        return DPERR_BUFFERTOOSMALL;
    }
    m_aLastAddress.clear();
    for (DWORD i = 0; i < dwElementCount; i++) {
        const BYTE* p = static_cast<const BYTE*>(lpElements[i].lpData);
        m_aLastAddress.push_back(
            { lpElements[i].guidDataType, std::vector<BYTE>(p, p + lpElements[i].dwDataSize) });
    }
    // The address itself is just four zero bytes; what went into it can be read only from
    // m_aLastAddress.
    memset(lpAddress, 0, dwNeed);
    *lpdwAddressSize = dwNeed;
    return DP_OK;
}

// Reports the whole buffer as one element, which fits what GetPlayerAddress returns, terminator
// included. It does not take apart the result of CreateCompoundAddress.
HRESULT CFakeDirectPlay::EnumAddress(
    LPDPENUMADDRESSCALLBACK lpEnumAddressCallback, LPCVOID lpAddress, DWORD dwAddressSize, LPVOID lpContext)
{
    // The fake's player address is the DPAID_INet text itself.
    lpEnumAddressCallback(DPAID_INet, dwAddressSize, lpAddress, lpContext);
    return DP_OK;
}

HRESULT CFakeDirectPlay::GetConnectionSettings(DWORD /*dwAppID*/, LPVOID /*lpData*/, LPDWORD /*lpdwDataSize*/)
{
    return DPERR_NOTLOBBIED;
}

HRESULT CFakeDirectPlay::SetConnectionSettings(
    DWORD /*dwFlags*/, DWORD /*dwAppID*/, LPDPLCONNECTION /*lpConn*/)
{
    return DPERR_NOTLOBBIED;
}

// Queue the result with DPID_SYSMSG as sender, otherwise Receive does not renew the name pointers.
std::vector<BYTE> CFakeDirectPlay::CreatePlayerMessage(DPID id, const std::string& sName)
{
    return PlayerMessage<DPMSG_CREATEPLAYERORGROUP>(DPSYS_CREATEPLAYERORGROUP, id, sName);
}

std::vector<BYTE> CFakeDirectPlay::DestroyPlayerMessage(DPID id, const std::string& sName)
{
    return PlayerMessage<DPMSG_DESTROYPLAYERORGROUP>(DPSYS_DESTROYPLAYERORGROUP, id, sName);
}

std::vector<BYTE> CFakeDirectPlay::SessionLostMessage()
{
    // Only the type is filled in. There is no name behind the structure, and Receive leaves this
    // type unchanged.
    std::vector<BYTE> aData(sizeof(DPMSG_SESSIONLOST), 0);
    const DWORD dwType = DPSYS_SESSIONLOST;
    memcpy(aData.data(), &dwType, sizeof(DWORD));
    return aData;
}
