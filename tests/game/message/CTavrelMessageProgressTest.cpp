// Every player's loading progress and the host's purge of the object tables: a record is stored
// under its sender's slot (a progress that cannot be drawn as none), only the host's changes the
// count-down, and only the host's purge empties a client's table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CProgressBar.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "PartyFixture.h"

// A namespace of its own: the suites are compiled together in batches.
namespace progress_status_test {
namespace {

    // Appends n in little-endian order, lowest byte first. The cast to DWORD makes the shift
    // unsigned, so 300 becomes 2C 01 00 00 and -1 becomes FF FF FF FF.
    void PutLong(std::vector<BYTE>& v, LONG n)
    {
        for (int i = 0; i < 4; i++) {
            v.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
        }
    }
    // Builds the full 21-byte record: three header bytes, progress at offset 3, target at 7, the
    // shown byte at 11, the text at 12, the host-waiting byte at 16 and the seconds at 17. Field
    // order and widths are the wire format, so a change here must match what the layer sends and
    // reads.
    std::vector<BYTE> Record(LONG nProgress, LONG nTarget, BYTE bShown, LONG nText, BYTE bHostWaiting, LONG nSeconds)
    {
        std::vector<BYTE> m { 0xFF, 'B', 'S' };
        PutLong(m, nProgress);
        PutLong(m, nTarget);
        m.push_back(bShown);
        PutLong(m, nText);
        m.push_back(bHostWaiting);
        PutLong(m, nSeconds);
        return m;
    }

    // The layer and the bar are reached through the globals on each call, so no pointer to either
    // is kept. Members are destroyed in reverse order, which takes the network double down before
    // the party world.
    class CTavrelMessageProgressTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            // This machine is Ana in slot 1; the host holds slot 0, Bob slot 2.
            m_net.Client(1, 20, "Ana", 0, 10, "Host");
            m_net.SetPlayer(2, 30, "Bob");
            m_net.Install();
            Bar().Initialize();
        }
        CTavrelMessage& Layer() { return g_pTavrelTessel->m_cTavrelMessage; }
        CProgressBar& Bar() { return g_pTessel->m_cProgressBar; }

        PartyFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

TEST_F(CTavrelMessageProgressTest, ARecordIsStoredUnderItsSendersSlotAndOnlyTheHostsCountsDown)
{
    struct SCase {
        const char* szWhat;
        INT nSlot;
        std::vector<BYTE> message;
        BOOL bStored;
        LONG nProgress; // as stored
        LONG nTarget;
        LONG nSeconds; // the local count-down afterwards
        BYTE bHostWaiting;
    };
    // One byte is removed or added around the exact 21, which shows that the length must match and
    // that a longer record is not simply cut.
    std::vector<BYTE> shortRecord = Record(1, 2, 0, 0, 0, 0);
    shortRecord.pop_back();
    std::vector<BYTE> longRecord = Record(1, 2, 0, 0, 0, 0);
    longRecord.push_back(0);
    // A client's record keeps its progress but loses its waiting state: slot 2 sends host-waiting
    // 1 and 300 seconds, and both local values stay 0. The same 300 from slot 0 is taken over. An
    // undrawable pair such as 11 of 10 is accepted but stored as 0 and 0, while a refused record
    // leaves the seeded 7 and 8.
    const SCase aCases[] = {
        { "a client's progress", 2, Record(40, 90, 1, 17556, 1, 300), TRUE, 40, 90, 0, 0 },
        { "the host's count-down of 300", 0, Record(5, 10, 0, -1, 1, 300), TRUE, 5, 10, 300, 1 },
        { "a target of 0", 2, Record(5, 0, 0, -1, 0, 0), TRUE, 0, 0, 0, 0 },
        { "a target below 0", 2, Record(5, -5, 0, -1, 0, 0), TRUE, 0, 0, 0, 0 },
        { "a progress below 0", 2, Record(-1, 10, 0, -1, 0, 0), TRUE, 0, 0, 0, 0 },
        { "a progress past the target", 2, Record(11, 10, 0, -1, 0, 0), TRUE, 0, 0, 0, 0 },
        { "20 bytes", 2, shortRecord, FALSE, 7, 8, 0, 0 },
        { "22 bytes", 2, longRecord, FALSE, 7, 8, 0, 0 },
        { "a slot outside 0..5", 6, Record(1, 2, 0, 0, 0, 0), FALSE, 7, 8, 0, 0 },
    };
    for (const SCase& c : aCases) {
        Bar().Initialize();
        Bar().m_nWaitNumber = 0;
        Bar().m_bStatusC = 0;
        // Slot 6 has no entry to look at, so that case watches slot 2 instead. The seeds 7 and 8
        // differ from every value in the records, which makes an unwanted write visible.
        const SHORT nSlot = static_cast<SHORT>(c.nSlot >= 0 && c.nSlot < 6 ? c.nSlot : 2);
        Bar().SetRemoteProgress(nSlot, 7);
        Bar().SetRemoteTarget(nSlot, 8);
        ErrLogCapture log;
        EXPECT_EQ(Layer().DispatchMessage(c.nSlot, c.message.data(), static_cast<DWORD>(c.message.size())), c.bStored)
            << c.szWhat;
        // A refusal writes exactly one log line; a progress reset to 0 counts as accepted and
        // writes none.
        EXPECT_EQ(log.NewLines(), c.bStored ? 0 : 1) << c.szWhat;
        EXPECT_EQ(Bar().GetRemoteProgress(nSlot), c.nProgress) << c.szWhat;
        EXPECT_EQ(Bar().GetRemoteTarget(nSlot), c.nTarget) << c.szWhat;
        EXPECT_EQ(Bar().m_nWaitNumber.load(), c.nSeconds) << c.szWhat;
        EXPECT_EQ(Bar().m_bStatusC.load(), c.bHostWaiting) << c.szWhat;
    }
    // The client's waiting text and byte travel with it.
    const std::vector<BYTE> m = Record(40, 90, 1, 17556, 0, 0);
    Layer().DispatchMessage(2, m.data(), static_cast<DWORD>(m.size()));
    EXPECT_EQ(Bar().GetRemoteStatus(2), 1);
    EXPECT_EQ(Bar().GetRemoteValue(2), 17556);
}

TEST_F(CTavrelMessageProgressTest, TheRecordGoesToEverybodyWithTheLocalValues)
{
    // Each field gets its own value where the types allow, so two swapped fields would change the
    // bytes compared below.
    Bar().m_nActionProgress = 3;
    Bar().m_nActionTarget = 9;
    Bar().m_bStatusB = 1;
    Bar().m_nStatusC = 17556;
    Bar().m_bStatusC = 0;
    Bar().m_nWaitNumber = 12;
    EXPECT_TRUE(Layer().SendProgressBarStatus(Bar()));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, Record(3, 9, 1, 17556, 0, 12));
    EXPECT_EQ(m_net.m_aSends[0].dwFlags, CTavrelMessage::SEND_GAME_MESSAGE | CTavrelMessage::SEND_ALL_PLAYERS);
    EXPECT_FALSE(Layer().SendPurgeObjects()); // host only
    // With the session closed the send reports failure, and the count of 1 below covers both this
    // attempt and the refused purge.
    m_net.m_bSessionOpen = FALSE;
    EXPECT_FALSE(Layer().SendProgressBarStatus(Bar()));
    EXPECT_EQ(m_net.m_aSends.size(), 1u);
}

// Only the host's purge empties a client's object table; the host itself ignores one.
TEST_F(CTavrelMessageProgressTest, OnlyTheHostsPurgeEmptiesAClientsTable)
{
    const LONG id = m_fx.Creature()->m_id;
    // Looks the creature up by taking a share and gives it back at once, so that the check itself
    // leaves no share on the object when the purge comes.
    auto present = [this, id]() {
        CGameObject* pObject = nullptr;
        if (m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return TRUE;
    };
    const std::vector<BYTE> purge { 0xFF, 'O', 'P' };
    const std::vector<BYTE> longPurge { 0xFF, 'O', 'P', 0 };
    EXPECT_FALSE(Layer().DispatchMessage(2, purge.data(), 3)); // Bob
    // The host is the right sender here, but the fourth byte makes the length wrong, so the table
    // stays.
    EXPECT_FALSE(Layer().DispatchMessage(0, longPurge.data(), 4));
    EXPECT_TRUE(present());

    CSessionNetworkDouble host;
    // Installing a second double turns this machine into the host, and its sends are collected
    // apart from those of m_net.
    host.Host(10, "Host");
    host.SetPlayer(1, 20, "Ana");
    host.Install();
    EXPECT_FALSE(Layer().DispatchMessage(1, purge.data(), 3));
    EXPECT_TRUE(present());
    EXPECT_TRUE(Layer().SendPurgeObjects());
    ASSERT_EQ(host.m_aSends.size(), 1u);
    EXPECT_EQ(host.m_aSends[0].message, purge);

    // Back to the client's view: the same three bytes that were ignored from Bob and on the host
    // now empty the table.
    m_net.Install();
    EXPECT_TRUE(Layer().DispatchMessage(0, purge.data(), 3));
    EXPECT_FALSE(present());
}

} // namespace progress_status_test
