// Windows Sockets: the few entry points the engine calls beyond the BSD socket calls.
//
// Sockets are the system's BSD sockets (socket, bind, sendto, recvfrom, with MSG_PEEK and
// MSG_DONTWAIT); SOCKET is a file descriptor. What Windows adds is given here:
// - WSAStartup / WSACleanup count the users of the library; WSAStartup answers the version
//   asked for when it is 2.0 or above (2.2 at most), and 0 on success.
// - closesocket, ioctlsocket (FIONBIO only), WSAGetLastError (the error of the calling thread's
//   last socket call, errno here).
// - WSAAsyncGetHostByName looks a host up (IPv4 only) on a thread of its own and posts wMsg to
//   hWnd when it is done (hWnd NULL: to the asking thread's queue): wParam is the request's handle, lParam
//   MAKELPARAM(bytes used, error) (error 0 on success, WSAHOST_NOT_FOUND or WSANO_DATA otherwise). On success
//   buf holds a hostent (name, one IPv4 address in network byte order) and the data it points at. The buffer
//   is written only while the request is pending: WSACancelAsyncRequest guarantees that a cancelled request
//   neither writes it nor posts anything afterwards.
#pragma once

#include <functional>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "PlTypes.h"

typedef int SOCKET;
#define INVALID_SOCKET (-1)
#define SOCKET_ERROR (-1)
#define FIONBIO_WINSOCK 0x8004667Eu
#ifndef FIONBIO
#define FIONBIO FIONBIO_WINSOCK
#endif

#define WSABASEERR 10000
#define WSAEWOULDBLOCK 10035
#define WSAHOST_NOT_FOUND 11001
#define WSANO_DATA 11004

#define MAXGETHOSTSTRUCT 1024

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
};
typedef WSADATA* LPWSADATA;

// 0 and *lpWSAData filled, or WSAVERNOTSUPPORTED (10092) for a version below 2.0.
int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
// 0, or SOCKET_ERROR when the library was not started.
int WSACleanup();
int WSAGetLastError();
int closesocket(SOCKET s);
// FIONBIO with *argp non-zero: non-blocking mode. 0 or SOCKET_ERROR.
int ioctlsocket(SOCKET s, unsigned long cmd, unsigned long* argp);

// See above. NULL (and nothing posted) when the arguments are unusable or the library was not
// started.
HANDLE WSAAsyncGetHostByName(HWND hWnd, UINT wMsg, const char* name, char* buf, int buflen);
// 0 when the request was still pending (it is gone now), SOCKET_ERROR when it had already
// finished or is unknown.
int WSACancelAsyncRequest(HANDLE hAsyncTaskHandle);

// Test hook: the look-up calls fnResolve(name, &address) in place of the system's resolver
// (on the look-up's own thread): 0 and the IPv4 address in network byte order, or an error
// code. nullptr restores the system's resolver.
void PlHookHostLookup(std::function<int(const char* szName, DWORD* pnAddress)> fnResolve);
