// The signals between the machines of a session: the checks over the awaited players, the
// request and its answer, the peers' bodies refused, and the host's counted wait that removes a
// client that never answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "COmnGame.h"
#include "CScreenStart.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

// A namespace of its own: the suites are compiled together in batches.
namespace signals_test {
namespace {

    std::vector<BYTE> Signal(BYTE nType, BYTE nValue) { return { 0xFF, 'S', 'S', nType, nValue }; }
    std::vector<BYTE> Request(BYTE nValue) { return { 0xFF, 'S', 'R', nValue }; }

    class CTavrelMessageSignalsTest : public ::testing::Test {
    protected:
        void SetUp() override { m_fx.Build(); }
        void TearDown() override
        {
            for (BYTE n = 0; n < CTavrelMessage::SIGNAL_QUEUE_SIZE; n++) {
                Layer().RemoveSignals(Layer().m_nSignalQueueType[n], Layer().m_nSignalQueueSignal[n]);
            }
            PlSetTickCountOffset(0);
            PlResetTestHooks();
        }
        // This machine hosts in slot 0 with nClients clients in slots 1.. (Ana, Bob, Cara).
        void Host(int nClients)
        {
            static const char* const NAMES[] = { "Ana", "Bob", "Cara" };
            m_net = CSessionNetworkDouble();
            m_net.Host(10, "Host");
            for (int n = 0; n < nClients; n++) {
                m_net.SetPlayer(n + 1, static_cast<DWORD>(20 + 10 * n), NAMES[n]);
            }
            m_net.Install();
        }
        // This machine is Ana in slot 1; the host holds slot 0.
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, 20, "Ana", 0, 10, "Host");
            m_net.Install();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        int Queued(BYTE nType, BYTE nValue)
        {
            int n = 0;
            for (BYTE i = 0; i < CTavrelMessage::SIGNAL_QUEUE_SIZE; i++) {
                n += Layer().m_nSignalQueuePlayer[i] != 255 && Layer().m_nSignalQueueType[i] == nType
                        && Layer().m_nSignalQueueSignal[i] == nValue
                    ? 1
                    : 0;
            }
            return n;
        }

        SessionFixture m_fx;
        CSessionNetworkDouble m_net;
    };

} // namespace

// The checks over the awaited players, case by case: what is queued (by dispatch) and waiting (in
// the network) before, the checks' answers in turn, the kicks made between them, what stays
// queued afterwards.
TEST_F(CTavrelMessageSignalsTest, ChecksOverTheAwaitedPlayers)
{
    struct SEntry {
        INT nSlot;
        BYTE nValue;
    };
    struct SCase {
        const char* szWhat;
        int nClients;
        std::vector<SEntry> aQueued;
        std::vector<std::pair<std::string, BYTE>> aWaiting;
        std::vector<BYTE> aAnswers; // of CheckSignal ('S', '3'); 'k' kicks the first silent player
        std::vector<DWORD> aKicks;
        int nThreesLeft;
        int nOthersLeft; // entries of '7'
    };
    const SCase cases[] = {
        { "the host alone: complete at once, its queued entries removed", 0, { { 1, '3' }, { 2, '3' } }, {},
            { TRUE }, {}, 0, 0 },
        { "two clients sent '3', the third is silent", 3, { { 1, '3' }, { 2, '3' } }, {},
            { FALSE, 'k', TRUE }, { 40 }, 0, 0 },
        { "duplicates count once and go together", 1, { { 1, '3' }, { 1, '3' }, { 1, '7' } }, {}, { TRUE },
            {}, 0, 1 },
        { "another value of the first missing player is taken in and does not complete", 1, {},
            { { "Ana", '7' }, { "Ana", '3' } }, { FALSE, FALSE, TRUE }, {}, 0, 1 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Host(3);
        for (const SEntry& e : c.aQueued) {
            ASSERT_TRUE(Dispatch(e.nSlot, Signal('S', e.nValue)));
        }
        // The players that the case has not are gone before the check.
        for (int n = c.nClients; n < 3; n++) {
            m_net.SetPlayer(n + 1, 0, "");
        }
        for (const auto& w : c.aWaiting) {
            m_net.Queue(w.first, Signal('S', w.second));
        }
        for (BYTE nAnswer : c.aAnswers) {
            if (nAnswer == 'k') {
                EXPECT_EQ(Layer().KickPlayersWithoutSignal('S', '3'), TRUE);
                // The kicked player leaves the session.
                m_net.SetPlayer(c.nClients, 0, "");
                continue;
            }
            EXPECT_EQ(Layer().CheckSignal('S', '3'), nAnswer);
        }
        EXPECT_EQ(m_net.m_aKicks, c.aKicks);
        EXPECT_EQ(Queued('S', '3'), c.nThreesLeft);
        EXPECT_EQ(Queued('S', '7'), c.nOthersLeft);
        Layer().RemoveSignals('S', '7');
    }
}

// The check walks the queue from its start to its end across the array's end: the entries
// before the wrap and after it count.
TEST_F(CTavrelMessageSignalsTest, TheCheckReadsEntriesAcrossTheQueueEnd)
{
    Host(3);
    const BYTE nLast = static_cast<BYTE>(CTavrelMessage::SIGNAL_QUEUE_SIZE - 1);
    Layer().m_nSignalQueueStart = static_cast<BYTE>(nLast - 1);
    Layer().m_nSignalQueueEnd = Layer().m_nSignalQueueStart;
    ASSERT_TRUE(Dispatch(1, Signal('S', '3')));
    ASSERT_TRUE(Dispatch(2, Signal('S', '3')));
    EXPECT_EQ(Layer().m_nSignalQueueEnd, 0) << "the end wrapped";
    EXPECT_EQ(Layer().CheckSignal('S', '3'), FALSE) << "Cara's is missing";
    ASSERT_TRUE(Dispatch(3, Signal('S', '3')));
    EXPECT_EQ(Layer().m_nSignalQueuePlayer[0], 3) << "Cara's entry lies after the wrap";
    EXPECT_EQ(Layer().CheckSignal('S', '3'), TRUE);
    EXPECT_EQ(Queued('S', '3'), 0);
}

// The request: sent by the host only; a client answers it to the host (after telling the start
// screen that the game ends, for '6'); a body of another size, a request not from the host and
// a request reaching the host are refused without an answer.
TEST_F(CTavrelMessageSignalsTest, TheRequestAndItsAnswer)
{
    Host(2);
    EXPECT_TRUE(Layer().RequestSignal('1'));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message, Request('1'));
    EXPECT_EQ(m_net.m_aSends[0].dwFlags, 0x300u);
    EXPECT_EQ(m_net.m_aSends[0].sName, "");
    m_net.m_aSends.clear();
    EXPECT_FALSE(Dispatch(1, Request('1'))); // a client's request to the host
    EXPECT_TRUE(m_net.m_aSends.empty());

    Client();
    EXPECT_FALSE(Layer().RequestSignal('1'));
    // The fixture's application has no start screen of its own.
    CScreenStart start;
    CScreenStart* pStart = &start;
    g_pTavrelTessel->m_pEngineStart = pStart;
    pStart->m_bGameEnding = FALSE;
    struct SCase {
        const char* szWhat;
        INT nFrom;
        std::vector<BYTE> message;
        BOOL bAnswered;
        BOOL bEnding;
    };
    const SCase cases[] = {
        { "'1' from the host", 0, Request('1'), TRUE, FALSE },
        { "'6' from the host: the game ends", 0, Request('6'), TRUE, TRUE },
        { "short", 0, { 0xFF, 'S', 'R' }, FALSE, FALSE },
        { "trailing bytes", 0, { 0xFF, 'S', 'R', '6', 0 }, FALSE, FALSE },
        { "from another client", 2, Request('6'), FALSE, FALSE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        m_net.m_aSends.clear();
        pStart->m_bGameEnding = FALSE;
        EXPECT_EQ(Dispatch(c.nFrom, c.message), c.bAnswered);
        if (c.bAnswered) {
            ASSERT_EQ(m_net.m_aSends.size(), 1u);
            EXPECT_EQ(m_net.m_aSends[0].sName, "Host");
            EXPECT_EQ(m_net.m_aSends[0].message, Signal('S', c.message[3]));
        } else {
            EXPECT_TRUE(m_net.m_aSends.empty());
        }
        EXPECT_EQ(pStart->m_bGameEnding, c.bEnding);
    }
    g_pTavrelTessel->m_pEngineStart = nullptr;
}

// The peers' signals: a type other than 'C' and 'S', a body of another size and a kind the
// sender does not send here are dropped; nothing is queued.
TEST_F(CTavrelMessageSignalsTest, SignalsThatMayNotComeAreDropped)
{
    struct SCase {
        const char* szWhat;
        BOOL bHost;
        INT nFrom;
        std::vector<BYTE> message;
    };
    const SCase cases[] = {
        { "type 'X'", TRUE, 1, Signal('X', '1') },
        { "the host's type at the host", TRUE, 1, Signal('C', '1') },
        { "short", TRUE, 1, { 0xFF, 'S', 'S', 'S' } },
        { "trailing bytes", TRUE, 1, { 0xFF, 'S', 'S', 'S', '1', 0 } },
        { "a client's type at a client", FALSE, 0, Signal('S', '1') },
        { "the host's type from another client", FALSE, 2, Signal('C', '1') },
        { "no slot", TRUE, -1, Signal('S', '1') },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        if (c.bHost) {
            Host(2);
        } else {
            Client();
            m_net.SetPlayer(2, 30, "Bob");
        }
        EXPECT_FALSE(Dispatch(c.nFrom, c.message));
        EXPECT_EQ(Layer().m_nSignalQueueEnd, 0);
    }
}

// The host's counted wait with a client that never answers: the seconds left count down from the
// client time-out (the clock moved 10 s a round), then the silent client is removed and the wait
// ends; a client that answers ends it at once; a session that closes ends it with FALSE.
TEST_F(CTavrelMessageSignalsTest, TheCountedWaitRemovesASilentClient)
{
    struct SCase {
        const char* szWhat;
        BOOL bAnaAnswers;
        int nCloseAtRound; // 0: never
        BOOL bResult;
        std::vector<DWORD> aKicks;
        std::vector<DWORD> aSecondsLeft;
    };
    const SCase cases[] = {
        { "Ana answers", TRUE, 0, TRUE, {}, { 40 } },
        { "Ana silent", FALSE, 0, TRUE, { 20 }, { 40, 30, 20, 10, 0 } },
        { "the session closes", FALSE, 2, FALSE, {}, { 40, 30 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Host(1);
        Layer().m_nClientTimeout = 40;
        if (c.bAnaAnswers) {
            m_net.Queue("Ana", Signal('S', '1'));
        }
        DWORD dwClock = 0;
        int nRound = 0;
        PlSetTickCountOffset(1);
        PlHookSleep(TRUE, [&](DWORD) {
            dwClock += 10000;
            PlSetTickCountOffset(dwClock + 1);
            if (!m_net.m_aKicks.empty()) {
                m_net.SetPlayer(1, 0, ""); // the kicked player has gone
            }
            if (++nRound == c.nCloseAtRound) {
                m_net.m_bSessionOpen = FALSE;
            }
        });
        std::vector<DWORD> aSecondsLeft;
        const BOOL bResult = Layer().WaitForClientSignal('1', [&](DWORD n) { aSecondsLeft.push_back(n); });
        PlHookSleep(FALSE);
        EXPECT_EQ(bResult, c.bResult);
        EXPECT_EQ(m_net.m_aKicks, c.aKicks);
        EXPECT_EQ(aSecondsLeft, c.aSecondsLeft);
        EXPECT_EQ(Queued('S', '1'), 0);
    }
    Layer().m_nClientTimeout = 200;
    // Not the host: nothing waits.
    Client();
    EXPECT_FALSE(Layer().WaitForClientSignal('1'));
}

} // namespace signals_test
