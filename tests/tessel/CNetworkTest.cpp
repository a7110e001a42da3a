// The network object over an in-process session object: service providers and addresses, the
// player table with its notices and system messages, the network step's time-outs, and the
// sessions (enumeration, selection, hosting, joining, status).
#include "CNetwork.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CFakeDirectPlay.h"
#include "CNetworkLinkDouble.h"
#include "CNetworkWindow.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

// The application object with the network hooks recorded.
class CNetworkTestTessel : public CTestTessel {
public:
    explicit CNetworkTestTessel(const char* szFolder)
        : CTestTessel(szFolder)
    {
    }
    void OnMultiplayerSessionOpen(CString& sJoin, CString& sKick, CString& sLeave) override
    {
        m_aHooks.push_back("open");
        sJoin = "joined";
        sKick = "was kicked";
        sLeave = "has left";
    }
    void OnMultiplayerSessionClosing() override { m_aHooks.push_back("closing"); }
    void OnMultiplayerSessionClosed() override { m_aHooks.push_back("closed"); }
    void OnMultiplayerPlayerJoin(DWORD dwPlayerId, const CString& sName) override
    {
        m_aHooks.push_back("join " + std::to_string(dwPlayerId) + " " + static_cast<const char*>(sName));
    }
    void OnMultiplayerPlayerVisible(DWORD dwPlayerId) override
    {
        m_aHooks.push_back("visible " + std::to_string(dwPlayerId));
    }
    void OnMultiplayerLeave(DWORD dwPlayerId, const CString& sName) override
    {
        m_aHooks.push_back("leave " + std::to_string(dwPlayerId) + " " + static_cast<const char*>(sName));
    }
    WORD GetNetworkPort() override { return m_nPort; }

    std::vector<std::string> m_aHooks;
    WORD m_nPort = 0;
};

class CNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlHookSleep(TRUE);
        PlFreezeTickCount(TRUE);
        WriteIni({});
    }
    void TearDown() override
    {
        m_pApp.reset();
        PlResetTestHooks();
    }

    void WriteIni(const std::vector<std::pair<std::string, int>>& aKeys)
    {
        CTestIni ini;
        ini.Set("Program Options", "Logging On", 0);
        for (const auto& k : aKeys) {
            const size_t n = k.first.find('/');
            ini.Set(k.first.substr(0, n), k.first.substr(n + 1), k.second);
        }
        ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini"));
    }

    // The application with its network object using the fake.
    CNetwork& Network()
    {
        if (!m_pApp) {
            m_pApp = std::make_unique<CNetworkTestTessel>(m_dir.Path().c_str());
            m_pApp->cNetwork.SetDirectPlayFactoryForTest(
                [this]() { return m_fake.DirectPlay(); }, [this]() { return m_fake.Lobby(); });
        }
        return m_pApp->cNetwork;
    }

    // Providers listed and TCP/IP selected, the connection initialised.
    void Connect(BOOL bHosting)
    {
        CNetwork& net = Network();
        ASSERT_TRUE(net.EnumerateServiceProviders());
        ASSERT_TRUE(net.SelectServiceProvider(0));
        ASSERT_TRUE(net.InitializeConnectionToServiceProvider(bHosting));
    }

    // A session hosted with the local player "Host" (id 100) in slot 0.
    void Host()
    {
        Connect(TRUE);
        CNetwork& net = Network();
        net.SetSessionName("Glade");
        ASSERT_TRUE(net.HostNewSession());
        net.SetPlayerName("Host");
        int nError = -1;
        ASSERT_TRUE(net.CreatePlayer(&nError));
        ASSERT_EQ(nError, 0);
    }

    std::string AddressText(const GUID& guid)
    {
        for (const auto& e : m_fake.m_aLastAddress) {
            if (memcmp(&e.guidType, &guid, sizeof(GUID)) == 0) {
                return std::string(e.aData.begin(), e.aData.end());
            }
        }
        return "<none>";
    }

    // Every message waiting for the dispatcher, as text.
    std::vector<std::string> Fetched()
    {
        std::vector<std::string> aOut;
        for (;;) {
            int nFrom = 0;
            int nTo = 0;
            DWORD dwSize = 0;
            BYTE* p = Network().FetchMessage(&nFrom, &nTo, &dwSize);
            if (p == NULL) {
                return aOut;
            }
            aOut.push_back(std::to_string(nFrom) + ":" + std::string(reinterpret_cast<char*>(p), dwSize));
            delete[] p;
        }
    }

    TempDir m_dir;
    CFakeDirectPlay m_fake;
    std::unique_ptr<CNetworkTestTessel> m_pApp;
};

std::string Notice(const std::string& sName, const std::string& sText)
{
    return std::string(1, static_cast<char>(sName.size())) + sName
        + std::string(1, static_cast<char>(sText.size())) + sText;
}

// Only TCP/IP is listed; the modem path finds none; the address of each case.
TEST_F(CNetworkTest, ProvidersAndAddresses)
{
    CNetwork& net = Network();
    ASSERT_TRUE(net.EnumerateServiceProviders());
    EXPECT_EQ(net.m_nServiceProviders, 1);
    INT nType = -1;
    EXPECT_TRUE(net.GetServiceProviderType(0, &nType));
    EXPECT_EQ(nType, CNetwork::SERVICE_PROVIDER_TCPIP);
    EXPECT_FALSE(net.GetServiceProviderType(1, &nType));
    EXPECT_EQ(nType, 0);
    net.EnumerateModems();
    EXPECT_EQ(net.m_nModems, 0);
    EXPECT_EQ(net.FindModem("Any"), -1);
    EXPECT_FALSE(net.SelectServiceProvider(1));
    ASSERT_TRUE(net.SelectServiceProvider(0));

    struct {
        const char* szCase;
        BOOL bHosting;
        const char* szAddress;
        int nForceLocal;
        WORD nPort;
        std::string sINet;
        std::string sPort;
    } const aCases[] = {
        { "hosting, no address", TRUE, "", 0, 0, std::string("127.0.0.1", 10), "<none>" },
        { "joining, no address", FALSE, "", 0, 0, std::string("", 1), "<none>" },
        { "joining an address", FALSE, "10.1.2.3", 0, 0, std::string("10.1.2.3", 9), "<none>" },
        { "a port", TRUE, "", 0, 2350, std::string("127.0.0.1", 10), std::string("\x2e\x09", 2) },
        { "Force Local IP", TRUE, "10.1.2.3", 1, 2350, "<none>", "<none>" },
        { "address cut to 199", FALSE, nullptr, 0, 0, std::string(199, 'a') + std::string(1, '\0'),
            "<none>" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        WriteIni({ { "Program Options/Force Local IP", c.nForceLocal } });
        m_pApp->m_nPort = c.nPort;
        net.m_sTCPIPAddress
            = c.szAddress != nullptr ? CString(c.szAddress) : CString(std::string(250, 'a').c_str());
        ASSERT_TRUE(net.InitializeConnectionToServiceProvider(c.bHosting));
        EXPECT_TRUE(net.m_bConnectionInitialized);
        EXPECT_EQ(AddressText(DPAID_INet), c.sINet);
        EXPECT_EQ(AddressText(DPAID_INetPort), c.sPort);
        EXPECT_EQ(net.m_pAddress, nullptr); // freed once the connection is made
    }

    // Serial settings keep their values when refused.
    EXPECT_FALSE(net.SetBaudRate(9600));
    EXPECT_EQ(net.m_dwBaudRate, 57600u);
    EXPECT_FALSE(net.SetComPort(0));
    EXPECT_EQ(net.m_dwComPort, 1u);
    net.SetMaxPlayers(7);
    EXPECT_EQ(net.m_nMaxPlayers, 6);
}

// The table: six slots, visibility, lookups, the kicked list, notices, the host's departure.
TEST_F(CNetworkTest, PlayerTable)
{
    Host();
    CNetwork& net = Network();
    EXPECT_EQ(net.GetLocalPlayerID(), 100u);
    EXPECT_EQ(net.GetLocalPlayerLocation(), 0);
    EXPECT_EQ(net.GetHostPlayerLocation(), 0);
    EXPECT_EQ(m_fake.m_aCalls.back(), "CreatePlayer Host host");
    m_pApp->m_aHooks.clear();

    // Five more players join through system messages: invisible, announced.
    for (DPID id = 201; id <= 205; id++) {
        std::vector<BYTE> a = CFakeDirectPlay::CreatePlayerMessage(id, "P" + std::to_string(id));
        EXPECT_TRUE(net.HandleSystemMessage(a.data(), static_cast<DWORD>(a.size())));
    }
    EXPECT_EQ(net.GetPlayerCount(), 6);
    // A seventh is refused.
    CString sSeventh = "Late";
    EXPECT_FALSE(net.AddPlayer(206, &sSeventh, FALSE, TRUE));
    EXPECT_EQ(net.FindPlayerLocationByID(206, TRUE), -1);
    // An id already in the table answers FALSE.
    CString sAgain = "Again";
    EXPECT_FALSE(net.AddPlayer(201, &sAgain, FALSE, FALSE));

    // Invisible players are seen only when asked for.
    EXPECT_EQ(net.GetPlayerID(1), 0u);
    EXPECT_EQ(net.GetSlotPlayerID(1), 201u);
    EXPECT_EQ(net.FindPlayerLocationByID(201, FALSE), -1);
    EXPECT_EQ(net.FindPlayerLocationByID(201, TRUE), 1);
    EXPECT_EQ(net.FindPlayerIDByName("P201", FALSE), 0u);
    EXPECT_EQ(net.FindPlayerIDByName("P201", TRUE), 201u);
    EXPECT_EQ(net.FindPlayerIDByName("Nobody", TRUE), 0u);
    EXPECT_EQ(net.FindPlayerLocationByName("", TRUE), -1);
    EXPECT_TRUE(net.MakePlayerVisible(201));
    EXPECT_FALSE(net.MakePlayerVisible(201));
    EXPECT_EQ(net.GetPlayerID(1), 201u);
    CString sName;
    net.GetPlayerName(1, sName);
    EXPECT_EQ(std::string(sName), "P201");

    // Kicked: removed, announced and barred until the transport reports the id destroyed.
    EXPECT_TRUE(net.KickPlayer(202, TRUE));
    EXPECT_EQ(net.FindPlayerLocationByID(202, TRUE), -1);
    EXPECT_TRUE(net.IsKicked(202));
    CString sBack = "P202";
    EXPECT_FALSE(net.AddPlayer(202, &sBack, FALSE, FALSE));
    std::vector<BYTE> aGone = CFakeDirectPlay::DestroyPlayerMessage(202, "P202");
    EXPECT_TRUE(net.HandleSystemMessage(aGone.data(), static_cast<DWORD>(aGone.size())));
    EXPECT_FALSE(net.IsKicked(202));
    EXPECT_TRUE(net.AddPlayer(202, &sBack, FALSE, FALSE));

    // A player destroyed by the transport leaves with a notice and the leave hook.
    std::vector<BYTE> aLeft = CFakeDirectPlay::DestroyPlayerMessage(203, "P203");
    EXPECT_TRUE(net.HandleSystemMessage(aLeft.data(), static_cast<DWORD>(aLeft.size())));
    EXPECT_EQ(net.FindPlayerLocationByID(203, TRUE), -1);

    // The notices reach the dispatcher from the system window (sender slot -1), in order.
    EXPECT_EQ(Fetched(),
        std::vector<std::string>({ "-1:" + Notice("P201", "joined"), "-1:" + Notice("P202", "joined"),
            "-1:" + Notice("P203", "joined"), "-1:" + Notice("P204", "joined"),
            "-1:" + Notice("P205", "joined"), "-1:" + Notice("P202", "was kicked"),
            "-1:" + Notice("P203", "has left") }));
    EXPECT_EQ(m_pApp->m_aHooks,
        std::vector<std::string>({ "join 201 P201", "join 202 P202", "join 203 P203", "join 204 P204",
            "join 205 P205", "visible 201", "leave 202 P202", "join 202 P202", "leave 203 P203" }));

    // A notice for a 3-character name and an 8-character text is 13 bytes.
    BYTE aNotice[32];
    EXPECT_EQ(CNetwork::BuildNotice("Ana", "has left", aNotice, sizeof(aNotice)), 13u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(aNotice), 13), Notice("Ana", "has left"));
    // Names from peers are cut to 255 bytes.
    EXPECT_EQ(CNetwork::BuildNotice(CString(std::string(300, 'n').c_str()), "x", NULL, 0), 2u + 255u + 1u);

    // Malformed system messages change nothing.
    std::vector<BYTE> aShort = CFakeDirectPlay::CreatePlayerMessage(207, "Cut");
    EXPECT_FALSE(net.HandleSystemMessage(aShort.data(), 10));
    EXPECT_FALSE(net.HandleSystemMessage(aShort.data(), 2));
    EXPECT_EQ(net.FindPlayerLocationByID(207, TRUE), -1);
}

// A client: removing the host (or losing the session) closes the session instead of freeing a slot.
TEST_F(CNetworkTest, LosingTheHostClosesTheSession)
{
    Connect(FALSE);
    CNetwork& net = Network();
    m_fake.m_aSessions = { { "Glade", GUID { 7, 0, 0, { 0 } }, FALSE } };
    ASSERT_TRUE(net.EnumerateSessions(FALSE, FALSE));
    ASSERT_TRUE(net.SelectSession(0));
    int nError = 0;
    ASSERT_TRUE(net.JoinSelectedSession(&nError));
    CString sHost = "Host";
    ASSERT_TRUE(net.AddPlayer(1, &sHost, TRUE, TRUE));
    EXPECT_EQ(net.GetHostPlayerLocation(), 0);
    m_pApp->m_aHooks.clear();
    EXPECT_TRUE(net.RemovePlayer(1, TRUE));
    EXPECT_FALSE(net.GetSessionOpen());
    EXPECT_EQ(net.GetPlayerCount(), 0);
    EXPECT_EQ(net.GetHostPlayerLocation(), -1);
    EXPECT_EQ(m_pApp->m_aHooks, std::vector<std::string>({ "closed" }));
    EXPECT_EQ(m_fake.m_aCalls.back(), "Close");
    EXPECT_EQ(net.ThreadStep(), -1);
}

// The step: its sleep, the inactivity kick on the host, the silent host on a client, and
// "NoPlayerTimeout".
TEST_F(CNetworkTest, StepAndTimeouts)
{
    CNetwork& closed = Network();
    EXPECT_EQ(closed.ThreadStep(), -1);

    struct {
        const char* szCase;
        BOOL bHosting;
        int nNoTimeout;
        DWORD dwSilence;
        BOOL bPeerStays;
        BOOL bOpenAfter;
    } const aCases[] = {
        { "host, quiet client", TRUE, 0, 25001, FALSE, TRUE },
        { "host, client within the time", TRUE, 0, 24000, TRUE, TRUE },
        { "host, NoPlayerTimeout", TRUE, 1, 60000, TRUE, TRUE },
        { "client, quiet host", FALSE, 0, 25001, FALSE, FALSE },
        { "client, NoPlayerTimeout", FALSE, 1, 60000, TRUE, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        m_pApp.reset();
        m_fake = CFakeDirectPlay();
        WriteIni({ { "Multiplayer/NoPlayerTimeout", c.nNoTimeout } });
        PlSetTickCountOffset(0);
        CNetwork& net = Network();
        DPID idPeer = 0;
        if (c.bHosting) {
            Host();
            CString sPeer = "Peer";
            ASSERT_TRUE(net.AddPlayer(300, &sPeer, FALSE, TRUE));
            idPeer = 300;
            m_fake.m_aPlayers = { { 100, "Host", TRUE }, { 300, "Peer", FALSE } };
        } else {
            Connect(FALSE);
            m_fake.m_aSessions = { { "Glade", GUID { 7, 0, 0, { 0 } }, FALSE } };
            ASSERT_TRUE(net.EnumerateSessions(FALSE, FALSE));
            ASSERT_TRUE(net.SelectSession(0));
            int nError = 0;
            ASSERT_TRUE(net.JoinSelectedSession(&nError));
            CString sHost = "Host";
            ASSERT_TRUE(net.AddPlayer(1, &sHost, TRUE, TRUE));
            net.SetPlayerName("Guest");
            ASSERT_TRUE(net.CreatePlayer(&nError));
            idPeer = 1;
            m_fake.m_aPlayers = { { 1, "Host", TRUE }, { 100, "Guest", FALSE } };
        }
        m_fake.m_dwCurrentPlayers = 2;
        const int nFirst = net.ThreadStep();
        EXPECT_GE(nFirst, 0);
        EXPECT_LE(nFirst, 10);
        PlSetTickCountOffset(c.dwSilence);
        const int nStep = net.ThreadStep();
        EXPECT_EQ(net.FindPlayerLocationByID(idPeer, TRUE) != -1, c.bPeerStays);
        EXPECT_EQ(net.GetSessionOpen(), c.bOpenAfter);
        EXPECT_EQ(nStep == -1, !c.bOpenAfter);
        if (c.bHosting && !c.bPeerStays) {
            EXPECT_TRUE(net.IsKicked(idPeer));
        }
    }
}

// Enumeration and selection, joining with and without the password, hosting and its checks.
TEST_F(CNetworkTest, Sessions)
{
    Connect(FALSE);
    CNetwork& net = Network();
    const GUID guidA = { 1, 0, 0, { 0 } };
    const GUID guidB = { 2, 0, 0, { 0 } };
    const GUID guidC = { 3, 0, 0, { 0 } };

    // A join without a selection.
    int nError = 0;
    EXPECT_FALSE(net.JoinSelectedSession(&nError));
    EXPECT_EQ(nError, 3);

    m_fake.m_aSessions = { { "Alder", guidA, FALSE }, { "Birch", guidB, TRUE } };
    ASSERT_TRUE(net.EnumerateSessions(FALSE, FALSE));
    EXPECT_EQ(m_fake.m_dwLastEnumTimeout, CNetwork::ENUM_SESSIONS_TIMEOUT);
    EXPECT_EQ(net.m_nSessions, 2);
    ASSERT_TRUE(net.SelectSession(1));
    EXPECT_TRUE(net.IsSelectedSessionPassworded());
    EXPECT_FALSE(net.SelectSession(2));

    // Re-enumerations: the selection follows its session to a new index, or goes.
    m_fake.m_aSessions = { { "Cedar", guidC, FALSE }, { "Alder", guidA, FALSE }, { "Birch", guidB, TRUE } };
    ASSERT_TRUE(net.EnumerateSessions(TRUE, FALSE));
    EXPECT_EQ(m_fake.m_dwLastEnumTimeout, 0u);
    EXPECT_TRUE(net.m_bSessionSelected);
    EXPECT_EQ(net.m_nSession, 2);
    m_fake.m_aSessions = { { "Cedar", guidC, FALSE } };
    ASSERT_TRUE(net.EnumerateSessions(FALSE, TRUE));
    EXPECT_FALSE(net.m_bSessionSelected);
    EXPECT_EQ(net.m_nSession, -1);
    EXPECT_FALSE(net.IsSelectedSessionPassworded());

    // A wrong password answers 4 and leaves the session closed; the right one joins.
    m_fake.m_aSessions = { { "Birch", guidB, TRUE } };
    ASSERT_TRUE(net.EnumerateSessions(FALSE, FALSE));
    ASSERT_TRUE(net.SelectSession(0));
    m_fake.m_sPassword = "oak";
    net.SetPassword("elm");
    EXPECT_FALSE(net.JoinSelectedSession(&nError));
    EXPECT_EQ(nError, 4);
    EXPECT_FALSE(net.GetSessionOpen());
    net.SetPassword("oak");
    nError = 0;
    EXPECT_TRUE(net.JoinSelectedSession(&nError));
    EXPECT_EQ(nError, 0);
    EXPECT_TRUE(net.GetSessionOpen());
    EXPECT_FALSE(net.GetSessionHosting());
    EXPECT_EQ(memcmp(&m_fake.m_lastOpen.guidInstance, &guidB, sizeof(GUID)), 0);
    net.CloseSession(TRUE);
    EXPECT_FALSE(net.GetSessionOpen());
}

TEST_F(CNetworkTest, HostingAndTheSessionStatus)
{
    Connect(TRUE);
    CNetwork& net = Network();
    // Without a name nothing reaches the transport.
    m_fake.m_aCalls.clear();
    EXPECT_FALSE(net.HostNewSession());
    EXPECT_TRUE(m_fake.m_aCalls.empty());

    // Name and password are cut to 199 bytes.
    net.SetSessionName(CString(std::string(250, 's').c_str()));
    net.SetPassword(CString(std::string(230, 'p').c_str()));
    net.SetSessionKeepAlive(TRUE);
    ASSERT_TRUE(net.HostNewSession());
    EXPECT_EQ(m_fake.m_sLastOpenName, std::string(199, 's'));
    EXPECT_EQ(m_fake.m_sLastOpenPassword, std::string(199, 'p'));
    EXPECT_EQ(m_fake.m_lastOpen.dwFlags, CNetwork::SESSION_KEEP_ALIVE);
    EXPECT_EQ(m_fake.m_dwLastOpenFlags, static_cast<DWORD>(DPOPEN_CREATE));
    EXPECT_TRUE(net.GetSessionOpen());
    EXPECT_TRUE(net.GetSessionHosting());
    EXPECT_TRUE(net.m_bJoinEnabled);
    // A second host while open answers FALSE.
    EXPECT_FALSE(net.HostNewSession());

    // The network thread's status check holds the maximum at the players + 1, up to 6.
    struct {
        DWORD dwPlayers;
        INT nMax;
    } const aCases[] = { { 3, 4 }, { 6, 6 }, { 1, 2 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.dwPlayers);
        m_fake.m_dwCurrentPlayers = c.dwPlayers;
        EXPECT_TRUE(net.CheckSessionStatus(TRUE));
        EXPECT_EQ(net.m_nMaxPlayers, c.nMax);
        EXPECT_EQ(m_fake.m_dwMaxPlayers, static_cast<DWORD>(c.nMax));
    }
    // Join disabled: the description carries the two flags.
    net.SetJoinEnabled(FALSE);
    EXPECT_TRUE(net.SetInSessionOptions());
    EXPECT_EQ(m_fake.m_lastSetDesc.dwFlags,
        static_cast<DWORD>(
            CNetwork::SESSION_KEEP_ALIVE | DPSESSION_NEWPLAYERSDISABLED | DPSESSION_JOINDISABLED));

    // The local player: a taken name answers 1.
    CString sOther = "Taken";
    ASSERT_TRUE(net.AddPlayer(400, &sOther, FALSE, FALSE));
    net.SetPlayerName("Taken");
    int nError = 0;
    EXPECT_FALSE(net.CreatePlayer(&nError));
    EXPECT_EQ(nError, 1);
    // A lost connection answers 3.
    net.SetPlayerName("Host");
    m_fake.m_hrCreatePlayer = DPERR_NOCONNECTION;
    EXPECT_FALSE(net.CreatePlayer(&nError));
    EXPECT_EQ(nError, 3);

    // The host's address comes from its player address; the lobby launch is never there.
    m_fake.m_sHostAddress = "10.9.8.7";
    CString sAddress;
    net.GetHostPlayerAddress(sAddress);
    EXPECT_EQ(std::string(sAddress), "10.9.8.7");
    net.m_bApplicationGuidSet = 1;
    EXPECT_FALSE(net.CheckAutoConnect());

    net.CloseSession(FALSE);
    EXPECT_FALSE(net.GetSessionOpen());
    EXPECT_EQ(net.m_nMaxPlayers, 6);
    EXPECT_FALSE(net.m_bSessionNameSet);
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ CNetwork::CLOSE_WAIT }));
}

} // namespace

// A refresh without announcing rebuilds the table from the session's players; those who stay
// keep their slots and their windows, so nothing queued, in flight or received is lost and the
// sequence numbers go on where the peer expects them. A newcomer gets a fresh window in a free
// slot; players no longer listed leave the table.
TEST_F(CNetworkTest, RefreshWithoutAnnouncingKeepsTheWindowsOfPlayersWhoStay)
{
    Host();
    CNetwork& net = Network();
    for (DPID id : { 201u, 202u, 203u }) {
        CString sName = ("P" + std::to_string(id)).c_str();
        ASSERT_TRUE(net.AddPlayer(id, &sName, FALSE, TRUE));
    }
    ASSERT_EQ(net.FindPlayerLocationByID(203, TRUE), 3);
    auto dataTo = [&](DPID id) {
        std::vector<std::vector<BYTE>> a;
        for (const CFakeDirectPlay::Datagram& d : m_fake.m_aSent) {
            if (d.idTo == id && !d.aData.empty() && d.aData[0] == CNetworkWindow::FRAME_DATA) {
                a.push_back(d.aData);
            }
        }
        return a;
    };
    BYTE aFirst[] = { 'o', 'n', 'e' };
    BYTE aSecond[] = { 't', 'w', 'o' };
    ASSERT_TRUE(
        net.SendSpecificMessage("P203", CNetwork::SEND_INVISIBLE_TOO, 'D', 'n', aFirst, sizeof(aFirst)));
    net.SlidingWindowSend();
    ASSERT_EQ(dataTo(203).size(), 1u);
    EXPECT_EQ(dataTo(203)[0][2], 0); // sequence 0 in flight
    ASSERT_TRUE(
        net.SendSpecificMessage("P203", CNetwork::SEND_INVISIBLE_TOO, 'D', 'n', aSecond, sizeof(aSecond)));
    net.SlidingWindowSend(); // waits behind the frame in flight
    EXPECT_EQ(dataTo(203).size(), 1u);
    // Player 203's frame 0 arrives and waits for the dispatcher.
    const std::vector<BYTE> aMessage = { 0xFF, 'D', 'x', 'y' };
    std::vector<BYTE> aFrame
        = NetBytes::Frame(CNetworkWindow::FRAME_DATA, 0, 0xFFFF, 0, NetBytes::FirstEnvelope(1, aMessage));
    m_fake.m_aIncoming.push_back({ 203, 100, aFrame });
    net.SlidingWindowReceive();

    // 201 and 202 are gone, 204 is new; the enumeration lists 204 before 203.
    m_fake.m_aPlayers = { { 100, "Host", TRUE }, { 204, "P204", FALSE }, { 203, "P203", FALSE } };
    m_pApp->m_aHooks.clear();
    net.RefreshPlayerList(FALSE);
    EXPECT_EQ(net.GetPlayerCount(), 3);
    EXPECT_EQ(net.FindPlayerLocationByID(100, TRUE), 0);
    EXPECT_EQ(net.FindPlayerLocationByID(203, TRUE), 3);
    EXPECT_EQ(net.FindPlayerLocationByID(204, TRUE), 1);
    EXPECT_EQ(net.FindPlayerLocationByID(201, TRUE), -1);
    EXPECT_EQ(net.FindPlayerLocationByID(202, TRUE), -1);
    EXPECT_EQ(net.GetHostPlayerLocation(), 0);
    EXPECT_EQ(net.GetLocalPlayerLocation(), 0);
    // Everyone is invisible until the game admits them again; the hooks run as for any add.
    EXPECT_EQ(net.GetPlayerID(3), 0u);
    EXPECT_EQ(
        m_pApp->m_aHooks, std::vector<std::string>({ "join 100 Host", "join 204 P204", "join 203 P203" }));

    // The received message is still there, from slot 3.
    EXPECT_EQ(Fetched(), std::vector<std::string>({ "3:" + std::string(aMessage.begin(), aMessage.end()) }));
    // The peer's acknowledgement of frame 0 frees it and the queued message goes as frame 1.
    std::vector<BYTE> aAck = NetBytes::Frame(CNetworkWindow::FRAME_ACK, 0, 0, 0, {});
    m_fake.m_aIncoming.push_back({ 203, 100, aAck });
    net.SlidingWindowReceive();
    net.SlidingWindowSend();
    ASSERT_EQ(dataTo(203).size(), 2u);
    const std::vector<BYTE> second = dataTo(203)[1];
    EXPECT_EQ((second[1] << 8) | second[2], 1);
    EXPECT_EQ(net.GetWindow(3)->GetQueueCount(), 0u); // the queued message is the one in flight
    // The peer's next frame, sequence 1, is taken.
    const std::vector<BYTE> aNext = { 0xFF, 'D', 'z' };
    aFrame = NetBytes::Frame(CNetworkWindow::FRAME_DATA, 1, 0, 0, NetBytes::FirstEnvelope(1, aNext));
    m_fake.m_aIncoming.push_back({ 203, 100, aFrame });
    net.SlidingWindowReceive();
    EXPECT_EQ(Fetched(), std::vector<std::string>({ "3:" + std::string(aNext.begin(), aNext.end()) }));
    // The newcomer's window starts afresh.
    EXPECT_EQ(net.GetWindow(1)->GetNextFrameToSend(), 0);
    EXPECT_EQ(net.GetWindow(1)->GetQueueCount(), 0u);
}
