// The matchmaking reporter against the test's own master server and querying socket on
// 127.0.0.1: the start and its failures, the heartbeat schedule (tick count frozen and moved by
// the test), the replies to each kind of query, the validate answer against a reference written
// from the algorithm's steps, and hostile queries.
#include "CGameSpy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "CMatchmakingPeer.h"
#include "CTestTessel.h"
#include "TempDir.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

// The application's side of the reporter: reply texts, port, game name and key as the test sets.
class CMatchmakingTestTessel : public CTestTessel {
public:
    using CTestTessel::CTestTessel;

    BYTE OnMatchmakingQuery(BYTE nQuery, BYTE** ppData, DWORD* pnSize) override
    {
        *ppData = nullptr;
        *pnSize = 0;
        if (nQuery > 3) {
            return FALSE;
        }
        const std::string& s = m_asReplies[nQuery];
        if (!s.empty()) {
            *ppData = new BYTE[s.size()];
            memcpy(*ppData, s.data(), s.size());
            *pnSize = static_cast<DWORD>(s.size());
        }
        return TRUE;
    }
    WORD GetMatchmakingPort() override { return m_nPort; }
    void GetMatchmakingGameName(CString& sName) override { sName = "tk2vesk"; }
    void GetMatchmakingSecretKey(CString& sKey) override { sKey = m_sKey.c_str(); }

    std::string m_asReplies[4] = { "\\gamename\\tk2vesk\\gamever\\b7\\location\\US",
        "\\hostname\\Camp\\hostport\\5123", "\\FrameRate\\30", "\\player_0\\No Game Loaded" };
    WORD m_nPort = 0;
    std::string m_sKey = "Qx7pLm";
};

// The validate answer straight from the steps: the key's first six characters, the RC4 key
// schedule, the generator moved by each challenge byte, then Base64 without padding.
std::string ReferenceValidate(const std::string& sChallenge, const std::string& sKey)
{
    std::string key = sKey.substr(
        0, std::min<size_t>(6, sKey.find('\0') == std::string::npos ? sKey.size() : sKey.find('\0')));
    int S[256];
    for (int i = 0; i < 256; i++) {
        S[i] = i;
    }
    int j = 0;
    for (int i = 0; i < 256; i++) {
        j = (j + S[i] + static_cast<unsigned char>(key[i % key.size()])) % 256;
        std::swap(S[i], S[j]);
    }
    int x = 0;
    int y = 0;
    std::vector<int> out;
    for (int n = 0; n < 6; n++) {
        int c = static_cast<unsigned char>(sChallenge[n]);
        x = (x + c + 1) % 256;
        y = (y + S[x]) % 256;
        std::swap(S[x], S[y]);
        out.push_back(c ^ S[(S[x] + S[y]) % 256]);
    }
    const char* szAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (int n = 0; n < 6; n += 3) {
        int v = (out[n] << 16) | (out[n + 1] << 8) | out[n + 2];
        s += szAlphabet[(v >> 18) & 63];
        s += szAlphabet[(v >> 12) & 63];
        s += szAlphabet[(v >> 6) & 63];
        s += szAlphabet[v & 63];
    }
    return s;
}

std::string QueryId(int nId, int nPacket)
{
    return "\\queryid\\" + std::to_string(nId) + "." + std::to_string(nPacket) + "\n";
}

class GameSpyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CMatchmakingTestTessel>(m_dir.Path().c_str());
        m_pApp->cNetwork.m_bSessionHosting = TRUE;
        SetMaster("127.0.0.1:" + std::to_string(m_master.Port()));
        m_pApp->m_nPort = CMatchmakingPeer::FreePort();
        PlFreezeTickCount(TRUE);
    }
    void TearDown() override
    {
        m_pApp->cGameSpy.Stop();
        CMatchmakingPeer::EndLookupHooks();
        m_pApp.reset();
        PlFreezeTickCount(FALSE);
        PlSetTickCountOffset(0);
        PlResetTestHooks();
        g_pTessel = nullptr;
    }

    void SetMaster(const std::string& sValue)
    {
        WritePrivateProfileString("GameSpy", "Master Server", sValue.c_str(), m_pApp->GetIniFileName());
    }
    void Advance(DWORD nMs)
    {
        m_nOffset += nMs;
        PlSetTickCountOffset(m_nOffset);
    }
    BOOL StartAnswered()
    {
        CMatchmakingPeer::AnswerLookupsOnThisThread();
        BOOL bStarted = Spy().Start();
        CMatchmakingPeer::EndLookupHooks();
        return bStarted;
    }
    CGameSpy& Spy() { return m_pApp->cGameSpy; }
    // Sends the query to the reporter's port and runs one update: the reply packets.
    std::vector<std::string> Ask(const std::string& sQuery)
    {
        m_browser.SendTo(static_cast<WORD>(Spy().m_nQueryPort), sQuery);
        Spy().Update();
        m_master.ReceiveAll(); // heartbeats of the update are not the point here
        return m_browser.ReceiveAll();
    }

    TempDir m_dir;
    std::unique_ptr<CMatchmakingTestTessel> m_pApp;
    CMatchmakingPeer m_master;
    CMatchmakingPeer m_browser;
    DWORD m_nOffset = 0;
};

TEST_F(GameSpyTest, ValidateMatchesTheReferenceOnFixedVectors)
{
    const struct {
        const char* szChallenge;
        const char* szKey;
    } aCases[] = {
        { "ABCDEF", "Qx7pLm" },
        { "\x00\x00\x00\x00\x00\x00", "k" },
        { "\xff\xfe\xfd\x80\x7f\x01", "longer than six" },
        { "zzzzzz", "ab\0cdef" },
    };
    for (const auto& c : aCases) {
        std::string sKey(c.szKey, c.szKey[0] == 'a' ? 7 : strlen(c.szKey));
        std::string sChallenge(c.szChallenge, 6);
        char szOut[9];
        ASSERT_TRUE(
            CGameSpy::ComputeValidate(reinterpret_cast<const BYTE*>(sChallenge.data()), sKey.c_str(), szOut));
        EXPECT_EQ(std::string(szOut), ReferenceValidate(sChallenge, std::string(sKey.c_str())));
        EXPECT_EQ(strlen(szOut), 8u);
    }
    // An empty key gives no answer: the key schedule's "mod key length" would divide by zero.
    char szOut[9];
    EXPECT_FALSE(CGameSpy::ComputeValidate(reinterpret_cast<const BYTE*>("ABCDEF"), "", szOut));
}

TEST_F(GameSpyTest, StartListensAndTheHeartbeatsFollowTheSchedule)
{
    ASSERT_TRUE(StartAnswered());
    EXPECT_TRUE(Spy().m_bReporting);
    EXPECT_EQ(Spy().m_nMasterAddress, htonl(INADDR_LOOPBACK));
    const std::string sBeat = "\\heartbeat\\" + std::to_string(m_pApp->m_nPort) + "\\gamename\\tk2vesk\\\n";
    std::string s;

    // The first update sends one at once; five more each more than 3750 ms after the last.
    Spy().Update();
    ASSERT_TRUE(m_master.Receive(s));
    EXPECT_EQ(s, sBeat);
    EXPECT_FALSE(m_master.Receive(s));
    for (int n = 2; n <= 6; n++) {
        SCOPED_TRACE(n);
        Advance(3750);
        Spy().Update();
        EXPECT_FALSE(m_master.Receive(s));
        Advance(1);
        Spy().Update();
        ASSERT_TRUE(m_master.Receive(s));
        EXPECT_EQ(s, sBeat);
    }
    // Then one every 30 s.
    Advance(3751);
    Spy().Update();
    EXPECT_FALSE(m_master.Receive(s));
    Advance(30000 - 3751);
    Spy().Update();
    EXPECT_FALSE(m_master.Receive(s));
    Advance(1);
    Spy().Update();
    ASSERT_TRUE(m_master.Receive(s));
    EXPECT_EQ(s, sBeat);

    // The state-changed form, then the stop: nothing more is sent.
    EXPECT_TRUE(Spy().SendHeartbeat(TRUE));
    ASSERT_TRUE(m_master.Receive(s));
    EXPECT_EQ(s, "\\heartbeat\\" + std::to_string(m_pApp->m_nPort) + "\\gamename\\tk2vesk\\statechanged\\\n");
    EXPECT_TRUE(Spy().Stop());
    EXPECT_FALSE(Spy().Stop());
    EXPECT_FALSE(Spy().SendHeartbeat(TRUE));
    EXPECT_FALSE(Spy().Update());
    EXPECT_EQ(Spy().m_hQuerySocket, INVALID_SOCKET);
    EXPECT_FALSE(Spy().m_bWinsockStarted);
    // Not hosting: no update either.
    ASSERT_TRUE(StartAnswered());
    m_pApp->cNetwork.m_bSessionHosting = FALSE;
    EXPECT_FALSE(Spy().Update());
    EXPECT_FALSE(Spy().SendHeartbeat(FALSE));
}

TEST_F(GameSpyTest, StartFailuresLeaveTheSessionUnlisted)
{
    std::atomic<int> nLookups { 0 };
    const struct {
        const char* szMaster;
    } aCases[] = { { "" }, { "host:0" }, { "host:70000" }, { ":27900" }, { "host:" } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szMaster);
        SetMaster(c.szMaster);
        PlHookHostLookup([&](const char*, DWORD*) {
            nLookups++;
            return 0;
        });
        EXPECT_FALSE(Spy().Start());
        EXPECT_FALSE(Spy().m_bReporting);
        EXPECT_FALSE(Spy().m_bWinsockStarted);
        EXPECT_EQ(Spy().m_hQuerySocket, INVALID_SOCKET);
        EXPECT_EQ(Spy().m_hHeartbeatSocket, INVALID_SOCKET);
    }
    EXPECT_EQ(nLookups.load(), 0);
    std::string s;
    EXPECT_FALSE(m_master.Receive(s));

    // A name that does not resolve, and a look-up that answers too late: ten waits of 300 ms,
    // then the start fails; the late answer is dropped.
    SetMaster("master.invalid");
    PlHookHostLookup([](const char*, DWORD*) { return WSAHOST_NOT_FOUND; });
    PlHookSleep(TRUE, [](DWORD) {
        MSG msg;
        if (GetMessage(&msg, NULL, CGameSpy::WM_LOOKUP_DONE, CGameSpy::WM_LOOKUP_DONE) > 0) {
            MainWndproc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        }
        // The error answer is taken by the first wait; the others find nothing more to take.
        PlHookSleep(TRUE);
    });
    EXPECT_FALSE(Spy().Start());
    EXPECT_FALSE(Spy().m_bWinsockStarted);

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    PlHookHostLookup([released](const char*, DWORD* pnAddress) {
        released.wait();
        *pnAddress = htonl(INADDR_LOOPBACK);
        return 0;
    });
    PlHookSleep(TRUE);
    PlClearHookedSleeps();
    EXPECT_FALSE(Spy().Start());
    EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>(10, 300));
    release.set_value();
    EXPECT_FALSE(Spy().m_bReporting);
    // The next start takes only its own answer.
    SetMaster("127.0.0.1");
    EXPECT_TRUE(StartAnswered());
    EXPECT_EQ(Spy().m_nMasterPort, CGameSpy::MASTER_PORT);
}

TEST_F(GameSpyTest, QueryPortZeroListensOn1470)
{
    m_pApp->m_nPort = 0;
    StartAnswered();
    EXPECT_EQ(Spy().m_nQueryPort, CGameSpy::DEFAULT_QUERY_PORT);
}

TEST_F(GameSpyTest, RepliesByQueryKind)
{
    ASSERT_TRUE(StartAnswered());
    const std::string& sBasic = m_pApp->m_asReplies[0];
    const std::string& sInfo = m_pApp->m_asReplies[1];
    const std::string& sRules = m_pApp->m_asReplies[2];
    const std::string& sPlayers = m_pApp->m_asReplies[3];
    const std::string sValidate = "\\validate\\" + ReferenceValidate("ABCDEF", m_pApp->m_sKey);
    const struct {
        std::string sQuery;
        std::vector<std::string> aPackets; // "%1" stands for the query id
    } aCases[] = {
        { "\\basic\\", { sBasic + "\\final\\" + "%1.1" } },
        { "\\basic\\\\info\\", { sBasic + "%1.1", sInfo + "\\final\\" + "%1.2" } },
        { "\\basic\\\\secure\\ABCDEF", { sBasic + sValidate + "\\final\\" + "%1.1" } },
        { "\\secure\\ABCDEF\\basic\\\\info\\",
            { sBasic + sValidate + "%1.1", sInfo + sValidate + "\\final\\%1.2" } },
        { "\\status\\", { sBasic + "%1.1", sInfo + "%1.2", sRules + "%1.3", sPlayers + "\\final\\%1.4" } },
        { "\\rules\\\\players\\", { sRules + "%1.1", sPlayers + "\\final\\%1.2" } },
        { "\\echo\\ping", { "\\echo\\ping\\final\\%1.1" } },
        // A "secure" value under 6 bytes is no challenge.
        { "\\basic\\\\secure\\ABC", { sBasic + "\\final\\%1.1" } },
        // No known key: no reply; a key at the very end of the bytes is still found.
        { "\\nothing\\", {} },
        { "\\basic", {} },
        { "\\info\\", { sInfo + "\\final\\%1.1" } },
    };
    int nId = 0;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sQuery);
        std::vector<std::string> aPackets = Ask(c.sQuery);
        nId++;
        ASSERT_EQ(aPackets.size(), c.aPackets.size());
        for (size_t i = 0; i < aPackets.size(); i++) {
            std::string sExpected = c.aPackets[i];
            size_t nAt = sExpected.find("%1");
            int nPacket = std::stoi(sExpected.substr(nAt + 3));
            sExpected = sExpected.substr(0, nAt) + QueryId(nId, nPacket);
            EXPECT_EQ(aPackets[i], sExpected);
        }
    }
}

TEST_F(GameSpyTest, QueryIdsWrapFrom99To0)
{
    ASSERT_TRUE(StartAnswered());
    for (int n = 1; n <= 101; n++) {
        std::vector<std::string> aPackets = Ask("\\basic\\");
        ASSERT_EQ(aPackets.size(), 1u);
        const int nExpected = n <= 99 ? n : n - 100;
        EXPECT_EQ(
            aPackets[0].substr(aPackets[0].size() - QueryId(nExpected, 1).size()), QueryId(nExpected, 1));
    }
}

TEST_F(GameSpyTest, HostileQueriesAndPieces)
{
    ASSERT_TRUE(StartAnswered());
    // A datagram above 256 bytes is taken off the socket and dropped; the next one is answered.
    std::vector<std::string> aPackets = Ask("\\basic\\" + std::string(300, 'x'));
    EXPECT_TRUE(aPackets.empty());
    aPackets = Ask("\\basic\\");
    ASSERT_EQ(aPackets.size(), 1u);

    // An empty key: no validate pair, the reply still goes.
    m_pApp->m_sKey.clear();
    aPackets = Ask("\\basic\\\\secure\\ABCDEF");
    ASSERT_EQ(aPackets.size(), 1u);
    EXPECT_EQ(aPackets[0].find("\\validate\\"), std::string::npos);

    // A 3000-byte piece goes in packets of at most 1400 bytes, split before a key; the pairs
    // arrive whole and in order.
    std::string sBig;
    for (int n = 0; sBig.size() < 3000; n++) {
        sBig += "\\key" + std::to_string(n) + "\\" + std::string(37, 'v');
    }
    m_pApp->m_asReplies[1] = sBig;
    m_pApp->m_sKey = "Qx7pLm";
    aPackets = Ask("\\secure\\ABCDEF\\info\\");
    ASSERT_GE(aPackets.size(), 3u);
    std::string sJoined;
    for (const std::string& sPacket : aPackets) {
        EXPECT_LE(sPacket.size(), CGameSpy::REPLY_BUFFER_SIZE);
        EXPECT_EQ(sPacket.back(), '\n');
        std::string sBody = sPacket.substr(0, sPacket.rfind("\\queryid\\"));
        for (const char* szTrailer : { "\\final\\" }) {
            if (sBody.size() >= strlen(szTrailer)
                && sBody.compare(sBody.size() - strlen(szTrailer), strlen(szTrailer), szTrailer) == 0) {
                sBody.resize(sBody.size() - strlen(szTrailer));
            }
        }
        size_t nValidate = sBody.rfind("\\validate\\");
        if (nValidate != std::string::npos && nValidate + 18 == sBody.size()) {
            sBody.resize(nValidate);
        }
        sJoined += sBody;
    }
    EXPECT_EQ(sJoined, sBig);
    EXPECT_NE(aPackets.back().find("\\final\\"), std::string::npos);

    // One pair longer than a packet is cut; nothing goes above 1400 bytes.
    m_pApp->m_asReplies[1] = "\\huge\\" + std::string(3000, 'h') + "\\after\\1";
    aPackets = Ask("\\info\\");
    ASSERT_FALSE(aPackets.empty());
    for (const std::string& sPacket : aPackets) {
        EXPECT_LE(sPacket.size(), CGameSpy::REPLY_BUFFER_SIZE);
    }
    EXPECT_NE(aPackets.back().find("\\after\\1\\final\\"), std::string::npos);

    // An echo of 1350 bytes or more is not echoed and no final packet follows; what came before
    // it has gone.
    m_pApp->m_asReplies[1] = "\\hostname\\Camp";
    std::string sQuery = "\\basic\\\\echo\\" + std::string(1350, 'e');
    Spy().ProcessQuery(htonl(INADDR_LOOPBACK), m_browser.Port(), reinterpret_cast<const BYTE*>(sQuery.data()),
        static_cast<DWORD>(sQuery.size()));
    aPackets = m_browser.ReceiveAll();
    ASSERT_EQ(aPackets.size(), 1u);
    EXPECT_EQ(aPackets[0].find("\\final\\"), std::string::npos);
    EXPECT_EQ(aPackets[0].find(m_pApp->m_asReplies[0]), 0u);
}

TEST_F(GameSpyTest, QueryValuesStopAtTheReceivedLength)
{
    const struct {
        std::string sQuery;
        const char* szKey;
        bool bFound;
        std::string sValue;
    } aCases[] = {
        { "\\secure\\ABCDEF", "secure", true, "ABCDEF" },
        { "\\secure\\ABCDEF\\basic\\", "secure", true, "ABCDEF" },
        { "\\basic\\", "basic", true, "" },
        { "\\basic", "basic", false, "" },
        { "\\echo\\x", "echo", true, "x" },
        { std::string("\\echo\\a\0b", 9), "echo", true, std::string("a\0b", 3) },
        { "", "basic", false, "" },
        { "\\base\\", "basic", false, "" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sQuery);
        BYTE* pValue = nullptr;
        DWORD nValue = 0;
        // The bytes are copied to a buffer of exactly their length (no terminator).
        std::vector<BYTE> bytes(c.sQuery.begin(), c.sQuery.end());
        EXPECT_EQ(
            CGameSpy::GetQueryValue(bytes.data(), static_cast<DWORD>(bytes.size()), c.szKey, &pValue, &nValue)
                != 0,
            c.bFound);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(pValue), nValue), c.sValue);
        delete[] pValue;
    }
}

// The game loop updates while the network thread sends the last heartbeat and stops the
// reporter, and a look-up answer of an abandoned start arrives meanwhile.
TEST_F(GameSpyTest, StopFromAnotherThreadWhileUpdating)
{
    ASSERT_TRUE(StartAnswered());
    std::atomic<bool> bStopped { false };
    std::thread network([&] {
        Spy().SendHeartbeat(TRUE);
        Spy().Stop();
        bStopped = true;
    });
    std::thread lookup([&] { Spy().OnLookupAnswer(reinterpret_cast<HANDLE>(12345)); });
    while (!bStopped) {
        m_browser.SendTo(static_cast<WORD>(CMatchmakingPeer::FreePort()), "x");
        Spy().Update();
    }
    network.join();
    lookup.join();
    EXPECT_FALSE(Spy().m_bReporting);
    EXPECT_FALSE(Spy().Update());
}

} // namespace
