// Helpers of the session layer's tests (DPlayTestSupport.h).
#include "DPlayTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dplaytest {

const GUID kApplication = { 0x7e570001, 0x1111, 0x2222, { 1, 2, 3, 4, 5, 6, 7, 8 } };

// Binding to port 0 lets the system pick an unused port, and getsockname reads back which one. The
// socket is closed before returning, so the port is not reserved: the caller should bind it soon.
WORD FreePort()
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a;
    memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// The elements only point at the GUID, the host text and nPort, all of which outlive both calls
// below. With a host and a port n ends at 3, with neither at 1.
std::vector<BYTE> InetAddress(const char* pszHost, WORD nPort)
{
    LPDIRECTPLAYLOBBY pLobby = nullptr;
    EXPECT_EQ(DP_OK, DirectPlayLobbyCreate(nullptr, &pLobby, nullptr, nullptr, 0));
    DPCOMPOUNDADDRESSELEMENT e[3];
    DWORD n = 0;
    e[n++] = { DPAID_ServiceProvider, sizeof(GUID), const_cast<GUID*>(&DPSPGUID_TCPIP) };
    if (pszHost != nullptr) {
        e[n++] = { DPAID_INet, static_cast<DWORD>(strlen(pszHost) + 1), const_cast<char*>(pszHost) };
    }
    if (nPort != 0) {
        e[n++] = { DPAID_INetPort, sizeof(WORD), &nPort };
    }
    DWORD dwSize = 0;
    // The first call has no buffer and is expected to fail, storing the needed size in dwSize. The
    // second fills a vector of that size.
    EXPECT_EQ(DPERR_BUFFERTOOSMALL, pLobby->CreateCompoundAddress(e, n, nullptr, &dwSize));
    std::vector<BYTE> v(dwSize);
    EXPECT_EQ(DP_OK, pLobby->CreateCompoundAddress(e, n, v.data(), &dwSize));
    pLobby->Release();
    return v;
}

// The caller owns the returned object and must release it.
LPDIRECTPLAY4A MakeBound(WORD nPort)
{
    LPDIRECTPLAY pDP = nullptr;
    EXPECT_EQ(DP_OK, DirectPlayCreate(nullptr, &pDP, nullptr));
    LPDIRECTPLAY4A pDP4 = nullptr;
    EXPECT_EQ(S_OK, pDP->QueryInterface(IID_IDirectPlay4A, reinterpret_cast<void**>(&pDP4)));
    // pDP4 holds its own reference, so the first interface can go.
    pDP->Release();
    std::vector<BYTE> address = InetAddress("127.0.0.1", nPort);
    EXPECT_EQ(DP_OK, pDP4->InitializeConnection(address.data(), 0));
    return pDP4;
}

// pred may run many times, so it must bear repeated calls. The steady clock keeps the bound
// unaffected by changes to the system time.
bool WaitFor(const std::function<bool()>& pred, DWORD dwBoundMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwBoundMs);
    for (;;) {
        if (pred()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            // One last try after the deadline catches a condition that came true during the final
            // sleep. Even a bound of 0 therefore tests pred at least once.
            return pred();
        }
        std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Drain(LPDIRECTPLAY4A pDP, std::vector<Received>* pOut)
{
    std::vector<BYTE> buffer(16);
    for (;;) {
        DPID idFrom = 0;
        DPID idTo = 0;
        // Receive takes the buffer's size in dwSize and returns the message's size there, so it is
        // set anew on each pass.
        DWORD dwSize = static_cast<DWORD>(buffer.size());
        HRESULT hr = pDP->Receive(&idFrom, &idTo, DPRECEIVE_ALL, buffer.data(), &dwSize);
        // A message that does not fit stays queued and dwSize tells its length. A 40-byte message
        // thus grows the 16-byte buffer to 40 and is taken on the next pass.
        if (hr == DPERR_BUFFERTOOSMALL) {
            buffer.resize(dwSize);
            continue;
        }
        // An empty queue ends the loop here, and so does any other error, without a report.
        if (hr != DP_OK) {
            return;
        }
        Received r;
        r.idFrom = idFrom;
        r.idTo = idTo;
        if (idFrom == DPID_SYSMSG) {
            DPMSG_GENERIC g;
            memcpy(&g, buffer.data(), sizeof(g));
            r.dwSysType = g.dwType;
            if (g.dwType == DPSYS_CREATEPLAYERORGROUP) {
                const auto* m = reinterpret_cast<const DPMSG_CREATEPLAYERORGROUP*>(buffer.data());
                r.idSubject = m->dpId;
                // The name pointer belongs to the received message, and the next Receive
                // overwrites the buffer, so the text is copied into the string.
                r.sSubjectName = m->dpnName.lpszShortNameA;
            } else if (g.dwType == DPSYS_DESTROYPLAYERORGROUP) {
                const auto* m = reinterpret_cast<const DPMSG_DESTROYPLAYERORGROUP*>(buffer.data());
                r.idSubject = m->dpId;
                r.sSubjectName = m->dpnName.lpszShortNameA;
            }
        } else {
            // The buffer may be larger than this message after an earlier growth, so just dwSize
            // bytes are kept.
            r.data.assign(buffer.begin(), buffer.begin() + dwSize);
        }
        pOut->push_back(r);
    }
}

Received WaitForMessage(LPDIRECTPLAY4A pDP, const std::function<bool(const Received&)>& pred, DWORD dwBoundMs,
    std::vector<Received>* pSeen)
{
    Received found;
    // This marker stays when the wait runs out, letting the caller tell a timeout from a data
    // message, whose dwSysType is 0.
    found.dwSysType = 0xFFFFFFFF;
    std::vector<Received> seen;
    WaitFor(
        [&] {
            // Messages pile up in seen over the polls, and starting at nBefore shows each one to
            // pred at most once.
            size_t nBefore = seen.size();
            Drain(pDP, &seen);
            for (size_t i = nBefore; i < seen.size(); ++i) {
                if (pred(seen[i])) {
                    // Messages drained in the same batch after the match have already left the
                    // queue. They reach the caller only through pSeen, and a later wait will not
                    // find them.
                    found = seen[i];
                    return true;
                }
            }
            return false;
        },
        dwBoundMs);
    if (pSeen != nullptr) {
        // Appends, so one vector can gather the messages of several waits.
        pSeen->insert(pSeen->end(), seen.begin(), seen.end());
    }
    return found;
}

namespace {

    BOOL CollectSession(LPCDPSESSIONDESC2 lpThisSD, LPDWORD, DWORD dwFlags, LPVOID lpContext)
    {
        // The timeout call describes no session, so it is handled before lpThisSD is read. FALSE
        // ends the enumeration instead of starting another wait.
        if ((dwFlags & DPESC_TIMEDOUT) != 0) {
            return FALSE;
        }
        auto* pOut = static_cast<std::vector<FoundSession>*>(lpContext);
        // The descriptor is lent for the duration of the callback, so the name is copied into a
        // string.
        pOut->push_back(FoundSession { lpThisSD->guidInstance, lpThisSD->lpszSessionNameA, lpThisSD->dwFlags,
            lpThisSD->dwMaxPlayers, lpThisSD->dwCurrentPlayers });
        return TRUE;
    }

    BOOL CollectPlayer(DPID dpId, DWORD, LPCDPNAME lpName, DWORD dwFlags, LPVOID lpContext)
    {
        static_cast<std::vector<ListedPlayer>*>(lpContext)->push_back(
            ListedPlayer { dpId, lpName->lpszShortNameA, dwFlags });
        return TRUE;
    }

} // namespace

// The application GUID limits the search to the tests' own sessions. Results of an earlier search
// are dropped first, so a failed call leaves *pOut without stale entries.
HRESULT Search(LPDIRECTPLAY4A pDP, DWORD dwTimeout, DWORD dwFlags, std::vector<FoundSession>* pOut)
{
    DPSESSIONDESC2 sd;
    memset(&sd, 0, sizeof(sd));
    sd.dwSize = sizeof(sd);
    sd.guidApplication = kApplication;
    pOut->clear();
    return pDP->EnumSessions(&sd, dwTimeout, &CollectSession, pOut, dwFlags);
}

HRESULT Join(LPDIRECTPLAY4A pDP, const GUID& guidInstance, const char* pszPassword)
{
    DPSESSIONDESC2 sd;
    memset(&sd, 0, sizeof(sd));
    sd.dwSize = sizeof(sd);
    sd.guidInstance = guidInstance;
    // The descriptor wants a writable char pointer, so the password is copied. NULL stays NULL and
    // is not turned into an empty password.
    std::string sPassword = pszPassword != nullptr ? pszPassword : "";
    sd.lpszPasswordA = pszPassword != nullptr ? sPassword.data() : nullptr;
    return pDP->Open(&sd, DPOPEN_JOIN);
}

HRESULT MakePlayer(LPDIRECTPLAY4A pDP, const char* pszName, DWORD dwFlags, DPID* pId)
{
    std::string sName = pszName;
    // The same text serves as short and long name, from a writable copy that lives until
    // CreatePlayer returns.
    DPNAME name = { static_cast<DWORD>(sizeof(DPNAME)), 0, sName.data(), sName.data() };
    return pDP->CreatePlayer(pId, &name, nullptr, nullptr, 0, dwFlags);
}

std::vector<ListedPlayer> Players(LPDIRECTPLAY4A pDP)
{
    std::vector<ListedPlayer> v;
    // The result of the call is not reported, so an empty list can also mean that the enumeration
    // failed.
    pDP->EnumPlayers(nullptr, &CollectPlayer, &v, 0);
    return v;
}

} // namespace dplaytest
