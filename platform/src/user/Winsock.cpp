// Windows Sockets entry points over the system's BSD sockets; the asynchronous host look-up on
// a thread of its own, answered by a posted window message.
#include "win32/Winsock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "CPlMessageQueue.h"
#include "win32/Kernel.h"
#include "win32/Messages.h"
#include "win32/Thread.h"

namespace {

std::mutex g_csWinsock;
int g_nStartups = 0; // under g_csWinsock

// A pending look-up: where its answer goes. Present in the table until it finishes or is
// cancelled; the look-up thread writes the buffer only while it holds the lock and finds its
// entry.
struct PlLookup {
    HWND hWnd;
    DWORD nThreadId; // the asking thread, whose queue gets the answer when hWnd is NULL
    UINT uMsg;
    char* pBuffer;
    int nBufferLength;
};
std::map<UINT_PTR, PlLookup> g_lookups; // under g_csWinsock
UINT_PTR g_nNextLookup = 1; // under g_csWinsock
std::function<int(const char*, DWORD*)> g_fnResolve; // under g_csWinsock

int SystemResolve(const char* szName, DWORD* pnAddress)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* pResult = nullptr;
    int nError = getaddrinfo(szName, nullptr, &hints, &pResult);
    if (nError != 0 || pResult == nullptr) {
        return nError == EAI_NODATA || nError == EAI_ADDRFAMILY ? WSANO_DATA : WSAHOST_NOT_FOUND;
    }
    const sockaddr_in* pAddr = reinterpret_cast<const sockaddr_in*>(pResult->ai_addr);
    *pnAddress = pAddr->sin_addr.s_addr;
    freeaddrinfo(pResult);
    return 0;
}

// Lays a hostent out in the caller's buffer: the entry, the address list (one address and the
// end), the alias list (its end), the address, the name. Answers the bytes used, 0 when it does
// not fit.
int WriteHostEntry(char* pBuffer, int nLength, const std::string& sName, DWORD nAddress)
{
    const size_t nEntry = sizeof(hostent);
    const size_t nLists = 3 * sizeof(char*);
    const size_t nNeeded = nEntry + nLists + sizeof(DWORD) + sName.size() + 1;
    if (nLength < 0 || nNeeded > static_cast<size_t>(nLength)) {
        return 0;
    }
    memset(pBuffer, 0, nNeeded);
    hostent* pEntry = reinterpret_cast<hostent*>(pBuffer);
    char** ppLists = reinterpret_cast<char**>(pBuffer + nEntry);
    char* pAddress = pBuffer + nEntry + nLists;
    char* pName = pAddress + sizeof(DWORD);
    memcpy(pAddress, &nAddress, sizeof(DWORD));
    memcpy(pName, sName.c_str(), sName.size() + 1);
    ppLists[0] = pAddress;
    ppLists[1] = nullptr;
    ppLists[2] = nullptr;
    pEntry->h_name = pName;
    pEntry->h_aliases = &ppLists[2];
    pEntry->h_addrtype = AF_INET;
    pEntry->h_length = sizeof(DWORD);
    pEntry->h_addr_list = &ppLists[0];
    return static_cast<int>(nNeeded);
}

void RunLookup(UINT_PTR nId, std::string sName, std::function<int(const char*, DWORD*)> fnResolve)
{
    DWORD nAddress = 0;
    int nError = fnResolve ? fnResolve(sName.c_str(), &nAddress) : SystemResolve(sName.c_str(), &nAddress);
    std::lock_guard<std::mutex> lock(g_csWinsock);
    auto it = g_lookups.find(nId);
    if (it == g_lookups.end()) {
        return; // cancelled: the buffer may be gone
    }
    PlLookup lookup = it->second;
    g_lookups.erase(it);
    int nUsed = 0;
    if (nError == 0) {
        nUsed = WriteHostEntry(lookup.pBuffer, lookup.nBufferLength, sName, nAddress);
        if (nUsed == 0) {
            nError = WSANO_DATA;
        }
    }
    if (lookup.hWnd != NULL) {
        PostMessage(lookup.hWnd, lookup.uMsg, static_cast<WPARAM>(nId), MAKELPARAM(nUsed, nError));
    } else {
        PostThreadMessage(lookup.nThreadId, lookup.uMsg, static_cast<WPARAM>(nId), MAKELPARAM(nUsed, nError));
    }
}

} // namespace

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData)
{
    if (LOBYTE(wVersionRequested) < 2) {
        return 10092; // WSAVERNOTSUPPORTED
    }
    WORD wVersion = wVersionRequested;
    if (LOBYTE(wVersion) > 2 || (LOBYTE(wVersion) == 2 && HIBYTE(wVersion) > 2)) {
        wVersion = MAKEWORD(2, 2);
    }
    if (lpWSAData != nullptr) {
        lpWSAData->wVersion = wVersion;
        lpWSAData->wHighVersion = MAKEWORD(2, 2);
    }
    std::lock_guard<std::mutex> lock(g_csWinsock);
    g_nStartups++;
    return 0;
}

int WSACleanup()
{
    std::lock_guard<std::mutex> lock(g_csWinsock);
    if (g_nStartups == 0) {
        return SOCKET_ERROR;
    }
    g_nStartups--;
    return 0;
}

int WSAGetLastError()
{
    return errno == EAGAIN || errno == EWOULDBLOCK ? WSAEWOULDBLOCK : errno;
}

int closesocket(SOCKET s)
{
    return close(s) == 0 ? 0 : SOCKET_ERROR;
}

int ioctlsocket(SOCKET s, unsigned long cmd, unsigned long* argp)
{
    if ((cmd != FIONBIO && cmd != FIONBIO_WINSOCK && cmd != 0x5421u) || argp == nullptr) {
        errno = EINVAL;
        return SOCKET_ERROR;
    }
    int nFlags = fcntl(s, F_GETFL, 0);
    if (nFlags < 0) {
        return SOCKET_ERROR;
    }
    nFlags = *argp != 0 ? (nFlags | O_NONBLOCK) : (nFlags & ~O_NONBLOCK);
    return fcntl(s, F_SETFL, nFlags) == 0 ? 0 : SOCKET_ERROR;
}

HANDLE WSAAsyncGetHostByName(HWND hWnd, UINT wMsg, const char* name, char* buf, int buflen)
{
    if (name == nullptr || buf == nullptr || buflen <= 0) {
        return nullptr;
    }
    if (hWnd == NULL) {
        CPlMessageQueue::Current(); // the answer goes to this thread's queue: it must exist
    }
    UINT_PTR nId = 0;
    std::function<int(const char*, DWORD*)> fnResolve;
    {
        std::lock_guard<std::mutex> lock(g_csWinsock);
        if (g_nStartups == 0) {
            return nullptr;
        }
        nId = g_nNextLookup++;
        g_lookups[nId] = PlLookup { hWnd, GetCurrentThreadId(), wMsg, buf, buflen };
        fnResolve = g_fnResolve;
    }
    std::thread(RunLookup, nId, std::string(name), std::move(fnResolve)).detach();
    return reinterpret_cast<HANDLE>(nId);
}

int WSACancelAsyncRequest(HANDLE hAsyncTaskHandle)
{
    std::lock_guard<std::mutex> lock(g_csWinsock);
    return g_lookups.erase(reinterpret_cast<UINT_PTR>(hAsyncTaskHandle)) != 0 ? 0 : SOCKET_ERROR;
}

void PlHookHostLookup(std::function<int(const char* szName, DWORD* pnAddress)> fnResolve)
{
    std::lock_guard<std::mutex> lock(g_csWinsock);
    g_fnResolve = std::move(fnResolve);
}
