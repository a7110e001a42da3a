// The message handler: AddMessage's comm types outside and inside a session, the sends to the
// controller, the priority test, the drain and the second per-frame step.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "COmnGame.h"
#include "MessageTestWorld.h"

namespace {

using Runs = std::vector<std::string>;

class CMessageHandlerTest : public ::testing::Test {
protected:
    CTestGameMessage* Message(const char* szName, SHORT nCommType, LONG target, BYTE nSubtype = 100)
    {
        return new CTestGameMessage(szName, nCommType, nSubtype, target, target);
    }
    MessageTestWorld m_world;
};

// Outside a session nothing is sent: 1, 2, 4 and 6 run at the next update in queue order, 3 and 5
// are deleted unrun, other comm types answer -1.
TEST_F(CMessageHandlerTest, OutsideASessionTypesThreeAndFiveAreDeletedTheOthersRunInOrder)
{
    LONG id = m_world.AddObject(0);
    struct Case {
        SHORT nCommType;
        BOOL bLocalOnly;
        SHORT nResult;
    };
    const Case aCases[] = { { 1, FALSE, 0 }, { 2, FALSE, 0 }, { 3, FALSE, 0 }, { 4, FALSE, 0 }, { 5, FALSE, 0 },
        { 6, FALSE, 1 }, { 1, TRUE, 1 }, { 3, TRUE, 1 }, { 5, TRUE, 1 }, { 6, TRUE, 1 }, { 0, FALSE, -1 },
        { 7, TRUE, -1 } };
    for (const Case& c : aCases) {
        std::string sName = std::to_string(c.nCommType) + (c.bLocalOnly ? "L" : "");
        EXPECT_EQ(m_world.m_handler.AddMessage(Message(sName.c_str(), c.nCommType, id), c.bLocalOnly), c.nResult)
            << sName;
    }
    EXPECT_TRUE(CTestGameMessage::Runs().empty()) << "nothing runs before the next update";
    m_world.m_handler.AsynchronousUpdate();
    EXPECT_EQ(CTestGameMessage::Runs(), (Runs { "1", "2", "4", "6", "1L", "6L" }));
    EXPECT_TRUE(m_world.m_network.m_aSends.empty());
    // A comm type 1 message whose target is gone is dropped with -1.
    m_world.DeleteObject(id);
    EXPECT_EQ(m_world.m_handler.AddMessage(Message("gone", 1, id), FALSE), -1);
    EXPECT_EQ(m_world.m_handler.AddMessage(Message("none", 1, CGameObjectArray::INVALID_INDEX), FALSE), -1);
    m_world.m_handler.AsynchronousUpdate();
    EXPECT_EQ(CTestGameMessage::Runs().size(), 6u);
}

// Inside a session: where each comm type runs and to whom it goes, for a target this machine
// controls and one that player 20 controls.
TEST_F(CMessageHandlerTest, InsideASessionEachCommTypeRunsAndTravelsAsItsTableSays)
{
    m_world.OpenSession(10, 0, TRUE);
    m_world.m_network.SetPlayer(1, 20, "Other");
    LONG mine = m_world.AddObject(10);
    LONG theirs = m_world.AddObject(20);
    struct Case {
        SHORT nCommType;
        BOOL bMine;
        BOOL bLocalOnly;
        BOOL bRuns;
        const char* szSentTo; // nullptr: not sent; "": to every player
        DWORD dwFlags;
    };
    const Case aCases[] = {
        { 1, TRUE, FALSE, TRUE, nullptr, 0 },
        { 1, FALSE, FALSE, FALSE, "Other", 0x200 },
        { 1, FALSE, TRUE, TRUE, nullptr, 0 },
        { 2, TRUE, FALSE, TRUE, "", 0x300 },
        { 2, FALSE, FALSE, TRUE, nullptr, 0 },
        { 3, TRUE, FALSE, FALSE, "", 0x300 },
        { 3, FALSE, FALSE, FALSE, nullptr, 0 },
        { 3, TRUE, TRUE, FALSE, nullptr, 0 },
        { 4, TRUE, FALSE, TRUE, "", 0x300 },
        { 4, FALSE, FALSE, TRUE, "", 0x300 },
        { 5, FALSE, FALSE, FALSE, "", 0x300 },
        { 5, TRUE, TRUE, FALSE, nullptr, 0 },
        { 6, FALSE, FALSE, TRUE, nullptr, 0 },
    };
    for (const Case& c : aCases) {
        std::string sName = std::to_string(c.nCommType) + (c.bMine ? " mine" : " theirs") + (c.bLocalOnly ? " local" : "");
        CTestGameMessage::Runs().clear();
        m_world.m_network.m_aSends.clear();
        m_world.m_handler.AddMessage(Message(sName.c_str(), c.nCommType, c.bMine ? mine : theirs, 33), c.bLocalOnly);
        m_world.m_handler.AsynchronousUpdate();
        EXPECT_EQ(CTestGameMessage::Runs().size(), c.bRuns ? 1u : 0u) << sName;
        if (c.szSentTo == nullptr) {
            EXPECT_TRUE(m_world.m_network.m_aSends.empty()) << sName;
            continue;
        }
        ASSERT_EQ(m_world.m_network.m_aSends.size(), 1u) << sName;
        const auto& send = m_world.m_network.m_aSends[0];
        EXPECT_EQ(send.sName, c.szSentTo) << sName;
        EXPECT_EQ(send.dwFlags, c.dwFlags) << sName;
        EXPECT_EQ(send.nType, 'C');
        EXPECT_EQ(send.nSubType, 33);
        // The body: the target reference (controller, its id there) and the class's byte.
        ASSERT_EQ(send.aBody.size(), 9u) << sName;
        EXPECT_EQ(send.aBody[0], c.bMine ? 10 : 20);
        EXPECT_EQ(send.aBody[8], 0x5A);
    }
}

// SendToController: to the host when the controller has left; back to the queue when that host
// is this machine and the send fails; -1 for an area's placeholder controller (the controller id
// of an area in memory; another negative id is a departed controller like any other).
TEST_F(CMessageHandlerTest, SendToControllerFallsBackToTheHostAndDropsAreaPlaceholders)
{
    struct Case {
        const char* szName;
        BOOL bHostHere;
        BOOL bSendResult;
        LONG nController;
        SHORT nResult;
        const char* szSentTo;
        BOOL bRunsHere;
    };
    const Case aCases[] = {
        { "controller left, remote host", FALSE, TRUE, 30, 0, "Host", FALSE },
        { "controller left, host here, send fails", TRUE, FALSE, 30, 0, "Local", TRUE },
        { "controller left, host here, send taken", TRUE, TRUE, 30, 0, "Local", FALSE },
        { "area placeholder", FALSE, TRUE, -3, -1, nullptr, FALSE },
        { "negative id of no area", FALSE, TRUE, -4, 0, "Host", FALSE },
    };
    // An area in memory whose objects answer to its controller id -3.
    CGameArea* pArea = new CGameArea(3);
    pArea->m_nLoadPlayerId = -3;
    m_world.Game().m_gameAreas[3] = pArea;
    for (const Case& c : aCases) {
        MessageTestWorld& world = m_world;
        world.m_network = CTestMessageNetwork();
        CTestGameMessage::Runs().clear();
        world.OpenSession(10, 1, c.bHostHere);
        if (!c.bHostHere) {
            world.m_network.SetPlayer(0, 5, "Host");
            world.m_network.m_nHostSlot = 0;
        }
        world.m_network.m_bSendResult = c.bSendResult;
        LONG id = world.AddObject(static_cast<DWORD>(c.nController));
        EXPECT_EQ(world.m_handler.AddMessage(Message(c.szName, 1, id), FALSE), c.nResult) << c.szName;
        world.m_handler.AsynchronousUpdate();
        if (c.szSentTo == nullptr) {
            EXPECT_TRUE(world.m_network.m_aSends.empty()) << c.szName;
        } else {
            ASSERT_EQ(world.m_network.m_aSends.size(), 1u) << c.szName;
            EXPECT_EQ(world.m_network.m_aSends[0].sName, c.szSentTo) << c.szName;
            EXPECT_EQ(world.m_network.m_aSends[0].dwFlags, 0x200u) << c.szName;
        }
        EXPECT_EQ(CTestGameMessage::Runs().size(), c.bRunsHere ? 1u : 0u) << c.szName;
    }
    m_world.Game().m_gameAreas[3] = nullptr;
    delete pArea;
}

TEST_F(CMessageHandlerTest, PriorityMessagesAreTheFifteenSubtypesOfGamePackets)
{
    const std::vector<int> aPriority = { 0, 1, 5, 8, 12, 18, 27, 28, 39, 40, 44, 45, 52, 57, 58 };
    for (int n = 0; n < 256; n++) {
        BYTE aPacket[] = { 0xFF, 'C', static_cast<BYTE>(n) };
        BOOL bExpected = std::find(aPriority.begin(), aPriority.end(), n) != aPriority.end();
        EXPECT_EQ(m_world.m_handler.IsPriorityMessage(aPacket, 3), bExpected) << n;
    }
    const BYTE aNotFramed[] = { 0x41, 'C', 0 };
    const BYTE aSession[] = { 0xFF, 'M', 0 };
    const BYTE aShort[] = { 0xFF, 'C' };
    EXPECT_FALSE(m_world.m_handler.IsPriorityMessage(aNotFramed, 3));
    EXPECT_FALSE(m_world.m_handler.IsPriorityMessage(aSession, 3));
    EXPECT_FALSE(m_world.m_handler.IsPriorityMessage(aShort, 2));
    EXPECT_FALSE(m_world.m_handler.IsPriorityMessage(nullptr, 0));
}

// A message queued by a running message runs in the same drain; one queued while a received
// packet is handled runs at the start of the next pass.
TEST_F(CMessageHandlerTest, QueuedDuringTheDrainRunsNowQueuedByAReceivedPacketRunsNextPass)
{
    m_world.OpenSession(10, 0, FALSE);
    LONG id = m_world.AddObject(10);
    CMessageHandler& handler = m_world.m_handler;
    auto* pFirst = Message("first", 6, id);
    pFirst->m_fnOnRun = [&] { handler.AddMessage(Message("added by first", 6, id), FALSE); };
    handler.AddMessage(pFirst, FALSE);
    handler.AddMessage(Message("second", 6, id), FALSE);
    m_world.m_session.m_fnOnSessionMessage = [&] { handler.AddMessage(Message("added by packet", 6, id), FALSE); };
    m_world.m_network.Arrive(1, { 0xFF, 'M', 'S', 1, 2 });
    handler.AsynchronousUpdate();
    EXPECT_EQ(CTestGameMessage::Runs(), (Runs { "first", "second", "added by first" }));
    handler.AsynchronousUpdate();
    EXPECT_EQ(CTestGameMessage::Runs(), (Runs { "first", "second", "added by first", "added by packet" }));
}

// A run that empties the queue (the game is destroyed) deletes what was queued before it; what it
// queued afterwards still runs in the drain.
TEST_F(CMessageHandlerTest, ClearingTheQueueFromARunDropsTheOldMessages)
{
    LONG id = m_world.AddObject(0);
    CMessageHandler& handler = m_world.m_handler;
    auto* pFirst = Message("first", 6, id);
    pFirst->m_fnOnRun = [&] {
        handler.ClearMessages();
        handler.AddMessage(Message("after clear", 6, id), FALSE);
    };
    handler.AddMessage(pFirst, FALSE);
    handler.AddMessage(Message("cleared", 6, id), FALSE);
    handler.AsynchronousUpdate();
    EXPECT_EQ(CTestGameMessage::Runs(), (Runs { "first", "after clear" }));
    handler.ClearMessages();
    handler.ClearMessages();
    EXPECT_TRUE(handler.m_lMessages.empty());
}

// The dialog reply's countdown: set to 5 when the reply arrives, 4 after that pass, and the fifth
// pass after it ends the dialog.
TEST_F(CMessageHandlerTest, AnUntakenDialogReplyEndsTheDialogOnTheFifthPassAfterItArrived)
{
    CTestSessionLayer& session = m_world.m_session;
    session.m_bDialogPending = TRUE;
    session.m_bDialogReplyArrived = TRUE;
    session.m_nDialogCountdown = CMessageHandler::DIALOG_REPLY_COUNTDOWN;
    m_world.m_handler.AsynchronousUpdate();
    EXPECT_EQ(session.m_nDialogCountdown, 4);
    for (int nPass = 1; nPass <= 5; nPass++) {
        EXPECT_TRUE(session.m_aCalls.empty()) << nPass;
        m_world.m_handler.AsynchronousUpdate();
    }
    EXPECT_EQ(session.m_aCalls, (std::vector<std::string> { "dialog end" }));
    // Without a pending request nothing counts.
    session.m_aCalls.clear();
    session.m_bDialogPending = FALSE;
    session.m_nDialogCountdown = 0;
    m_world.m_handler.AsynchronousUpdate();
    EXPECT_EQ(session.m_nDialogCountdown, 0);
    EXPECT_TRUE(session.m_aCalls.empty());
}

// The host's bookkeeping after receiving, and the second step's close request and closed session.
TEST_F(CMessageHandlerTest, TheSecondStepClosesOnRequestAndAfterTheSessionClosed)
{
    CTestSessionLayer& session = m_world.m_session;
    CTestMessageNetwork& network = m_world.m_network;
    m_world.OpenSession(10, 0, TRUE);
    m_world.m_handler.AsynchronousUpdate();
    EXPECT_EQ(session.m_aCalls, (std::vector<std::string> { "purge", "objects" }));

    session.m_aCalls.clear();
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(session.m_aCalls, (std::vector<std::string> { "listing" }));
    EXPECT_TRUE(network.m_aCloses.empty());

    session.m_bCloseRequest = TRUE;
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(network.m_aCloses, (std::vector<BOOL> { TRUE }));
    EXPECT_FALSE(session.m_bCloseRequest);

    // The session closed by the network layer while it was still open here: closed at once.
    m_world.OpenSession(10, 0, FALSE);
    session.m_bSessionClosed = TRUE;
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(network.m_aCloses, (std::vector<BOOL> { TRUE, TRUE }));
    EXPECT_FALSE(session.m_bSessionClosed);
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(network.m_aCloses.size(), 2u);
}

// A new player on the host: the settings go out and the character slots are demanded once saving
// is allowed or the arbitration lock is set; the lock's rise alone demands the slots.
TEST_F(CMessageHandlerTest, TheHostResendsSettingsForANewPlayerAndDemandsSlotsWhenTheLockRises)
{
    CTestSessionLayer& session = m_world.m_session;
    m_world.OpenSession(10, 0, TRUE);
    session.m_bArbitrationLock = TRUE;
    m_world.Game().m_bResendMultiplayerSettings = TRUE;
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(session.m_aCalls, (std::vector<std::string> { "listing", "settings", "demand slots" }));
    EXPECT_FALSE(m_world.Game().m_bResendMultiplayerSettings);
    EXPECT_EQ(m_world.m_handler.m_bPrevArbitrationLock, 1);
    // The lock held: no new demand.
    session.m_aCalls.clear();
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(session.m_aCalls, (std::vector<std::string> { "listing" }));
    // The lock newly raised: the slots are demanded.
    session.m_aCalls.clear();
    m_world.m_handler.m_bPrevArbitrationLock = 0;
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(session.m_aCalls, (std::vector<std::string> { "listing", "demand slots" }));
    // No new player and no lock: nothing besides the listing.
    session.m_aCalls.clear();
    session.m_bArbitrationLock = FALSE;
    m_world.m_handler.SynchronousUpdate();
    EXPECT_EQ(session.m_aCalls, (std::vector<std::string> { "listing" }));
    EXPECT_EQ(m_world.m_handler.m_bPrevArbitrationLock, 0);
}

// The record of run messages is trimmed in one pass: the oldest done entries go until the limit
// is left, pending ones stay wherever they lie, the order is kept, and each kept entry is moved at
// most once however many go (a trim of thousands of entries at once stays linear).
TEST_F(CMessageHandlerTest, TheRecordIsTrimmedOldestFirstInOnePass)
{
    // An entry that counts the moves made of it; negative values are pending entries.
    struct SEntry {
        INT nValue = 0;
        INT* pMoves = nullptr;
        SEntry(INT n, INT* p)
            : nValue(n)
            , pMoves(p)
        {
        }
        SEntry(SEntry&& o) noexcept
            : nValue(o.nValue)
            , pMoves(o.pMoves)
        {
            (*pMoves)++;
        }
        SEntry& operator=(SEntry&& o) noexcept
        {
            nValue = o.nValue;
            pMoves = o.pMoves;
            (*pMoves)++;
            return *this;
        }
    };
    INT nMoves = 0;
    const INT nEntries = 20000;
    std::vector<SEntry> lEntries;
    lEntries.reserve(nEntries);
    for (INT n = 0; n < nEntries; n++) {
        lEntries.emplace_back(n % 100 == 7 ? -n : n, &nMoves);
    }
    nMoves = 0;
    CMessageHandler::PruneOldest(lEntries, 5, [](const SEntry& e) { return e.nValue >= 0; });
    EXPECT_LE(nMoves, nEntries);
    std::vector<INT> aKept;
    for (const SEntry& e : lEntries) {
        aKept.push_back(e.nValue);
    }
    std::vector<INT> aExpected;
    for (INT n = 0; n < nEntries; n++) {
        if (n % 100 == 7 || n >= nEntries - 5) {
            aExpected.push_back(n % 100 == 7 ? -n : n);
        }
    }
    EXPECT_EQ(aKept, aExpected);
    // At or under the limit nothing moves.
    nMoves = 0;
    CMessageHandler::PruneOldest(lEntries, 5, [](const SEntry& e) { return e.nValue >= 0; });
    EXPECT_EQ(nMoves, 0);
    EXPECT_EQ(lEntries.size(), aExpected.size());
}

} // namespace
