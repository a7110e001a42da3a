// The area transition requests of a session: the host's decisions and replies, a client's poll,
// the forced party move's countdown, and the refusal of what a peer may not ask or send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CreBuilder.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace area_moves_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;
    // Ana's creature as her machine knows it.
    constexpr LONG ANA_CREATURE = 500;
    // The game's area slot of the area the host has in memory.
    constexpr BYTE HERE_SLOT = 5;

    using Bytes = std::vector<BYTE>;

    void Put(Bytes& v, DWORD n, int nBytes)
    {
        for (int i = 0; i < nBytes; i++) {
            v.push_back(static_cast<BYTE>(n >> (8 * i)));
        }
    }
    void PutText(Bytes& v, const std::string& s)
    {
        v.push_back(static_cast<BYTE>(s.size()));
        v.insert(v.end(), s.begin(), s.end());
    }

    // 'X','R' / 'X','A' of the creature (nPlayer, nObject) to (300, 200), facing 4.
    Bytes LuaMove(BYTE nSubtype, LONG nPlayer, LONG nObject, const std::string& sArea, const std::string& sPicture = "")
    {
        Bytes m { 0xFF, 'X', nSubtype };
        Put(m, static_cast<DWORD>(nPlayer), 4);
        Put(m, static_cast<DWORD>(nObject), 4);
        Put(m, 300, 4);
        Put(m, 200, 4);
        Put(m, 4, 2);
        PutText(m, sPicture);
        PutText(m, sArea);
        return m;
    }
    // 'x','R' of the creature through the travel region (0, -1: none).
    Bytes NameMove(LONG nPlayer, LONG nObject, const std::string& sArea)
    {
        Bytes m { 0xFF, 'x', 'R' };
        Put(m, static_cast<DWORD>(nPlayer), 4);
        Put(m, static_cast<DWORD>(nObject), 4);
        Put(m, 0, 4);
        Put(m, 0xFFFFFFFFu, 4);
        PutText(m, sArea);
        return m;
    }
    Bytes Panic(LONG x, const std::string& sArea)
    {
        Bytes m { 0xFF, 'X', 'P' };
        Put(m, static_cast<DWORD>(x), 4);
        Put(m, 200, 4);
        Put(m, 2, 2);
        PutText(m, "");
        PutText(m, sArea);
        return m;
    }

    class CTavrelMessageAreaMovesTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            const std::vector<BYTE> cre = CreBuilder().ScriptName("ZZWALKER").Bytes();
            m_pSprite = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
            ASSERT_TRUE(m_pSprite->IsValid());
        }
        void TearDown() override { PlResetTestHooks(); }

        // This machine hosts in slot 0; Ana holds slot 1, Bob slot 2. Ana's creature is mapped.
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
            m_pGame->m_cRemoteObjectArray.Add(ID_ANA, ANA_CREATURE, m_pSprite->m_id, FALSE);
            Settings().SetPermission(1, 1, TRUE, FALSE);
        }
        // This machine is Ana in slot 1; the creature is hers.
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.Install();
            m_pSprite->m_remotePlayerId = ID_ANA;
            m_pSprite->m_remoteObjectId = ANA_CREATURE;
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        CMultiplayerSettings& Settings() { return m_pGame->GetMultiplayerSettings(); }
        CScreenWorld& World() { return m_fx.World(); }
        BOOL Dispatch(INT nSlot, const Bytes& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        // The replies sent, as their status bytes.
        std::vector<int> Replies(BYTE nType) const
        {
            std::vector<int> a;
            for (const auto& s : m_net.m_aSends) {
                if (s.message.size() == 4 && s.message[1] == nType && s.message[2] == 'r') {
                    a.push_back(s.message[3]);
                }
            }
            return a;
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CGameSprite* m_pSprite = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// The host's answer to a client's scripted move: paused wins over every other refusal; in a
// conversation the answer is 0, or 3 while the host is inside a blocking wait; an area the host
// has loaded is 3 (nobody moves on the host). A creature it does not know, or another player's,
// is refused.
TEST_F(CTavrelMessageAreaMovesTest, TheHostDecidesAClientsScriptedMove)
{
    struct Case {
        const char* szWhat;
        BYTE bPaused;
        DWORD nMode;
        BOOL bLock;
        BYTE bInWait;
        INT nSlot;
        LONG nObject;
        int nReply;
    };
    const DWORD NORMAL = CGameSave::INPUT_MODE_NORMAL;
    const DWORD DIALOG = CGameSave::INPUT_MODE_DIALOG_WATCH;
    const DWORD CUT_SCENE = CGameSave::INPUT_MODE_DIALOG;
    // An area the host has in memory (in name only: nothing enters it).
    CGameArea here(HERE_SLOT);
    here.m_resRef = CResRef("ZZHERE");
    m_pGame->m_gameAreas[HERE_SLOT] = &here;
    const std::string sHere = "ZZHERE";
    const Case cases[] = {
        { "paused", 1, NORMAL, FALSE, 0, 1, ANA_CREATURE, 4 },
        { "paused in a conversation", 1, DIALOG, TRUE, 0, 1, ANA_CREATURE, 4 },
        { "a conversation", 0, DIALOG, FALSE, 0, 1, ANA_CREATURE, 0 },
        { "a cut scene", 0, CUT_SCENE, FALSE, 0, 1, ANA_CREATURE, 0 },
        { "the dialog lock", 0, NORMAL, TRUE, 0, 1, ANA_CREATURE, 0 },
        { "a conversation in a blocking wait", 0, DIALOG, FALSE, 1, 1, ANA_CREATURE, 3 },
        { "the dialog lock in a blocking wait", 0, NORMAL, TRUE, 1, 1, ANA_CREATURE, 3 },
        { "the area is loaded here", 0, NORMAL, FALSE, 0, 1, ANA_CREATURE, 3 },
        { "an unknown creature", 0, NORMAL, FALSE, 0, 1, ANA_CREATURE + 1, 0 },
        { "Ana's creature asked for by Bob", 0, NORMAL, FALSE, 0, 2, ANA_CREATURE, 0 },
    };
    Host();
    for (const Case& k : cases) {
        m_net.m_aSends.clear();
        World().m_bPaused = k.bPaused;
        m_pGame->GetGameSave().SetInputMode(k.nMode);
        Settings().m_bDialogLockTaken = k.bLock;
        Layer().m_bInBlockingWait = k.bInWait;
        EXPECT_TRUE(Dispatch(k.nSlot, LuaMove('R', ID_ANA, k.nObject, sHere))) << k.szWhat;
        EXPECT_EQ(Replies('X'), std::vector<int> { k.nReply }) << k.szWhat;
        EXPECT_EQ(m_net.m_aSends.size(), 1u) << k.szWhat << ": nothing is announced";
        EXPECT_EQ(m_net.m_aSends[0].sName, k.nSlot == 1 ? "Ana" : "Bob") << k.szWhat;
    }
    Layer().m_bInBlockingWait = 0;
    World().m_bPaused = 0;
    Settings().m_bDialogLockTaken = FALSE;
    m_pGame->GetGameSave().SetInputMode(NORMAL);

    // The host's own requests are decided at once, without messages.
    m_net.m_aSends.clear();
    World().m_bPaused = 1;
    EXPECT_EQ(Layer().SendLeaveAreaLuaRequestToServer(m_pSprite->m_id, 1, 2, 0, sHere.c_str(), ""), 4);
    World().m_bPaused = 0;
    EXPECT_EQ(Layer().SendLeaveAreaLuaRequestToServer(m_pSprite->m_id, 1, 2, 0, sHere.c_str(), ""), 3);
    m_pGame->GetGameSave().SetInputMode(DIALOG);
    EXPECT_EQ(Layer().SendLeaveAreaNameRequestToServer(m_pSprite->m_id, -1, sHere.c_str()), 0);
    m_pGame->GetGameSave().SetInputMode(NORMAL);
    EXPECT_TRUE(m_net.m_aSends.empty());
    m_pGame->m_gameAreas[HERE_SLOT] = nullptr;
}

// A region move is answered 1 only for a player with permission 1 outside a blocking wait and a
// conversation, for a creature it controls; else 0 and nothing moves.
TEST_F(CTavrelMessageAreaMovesTest, TheHostDecidesAClientsRegionMove)
{
    struct Case {
        const char* szWhat;
        BOOL bPermission;
        BYTE bInWait;
        DWORD nMode;
        INT nSlot;
        LONG nObject;
    };
    const Case cases[] = {
        { "without permission 1", FALSE, 0, CGameSave::INPUT_MODE_NORMAL, 1, ANA_CREATURE },
        { "in a blocking wait", TRUE, 1, CGameSave::INPUT_MODE_NORMAL, 1, ANA_CREATURE },
        { "in a conversation", TRUE, 0, CGameSave::INPUT_MODE_DIALOG_WATCH, 1, ANA_CREATURE },
        { "an unknown creature", TRUE, 0, CGameSave::INPUT_MODE_NORMAL, 1, ANA_CREATURE + 1 },
        { "another player's creature", TRUE, 0, CGameSave::INPUT_MODE_NORMAL, 2, ANA_CREATURE },
    };
    Host();
    for (const Case& k : cases) {
        m_net.m_aSends.clear();
        Settings().SetPermission(k.nSlot, 1, k.bPermission, FALSE);
        Layer().m_bInBlockingWait = k.bInWait;
        m_pGame->GetGameSave().SetInputMode(k.nMode);
        EXPECT_TRUE(Dispatch(k.nSlot, NameMove(ID_ANA, k.nObject, "ZZELSE"))) << k.szWhat;
        EXPECT_EQ(Replies('x'), std::vector<int> { 0 }) << k.szWhat;
        EXPECT_EQ(m_net.m_aSends.size(), 1u) << k.szWhat;
    }
    Layer().m_bInBlockingWait = 0;
}

// A client asks once and polls: the first poll sends the request and answers 2; a reply the
// dispatcher took first is collected without peeking; while one request waits, a second
// creature's poll collects the first's answer and sends nothing.
TEST_F(CTavrelMessageAreaMovesTest, AClientAsksOnceAndPollsForTheAnswer)
{
    Client();
    EXPECT_EQ(Layer().SendLeaveAreaLuaRequestToServer(m_pSprite->m_id, 300, 200, 4, "ZZELSE", ""), 2);
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].sName, "Host");
    EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x200u);
    // An empty picture name travels as a zero length byte.
    EXPECT_EQ(m_net.m_aSends[0].message, LuaMove('R', ID_ANA, ANA_CREATURE, "ZZELSE"));
    EXPECT_EQ(Layer().SendLeaveAreaLuaRequestToServer(m_pSprite->m_id, 300, 200, 4, "ZZELSE", ""), 2);
    EXPECT_EQ(m_net.m_aSends.size(), 1u);

    EXPECT_TRUE(Dispatch(0, Bytes { 0xFF, 'X', 'r', 3 }));
    const int nPeeks = m_net.m_nPeeks;
    EXPECT_EQ(Layer().SendLeaveAreaLuaRequestToServer(m_pSprite->m_id, 300, 200, 4, "ZZELSE", ""), 3);
    EXPECT_EQ(m_net.m_nPeeks, nPeeks);
    EXPECT_EQ(Layer().m_bLeaveAreaLuaPending, 0);

    // Two creatures at once: the second poll collects the first request's answer, fetched here.
    m_net.m_aSends.clear();
    const std::vector<BYTE> cre = CreBuilder().ScriptName("ZZOTHER").Bytes();
    CGameSprite* pOther = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
    EXPECT_EQ(Layer().SendLeaveAreaNameRequestToServer(m_pSprite->m_id, m_pSprite->m_id, "ZZELSE"), 2);
    m_net.Queue("Host", Bytes { 0xFF, 'x', 'r', 1 });
    EXPECT_EQ(Layer().SendLeaveAreaNameRequestToServer(pOther->m_id, pOther->m_id, "ZZELSE"), 1);
    EXPECT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(Layer().m_bLeaveAreaNamePending, 0);

    // Replies from another slot, of another size or out of the table are dropped.
    Layer().ClearLeaveAreaLua();
    for (const Bytes& m : { Bytes { 0xFF, 'X', 'r', 1, 0 }, Bytes { 0xFF, 'X', 'r', 5 } }) {
        EXPECT_FALSE(Dispatch(0, m));
    }
    EXPECT_FALSE(Dispatch(2, Bytes { 0xFF, 'X', 'r', 1 }));
    EXPECT_EQ(Layer().m_bLeaveAreaLuaReplied, 0);
}

// The forced party move: sent twice before the countdown ends, only the later destination is
// used, 180 ticks after the later request reached the host.
TEST_F(CTavrelMessageAreaMovesTest, AForcedMoveSentTwiceKeepsTheLaterOne)
{
    Host();
    CTimerWorld& clock = m_pGame->GetWorldTimer();
    clock.m_gameTime = 1000;
    EXPECT_TRUE(Dispatch(1, Panic(111, "ZZFIRST")));
    clock.m_gameTime = 1050;
    EXPECT_TRUE(Dispatch(2, Panic(222, "ZZLATER")));
    EXPECT_EQ(World().m_bLeaveAreaLuaPanicPending, 1);
    EXPECT_EQ(World().m_nLeaveAreaLuaPanicTime, 1050u + CTavrelMessage::LEAVEAREALUA_PANIC_DELAY);
    EXPECT_EQ(World().m_ptLeaveAreaLuaPanic.x, 222);
    EXPECT_EQ(World().m_nLeaveAreaLuaPanicFace, 2);
    EXPECT_EQ(World().m_sLeaveAreaLuaPanicArea, CString("ZZLATER"));

    // A client asks the host.
    Client();
    EXPECT_TRUE(Layer().SendLeaveAreaLuaPanic(222, 200, 2, "ZZLATER", ""));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, Panic(222, "ZZLATER"));
}

// Bodies a peer may not send: names too long or empty, bytes short or left over, and the host's
// kinds from another slot; each is dropped without a reply or a change.
TEST_F(CTavrelMessageAreaMovesTest, MalformedBodiesAreDropped)
{
    struct Case {
        const char* szWhat;
        BOOL bHost;
        INT nSlot;
        Bytes message;
    };
    Bytes trailing = LuaMove('R', ID_ANA, ANA_CREATURE, "ZZELSE");
    trailing.push_back(0);
    Bytes shortBody = LuaMove('R', ID_ANA, ANA_CREATURE, "ZZELSE");
    shortBody.pop_back();
    Bytes nameAnnouncement = NameMove(ID_ANA, ANA_CREATURE, "ZZELSE");
    nameAnnouncement[2] = 'A';
    const Case cases[] = {
        { "an area name of 9", TRUE, 1, LuaMove('R', ID_ANA, ANA_CREATURE, "ZZELSEWHE") },
        { "an empty area name", TRUE, 1, LuaMove('R', ID_ANA, ANA_CREATURE, "") },
        { "a picture name of 9", TRUE, 1, LuaMove('R', ID_ANA, ANA_CREATURE, "ZZELSE", "ZZPICTURE") },
        { "a byte left over", TRUE, 1, trailing },
        { "a byte short", TRUE, 1, shortBody },
        { "a region move of 9", TRUE, 1, NameMove(ID_ANA, ANA_CREATURE, "ZZELSEWHE") },
        { "a panic of 9", TRUE, 1, Panic(1, "ZZELSEWHE") },
        { "a request on a client", FALSE, 0, LuaMove('R', ID_ANA, ANA_CREATURE, "ZZELSE") },
        { "an announcement from Bob", FALSE, 2, LuaMove('A', ID_ANA, ANA_CREATURE, "ZZELSE") },
        { "a region announcement on the host", TRUE, 1, nameAnnouncement },
    };
    for (const Case& k : cases) {
        if (k.bHost) {
            Host();
        } else {
            Client();
            m_net.SetPlayer(2, ID_BOB, "Bob");
        }
        World().m_bLeaveAreaLuaPanicPending = 0;
        EXPECT_FALSE(Dispatch(k.nSlot, k.message)) << k.szWhat;
        EXPECT_TRUE(m_net.m_aSends.empty()) << k.szWhat;
        EXPECT_EQ(World().m_bLeaveAreaLuaPanicPending, 0) << k.szWhat;
    }
}

} // namespace area_moves_test
