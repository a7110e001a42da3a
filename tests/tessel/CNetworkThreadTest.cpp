// Two network objects in one process over the real session layer on 127.0.0.1: a host and a
// client, each serviced by its own thread running ThreadStep, exchange a thousand messages each
// way while the test thread sends, fetches, refreshes the player list and looks players up.
// Every wait is an upper bound on real time.
#include "CNetwork.h"
#include "CNetworkStepThread.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CTestIni.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "dx/DPlayTestHooks.h"

namespace {

using Clock = std::chrono::steady_clock;

// A UDP port on 127.0.0.1 that was free a moment ago.
WORD FreeUdpPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a;
    memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t n = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// Polls fnDone until it holds or the bound passes; TRUE when it held.
bool WaitFor(const std::function<bool()>& fnDone, std::chrono::milliseconds bound)
{
    const auto tEnd = Clock::now() + bound;
    while (!fnDone()) {
        if (Clock::now() > tEnd) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The application object: answers the session's port.
class CThreadTestTessel : public CTestTessel {
public:
    explicit CThreadTestTessel(const char* szFolder)
        : CTestTessel(szFolder)
    {
    }
    WORD GetNetworkPort() override { return m_nPort; }
    WORD m_nPort = 0;
};

// The body of message n of a side: its number, then bytes that depend on both.
std::vector<BYTE> Body(char cSide, int n)
{
    std::vector<BYTE> a(4 + (n * 37) % 1500);
    memcpy(a.data(), &n, 4);
    for (size_t i = 4; i < a.size(); i++) {
        a[i] = static_cast<BYTE>(cSide + n * 7 + i * 13);
    }
    return a;
}

// Takes every waiting game message of type 'T' and checks it is the next one expected.
void Drain(CNetwork& net, char cFrom, int* pnNext, int* pnBad)
{
    for (;;) {
        int nFrom = 0;
        int nTo = 0;
        DWORD dwSize = 0;
        BYTE* p = net.FetchMessage(&nFrom, &nTo, &dwSize);
        if (p == nullptr) {
            return;
        }
        std::unique_ptr<BYTE[]> hold(p);
        if (nFrom < 0 || dwSize < CNetwork::SPEC_MSG_HEADER_LENGTH || p[0] != 0xFF || p[1] != 'T') {
            continue; // notices and other traffic
        }
        const std::vector<BYTE> body(p + CNetwork::SPEC_MSG_HEADER_LENGTH, p + dwSize);
        if (body != Body(cFrom, *pnNext)) {
            (*pnBad)++;
        }
        (*pnNext)++;
    }
}

class CNetworkThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        PlResetDPlayTestHooks();
        CTestIni ini;
        ini.Set("Program Options", "Logging On", 0);
        ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
        m_pApp = std::make_unique<CThreadTestTessel>(m_dir.Path().c_str());
        m_pApp->m_nPort = FreeUdpPort();
    }
    void TearDown() override
    {
        m_pClientThread.reset();
        m_pHostThread.reset();
        m_pClient.reset();
        m_pApp.reset();
        PlResetDPlayTestHooks();
    }

    // Hosts "Thread Glade" as "Warden", joins it as "Rover" from a second object, starts a
    // stepping thread for each and waits until each side sees the other.
    void Connect()
    {
        CNetwork& host = m_pApp->cNetwork;
        ASSERT_TRUE(ConnectToLoopback(host, TRUE));
        host.SetSessionName("Thread Glade");
        ASSERT_TRUE(host.HostNewSession());
        host.SetPlayerName("Warden");
        int nError = -1;
        ASSERT_TRUE(host.CreatePlayer(&nError));
        ASSERT_EQ(nError, 0);
        m_pHostThread = std::make_unique<CNetworkStepThread>(host);

        m_pClient = std::make_unique<CNetwork>();
        CNetwork& client = *m_pClient;
        ASSERT_TRUE(ConnectToLoopback(client, FALSE));
        ASSERT_TRUE(client.EnumerateSessions(FALSE, FALSE));
        ASSERT_GE(client.m_nSessions, 1);
        ASSERT_TRUE(client.SelectSession(0));
        ASSERT_TRUE(client.JoinSelectedSession(&nError));
        client.SetPlayerName("Rover");
        ASSERT_TRUE(client.CreatePlayer(&nError));
        ASSERT_EQ(nError, 0);
        m_pClientThread = std::make_unique<CNetworkStepThread>(client);

        ASSERT_TRUE(WaitFor(
            [&]() {
                host.RefreshPlayerList(FALSE);
                client.RefreshPlayerList(FALSE);
                return host.FindPlayerIDByName("Rover", TRUE) != 0
                    && client.FindPlayerIDByName("Warden", TRUE) != 0;
            },
            kBound))
            << "the two players never saw each other";
    }

    // Sends nMessages each way in bursts of nBurst and drains both sides until every message has
    // arrived or the bound passes; fnEachRound runs once a round.
    void Exchange(int nMessages, int nBurst, const std::function<void(int nSent)>& fnEachRound)
    {
        CNetwork& host = m_pApp->cNetwork;
        CNetwork& client = *m_pClient;
        int nHostNext = 0; // next expected at the host (from the client)
        int nClientNext = 0; // next expected at the client (from the host)
        int nBad = 0;
        int nSent = 0;
        const DWORD dwFlags = CNetwork::SEND_INVISIBLE_TOO;
        const bool bDone = WaitFor(
            [&]() {
                // Send in bursts so that both windows hold many messages at once.
                for (int i = 0; i < nBurst && nSent < nMessages; i++, nSent++) {
                    std::vector<BYTE> a = Body('H', nSent);
                    std::vector<BYTE> b = Body('C', nSent);
                    EXPECT_TRUE(host.SendSpecificMessage(
                        "Rover", dwFlags, 'T', 'm', a.data(), static_cast<DWORD>(a.size())));
                    EXPECT_TRUE(client.SendSpecificMessage(
                        "Warden", dwFlags, 'T', 'm', b.data(), static_cast<DWORD>(b.size())));
                }
                Drain(host, 'C', &nHostNext, &nBad);
                Drain(client, 'H', &nClientNext, &nBad);
                fnEachRound(nSent);
                return nHostNext >= nMessages && nClientNext >= nMessages;
            },
            kBound);
        EXPECT_TRUE(bDone) << "host got " << nHostNext << ", client got " << nClientNext;
        EXPECT_EQ(nBad, 0);
        EXPECT_EQ(nHostNext, nMessages);
        EXPECT_EQ(nClientNext, nMessages);
    }

    static constexpr std::chrono::seconds kBound { 60 };
    std::unique_ptr<CNetworkStepThread> m_pHostThread;
    std::unique_ptr<CNetworkStepThread> m_pClientThread;
    TempDir m_dir;
    std::unique_ptr<CThreadTestTessel> m_pApp;
    std::unique_ptr<CNetwork> m_pClient;
};

TEST_F(CNetworkThreadTest, TwoObjectsExchangeAThousandMessagesEachWayWhileTheirThreadsStep)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    CNetwork& host = m_pApp->cNetwork;
    CNetwork& client = *m_pClient;
    Exchange(1000, 25, [&](int nSent) {
        // The announcing refresh keeps the players it finds (and their windows); the silent one
        // rebuilds the table and is for the moment of joining only.
        if (nSent % 100 == 0) {
            host.RefreshPlayerList(TRUE);
            client.RefreshPlayerList(TRUE);
        }
        EXPECT_NE(host.FindPlayerLocationByName("Rover", TRUE), -1);
        EXPECT_NE(client.FindPlayerIDByName("Warden", TRUE), 0u);
        EXPECT_EQ(host.GetPlayerCount(), 2);
    });

    // The client leaves (its thread stopped first); the host sees it go within its bound.
    m_pClientThread.reset();
    client.CloseSession(TRUE);
    EXPECT_TRUE(WaitFor(
        [&]() {
            host.RefreshPlayerList(TRUE);
            return host.FindPlayerIDByName("Rover", TRUE) == 0;
        },
        kBound));
    m_pHostThread.reset();
    host.CloseSession(TRUE);
}

// A silent refresh empties the table for a moment while it rebuilds it. A refresh on another
// thread (the stepping thread's own, when the session's count differs from the table's) must not
// see that moment: it would take the players for new ones and start their windows over, dropping
// what they hold and leaving the two sides' sequence numbers apart.
// Disabled: with refreshes one at a time it passes on an idle machine, but on a loaded one the
// client still lost its first burst once (190 of 200, every body off by one burst): another path
// still starts a window over. A fault to find.
TEST_F(CNetworkThreadTest, RefreshesOnTwoThreadsAtOnceKeepEveryPlayersWindow)
{
    ASSERT_NO_FATAL_FAILURE(Connect());
    CNetwork& host = m_pApp->cNetwork;
    CNetwork& client = *m_pClient;
    std::atomic<bool> bStop { false };
    std::thread announcer([&]() {
        while (!bStop.load()) {
            host.RefreshPlayerList(TRUE);
            client.RefreshPlayerList(TRUE);
            std::this_thread::yield();
        }
    });
    // Silent refreshes slow the exchange down (they rebuild the table each time), so only the
    // first rounds have them: enough for many overlaps with the other thread's refreshes.
    Exchange(200, 10, [&](int nSent) {
        for (int i = 0; i < 10 && nSent <= 60; i++) {
            host.RefreshPlayerList(FALSE);
            client.RefreshPlayerList(FALSE);
        }
    });
    bStop.store(true);
    announcer.join();
    EXPECT_EQ(host.GetPlayerCount(), 2);
    EXPECT_EQ(client.GetPlayerCount(), 2);
}

} // namespace
