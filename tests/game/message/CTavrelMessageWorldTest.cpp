// The host-owned facts of a session: rest, the return to the world screen, the weather and the
// game time, each taken only from the side and the slot that may send it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameSave.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace world_messages_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;

    using Bytes = std::vector<BYTE>;

    Bytes Packet(BYTE nType, BYTE nSubtype, Bytes body = {})
    {
        Bytes message { 0xFF, nType, nSubtype };
        message.insert(message.end(), body.begin(), body.end());
        return message;
    }

    Bytes Dword(DWORD n)
    {
        return { static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
            static_cast<BYTE>(n >> 24) };
    }

    Bytes Time(DWORD nTime, BYTE bAdvanced)
    {
        Bytes body = Dword(nTime);
        body.push_back(bAdvanced);
        return Packet('T', 't', body);
    }

    class CTavrelMessageWorldTest : public ::testing::Test {
    protected:
        void SetUp() override { m_pGame = &m_fx.Build(); }
        void TearDown() override { PlResetTestHooks(); }

        // This machine hosts in slot 0; Ana holds slot 1, Bob slot 2.
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            g_pTessel->cNetwork.m_bSessionOpen = TRUE;
            g_pTessel->cNetwork.m_bSessionHosting = TRUE;
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
        }
        // This machine is Ana in slot 1; the host holds slot 0, Bob slot 2.
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            // The clock asks the application's network which side this machine is on.
            g_pTessel->cNetwork.m_bSessionOpen = TRUE;
            g_pTessel->cNetwork.m_bSessionHosting = FALSE;
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        CScreenWorld& World() { return m_fx.World(); }
        CTimerWorld& Clock() { return m_pGame->GetWorldTimer(); }
        BOOL Dispatch(INT nSlot, const Bytes& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        size_t SendsOf(BYTE nType, BYTE nSubtype) const
        {
            size_t n = 0;
            for (const auto& s : m_net.m_aSends) {
                n += !s.bRaw && s.message[1] == nType && s.message[2] == nSubtype ? 1 : 0;
            }
            return n;
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// A client keeps its own time within 5 ticks of the host's regular synchronisation and takes the
// host's beyond; after a jump of the host's clock it always takes it, and only a host ahead
// leaves time to catch up (a client ahead would otherwise jump about four billion ticks).
TEST_F(CTavrelMessageWorldTest, TheClientsClockFollowsTheHost)
{
    struct Case {
        DWORD nOwn;
        DWORD nHost;
        BYTE bAdvanced;
        DWORD nExpected;
        INT nPending;
    };
    const Case cases[] = {
        { 60004, 60000, 0, 60004, -1 }, // 4 ahead: kept
        { 59996, 60000, 0, 59996, -1 }, // 4 behind: kept
        { 60006, 60000, 0, 60000, -1 }, // 6 ahead: the host's
        { 59994, 60000, 0, 60000, -1 }, // 6 behind: the host's
        { 60000, 96000, 1, 96000, 36000 }, // a jump: the difference to catch up
        { 60004, 60000, 1, 60000, 0 }, // a jump while ahead: nothing to catch up
    };
    Client();
    for (const Case& k : cases) {
        Clock().m_gameTime = k.nOwn;
        World().m_nPendingCompressTime = -1;
        EXPECT_TRUE(Dispatch(0, Time(k.nHost, k.bAdvanced))) << k.nOwn << " " << k.nHost;
        EXPECT_EQ(Clock().m_gameTime.load(), k.nExpected) << k.nOwn << " " << k.nHost;
        EXPECT_EQ(World().m_nPendingCompressTime, k.nPending) << k.nOwn << " " << k.nHost;
    }
    EXPECT_TRUE(m_net.m_aSends.empty());
}

// The host advances its clock for a client's request as for its own jump: a game minute or less
// changes nothing; more moves the clock and tells every player; more than two game days would
// wrap the clock and is refused.
TEST_F(CTavrelMessageWorldTest, TheHostAdvancesItsClockForAClientsRequest)
{
    struct Case {
        DWORD nTicks;
        BOOL bHandled;
        DWORD nExpected;
    };
    const Case cases[] = {
        { 900, TRUE, 5000 },
        { 901, TRUE, 5901 },
        { 36000, TRUE, 41000 },
        { CTavrelMessage::MAX_TIME_ADVANCE, TRUE, 5000 + CTavrelMessage::MAX_TIME_ADVANCE },
        { CTavrelMessage::MAX_TIME_ADVANCE + 1, FALSE, 5000 },
        { 0xFFFFF000u, FALSE, 5000 },
    };
    Host();
    for (const Case& k : cases) {
        m_net.m_aSends.clear();
        Clock().m_gameTime = 5000;
        EXPECT_EQ(Dispatch(1, Packet('T', 'c', Dword(k.nTicks))), k.bHandled) << k.nTicks;
        EXPECT_EQ(Clock().m_gameTime.load(), k.nExpected) << k.nTicks;
        if (k.nExpected != 5000) {
            ASSERT_EQ(m_net.m_aSends.size(), 1u) << k.nTicks;
            EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x300u);
            EXPECT_EQ(m_net.m_aSends[0].message, Time(k.nExpected, 1)) << k.nTicks;
        } else {
            EXPECT_TRUE(m_net.m_aSends.empty()) << k.nTicks;
        }
    }

    // A client's own jump goes to the host instead of its clock.
    Client();
    Clock().m_gameTime = 5000;
    Clock().AddCurrentTime(36000);
    EXPECT_EQ(Clock().m_gameTime.load(), 5000u);
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].sName, "Host");
    EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x200u);
    EXPECT_EQ(m_net.m_aSends[0].message, Packet('T', 'c', Dword(36000)));
}

// A rest request while the host is in a conversation waits for the game tick; an announcement
// makes the client rest without asking the host again.
TEST_F(CTavrelMessageWorldTest, RestRequestsWaitWhileTheHostIsBusy)
{
    Host();
    m_pGame->GetMultiplayerSettings().SetPermission(1, 6, TRUE, FALSE);
    m_pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_DIALOG_WATCH);
    World().m_bRestPending = 0;
    Bytes request = Dword(1);
    request.insert(request.end(), { 0, 1 });
    const Bytes cost = Dword(0);
    request.insert(request.end(), cost.begin(), cost.end());
    EXPECT_TRUE(Dispatch(1, Packet('r', 'R', request)));
    EXPECT_EQ(World().m_bRestPending, 1);
    EXPECT_EQ(World().m_nRestParam1, 1);
    EXPECT_EQ(World().m_bRestParam3, 1);

    Client();
    Bytes announcement { 3 };
    announcement.insert(announcement.end(), request.begin(), request.end());
    Dispatch(0, Packet('r', 'A', announcement));
    EXPECT_EQ(SendsOf('r', 'R'), 0u);
    EXPECT_EQ(Layer().m_bInRestAnnouncement, 0);
}

// The leader's return request sends every machine back, at the next game tick while the game is
// busy; anyone else's is dropped. The client returns on the host's word.
TEST_F(CTavrelMessageWorldTest, TheLeaderReturnsEveryMachineToTheWorld)
{
    Host();
    CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
    settings.SetPermission(1, 6, FALSE, FALSE);
    settings.SetPermission(2, 6, TRUE, FALSE);
    World().m_bReturnToWorldPending = 0;
    EXPECT_FALSE(Dispatch(1, Packet('q', 'r')));
    EXPECT_EQ(SendsOf('q', 's'), 0u);

    settings.m_bDialogLockTaken = TRUE;
    EXPECT_TRUE(Dispatch(2, Packet('q', 'r')));
    EXPECT_EQ(World().m_bReturnToWorldPending, 1);
    EXPECT_EQ(SendsOf('q', 's'), 0u);

    // The world's own return tells every player.
    EXPECT_TRUE(Layer().SendReturnToWorld());
    ASSERT_EQ(SendsOf('q', 's'), 1u);
    EXPECT_EQ(m_net.m_aSends.back().message, Packet('q', 's', { 1 }));
    EXPECT_EQ(m_net.m_aSends.back().dwFlags, 0x300u);

    Client();
    EXPECT_TRUE(Layer().RequestReturnToWorld());
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, Packet('q', 'r'));
    m_pGame->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_DIALOG_WATCH);
    World().m_bPaused = 1;
    World().m_nPausedBeforeDialog = 0;
    EXPECT_TRUE(Dispatch(0, Packet('q', 's', { 1 })));
    EXPECT_EQ(World().m_nPausedBeforeDialog, 1u);
    EXPECT_EQ(m_pGame->GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
}

// The host's weather state: taken whole while weather is on, ended while it is off.
TEST_F(CTavrelMessageWorldTest, TheClientTakesTheHostsWeather)
{
    Host();
    EXPECT_TRUE(Layer().SendWeather(0x0141));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, Packet('W', 'w', { 0x41, 0x01 }));

    Client();
    m_pGame->GetOptions().m_bWeatherEnabled = 1;
    EXPECT_TRUE(Dispatch(0, Packet('W', 'w', { 0x41, 0x01 })));
    EXPECT_EQ(World().m_weather.GetWeatherWord(), 0x0141);
    m_pGame->GetOptions().m_bWeatherEnabled = 0;
    EXPECT_TRUE(Dispatch(0, Packet('W', 'w', { 0x42, 0x00 })));
    // The rain ends: no type, no stage, no lightning (the direction bit keeps what it was).
    EXPECT_EQ(World().m_weather.GetWeatherWord() & 0x00CF, 0);
}

// Each kind is refused on the wrong side, from a slot that may not send it and with a body of
// another size: one log line, no change, nothing sent.
TEST_F(CTavrelMessageWorldTest, KindsFromTheWrongSenderOrOfTheWrongSizeChangeNothing)
{
    struct Case {
        const char* szWhat;
        BOOL bHost;
        INT nSlot;
        Bytes message;
    };
    const Bytes rest { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0 };
    Bytes announcement { 3 };
    announcement.insert(announcement.end(), rest.begin(), rest.end());
    const Case cases[] = {
        { "time from Bob", FALSE, 2, Time(90000, 1) },
        { "time, short", FALSE, 0, Packet('T', 't', Dword(90000)) },
        { "time, long", FALSE, 0, Packet('T', 't', { 0x90, 0x5F, 0x01, 0, 1, 0 }) },
        { "time on the host", TRUE, 1, Time(90000, 1) },
        { "advance on a client", FALSE, 0, Packet('T', 'c', Dword(36000)) },
        { "advance, short", TRUE, 1, Packet('T', 'c', { 0xA0, 0x8C, 0 }) },
        { "weather from Bob", FALSE, 2, Packet('W', 'w', { 0x41, 0x01 }) },
        { "weather, short", FALSE, 0, Packet('W', 'w', { 0x41 }) },
        { "return from Bob", FALSE, 2, Packet('q', 's', { 1 }) },
        { "return, long", FALSE, 0, Packet('q', 's', { 1, 1 }) },
        { "return request, long", TRUE, 2, Packet('q', 'r', { 0 }) },
        { "return request on a client", FALSE, 0, Packet('q', 'r') },
        { "rest from Bob", FALSE, 2, Packet('r', 'A', announcement) },
        { "rest request, short", TRUE, 1, Packet('r', 'R', { 1, 0, 0, 0 }) },
    };
    for (const Case& k : cases) {
        if (k.bHost) {
            Host();
        } else {
            Client();
        }
        m_pGame->GetMultiplayerSettings().SetPermission(k.nSlot, 6, TRUE, FALSE);
        // A client's permission change is a request to the host: only what the kind sends counts.
        m_net.m_aSends.clear();
        m_pGame->GetOptions().m_bWeatherEnabled = 1;
        World().m_weather.SetFromWord(0);
        World().m_bReturnToWorldPending = 0;
        World().m_bRestPending = 0;
        World().m_nPausedBeforeDialog = 7;
        World().m_nPendingCompressTime = -1;
        Clock().m_gameTime = 5000;
        EXPECT_FALSE(Dispatch(k.nSlot, k.message)) << k.szWhat;
        EXPECT_EQ(Clock().m_gameTime.load(), 5000u) << k.szWhat;
        EXPECT_EQ(World().m_nPendingCompressTime, -1) << k.szWhat;
        EXPECT_EQ(World().m_weather.GetWeatherWord(), 0) << k.szWhat;
        EXPECT_EQ(World().m_nPausedBeforeDialog, 7u) << k.szWhat;
        EXPECT_EQ(World().m_bReturnToWorldPending, 0) << k.szWhat;
        EXPECT_EQ(World().m_bRestPending, 0) << k.szWhat;
        EXPECT_TRUE(m_net.m_aSends.empty()) << k.szWhat;
    }
}

} // namespace world_messages_test
