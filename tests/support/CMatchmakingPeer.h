// CMatchmakingPeer: a UDP socket on 127.0.0.1 that stands in for the matchmaking master server
// (it receives heartbeats) or for a querying browser (it sends queries and receives replies);
// and the hooks that make the reporter's master-server look-up answer on the test's own thread.
//
// Header only: the reporter's tests (tessel) and the session hooks' tests (game) share it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CTessel.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"
#include "win32/Winsock.h"

class CMatchmakingPeer {
public:
    CMatchmakingPeer()
    {
        m_hSocket = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_hSocket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        socklen_t nLength = sizeof(addr);
        getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&addr), &nLength);
        m_nPort = ntohs(addr.sin_port);
    }
    ~CMatchmakingPeer() { close(m_hSocket); }
    CMatchmakingPeer(const CMatchmakingPeer&) = delete;
    CMatchmakingPeer& operator=(const CMatchmakingPeer&) = delete;

    WORD Port() const { return m_nPort; }

    // A port of 127.0.0.1 that was free a moment ago.
    static WORD FreePort()
    {
        CMatchmakingPeer probe;
        return probe.Port();
    }

    // Sends the bytes to 127.0.0.1:nPort.
    void SendTo(WORD nPort, const std::string& sData) const
    {
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(nPort);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sendto(m_hSocket, sData.data(), sData.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    }

    // The next datagram, waiting for it at most nTimeoutMs (loopback datagrams are there as soon
    // as the sender's call returns, so tests read what was sent at once); FALSE when none came.
    bool Receive(std::string& sData, int nTimeoutMs = 0) const
    {
        pollfd fd { m_hSocket, POLLIN, 0 };
        if (poll(&fd, 1, nTimeoutMs) <= 0) {
            return false;
        }
        char buffer[65536];
        ssize_t n = recv(m_hSocket, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (n < 0) {
            return false;
        }
        sData.assign(buffer, static_cast<size_t>(n));
        return true;
    }

    // Every datagram waiting now.
    std::vector<std::string> ReceiveAll() const
    {
        std::vector<std::string> aPackets;
        std::string s;
        while (Receive(s)) {
            aPackets.push_back(s);
        }
        return aPackets;
    }

    // The look-up of any master server name answers 127.0.0.1; the reporter's waits (hooked
    // sleeps of the calling thread) take the answer from this thread's queue and hand it to the
    // main window procedure, as the main thread would. PlResetTestHooks ends the sleep hook;
    // EndLookupHooks the resolver.
    static void AnswerLookupsOnThisThread()
    {
        PlHookHostLookup([](const char*, DWORD* pnAddress) {
            *pnAddress = htonl(INADDR_LOOPBACK);
            return 0;
        });
        PlHookSleep(TRUE, [](DWORD) {
            MSG msg;
            if (GetMessage(&msg, NULL, CGameSpy::WM_LOOKUP_DONE, CGameSpy::WM_LOOKUP_DONE) > 0) {
                MainWndproc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            }
        });
    }
    static void EndLookupHooks()
    {
        PlHookHostLookup(nullptr);
        PlHookSleep(FALSE);
    }

private:
    int m_hSocket;
    WORD m_nPort;
};
