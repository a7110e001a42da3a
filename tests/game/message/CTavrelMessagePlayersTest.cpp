// Removing players: the host's removal with its messages, a client's request, the handlers'
// checks of who sent what, the departed players' list and the session hooks' events carried out
// on the game loop.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace remove_players_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;
    constexpr DWORD ID_CARA = 40;

    std::vector<BYTE> Packet(BYTE nType, BYTE nSubtype, const std::string& sBody = {})
    {
        std::vector<BYTE> message { 0xFF, nType, nSubtype };
        message.insert(message.end(), sBody.begin(), sBody.end());
        return message;
    }
    // 'K','R' with the name's length and characters.
    std::vector<BYTE> KickRequest(const std::string& sName)
    {
        return Packet('K', 'R', std::string(1, static_cast<char>(sName.size())) + sName);
    }
    std::vector<BYTE> PlayerKicked(DWORD id)
    {
        std::string s;
        for (int i = 0; i < 4; i++) {
            s.push_back(static_cast<char>(id >> (8 * i)));
        }
        return Packet('K', 'S', s);
    }

    class CTavrelMessagePlayersTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            m_fx.ServeFrames(TRUE); // the host's half-second wait returns at once
        }
        void TearDown() override
        {
            m_fx.ServeFrames(FALSE);
            PlResetTestHooks();
        }
        // This machine hosts in slot 0; Ana holds slot 1, Bob slot 2, Cara slot 3.
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.SetPlayer(3, ID_CARA, "Cara");
            m_net.Install();
            Settings().Reset();
        }
        // This machine is Ana in slot 1; the host holds slot 0, Bob slot 2, Cara slot 3.
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.SetPlayer(3, ID_CARA, "Cara");
            m_net.Install();
            Settings().Reset();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        CMultiplayerSettings& Settings() { return m_pGame->GetMultiplayerSettings(); }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        // The sends as "K<subtype> name" lines, in order.
        std::vector<std::string> Sends() const
        {
            std::vector<std::string> a;
            for (const auto& s : m_net.m_aSends) {
                a.push_back(std::string(1, static_cast<char>(s.message[1])) + static_cast<char>(s.message[2])
                    + " " + s.sName);
            }
            return a;
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// The host tells every other visible player, then the player, then removes it; a client asks
// the host. The host's own name, a name nobody holds and a call outside a session remove nobody.
TEST_F(CTavrelMessagePlayersTest, KickPlayerRemovesOnTheHostAndAsksOnAClient)
{
    Host();
    EXPECT_TRUE(Layer().KickPlayer("Bob"));
    EXPECT_EQ(Sends(), std::vector<std::string>({ "KS Ana", "KS Cara", "KH Bob" }));
    EXPECT_EQ(m_net.m_aSends[0].message, PlayerKicked(ID_BOB));
    EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x200u);
    EXPECT_EQ(m_net.m_aSends[2].message, Packet('K', 'H'));
    EXPECT_EQ(m_net.m_aKicks, std::vector<DWORD>({ ID_BOB }));

    for (const char* szName : { "Host", "Nobody", "" }) {
        Host();
        EXPECT_FALSE(Layer().KickPlayer(szName)) << szName;
        EXPECT_TRUE(m_net.m_aSends.empty()) << szName;
        EXPECT_TRUE(m_net.m_aKicks.empty()) << szName;
    }

    Client();
    EXPECT_TRUE(Layer().KickPlayer("Bob"));
    EXPECT_FALSE(Layer().KickPlayer("Host"));
    // A longer name is cut to the 32 characters the request carries.
    EXPECT_TRUE(Layer().KickPlayer(std::string(40, 'z').c_str()));
    ASSERT_EQ(Sends(), std::vector<std::string>({ "KR Host", "KR Host" }));
    EXPECT_EQ(m_net.m_aSends[0].message, KickRequest("Bob"));
    EXPECT_EQ(m_net.m_aSends[1].message, KickRequest(std::string(32, 'z')));
    EXPECT_TRUE(m_net.m_aKicks.empty());

    Client();
    m_net.m_bSessionOpen = FALSE;
    EXPECT_FALSE(Layer().KickPlayer("Bob"));
    EXPECT_TRUE(m_net.m_aSends.empty());
}

// Each 'K' message is taken only from the slot that may send it, with its exact size; anything
// else is one log line and removes nobody.
TEST_F(CTavrelMessagePlayersTest, RemovalMessagesAreTakenOnlyFromTheirSenders)
{
    struct SCase {
        const char* szName;
        BOOL bHost;
        BOOL bLeader; // slot 1 holds the leader permission
        INT nSlot;
        std::vector<BYTE> message;
        BOOL bResult;
        std::vector<DWORD> aKicks;
        int nCloses;
    };
    const SCase aCases[] = {
        { "request from the leader", TRUE, TRUE, 1, KickRequest("Bob"), TRUE, { ID_BOB }, 0 },
        { "request without the leader permission", TRUE, FALSE, 1, KickRequest("Bob"), FALSE, {}, 0 },
        { "request for the host", TRUE, TRUE, 1, KickRequest("Host"), FALSE, {}, 0 },
        { "request for nobody", TRUE, TRUE, 1, KickRequest("Dan"), FALSE, {}, 0 },
        { "request with an empty name", TRUE, TRUE, 1, KickRequest(""), FALSE, {}, 0 },
        { "request with 33 characters", TRUE, TRUE, 1, KickRequest(std::string(33, 'B')), FALSE, {}, 0 },
        { "request, lengths not adding up", TRUE, TRUE, 1,
            Packet('K', 'R',
                "\x05"
                "Bob"),
            FALSE, {}, 0 },
        { "request, trailing bytes", TRUE, TRUE, 1,
            Packet('K', 'R',
                "\x03"
                "Bobb"),
            FALSE, {}, 0 },
        { "request on a client", FALSE, TRUE, 0, KickRequest("Bob"), FALSE, {}, 0 },
        { "removed, from the host", FALSE, FALSE, 0, PlayerKicked(ID_BOB), TRUE, { ID_BOB }, 0 },
        { "removed, from a client's slot", FALSE, FALSE, 2, PlayerKicked(ID_CARA), FALSE, {}, 0 },
        { "removed, this machine", FALSE, FALSE, 0, PlayerKicked(ID_ANA), FALSE, {}, 0 },
        { "removed, the host", FALSE, FALSE, 0, PlayerKicked(ID_HOST), FALSE, {}, 0 },
        { "removed, short", FALSE, FALSE, 0, Packet('K', 'S', "\x1e\0\0"), FALSE, {}, 0 },
        { "removed, on the host", TRUE, FALSE, 1, PlayerKicked(ID_BOB), FALSE, {}, 0 },
        { "you are removed, from the host", FALSE, FALSE, 0, Packet('K', 'H'), TRUE, {}, 1 },
        { "you are removed, from a client's slot", FALSE, FALSE, 2, Packet('K', 'H'), FALSE, {}, 0 },
        { "you are removed, on the host", TRUE, FALSE, 1, Packet('K', 'H'), FALSE, {}, 0 },
    };
    for (const SCase& c : aCases) {
        c.bHost ? Host() : Client();
        Settings().SetPermission(1, CMultiplayerSettings::PERMISSION_LEADER, c.bLeader, FALSE);
        m_net.m_aSends.clear();
        ErrLogCapture log;
        EXPECT_EQ(Dispatch(c.nSlot, c.message), c.bResult) << c.szName;
        EXPECT_EQ(m_net.m_aKicks, c.aKicks) << c.szName;
        EXPECT_EQ(m_net.m_nCloses, c.nCloses) << c.szName;
        if (!c.bResult && !(c.bHost && c.message[2] != 'R') && !(!c.bHost && c.message[2] == 'R')) {
            EXPECT_EQ(log.NewLines(), 1) << c.szName << ": " << log.NewText();
        }
        // Only the host's own removal messages go out; the requester gets no answer of its own.
        for (const auto& send : m_net.m_aSends) {
            EXPECT_TRUE(send.message[1] == 'K' && (send.message[2] == 'S' || send.message[2] == 'H'))
                << c.szName;
        }
    }
}

// Departed players are handed over in the order they left, once each, and a seventh departure
// waiting with six others is kept; the purge empties the list.
TEST_F(CTavrelMessagePlayersTest, DepartedPlayersArePurgedInTheOrderTheyLeft)
{
    Host();
    CTavrelMessage& layer = Layer();
    EXPECT_TRUE(layer.AddDepartedPlayer(ID_BOB));
    EXPECT_TRUE(layer.AddDepartedPlayer(ID_ANA));
    EXPECT_TRUE(layer.AddDepartedPlayer(ID_BOB));
    EXPECT_EQ(layer.m_pnDepartedPlayers, std::vector<DWORD>({ ID_BOB, ID_ANA }));
    EXPECT_TRUE(layer.m_bDepartedPlayers);
    for (DWORD id = 101; id <= 105; id++) {
        layer.AddDepartedPlayer(id);
    }
    EXPECT_EQ(layer.m_pnDepartedPlayers.size(), 7u);
    EXPECT_EQ(layer.m_pnDepartedPlayers.back(), 105u);
    EXPECT_TRUE(layer.PurgeDepartedPlayers());
    EXPECT_TRUE(layer.m_pnDepartedPlayers.empty());
    EXPECT_FALSE(layer.m_bDepartedPlayers);
    EXPECT_TRUE(layer.PurgeDepartedPlayers());
}

// The hooks record; the message pass carries the events out in order: the joined player gets the
// version before the settings are asked for, a visible player its default permissions, a
// leaver's slot its defaults back with the settings sent to all.
TEST_F(CTavrelMessagePlayersTest, TheHooksEventsRunOnTheMessagePassInOrder)
{
    Host();
    CTavrelMessage& layer = Layer();
    Settings().m_pPermissions[2].GrantAll();
    Settings().m_pnPlayerReady[3] = ID_CARA;
    Settings().m_pPermissions[3].GrantAll();
    m_pGame->m_bResendMultiplayerSettings = FALSE;
    layer.RecordPlayerJoined("Dan");
    layer.RecordPlayerVisible(ID_BOB);
    layer.RecordPlayerLeft(ID_CARA, "Cara", 3);
    EXPECT_TRUE(m_net.m_aSends.empty());
    EXPECT_FALSE(m_pGame->m_bResendMultiplayerSettings);

    ErrLogCapture log;
    layer.HandleSessionEvents();
    ASSERT_FALSE(m_net.m_aSends.empty());
    EXPECT_EQ(Sends().front(), "Vs Dan");
    EXPECT_EQ(Sends().back(), "MS ");
    EXPECT_TRUE(m_pGame->m_bResendMultiplayerSettings);
    EXPECT_FALSE(Settings().m_pPermissions[2].GetStoredPermission(0));
    EXPECT_FALSE(Settings().m_pPermissions[3].GetStoredPermission(0));
    EXPECT_FALSE(Settings().HasPlayerID(ID_CARA));
    EXPECT_EQ(layer.m_pnDepartedPlayers, std::vector<DWORD>({ ID_CARA }));
    EXPECT_NE(log.LogText().find("TKMain: player Cara left"), std::string::npos) << log.LogText();

    // Drained: a second pass does nothing.
    m_net.m_aSends.clear();
    layer.HandleSessionEvents();
    EXPECT_TRUE(m_net.m_aSends.empty());
}

// Players added, shown and removed on a network thread while the game loop drains the events and
// purges the departed list: nothing is lost, nothing races.
TEST_F(CTavrelMessagePlayersTest, HooksOnTheNetworkThreadWhileTheGameLoopDrains)
{
    CTavrelMessage& layer = Layer();
    // The game loop hosts: each join sends the version, each leave the settings.
    Host();
    std::atomic<bool> bDone { false };
    ErrLogCapture log;
    std::thread network([&] {
        for (DWORD n = 0; n < 1000; n++) {
            layer.RecordPlayerJoined("Dan");
            layer.RecordPlayerVisible(1000 + n);
            layer.RecordPlayerLeft(1000 + n, "Dan", 4);
        }
        bDone = true;
    });
    while (!bDone) {
        layer.HandleSessionEvents();
        layer.PurgeDepartedPlayers();
    }
    network.join();
    layer.HandleSessionEvents();
    layer.PurgeDepartedPlayers();
    EXPECT_TRUE(layer.m_pnDepartedPlayers.empty());
    size_t nVersions = 0;
    for (const auto& send : m_net.m_aSends) {
        nVersions += send.message[1] == 'V' ? 1 : 0;
    }
    EXPECT_EQ(nVersions, 1000u);
    EXPECT_NE(log.LogText().find("TKMain: player Dan left"), std::string::npos);
}

} // namespace remove_players_test
