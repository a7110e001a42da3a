// The multiplayer and matchmaking hooks against the scripted network stand-ins: what a session's
// opening and closing start and stop as the ini file says, players joining, made visible and
// leaving, priority packets, matchmaking replies, ports and the chat.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CSessionNetworkDouble.h"
#include "CMatchmakingPeer.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "ShellFixture.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"

namespace {

// These tests call the application's session hooks directly and write the session state into
// cNetwork instead of playing a session. Build starts each case from known ini sections, and
// OpenSession then sets the flags the hooks look at. The join, visible and leave hooks only record
// what happened, and HandleSessionEvents carries it out, so the tests check the state before and
// after that call. Game objects and screens live on the test's stack and are lent to the
// application by pointer, so the pointers are set back to NULL before the test ends. The last test
// runs the same hooks on a second thread against the update loop.
class CTavrelTesselMultiplayerTest : public ::testing::Test, public ShellFixture {
protected:
    // Builds the application, then gives its ini file exactly these keys (section, key, value)
    // of the sections the hooks read; the hooks read the file at each call.
    CTavrelTessel& Build(std::initializer_list<std::vector<std::string>> aKeys = {})
    {
        CTavrelTessel& app = Construct();
        for (const char* szSection : { "GameSpy", "RogerWilco", "Multiplayer" }) {
            // A NULL key removes the whole section, so a key written by an earlier case cannot
            // reach this one. The rows that mean "absent" depend on it.
            WritePrivateProfileString(szSection, NULL, NULL, app.GetIniFileName());
        }
        // Each key must hold three strings, as the loop reads elements 0 to 2 without looking at
        // the size.
        for (const auto& key : aKeys) {
            WritePrivateProfileString(key[0].c_str(), key[1].c_str(), key[2].c_str(), app.GetIniFileName());
        }
        CTestCallLog::Clear();
        return app;
    }

    // An open session over provider type nType, hosted or joined.
    static void OpenSession(CTavrelTessel& app, BOOL bHosting, DWORD dwType = CNetwork::SERVICE_PROVIDER_TCPIP)
    {
        // Only the state is set here. The open hook is not called, so a test can repeat this to
        // change from client to host in mid-course.
        app.cNetwork.m_bSessionOpen = TRUE;
        app.cNetwork.m_bSessionHosting = bHosting;
        app.cNetwork.SetServiceProviderForTest(static_cast<INT>(dwType));
    }

    static std::vector<std::string> Calls(const char* szPrefix)
    {
        return CTestCallLog::EntriesStartingWith(szPrefix);
    }
};

using TavrelTesselMultiplayerStrings = std::vector<std::string>;

// The first two rows are hosts that report, and each later row changes one condition that stops
// it: the ini flag, hosting, the provider type or the master address.
TEST_F(CTavrelTesselMultiplayerTest, AnOpenedSessionStartsReportingAsTheIniSays)
{
    CMatchmakingPeer master;
    // The peer picks its own port, so the address given to the ini must be built from it for the
    // heartbeat to arrive here.
    const std::string sMaster = "127.0.0.1:" + std::to_string(master.Port());
    struct {
        const char* szGameSpy; // [GameSpy] Enabled, nullptr: absent
        BOOL bHosting;
        DWORD dwType;
        const char* szMaster; // [GameSpy] Master Server, nullptr: the test's
        BOOL bReports;
    } const aCases[] = {
        { nullptr, TRUE, 8, nullptr, TRUE },
        { "1", TRUE, 8, nullptr, TRUE },
        { "0", TRUE, 8, nullptr, FALSE },
        { nullptr, FALSE, 8, nullptr, FALSE },
        { nullptr, TRUE, 4, nullptr, FALSE },
        // No master server named (the default): nothing is reported.
        { nullptr, TRUE, 8, "", FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << (c.szGameSpy ? c.szGameSpy : "absent") << " hosting " << c.bHosting
                                        << " type " << c.dwType);
        // This number goes into the ini file and comes back in the heartbeat text, which ties the
        // message to this row.
        const std::string sPort = std::to_string(CMatchmakingPeer::FreePort());
        // An absent Enabled key is a case of its own, so the key is left out of the list and not
        // written as an empty value.
        CTavrelTessel& app = c.szGameSpy
            ? Build({ { "GameSpy", "Enabled", c.szGameSpy }, { "GameSpy", "Master Server", c.szMaster ? c.szMaster : sMaster },
                  { "GameSpy", "Port", sPort } })
            : Build({ { "GameSpy", "Master Server", c.szMaster ? c.szMaster : sMaster }, { "GameSpy", "Port", sPort } });
        OpenSession(app, c.bHosting, c.dwType);
        // This line is here to be cleared: opening a session empties the chat in every row,
        // whether it reports or not.
        app.GetTavrelMessage()->m_cChatBuffer.AddMessage("A", "hello");
        CString s1, s2, s3;
        // The lookup hooks must be in place before the session opens, and they are taken out again
        // before anything is checked.
        CMatchmakingPeer::AnswerLookupsOnThisThread();
        app.OnMultiplayerSessionOpen(s1, s2, s3);
        CMatchmakingPeer::EndLookupHooks();
        // BOOL is an integer type, so both sides are reduced to true or false before they are
        // compared.
        EXPECT_EQ(app.cGameSpy.m_bReporting.load() != 0, c.bReports != 0);
        EXPECT_EQ(app.GetTavrelMessage()->m_cChatBuffer.GetMessageCount(), 0);
        EXPECT_EQ(app.GetTavrelMessage()->m_cChatBuffer.GetCount(), 0);
        if (c.bReports) {
            // The session's close sends the state-changed heartbeat and stops the reporter.
            app.OnMultiplayerSessionClosed();
            std::string sBeat;
            ASSERT_TRUE(master.Receive(sBeat));
            EXPECT_EQ(sBeat, "\\heartbeat\\" + sPort + "\\gamename\\tk2vesk\\statechanged\\\n");
            EXPECT_FALSE(app.cGameSpy.m_bReporting);
        }
        // Stop also runs after a close that has already ended the reporter, so it has to accept
        // being called on a stopped one.
        app.cGameSpy.Stop();
    }
}

// The line is expected when Enabled is 1, the provider type is 8 and there is a host to talk to:
// either this machine hosts or a host address is known. A client without an address, the value 2
// and type 2 each leave the chat empty.
TEST_F(CTavrelTesselMultiplayerTest, VoiceChatWithoutItsProgramSaysSoOnce)
{
    const char* const szLine = "Voice chat is not available on this system.";
    struct {
        const char* szEnabled;
        BOOL bHosting;
        const char* szHostAddress;
        DWORD dwType;
        BOOL bLine;
    } const aCases[] = {
        { "1", TRUE, "", 8, TRUE },
        { "1", FALSE, "10.0.0.2", 8, TRUE },
        { "1", FALSE, "", 8, FALSE },
        { "2", TRUE, "", 8, FALSE },
        { "1", TRUE, "", 2, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.szEnabled << " hosting " << c.bHosting << " type " << c.dwType);
        CTavrelTessel& app = Build({ { "RogerWilco", "Enabled", c.szEnabled } });
        OpenSession(app, c.bHosting, c.dwType);
        app.cNetwork.SetHostAddressForTest(c.szHostAddress);
        // A count of 1 below means that the hook cleared this line first and then added its own.
        // The other order would leave 0, and no clearing would leave 2.
        app.GetTavrelMessage()->m_cChatBuffer.AddMessage("A", "hello");
        CString s1, s2, s3;
        app.OnMultiplayerSessionOpen(s1, s2, s3);
        CChatBuffer& chat = app.GetTavrelMessage()->m_cChatBuffer;
        ASSERT_EQ(chat.GetCount(), c.bLine ? 1 : 0);
        if (c.bLine) {
            // The list hands back an untyped pointer, hence the cast. The count asserted above
            // makes sure that there is a head to read.
            EXPECT_STREQ(static_cast<const char*>(*static_cast<CString*>(chat.m_lMessages.GetHead())), szLine);
        }
        EXPECT_FALSE(app.cVoiceChat.m_bRunning);
        EXPECT_EQ(app.cVoiceChat.m_hProcess, nullptr);
    }
}

// The open hook is not called here, so closing has to cope with a reporter and a voice chat that
// were not started. The closing hook asks for the close, and the closed hook marks the session as
// ended.
TEST_F(CTavrelTesselMultiplayerTest, CloseRequestAndClosedSession)
{
    CTavrelTessel& app = Build({ { "RogerWilco", "Enabled", "1" } });
    OpenSession(app, TRUE);
    app.OnMultiplayerSessionClosing();
    EXPECT_TRUE(app.GetTavrelMessage()->m_bCloseRequested);

    app.OnMultiplayerSessionClosed();
    EXPECT_FALSE(app.cGameSpy.m_bReporting);
    EXPECT_FALSE(app.cVoiceChat.m_bRunning);
    EXPECT_TRUE(app.GetTavrelMessage()->m_bSessionEnded);
}

TEST_F(CTavrelTesselMultiplayerTest, PlayersJoiningAndMadeVisible)
{
    CTavrelTessel& app = Build();
    COmnGame game;
    app.m_pObjectGame = &game;

    // Not in a session, or not hosting: nothing.
    app.OnMultiplayerPlayerJoin(5, "Ana");
    // The first join came with no session open. From here the session is open but joined as a
    // client, which must be refused just the same.
    OpenSession(app, FALSE);
    app.OnMultiplayerPlayerJoin(5, "Ana");
    app.OnMultiplayerPlayerVisible(5);
    app.GetTavrelMessage()->HandleSessionEvents();
    EXPECT_TRUE(CTestCallLog::Entries().empty() || Calls("CTavrelMessage::").empty());
    EXPECT_FALSE(game.m_bResendMultiplayerSettings);

    // The hook only records the join; the message pass sends the version, then asks for the
    // settings.
    OpenSession(app, TRUE);
    app.OnMultiplayerPlayerJoin(5, "Ana");
    EXPECT_FALSE(game.m_bResendMultiplayerSettings);
    app.GetTavrelMessage()->HandleSessionEvents();
    EXPECT_TRUE(game.m_bResendMultiplayerSettings);

    // Player 5 sits in slot 4. The hook takes the player's number while permissions are indexed by
    // slot, so mixing the two up would show.
    app.cNetwork.SetPlayerForTest(4, 5, "Ana", TRUE);
    // All permissions are granted first so that the reset can be seen: permission 0 has to go,
    // while permission 7 has to stay because it is one of the defaults.
    game.GetMultiplayerSettings().m_pPermissions[4].GrantAll();
    app.OnMultiplayerPlayerVisible(5);
    app.OnMultiplayerPlayerVisible(9); // no slot
    EXPECT_TRUE(game.GetMultiplayerSettings().m_pPermissions[4].GetStoredPermission(0));
    app.GetTavrelMessage()->HandleSessionEvents();
    // The slot has the default permissions now.
    EXPECT_FALSE(game.GetMultiplayerSettings().m_pPermissions[4].GetStoredPermission(0));
    EXPECT_TRUE(game.GetMultiplayerSettings().m_pPermissions[4].GetStoredPermission(7));

    // Without a game object the version still goes out, the settings are not touched.
    app.m_pObjectGame = NULL;
    // The earlier join left this flag set. It is lowered so that FALSE after the pass means that
    // the pass did not touch this game.
    game.m_bResendMultiplayerSettings = FALSE;
    CTestCallLog::Clear();
    app.OnMultiplayerPlayerJoin(6, "Bo");
    app.GetTavrelMessage()->HandleSessionEvents();
    EXPECT_FALSE(game.m_bResendMultiplayerSettings);
}

TEST_F(CTavrelTesselMultiplayerTest, APlayerLeaving)
{
    CTavrelTessel& app = Build();
    COmnGame game;
    app.m_pObjectGame = &game;
    // Player 21 has slot 3, while its entry in the ready list is at 0 and later at 1. The two
    // indexes are independent of each other.
    app.cNetwork.SetPlayerForTest(3, 21, "Cy", TRUE);

    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    // Outside a session nothing.
    settings.m_pnPlayerReady[0] = 21;
    app.OnMultiplayerLeave(21, "Cy");
    EXPECT_TRUE(settings.HasPlayerID(21));

    // A client releases a player that has a visible slot.
    OpenSession(app, FALSE);
    app.OnMultiplayerLeave(21, "Cy");
    app.OnMultiplayerLeave(99, "Nobody");
    EXPECT_TRUE(settings.HasPlayerID(21)); // the hook only records
    app.GetTavrelMessage()->HandleSessionEvents();
    EXPECT_FALSE(settings.HasPlayerID(21));
    // Player 99 has no slot and is listed all the same, in order of leaving. Player 21 appears
    // once, so the call made outside the session was not recorded.
    EXPECT_EQ(app.GetTavrelMessage()->m_pnDepartedPlayers, std::vector<DWORD>({ 21, 99 }));
    // The message pass leaves the ids in the list. Without this clearing the host's part below
    // would find 21, 99, 21 instead of 21 alone.
    app.GetTavrelMessage()->m_pnDepartedPlayers.clear();

    // The host gives the slot its default permissions back before the settings go out.
    CTestCallLog::Clear();
    OpenSession(app, TRUE);
    // A host needs a slot of its own when a player leaves, or the assertion tested further down
    // ends the program.
    app.cNetwork.SetLocalPlayerForTest(app.cNetwork.GetLocalPlayerID(), 0);
    settings.m_pnPlayerReady[1] = 21;
    settings.m_pPermissions[3].GrantAll();
    app.OnMultiplayerLeave(21, "Cy");
    app.GetTavrelMessage()->HandleSessionEvents();
    EXPECT_FALSE(settings.HasPlayerID(21));
    EXPECT_FALSE(settings.m_pPermissions[3].GetStoredPermission(0));
    // Its objects are handed over on the next message pass.
    EXPECT_EQ(app.GetTavrelMessage()->m_pnDepartedPlayers, std::vector<DWORD>({ 21 }));
    app.m_pObjectGame = NULL;
}

// Answers every message box with OK at once, so the failing assertion does not wait for a user.
int TavrelTesselMultiplayerQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

TEST_F(CTavrelTesselMultiplayerTest, AHostWithoutASlotIsAnAssertion)
{
    CTavrelTessel& app = Build();
    OpenSession(app, TRUE);
    CDeathLogFolder logs("TAVREL_MPLEAVE_DEATH_DIR");
    // The statement runs in a child process and its memory is lost with it. The pattern is empty
    // and matches whatever the child prints; the assertion's text is read from the log file
    // afterwards.
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(TavrelTesselMultiplayerQuietBox, nullptr);
            app.OnMultiplayerLeave(21, "Cy");
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("nHostLocation != -1"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("Can't find host player slot!"), std::string::npos) << logs.ErrorLog();
    }
}

TEST_F(CTavrelTesselMultiplayerTest, PriorityPackets)
{
    CTavrelTessel& app = Build();
    // Going through all 256 values also catches a subtype that gains priority without being in the
    // list.
    for (int nSubtype = 0; nSubtype < 256; nSubtype++) {
        const BYTE aPacket[] = { 0xFF, 'C', static_cast<BYTE>(nSubtype), 0x00 };
        static const std::vector<int> aPriority = { 0, 1, 5, 8, 12, 18, 27, 28, 39, 40, 44, 45, 52, 57, 58 };
        BOOL bExpected = std::find(aPriority.begin(), aPriority.end(), nSubtype) != aPriority.end();
        // Three bytes make a complete header: 0xFF, 'C' and the subtype. What follows must not
        // change the answer, so the length 4 gives the same result.
        EXPECT_EQ(app.IsPriorityMessage(aPacket, 3), bExpected) << nSubtype;
        EXPECT_EQ(app.IsPriorityMessage(aPacket, 4), bExpected) << nSubtype;
    }
    // The first two rows carry subtype 0, which has priority, so only their wrong second or first
    // byte refuses them. The others are too short to hold a subtype.
    struct {
        std::vector<BYTE> aPacket;
    } const aNever[] = { { { 0xFF, 0x4D, 0x00 } }, { { 0x00, 0x43, 0x00 } }, { { 0xFF, 0x43 } }, { { 0xFF } }, { {} } };
    for (const auto& c : aNever) {
        // The empty packet is passed as a null pointer with size 0, so the length has to be
        // checked before a byte is read.
        EXPECT_FALSE(app.IsPriorityMessage(c.aPacket.empty() ? nullptr : c.aPacket.data(),
            static_cast<DWORD>(c.aPacket.size())))
            << c.aPacket.size() << " bytes";
    }
}

BYTE* FailingAllocation(DWORD)
{
    return nullptr;
}

TEST_F(CTavrelTesselMultiplayerTest, MatchmakingReplies)
{
    CTavrelTessel& app = Build();
    CTavrelMessage& message = *app.GetTavrelMessage();
    for (BYTE nQuery = 0; nQuery < 4; nQuery++) {
        SCOPED_TRACE(static_cast<int>(nQuery));
        CString sText;
        switch (nQuery) {
        case 0:
            message.BuildQueryBasicReply(sText);
            break;
        case 1:
            message.BuildQueryInfoReply(sText);
            break;
        case 2:
            message.BuildQueryRulesReply(sText);
            break;
        default:
            message.BuildQueryPlayersReply(sText);
            break;
        }
        // The address 1 and the size 99 are marks that no reply would leave, which shows that the
        // hook wrote both outputs. The pointer is not followed before it has been replaced.
        BYTE* pData = reinterpret_cast<BYTE*>(1);
        DWORD nSize = 99;
        EXPECT_TRUE(app.OnMatchmakingQuery(nQuery, &pData, &nSize));
        // The size is the text's length without a terminating zero, so the bytes are compared by
        // count and not as a C string.
        ASSERT_EQ(nSize, static_cast<DWORD>(sText.GetLength()));
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pData), nSize), static_cast<const char*>(sText));
        // The reply belongs to the caller, who frees it with delete[].
        delete[] pData;
    }
    // 4 is the first number past the known queries and 255 the largest a BYTE holds. A refusal
    // must still reset both outputs.
    for (BYTE nQuery : { 4, 255 }) {
        BYTE* pData = reinterpret_cast<BYTE*>(1);
        DWORD nSize = 99;
        EXPECT_FALSE(app.OnMatchmakingQuery(nQuery, &pData, &nSize));
        EXPECT_EQ(pData, nullptr);
        EXPECT_EQ(nSize, 0u);
    }
    // A reply that cannot be allocated is no reply.
    BYTE* (*pfnPrevious)(DWORD) = CTavrelTessel::s_pfnAllocMatchmakingReply;
    // The allocator is a static pointer shared by the whole program, so the former one is put back
    // at the end. Query 0 was answered above, so its refusal here comes from the allocation alone.
    CTavrelTessel::s_pfnAllocMatchmakingReply = FailingAllocation;
    BYTE* pData = reinterpret_cast<BYTE*>(1);
    DWORD nSize = 99;
    EXPECT_FALSE(app.OnMatchmakingQuery(0, &pData, &nSize));
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(nSize, 0u);
    CTavrelTessel::s_pfnAllocMatchmakingReply = pfnPrevious;
}

TEST_F(CTavrelTesselMultiplayerTest, PortsNameAndKeyFromTheIni)
{
    struct {
        const char* szEnabled;
        // 65537 is 0x10001, whose low 16 bits are 1, and it counts as enabled; 2 does not. A
        // disabled service gives port 0 although the ini file names 2000.
        WORD nExpected;
    } const aCases[] = { { nullptr, 2000 }, { "1", 2000 }, { "0", 0 }, { "65537", 2000 }, { "2", 0 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szEnabled ? c.szEnabled : "absent");
        CTavrelTessel& app = c.szEnabled
            ? Build({ { "GameSpy", "Port", "2000" }, { "GameSpy", "Enabled", c.szEnabled } })
            : Build({ { "GameSpy", "Port", "2000" } });
        EXPECT_EQ(app.GetMatchmakingPort(), c.nExpected);
    }

    CTavrelTessel& plain = Build({ { "Multiplayer", "Port", "47624" } });
    // 47624 does not fit a signed 16-bit number, where it would turn into -17912.
    EXPECT_EQ(plain.GetNetworkPort(), 47624);
    CString sName, sKey;
    plain.GetMatchmakingGameName(sName);
    EXPECT_STREQ(sName, "tk2vesk");
    plain.GetMatchmakingSecretKey(sKey);
    EXPECT_STREQ(sKey, "");

    CTavrelTessel& keyed = Build({ { "GameSpy", "Secret Key", "abcdef" } });
    keyed.GetMatchmakingSecretKey(sKey);
    EXPECT_STREQ(sKey, "abcdef");
    // Build empties the log, so the entries searched here are those made since. None may contain
    // the key.
    for (const std::string& s : CTestCallLog::Entries()) {
        EXPECT_EQ(s.find("abcdef"), std::string::npos) << s;
    }
}

TEST_F(CTavrelTesselMultiplayerTest, ProgressIsBroadcastInASession)
{
    CTavrelTessel& app = Build();
    CSessionNetworkDouble net;
    net.Client(1, 20, "Ana", 0, 10, "Host");
    net.Install();
    app.m_cProgressBar.m_nActionProgress = 40;
    app.m_cProgressBar.m_nActionTarget = 90;
    app.BroadcastProgressBar();
    EXPECT_TRUE(net.m_aSends.empty());
    // A joined client broadcasts its progress too, not only a host.
    OpenSession(app, FALSE);
    app.BroadcastProgressBar();
    ASSERT_EQ(net.m_aSends.size(), 1u);
    const std::vector<BYTE>& m = net.m_aSends[0].message;
    ASSERT_EQ(m.size(), 21u);
    // The three header bytes are followed by two 32-bit numbers, lowest byte first: 40 is 40, 0,
    // 0, 0 and 90 is 90, 0, 0, 0. That makes 11 of the 21 bytes; the other 10 are not compared.
    EXPECT_EQ(std::vector<BYTE>(m.begin(), m.begin() + 11), std::vector<BYTE>({ 0xFF, 'B', 'S', 40, 0, 0, 0, 90, 0, 0, 0 }));
}

TEST_F(CTavrelTesselMultiplayerTest, ClearingTheChat)
{
    CTavrelTessel& app = Build();
    app.GetTavrelMessage()->m_cChatBuffer.AddMessage("A", "one");
    app.GetTavrelMessage()->m_cChatBuffer.AddMessage("B", "two");
    // Before the engines exist the screens are skipped.
    app.ClearChatMessages();
    EXPECT_EQ(app.GetTavrelMessage()->m_cChatBuffer.GetMessageCount(), 0);
    EXPECT_EQ(app.GetTavrelMessage()->m_cChatBuffer.GetCount(), 0);

    // With them, the world screen, the lobby's two displays and the world map count from 0.
    CScreenWorld world;
    CScreenMultiPlayer lobby;
    CScreenWorldMap worldMap;
    // The four counters start from different values above 0, so each one must have been reset by
    // the call.
    world.m_nChatLinesShown = 4;
    lobby.m_nChatMessageCount = 5;
    lobby.m_nPermissionsChatMessageCount = 6;
    worldMap.m_nChatLines = 7;
    app.m_pEngineWorld = &world;
    app.m_pEngineMultiPlayer = &lobby;
    app.m_pEngineWorldMap = &worldMap;
    app.ClearChatMessages();
    app.m_pEngineWorld = NULL;
    app.m_pEngineMultiPlayer = NULL;
    app.m_pEngineWorldMap = NULL;
    EXPECT_EQ(world.m_nChatLinesShown, 0);
    EXPECT_EQ(lobby.m_nChatMessageCount, 0);
    EXPECT_EQ(lobby.m_nPermissionsChatMessageCount, 0);
    EXPECT_EQ(worldMap.m_nChatLines, 0);
}

} // namespace

namespace {

// The network thread calls the session hooks while the game loop runs its updates, with the
// message queue acting on the flags the hooks set and the chat used on both sides.
TEST_F(CTavrelTesselMultiplayerTest, ConcurrentHooksAgainstTheGameLoop)
{
    CTavrelTessel& app = Build({ { "RogerWilco", "Enabled", "1" } });
    OpenSession(app, TRUE);
    // Every round has a player leave while hosting, which needs the local player to have a slot.
    app.cNetwork.SetLocalPlayerForTest(app.cNetwork.GetLocalPlayerID(), 0);
    app.cNetwork.SetPlayerForTest(2, 33, "Di", TRUE);
    CTestCallLog::Enable(FALSE);
    const int nRounds = 300;
    std::atomic<bool> bNetworkDone { false };
    std::thread network([&] {
        const BYTE aPacket[] = { 0xFF, 'C', 18 };
        // One round is the whole life of a session, so opening and closing keep overlapping with
        // updates in different states.
        for (int i = 0; i < nRounds; i++) {
            CString s1, s2, s3;
            app.OnMultiplayerSessionOpen(s1, s2, s3);
            app.OnMultiplayerPlayerJoin(33, "Dee");
            EXPECT_TRUE(app.IsPriorityMessage(aPacket, sizeof(aPacket)));
            app.OnMultiplayerLeave(33, "Dee");
            app.OnMultiplayerSessionClosing();
            app.OnMultiplayerSessionClosed();
            app.BroadcastProgressBar();
        }
        bNetworkDone = true;
    });
    std::thread gameLoop([&] {
        LONG nShown = 0;
        // At least one step, however soon the network thread is done.
        do {
            // The class name in the call picks this class's own version and bypasses virtual
            // dispatch.
            app.CTavrelTessel::AsynchronousUpdate(0, 0, 0, 0, 0);
            app.GetTavrelMessage()->m_cChatBuffer.AddMessage("Ed", "hi");
            std::vector<std::pair<CString, CString>> aLines;
            // The position returned is handed in again the next time, while the other thread keeps
            // clearing the chat by opening sessions.
            nShown = app.GetTavrelMessage()->m_cChatBuffer.GetLinesSince(nShown, aLines);
        } while (!bNetworkDone);
    });
    // The game loop ends only after the network thread has raised its flag, so joining in this
    // order cannot block. Both threads use this function's locals and must end before it returns.
    network.join();
    gameLoop.join();
    CTestCallLog::Enable(TRUE);
    EXPECT_GT(app.m_cMessageHandler.m_nSynchronousUpdates.load(), 0u);
}

} // namespace
