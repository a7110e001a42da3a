// The session's one dialog lock and the host's pause arbitration: the host's own requests, a
// client's request and the host's answer, a reply nobody takes, an owner that has left, the pause
// requests the host ignores, the pause state a client follows, and the bodies that may not come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMessageHandler.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionFixture.h"

// A namespace of its own: the suites are compiled together in batches.
namespace dialog_lock_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;

    std::vector<BYTE> Packet(BYTE nType, BYTE nSubtype, std::vector<BYTE> body = {})
    {
        std::vector<BYTE> message { 0xFF, nType, nSubtype };
        message.insert(message.end(), body.begin(), body.end());
        return message;
    }

    class CTavrelMessageDialogTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            // Ana and Bob may talk and pause unless a case says otherwise.
            for (INT n = 1; n <= 2; n++) {
                Settings().m_pPermissions[n].SetPermission(CMultiplayerSettings::PERMISSION_DIALOG, TRUE);
                Settings().m_pPermissions[n].SetPermission(4, TRUE);
            }
        }
        void TearDown() override
        {
            Layer().SendDialogEnd();
            Settings().m_bDialogLockTaken = 0;
            Settings().m_idDialogLockOwner = 0;
            CNetwork& app = g_pTessel->cNetwork;
            app.m_bSessionOpen = FALSE;
            app.m_bSessionHosting = FALSE;
        }
        // This machine hosts in slot 0; Ana holds slot 1, Bob slot 2.
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
            Mirror(TRUE);
        }
        // This machine is Ana in slot 1; the host holds slot 0, Bob slot 2.
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
            Mirror(FALSE);
        }
        // The world screen's pause toggle asks the application's network object.
        static void Mirror(BOOL bHost)
        {
            CNetwork& app = g_pTessel->cNetwork;
            app.m_bSessionOpen = TRUE;
            app.m_bSessionHosting = bHost;
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        CMultiplayerSettings& Settings() { return m_pGame->GetMultiplayerSettings(); }
        CScreenWorld& World() { return m_fx.World(); }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        // The sends since the last call, each as "name:" and the whole packet.
        std::vector<std::pair<std::string, std::vector<BYTE>>> Sends()
        {
            std::vector<std::pair<std::string, std::vector<BYTE>>> a;
            for (const auto& s : m_net.m_aSends) {
                a.emplace_back(s.sName, s.message);
            }
            m_net.m_aSends.clear();
            return a;
        }
        using SendList = std::vector<std::pair<std::string, std::vector<BYTE>>>;

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// The lock's edges, one after another: the host asking while Bob owns the lock gets 3 at once;
// Ana asking then gets 2 and, after the round trip, 0; without the dialog permission she gets 3
// for a dialog that needs it and the lock for one that does not; Bob's end of his dialog gives
// the lock back, a stranger's end does not.
TEST_F(CTavrelMessageDialogTest, TheLockGoesToOneMachineAtATime)
{
    Host();
    EXPECT_EQ(Layer().RequestDialog(0), CTavrelMessage::DIALOG_GRANTED); // free: the host's own
    EXPECT_EQ(Settings().m_idDialogLockOwner, ID_HOST);
    EXPECT_TRUE(Layer().SendDialogEnd());
    EXPECT_EQ(Settings().m_bDialogLockTaken, 0);

    Settings().m_bDialogLockTaken = 1;
    Settings().m_idDialogLockOwner = ID_BOB;
    EXPECT_EQ(Layer().RequestDialog(0), CTavrelMessage::DIALOG_LOCK_TAKEN);

    // Ana's request: 2 while it travels, the host refuses it (the lock is Bob's), 0 at Ana's.
    Client();
    EXPECT_EQ(Layer().RequestDialog(0), CTavrelMessage::DIALOG_WAITING);
    EXPECT_EQ(Sends(), (SendList { { "Host", Packet('D', 'R', { 0 }) } }));
    EXPECT_EQ(Layer().RequestDialog(0), CTavrelMessage::DIALOG_WAITING); // sent once
    EXPECT_TRUE(Sends().empty());
    Host();
    EXPECT_TRUE(Dispatch(1, Packet('D', 'R', { 0 })));
    const SendList reply = Sends();
    EXPECT_EQ(reply, (SendList { { "Ana", Packet('D', 'r', { 0 }) } }));
    Client();
    Layer().m_bDialogRequestPending = 1;
    m_net.Queue("Host", reply[0].second);
    EXPECT_EQ(Layer().RequestDialog(0), CTavrelMessage::DIALOG_REFUSED);
    EXPECT_EQ(Layer().m_bDialogRequestPending, 0);

    // Bob ends his dialog; a player that does not own the lock cannot give it back.
    Host();
    EXPECT_TRUE(Dispatch(1, Packet('D', 'C', { 1 })));
    EXPECT_EQ(Settings().m_bDialogLockTaken, 1);
    EXPECT_TRUE(Dispatch(2, Packet('D', 'C', { 1 })));
    EXPECT_EQ(Settings().m_bDialogLockTaken, 0);

    // The dialog permission: 3 for a dialog that needs it, the lock for one that does not.
    Settings().m_pPermissions[1].SetPermission(CMultiplayerSettings::PERMISSION_DIALOG, FALSE);
    EXPECT_TRUE(Dispatch(1, Packet('D', 'R', { 1 })));
    EXPECT_EQ(Sends(), (SendList { { "Ana", Packet('D', 'r', { 3 }) } }));
    EXPECT_EQ(Settings().m_bDialogLockTaken, 0);
    EXPECT_TRUE(Dispatch(1, Packet('D', 'R', { 0 })));
    EXPECT_EQ(Sends(), (SendList { { "Ana", Packet('D', 'r', { 1 }) } }));
    EXPECT_EQ(Settings().m_idDialogLockOwner, ID_ANA);

    // Busy: inside a blocking wait, or in a dialog input mode, the host refuses.
    Settings().m_bDialogLockTaken = 0;
    Layer().m_bInBlockingWait = 1;
    EXPECT_TRUE(Dispatch(2, Packet('D', 'R', { 0 })));
    Layer().m_bInBlockingWait = 0;
    m_pGame->m_gameSave.m_mode = 0x182;
    EXPECT_TRUE(Layer().IsHostBusy());
    EXPECT_TRUE(Dispatch(2, Packet('D', 'R', { 0 })));
    EXPECT_EQ(Layer().RequestDialog(0), CTavrelMessage::DIALOG_REFUSED);
    m_pGame->m_gameSave.m_mode = 0;
    EXPECT_EQ(Sends(), (SendList { { "Bob", Packet('D', 'r', { 0 }) }, { "Bob", Packet('D', 'r', { 0 }) } }));
    EXPECT_EQ(Settings().m_bDialogLockTaken, 0);
}

// A granted reply that nobody takes: after five message passes it is still waiting, the sixth
// gives the lock back ('D','C'), and the host releases it.
TEST_F(CTavrelMessageDialogTest, AReplyNobodyTakesExpiresAfterFivePasses)
{
    Host();
    Settings().m_bDialogLockTaken = 1;
    Settings().m_idDialogLockOwner = ID_ANA;
    Client();
    EXPECT_EQ(Layer().RequestDialog(0), CTavrelMessage::DIALOG_WAITING);
    EXPECT_TRUE(Dispatch(0, Packet('D', 'r', { 1 })));
    Sends();
    // The message passes run with the application's network closed: only the expiry acts.
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    for (int nPass = 1; nPass <= 5; nPass++) {
        handler.AsynchronousUpdate();
        EXPECT_TRUE(Sends().empty()) << nPass;
        EXPECT_EQ(Layer().m_nDialogReplyUpdates, 5 - nPass) << nPass;
    }
    handler.AsynchronousUpdate();
    EXPECT_EQ(Sends(), (SendList { { "Host", Packet('D', 'C', { 1 }) } }));
    EXPECT_EQ(Layer().m_bDialogRequestPending, 0);
    EXPECT_EQ(Layer().m_bDialogReplyReturned, 0);
    Host();
    EXPECT_TRUE(Dispatch(1, Packet('D', 'C', { 1 })));
    EXPECT_EQ(Settings().m_bDialogLockTaken, 0);
}

// The host takes an idle lock back: an owner that has left loses it at once; a present owner is
// told ('D','K') and gives it back unless it is in a dialog.
TEST_F(CTavrelMessageDialogTest, AnIdleLockIsTakenBack)
{
    Host();
    Settings().m_bDialogLockTaken = 1;
    Settings().m_idDialogLockOwner = ID_BOB;
    EXPECT_TRUE(Layer().KickDialogOwner());
    EXPECT_EQ(Sends(), (SendList { { "Bob", Packet('D', 'K') } }));
    EXPECT_EQ(Settings().m_bDialogLockTaken, 1);
    m_net.SetPlayer(2, 0, ""); // Bob leaves
    EXPECT_TRUE(Layer().KickDialogOwner());
    EXPECT_TRUE(Sends().empty());
    EXPECT_EQ(Settings().m_bDialogLockTaken, 0);
    EXPECT_EQ(Settings().m_idDialogLockOwner, 0u);

    Client();
    m_pGame->m_gameSave.m_mode = 0x502;
    EXPECT_TRUE(Dispatch(0, Packet('D', 'K')));
    EXPECT_TRUE(Sends().empty()); // still talking
    m_pGame->m_gameSave.m_mode = 0;
    EXPECT_TRUE(Dispatch(0, Packet('D', 'K')));
    EXPECT_EQ(Sends(), (SendList { { "Host", Packet('D', 'C', { 1 }) } }));
}

// The host's answer to a pause request, case by case: carried out (the state to every player,
// for Ana, unconditional), or ignored.
TEST_F(CTavrelMessageDialogTest, PauseRequestsTheHostIgnores)
{
    struct SCase {
        const char* szWhat;
        BYTE bWanted;
        BYTE bPausedBefore, bHeldPaused;
        DWORD nMode;
        BYTE bLockTaken;
        BOOL bAllowed;
        BOOL bCarriedOut;
    };
    const SCase cases[] = {
        { "pause", 1, 0, 0, 0, 0, TRUE, TRUE },
        { "the state the host is in already", 0, 0, 0, 0, 0, TRUE, FALSE },
        { "in a dialog mode", 1, 0, 0, 0x502, 0, TRUE, FALSE },
        { "the lock taken", 1, 0, 0, 0, 1, TRUE, FALSE },
        { "without the pause permission", 1, 0, 0, 0, 0, FALSE, FALSE },
        { "paused and held paused", 0, 1, 1, 0, 0, TRUE, FALSE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Host();
        World().m_bPaused = c.bPausedBefore;
        World().m_bHardPaused = c.bHeldPaused;
        World().m_nLastPauseTime = 0xFFFFFFFFu;
        World().m_nLastUnpauseTime = 0xFFFFFFFFu;
        m_pGame->m_gameSave.m_mode = c.nMode;
        Settings().m_bDialogLockTaken = c.bLockTaken;
        Settings().m_pPermissions[1].SetPermission(4, c.bAllowed);
        EXPECT_TRUE(Dispatch(1, Packet('Q', 'R', { 0, c.bWanted })));
        const SendList expected = c.bCarriedOut
            ? SendList { { "", Packet('Q', 'A', { c.bHeldPaused, c.bWanted, ID_ANA, 0, 0, 0, 0, 1 }) } }
            : SendList {};
        EXPECT_EQ(Sends(), expected);
        EXPECT_EQ(World().m_bPaused.load(), c.bCarriedOut ? c.bWanted : c.bPausedBefore);
        Settings().m_bDialogLockTaken = 0;
        m_pGame->m_gameSave.m_mode = 0;
        World().m_bPaused = 0;
        World().m_bHardPaused = 0;
        m_pGame->m_worldTime.StartTime();
    }
    // A client's request goes to the host.
    Client();
    EXPECT_TRUE(Layer().RequestPause(1, 1));
    EXPECT_EQ(Sends(), (SendList { { "Host", Packet('Q', 'R', { 1, 1 }) } }));
}

// A client follows the host's pause state: its own state with the unconditional byte 0 changes
// nothing; with 1 the toggle's text shows again; another state is taken; the held-paused byte is
// always taken.
TEST_F(CTavrelMessageDialogTest, AClientFollowsTheHostsPauseState)
{
    struct SCase {
        const char* szWhat;
        BYTE bPausedBefore;
        BYTE bHeld, bPaused, bUnconditional;
        BYTE bPausedAfter;
        BOOL bText;
    };
    const SCase cases[] = {
        { "its own state, applied only on a change", 0, 0, 0, 0, 0, FALSE },
        { "its own state, unconditional", 1, 0, 1, 1, 1, TRUE },
        { "paused by the host", 0, 1, 1, 0, 1, TRUE },
        { "running again", 1, 0, 0, 0, 0, TRUE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Client();
        World().m_bPaused = c.bPausedBefore;
        World().m_bHardPaused = 1 - c.bHeld;
        CTestCallLog::Clear();
        EXPECT_TRUE(Dispatch(0, Packet('Q', 'A', { c.bHeld, c.bPaused, ID_HOST, 0, 0, 0, 0, c.bUnconditional })));
        EXPECT_EQ(World().m_bPaused.load(), c.bPausedAfter);
        EXPECT_EQ(World().m_bHardPaused.load(), c.bHeld);
        EXPECT_EQ(!CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayTextColored").empty(), c.bText);
        World().m_bPaused = 0;
        World().m_bHardPaused = 0;
        m_pGame->m_worldTime.StartTime();
    }
}

// What may not come: each is dropped and changes nothing.
TEST_F(CTavrelMessageDialogTest, BodiesThatMayNotComeAreDropped)
{
    struct SCase {
        const char* szWhat;
        BOOL bHost;
        INT nFrom;
        std::vector<BYTE> message;
    };
    const SCase cases[] = {
        { "a dialog request without its byte", TRUE, 1, Packet('D', 'R') },
        { "a dialog request from an empty slot", TRUE, 4, Packet('D', 'R', { 0 }) },
        { "a dialog request at a client", FALSE, 0, Packet('D', 'R', { 0 }) },
        { "a reply from another client", FALSE, 2, Packet('D', 'r', { 1 }) },
        { "a reply of 2", FALSE, 0, Packet('D', 'r', { 2 }) },
        { "a reply with trailing bytes", FALSE, 0, Packet('D', 'r', { 1, 0 }) },
        { "a kick from another client", FALSE, 2, Packet('D', 'K') },
        { "a kick with a body", FALSE, 0, Packet('D', 'K', { 0 }) },
        { "a dialog's end without its byte", TRUE, 1, Packet('D', 'C') },
        { "a pause request without its state", TRUE, 1, Packet('Q', 'R', { 0 }) },
        { "a pause state from another client", FALSE, 2, Packet('Q', 'A', { 1, 1, 0, 0, 0, 0, 0, 1 }) },
        { "a pause state cut short", FALSE, 0, Packet('Q', 'A', { 1, 1, 0, 0, 0, 0, 0 }) },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        if (c.bHost) {
            Host();
        } else {
            Client();
        }
        Settings().m_bDialogLockTaken = 1;
        Settings().m_idDialogLockOwner = ID_ANA;
        World().m_bPaused = 0;
        World().m_bHardPaused = 0;
        EXPECT_FALSE(Dispatch(c.nFrom, c.message));
        EXPECT_TRUE(Sends().empty());
        EXPECT_EQ(Settings().m_bDialogLockTaken, 1);
        EXPECT_EQ(Layer().m_bDialogReplyReturned, 0);
        EXPECT_EQ(World().m_bPaused.load(), 0);
        EXPECT_EQ(World().m_bHardPaused.load(), 0);
    }
    Settings().m_bDialogLockTaken = 0;
    Settings().m_idDialogLockOwner = 0;
}

} // namespace dialog_lock_test
