// The per-peer sliding window: CRC, sequence arithmetic, deadlines, delivery over a lossy link,
// NAKs and timers, packing, local delivery, the redirection of a departed peer's messages, and the
// refusal of every malformed frame a peer may send.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CNetworkLinkDouble.h"
#include "CNetworkWindow.h"

namespace {

using NwBytes = std::vector<BYTE>;

WORD NwSeq(const NwBytes& f)
{
    return static_cast<WORD>((f[1] << 8) | f[2]);
}

WORD NwAck(const NwBytes& f)
{
    return static_cast<WORD>((f[3] << 8) | f[4]);
}

// Queues a message on side s's window to the other side.
void NwSend(CNetworkLinkDouble& link, int s, const NwBytes& aMessage, BYTE bCompressed = 0)
{
    CNetworkLinkEndpoint& e = link.Endpoint(s);
    ASSERT_TRUE(link.Window(s).QueueFragments(e.m_idLocal, e.m_aSlotIds[CNetworkLinkEndpoint::PEER_SLOT],
        aMessage.data(), static_cast<DWORD>(aMessage.size()), bCompressed));
}

// Every whole message waiting on a window, in order.
std::vector<NwBytes> NwFetchAll(CNetworkWindow& w)
{
    std::vector<NwBytes> a;
    while (w.HasCompleteMessage()) {
        DWORD n = 0;
        BYTE bCompressed = 0;
        BYTE* p = w.FetchMessage(nullptr, nullptr, &n, &bCompressed);
        if (p == nullptr) {
            break;
        }
        a.emplace_back(p, p + n);
        delete[] p;
    }
    return a;
}

size_t NwCountKind(const CNetworkLinkEndpoint& e, BYTE nKind)
{
    size_t n = 0;
    for (const NwBytes& f : e.m_aSent) {
        n += f[0] == nKind ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(CNetworkWindowCrc, KnownValuesAndStamp)
{
    const char* szDigits = "123456789";
    EXPECT_EQ(0x2DFD2D88u, CNetworkWindow::ComputeCRC(reinterpret_cast<const BYTE*>(szDigits), 9));
    EXPECT_EQ(0xCA6598D0u, CNetworkWindow::ComputeCRC(reinterpret_cast<const BYTE*>("abc"), 3));
    EXPECT_EQ(0u, CNetworkWindow::ComputeCRC(nullptr, 0));

    NwBytes f = NetBytes::Frame(0, 5, 4, 0, NetBytes::FirstEnvelope(1, { 1, 2, 3 }));
    EXPECT_TRUE(CNetworkWindow::CheckCRC(f.data(), static_cast<DWORD>(f.size())));
    // The CRC is stored big-endian and covers the frame with its own four bytes taken as zero.
    NwBytes z = f;
    z[6] = z[7] = z[8] = z[9] = 0;
    const DWORD crc = CNetworkWindow::ComputeCRC(z.data(), static_cast<DWORD>(z.size()));
    EXPECT_EQ(crc, (DWORD(f[6]) << 24) | (DWORD(f[7]) << 16) | (DWORD(f[8]) << 8) | f[9]);
    f[12] ^= 0x40;
    EXPECT_FALSE(CNetworkWindow::CheckCRC(f.data(), static_cast<DWORD>(f.size())));
    EXPECT_FALSE(CNetworkWindow::CheckCRC(f.data(), 9));
    BYTE small[9] = {};
    EXPECT_FALSE(CNetworkWindow::StampCRC(small, 9));
}

TEST(CNetworkWindowSequence, BetweenWrapsAtSixteenBits)
{
    struct Case {
        WORD a, b, c;
        BOOL bIn;
    };
    const Case aCases[] = {
        { 0, 0, 1, TRUE },
        { 0, 1, 1, FALSE },
        { 5, 4, 6, FALSE },
        { 5, 5, 6, TRUE },
        { 0xFFFF, 0xFFFF, 0, TRUE }, // the window straddles the wrap
        { 0xFFFF, 0, 1, TRUE },
        { 0xFFFE, 0, 1, TRUE },
        { 0xFFFE, 1, 1, FALSE },
        { 0, 0xFFFF, 1, FALSE }, // an acknowledgement of 0xFFFF frees nothing when 0 is in flight
        { 3, 3, 3, FALSE }, // an empty window holds nothing
        { 10, 9, 2, FALSE },
        { 10, 0, 2, TRUE },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.bIn, CNetworkWindow::Between(c.a, c.b, c.c)) << c.a << " " << c.b << " " << c.c;
    }
}

TEST(CNetworkWindowTimers, DeadlineClamps)
{
    // Retransmission and acknowledgement deadlines above 0xFFFFFBFF are due at once.
    EXPECT_EQ(1000u + 3200u, CNetworkWindow::ShortDeadline(1000, 3200));
    EXPECT_EQ(0xFFFFFBFFu, CNetworkWindow::ShortDeadline(0xFFFFFBFFu - 3200, 3200));
    EXPECT_EQ(0u, CNetworkWindow::ShortDeadline(0xFFFFFC00u - 3200, 3200));
    EXPECT_EQ(0u, CNetworkWindow::ShortDeadline(0xFFFFFF00u, 3200));
    // Keep-alive and inactivity deadlines that wrap stop at 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, CNetworkWindow::LongDeadline(0xFFFFFF00u, 25000));
    EXPECT_EQ(0xFFFFFFFEu, CNetworkWindow::LongDeadline(0xFFFFFFFEu - 200, 200));

    // An acknowledgement due past the clamp goes out in the very next timer check.
    CNetworkTestClock clock(0xFFFFF000u);
    CNetworkLinkDouble link;
    NwSend(link, 0, NetBytes::GameMessage('C', 1, 20, 1, true));
    link.Window(0).SendCall();
    EXPECT_EQ(0u, link.Window(0).GetTimerDeadline()); // due at once: sent again in each check
    link.Step(); // B takes the frame: its acknowledgement deadline is clamped to 0
    EXPECT_EQ(1u, NwCountKind(link.Endpoint(1), CNetworkWindow::FRAME_ACK));
    EXPECT_FALSE(link.Window(1).GetAckTimerRunning());
    EXPECT_EQ(2u, NwCountKind(link.Endpoint(0), CNetworkWindow::FRAME_DATA));
    link.Step();
    EXPECT_EQ(0u, link.Window(0).GetNumberBuffered());
    EXPECT_EQ(1u, NwFetchAll(link.Window(1)).size());

    // A keep-alive restarted within 200 ms of the wrap is clamped, and still expires once the
    // clock has wrapped and 200 ms have gone by.
    clock.SetNow(0xFFFFFFA0u);
    link.Window(0).RestartKeepAliveTimer();
    EXPECT_EQ(0xFFFFFFFFu, link.Window(0).GetKeepAliveDeadline());
    clock.SetNow(0x20);
    EXPECT_FALSE(link.Window(0).KeepAliveTimerExpired());
    clock.SetNow(0x69);
    EXPECT_TRUE(link.Window(0).KeepAliveTimerExpired());
    link.Window(0).RestartInactivityTimer();
    EXPECT_FALSE(link.Window(0).InactivityTimerExpired());
    clock.Advance(25000);
    EXPECT_FALSE(link.Window(0).InactivityTimerExpired());
    clock.Advance(1);
    EXPECT_TRUE(link.Window(0).InactivityTimerExpired());
}

// Every message arrives once and in order through loss, duplication, reordering and delay, in
// both directions at once, whatever its size (packed, fragmented, compressed by the window).
TEST(CNetworkWindowLink, DeliversEveryMessageOnceInOrderThroughFaults)
{
    struct Run {
        CNetworkLinkDouble::Faults faults;
    };
    const Run aRuns[] = {
        { { 0, 0, 0, 0 } },
        { { 7, 11, 0, 3 } },
        { { 5, 3, 4, 25 } },
        { { 2, 0, 3, 0 } },
    };
    const DWORD aSizes[] = { 0, 1, 40, 100, 953, 1010, 1030, 2097, 2997, 5000 };
    const size_t kMessages = 60;
    for (const Run& run : aRuns) {
        CNetworkTestClock clock;
        CNetworkLinkDouble link;
        link.SetFaults(run.faults);
        std::vector<NwBytes> aSent[2];
        for (DWORD i = 0; i < kMessages; ++i) {
            for (int s = 0; s < 2; ++s) {
                const DWORD nBody = aSizes[(i + s * 3) % 10];
                NwBytes m = NetBytes::GameMessage('C', static_cast<BYTE>(i), nBody, i * 2 + s, i % 3 != 0);
                NwSend(link, s, m);
                aSent[s].push_back(m);
            }
        }
        std::vector<NwBytes> aGot[2];
        for (int nStep = 0; nStep < 1000000 && (aGot[0].size() < kMessages || aGot[1].size() < kMessages);
             ++nStep) {
            link.Step();
            for (int s = 0; s < 2; ++s) {
                for (NwBytes& m : NwFetchAll(link.Window(1 - s))) {
                    aGot[s].push_back(m);
                }
            }
            clock.Advance(10);
        }
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(aSent[s].size(), aGot[s].size()) << run.faults.nDropEvery;
            for (size_t i = 0; i < aSent[s].size(); ++i) {
                ASSERT_EQ(aSent[s][i], aGot[s][i]) << "side " << s << " message " << i;
            }
        }
        EXPECT_EQ(0u, link.Window(0).GetDropCount());
        EXPECT_EQ(0u, link.Window(1).GetDropCount());
        if (run.faults.nDropEvery != 0) {
            EXPECT_GT(link.m_nLost, 0u);
        }
        // Once idle, a few more steps send nothing but keep-alives.
        EXPECT_EQ(0u, link.Window(0).GetQueueCount());
    }
}

TEST(CNetworkWindowLink, NakAndAcknowledgement)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    CNetworkWindow& a = link.Window(0);
    CNetworkWindow& b = link.Window(1);
    NwSend(link, 0, NetBytes::GameMessage('C', 1, 10, 1, true));
    a.SendCall();
    ASSERT_EQ(1u, link.Endpoint(0).m_aSent.size());
    const NwBytes data0 = link.Endpoint(0).m_aSent.back();
    EXPECT_EQ(0, data0[0]);
    EXPECT_EQ(0, NwSeq(data0));
    EXPECT_EQ(0xFFFF, NwAck(data0)); // nothing received yet
    EXPECT_EQ(1u, a.GetNumberBuffered());

    // A NAK for acknowledgement 0xFFFF asks for sequence 0 again, and frees nothing.
    const NwBytes nak = NetBytes::Frame(CNetworkWindow::FRAME_NAK, 0, 0xFFFF, 0, {});
    link.Inject(0, nak.data(), static_cast<DWORD>(nak.size()));
    ASSERT_EQ(2u, link.Endpoint(0).m_aSent.size());
    EXPECT_EQ(0, link.Endpoint(0).m_aSent.back()[0]);
    EXPECT_EQ(0, NwSeq(link.Endpoint(0).m_aSent.back()));
    EXPECT_EQ(1u, a.GetNumberBuffered());

    // The in-order frame is delivered; its acknowledgement rides the next frame B sends.
    link.Inject(1, data0.data(), static_cast<DWORD>(data0.size()));
    EXPECT_EQ(1, b.GetFrameExpected());
    EXPECT_TRUE(b.GetAckTimerRunning());
    EXPECT_EQ(1u, NwFetchAll(b).size());
    // The same frame again is out of order: one NAK, not two.
    link.Inject(1, data0.data(), static_cast<DWORD>(data0.size()));
    link.Inject(1, data0.data(), static_cast<DWORD>(data0.size()));
    EXPECT_EQ(1u, NwCountKind(link.Endpoint(1), CNetworkWindow::FRAME_NAK));
    EXPECT_EQ(0, NwAck(link.Endpoint(1).m_aSent.back()));
    EXPECT_EQ(1, b.GetFrameExpected());
    EXPECT_TRUE(NwFetchAll(b).empty());
    // The NAK acknowledges frame 0 at A.
    const NwBytes bNak = link.Endpoint(1).m_aSent.back();
    link.Inject(0, bNak.data(), static_cast<DWORD>(bNak.size()));
    EXPECT_EQ(0u, a.GetNumberBuffered());
    EXPECT_EQ(1, a.GetAckExpected());
    // An ACK with nothing in flight changes nothing.
    link.Inject(0, bNak.data(), static_cast<DWORD>(bNak.size()));
    EXPECT_EQ(1, a.GetAckExpected());
    // The next in-order frame is taken, and B may NAK again.
    NwSend(link, 0, NetBytes::GameMessage('C', 2, 10, 2, true));
    a.SendCall();
    const NwBytes data1 = link.Endpoint(0).m_aSent.back();
    EXPECT_EQ(1, NwSeq(data1));
    link.Inject(1, data1.data(), static_cast<DWORD>(data1.size()));
    EXPECT_EQ(2, b.GetFrameExpected());
    link.Inject(1, data1.data(), static_cast<DWORD>(data1.size()));
    EXPECT_EQ(2u, NwCountKind(link.Endpoint(1), CNetworkWindow::FRAME_NAK));
}

TEST(CNetworkWindowLink, RetransmissionKeepAliveAndWakeUp)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    link.SetFaults({ 1, 0, 0, 0 }); // everything is lost
    CNetworkWindow& a = link.Window(0);
    NwSend(link, 0, NetBytes::GameMessage('C', 1, 10, 1, true));
    link.Step();
    EXPECT_EQ(1u, NwCountKind(link.Endpoint(0), CNetworkWindow::FRAME_DATA));
    EXPECT_TRUE(a.GetTimerRunning());
    EXPECT_EQ(clock.Now() + 3200, a.GetTimerDeadline());
    // The step that sent has activity; the next one wakes at the retransmission deadline.
    link.Step();
    EXPECT_EQ(clock.Now() + 3200, a.GetNextWakeUp());
    // Keep-alive ACKs every 200 ms (after more than 200 ms), none before.
    clock.Advance(200);
    link.Step();
    EXPECT_EQ(0u, NwCountKind(link.Endpoint(0), CNetworkWindow::FRAME_ACK));
    clock.Advance(1);
    link.Step();
    EXPECT_EQ(1u, NwCountKind(link.Endpoint(0), CNetworkWindow::FRAME_ACK));
    // A keep-alive does not restart the retransmission timer: at 3201 ms the data goes again,
    // with its own sequence number.
    while (clock.Now() - (0x10000000u) <= 3200) {
        clock.Advance(50);
        link.Step();
    }
    EXPECT_EQ(2u, NwCountKind(link.Endpoint(0), CNetworkWindow::FRAME_DATA));
    for (const NwBytes& f : link.Endpoint(0).m_aSent) {
        EXPECT_TRUE(f[0] != CNetworkWindow::FRAME_DATA || NwSeq(f) == 0);
    }
    EXPECT_GE(NwCountKind(link.Endpoint(0), CNetworkWindow::FRAME_ACK), 10u);
    // With nothing received for 25 s the peer counts as gone.
    EXPECT_FALSE(a.InactivityTimerExpired());
    clock.Advance(25000);
    EXPECT_TRUE(a.InactivityTimerExpired());
}

TEST(CNetworkWindowPacking, SmallEnvelopesShareCompressedFrames)
{
    struct Case {
        const char* szName;
        bool bCompressible;
        DWORD nBody;
        BYTE bMessageCompressed;
        bool bExpectPacked;
        bool bExpectCompressed;
    };
    const Case aCases[] = {
        { "text", true, 37, 0, true, true },
        { "noise", false, 480, 0, true, false }, // the estimate is above 960: a raw pack of two
        { "one of 1,010", false, 1007, 0, false, false }, // 1,026 bytes: alone
        { "two fragments", true, 2097, 0, false, false },
        { "compressed message", true, 37, 1, false, false },
    };
    for (const Case& c : aCases) {
        CNetworkTestClock clock;
        CNetworkLinkDouble link;
        std::vector<NwBytes> aSent;
        for (DWORD i = 0; i < 60; ++i) {
            NwBytes m = NetBytes::GameMessage('C', static_cast<BYTE>(i), c.nBody, i, c.bCompressible);
            NwSend(link, 0, m, c.bMessageCompressed);
            aSent.push_back(m);
        }
        link.Window(0).SendCall();
        ASSERT_EQ(1u, link.Endpoint(0).m_aSent.size()) << c.szName;
        const NwBytes& f = link.Endpoint(0).m_aSent[0];
        EXPECT_LE(f.size(), c.bExpectPacked ? 1024u : 1167u) << c.szName;
        EXPECT_EQ(c.bExpectCompressed, (f[5] & CNetworkWindow::FLAG_FRAME_COMPRESSED) != 0) << c.szName;
        const size_t nLeft = link.Window(0).GetQueueCount();
        if (c.bExpectPacked) {
            EXPECT_LE(nLeft, 60u - 2) << c.szName;
        } else {
            EXPECT_EQ(c.nBody > 2000 ? 119u : 59u, nLeft) << c.szName;
        }
        if (c.bExpectCompressed) {
            // Compressed packs carry more than a raw frame could.
            EXPECT_LT(nLeft, 60u - 1024 / (c.nBody + 19)) << c.szName;
        }
        std::vector<NwBytes> aGot;
        for (int n = 0; n < 20000 && aGot.size() < aSent.size(); ++n) {
            link.Step();
            for (NwBytes& m : NwFetchAll(link.Window(1))) {
                aGot.push_back(m);
            }
            clock.Advance(50);
        }
        EXPECT_EQ(aSent, aGot) << c.szName;
    }
}

TEST(CNetworkWindowLocal, WindowToOwnPlayerDeliversWithoutSending)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    CNetworkLinkEndpoint& e = link.Endpoint(0);
    CNetworkWindow& self = e.Window(0); // slot 0 holds this machine's own id
    self.Init(0);
    const NwBytes m = NetBytes::GameMessage('M', 'S', 3000, 7, false);
    ASSERT_TRUE(self.QueueFragments(e.m_idLocal, e.m_idLocal, m.data(), static_cast<DWORD>(m.size()), 0));
    self.SendCall();
    EXPECT_TRUE(e.m_aSent.empty());
    const std::vector<NwBytes> aGot = NwFetchAll(self);
    ASSERT_EQ(1u, aGot.size());
    EXPECT_EQ(m, aGot[0]);
    // Nor does it send keep-alives.
    clock.Advance(500);
    self.CheckTimers();
    EXPECT_TRUE(e.m_aSent.empty());
}

// A departed peer's undelivered messages: those the filter accepts go to the host's window, a
// message of several fragments whole or not at all.
TEST(CNetworkWindowRedirect, AcceptedMessagesGoToTheHostWhole)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    link.SetFaults({ 1, 0, 0, 0 });
    CNetworkLinkEndpoint& e = link.Endpoint(0);
    e.m_aSlotIds[2] = 33;
    e.m_nHostSlot = 2;
    e.Window(2).Init(2);
    e.m_filter = [](const BYTE* p, DWORD n) { return n >= 3 && p[0] == 0xFF && p[2] % 2 == 0; };
    const NwBytes aMessages[] = {
        NetBytes::GameMessage('C', 0, 10, 1, true), // in flight: accepted
        NetBytes::GameMessage('C', 1, 10, 2, true), // refused
        NetBytes::GameMessage('C', 2, 2500, 3, false), // three fragments, accepted
        NetBytes::GameMessage('C', 3, 2500, 4, false), // three fragments, refused
        NetBytes::GameMessage('C', 4, 10, 5, true),
    };
    for (const NwBytes& m : aMessages) {
        NwSend(link, 0, m, 0);
    }
    // The first two go out packed in one frame (lost), the rest wait in the queue.
    e.Window().SendCall();
    EXPECT_EQ(1u, e.m_aSent.size());
    e.Window().RedirectToHost();
    EXPECT_TRUE(e.Window().IsInitialised());
    EXPECT_EQ(0u, e.Window().GetQueueCount());
    EXPECT_EQ(0u, e.Window().GetNumberBuffered());

    // The host window is this machine's view of the host: deliver its queue locally to read it.
    e.m_aSlotIds[2] = e.m_idLocal;
    e.Window(2).SendCall();
    const std::vector<NwBytes> aGot = NwFetchAll(e.Window(2));
    ASSERT_EQ(3u, aGot.size());
    EXPECT_EQ(aMessages[0], aGot[0]);
    EXPECT_EQ(aMessages[2], aGot[1]);
    EXPECT_EQ(aMessages[4], aGot[2]);
}

// Every malformed frame is dropped whole, with one log line, and changes nothing.
TEST(CNetworkWindowRefusal, MalformedFramesChangeNothing)
{
    const NwBytes aSmall = NetBytes::GameMessage('C', 9, 20, 1, true);
    const NwBytes aOver(1152, 'x');
    NwBytes aPack = NetBytes::PackEntry(aSmall);
    const NwBytes aSecond = NetBytes::PackEntry(aSmall);
    aPack.erase(aPack.begin(), aPack.begin() + 10);
    NwBytes aPackShort = aPack;
    aPackShort.insert(aPackShort.end(), aSecond.begin(), aSecond.end() - 1);
    NwBytes aPackWrongKind = aPack;
    NwBytes aTwo = NetBytes::PackEntry(aSmall);
    aTwo[13] = 2; // a count of 2 inside a pack
    aPackWrongKind.insert(aPackWrongKind.end(), aTwo.begin(), aTwo.end());
    const NwBytes aInner = NetBytes::FirstEnvelope(1, aSmall);
    NwBytes aBadCrc = NetBytes::Frame(0, 0, 0xFFFF, 0, aInner);
    aBadCrc[20] ^= 1;
    const NwBytes aGarbageZ = NetBytes::Frame(0, 0, 0xFFFF, CNetworkWindow::FLAG_FRAME_COMPRESSED,
        { 40, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0 });
    struct Case {
        const char* szName;
        NwBytes aFrame;
    };
    const Case aCases[] = {
        { "datagram of 1,168 bytes", NetBytes::Frame(0, 0, 0xFFFF, 0, NetBytes::FirstEnvelope(1, aOver)) },
        { "shorter than a header", NwBytes(9, 0) },
        { "bad CRC", aBadCrc },
        { "kind 4", NetBytes::Frame(4, 0, 0xFFFF, 0, aInner) },
        { "flags 0x04", NetBytes::Frame(0, 0, 0xFFFF, 0x04, aInner) },
        { "ACK with a payload", NetBytes::Frame(1, 0, 0xFFFF, 0, aInner) },
        { "NAK with flags", NetBytes::Frame(2, 0, 0xFFFF, 1, {}) },
        { "compressed frame declaring 4,097", NetBytes::CompressedFrame(0, 0xFFFF, aInner, 4097) },
        { "compressed frame declaring too little",
            NetBytes::CompressedFrame(0, 0xFFFF, aInner, static_cast<DWORD>(aInner.size()) + 9) },
        { "compressed frame declaring too much",
            NetBytes::CompressedFrame(0, 0xFFFF, aInner, static_cast<DWORD>(aInner.size()) + 11) },
        { "compressed frame of garbage", aGarbageZ },
        { "envelope past its end", NetBytes::Frame(0, 0, 0xFFFF, 0, NetBytes::FirstEnvelope(1, aSmall, 24)) },
        { "pack envelope past its end", NetBytes::Frame(0, 0, 0xFFFF, 0, aPackShort) },
        { "pack of a first fragment of two", NetBytes::Frame(0, 0, 0xFFFF, 0, aPackWrongKind) },
        { "count 0", NetBytes::Frame(0, 0, 0xFFFF, 0, NetBytes::FirstEnvelope(0, aSmall)) },
        { "count above the cap", NetBytes::Frame(0, 0, 0xFFFF, 0, NetBytes::FirstEnvelope(0xFFFF, aSmall)) },
        { "unknown marker", NetBytes::Frame(0, 0, 0xFFFF, 0, NetBytes::ShortEnvelope("XX", aSmall)) },
        { "no marker", NetBytes::Frame(0, 0, 0xFFFF, 0, { 'J' }) },
    };
    for (const Case& c : aCases) {
        CNetworkTestClock clock;
        CNetworkLinkDouble link;
        CNetworkWindow& b = link.Window(1);
        const DWORD dwInactivity = b.GetInactivityDeadline();
        clock.Advance(100);
        link.Inject(1, c.aFrame.data(), static_cast<DWORD>(c.aFrame.size()));
        EXPECT_EQ(1u, b.GetDropCount()) << c.szName;
        EXPECT_EQ(0, b.GetFrameExpected()) << c.szName;
        EXPECT_EQ(0u, b.GetReceiveCount()) << c.szName;
        EXPECT_FALSE(b.GetAckTimerRunning()) << c.szName;
        EXPECT_TRUE(link.Endpoint(1).m_aSent.empty()) << c.szName;
        EXPECT_EQ(dwInactivity, b.GetInactivityDeadline()) << c.szName;
    }
}

// Envelopes that are well formed one by one but do not make whole messages: the broken message
// is dropped with one log line and the list goes on.
TEST(CNetworkWindowRefusal, MisorderedEnvelopesDropOnlyTheBrokenMessage)
{
    const NwBytes m1 = NetBytes::GameMessage('M', 'a', 30, 1, true);
    const NwBytes m2 = NetBytes::GameMessage('M', 'b', 30, 2, true);
    struct Case {
        const char* szName;
        std::vector<NwBytes> aFrom10; // one data frame each, in sequence
        std::vector<NwBytes> aExpected;
    };
    const Case aCases[] = {
        { "continuation without its first fragment",
            { NetBytes::ShortEnvelope("JB", m1), NetBytes::FirstEnvelope(1, m2) }, { m2 } },
        { "first fragment of two followed by a whole message",
            { NetBytes::FirstEnvelope(2, m1), NetBytes::FirstEnvelope(1, m2) }, { m2 } },
        { "first fragment of three broken off after one continuation",
            { NetBytes::FirstEnvelope(1, m2), NetBytes::FirstEnvelope(3, m1),
                NetBytes::ShortEnvelope("JB", m1), NetBytes::FirstEnvelope(1, m2) },
            { m2, m2 } },
        { "unsequenced envelope inside a message",
            { NetBytes::FirstEnvelope(2, m1), NetBytes::ShortEnvelope("MG", m2) }, { m2 } },
    };
    for (const Case& c : aCases) {
        CNetworkTestClock clock;
        CNetworkLinkDouble link;
        WORD nSeq = 0;
        for (const NwBytes& e : c.aFrom10) {
            const NwBytes f = NetBytes::Frame(0, nSeq, 0xFFFF, 0, e);
            link.Inject(1, f.data(), static_cast<DWORD>(f.size()));
            ++nSeq;
        }
        EXPECT_EQ(nSeq, link.Window(1).GetFrameExpected()) << c.szName;
        EXPECT_EQ(1u, link.Window(1).GetDropCount()) << c.szName;
        EXPECT_EQ(c.aExpected, NwFetchAll(link.Window(1))) << c.szName;
    }
}

// Envelopes handed over directly (local delivery, notices) are checked like frames: one too short
// to hold its marker is refused without being read past its end.
TEST(CNetworkWindowRefusal, ShortEnvelopesHandedOverDirectly)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    CNetworkWindow& w = link.Window(1);
    for (DWORD n : { 0u, 4u, 6u, 11u }) {
        BYTE* p = new BYTE[n == 0 ? 1 : n]();
        EXPECT_FALSE(w.AddReceivedMessage(22, 11, p, n)) << n;
    }
    EXPECT_EQ(4u, w.GetDropCount());
    EXPECT_EQ(0u, w.GetReceiveCount());
}

// Sequence numbers wrap from 0xFFFF to 0 on both sides without a frame lost or taken twice.
TEST(CNetworkWindowSequence, SixteenBitWrapOverALongSession)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    CNetworkWindow& a = link.Window(0);
    CNetworkWindow& b = link.Window(1);
    link.SetFaults({ 1, 0, 0, 0 }); // the test carries the frames itself
    const DWORD kFrames = 0x10000 + 5;
    DWORD nGot = 0;
    for (DWORD i = 0; i < kFrames; ++i) {
        const NwBytes m
            = { 0xFF, 'C', static_cast<BYTE>(i), static_cast<BYTE>(i >> 8), static_cast<BYTE>(i >> 16) };
        // Marked compressed at message level, so that it travels alone without a pack estimate.
        NwSend(link, 0, m, 1);
        a.SendCall();
        const NwBytes f = link.Endpoint(0).m_aSent.back();
        link.Endpoint(0).m_aSent.clear();
        ASSERT_EQ(static_cast<WORD>(i), NwSeq(f));
        link.Inject(1, f.data(), static_cast<DWORD>(f.size()));
        const NwBytes ack = NetBytes::Frame(
            CNetworkWindow::FRAME_ACK, 0, static_cast<WORD>(b.GetFrameExpected() - 1), 0, {});
        link.Inject(0, ack.data(), static_cast<DWORD>(ack.size()));
        ASSERT_EQ(0u, a.GetNumberBuffered()) << i;
        DWORD n = 0;
        BYTE* p = b.FetchMessage(nullptr, nullptr, &n, nullptr);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(m, NwBytes(p, p + n));
        delete[] p;
        ++nGot;
    }
    EXPECT_EQ(kFrames, nGot);
    EXPECT_EQ(5, b.GetFrameExpected());
    EXPECT_EQ(5, a.GetNextFrameToSend());
    EXPECT_EQ(5, a.GetAckExpected());
    EXPECT_EQ(0u, b.GetDropCount());
}

// A large message through the drop and double patterns of the two-process run: each machine
// drops every nth and doubles every mth datagram of its own, or the link counts both directions
// together. The message arrives once and whole, nothing is refused, and the run ends within what
// the timers allow: a round trip per frame (the receiver acknowledges at its 200 ms keep-alive)
// and at most one retransmission time-out (3200 ms) per lost datagram. A window that stopped
// resending, or resent without end, would miss the bound.
TEST(CNetworkWindowLink, LargeMessagesThroughPeriodicLossFinishWithinTheTimers)
{
    struct Case {
        DWORD nBody;
        bool bCompressible;
        DWORD nDrop;
        DWORD nDouble;
        bool bEachSide;
    };
    const Case aCases[] = {
        { 64 * 1024, false, 7, 11, true }, // the two-process run's largest body and pattern
        { 64 * 1024, false, 7, 11, false },
        { 64 * 1024, false, 5, 3, true },
        { 64 * 1024, false, 3, 0, true },
        { 64 * 1024, false, 2, 0, true },
        { 100 * 1024, true, 7, 11, true },
        { 20 * 1024, false, 7, 11, true },
        { 8 * 1024, false, 7, 11, true },
        { 200 * 1024, false, 4, 6, false },
    };
    const DWORD kStep = 10;
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.nBody << " bytes, drop " << c.nDrop << " double " << c.nDouble
                                        << (c.bEachSide ? " per side" : " together"));
        CNetworkTestClock clock;
        CNetworkLinkDouble link;
        CNetworkLinkDouble::Faults faults;
        faults.nDropEvery = c.nDrop;
        faults.nDuplicateEvery = c.nDouble;
        faults.bEachSide = c.bEachSide;
        link.SetFaults(faults);
        // Framed as the network object frames a game message: compressed at message level.
        const NwBytes body = NetBytes::GameMessage('D', 'n', c.nBody, c.nBody, c.bCompressible);
        DWORD nFramed = 0;
        BYTE bCompressed = 0;
        BYTE* pFramed = CNetworkWindow::FrameGameMessage(
            'D', 'n', body.data() + 3, c.nBody, FALSE, &nFramed, &bCompressed);
        ASSERT_NE(nullptr, pFramed);
        const NwBytes framed(pFramed, pFramed + nFramed);
        delete[] pFramed;
        EXPECT_EQ(1, bCompressed);
        NwSend(link, 0, framed, bCompressed);
        const DWORD nFrames = CNetworkWindow::CountFragments(nFramed);

        std::vector<NwBytes> aGot;
        DWORD nElapsed = 0;
        for (; nElapsed < 3600000 && aGot.empty(); nElapsed += kStep) {
            link.Step();
            aGot = NwFetchAll(link.Window(1));
            clock.Advance(kStep);
        }
        ASSERT_EQ(1u, aGot.size());
        EXPECT_EQ(framed, aGot[0]);
        const DWORD nBound = nFrames * (CNetworkWindow::KEEP_ALIVE + 3 * kStep)
            + link.m_nLost * (CNetworkWindow::TIMEOUT + 3 * kStep);
        EXPECT_LE(nElapsed, nBound) << nFrames << " frames, " << link.m_nLost << " lost";
        // Every data frame after the first copy of each answers a loss or a doubled datagram.
        const size_t nData = NwCountKind(link.Endpoint(0), CNetworkWindow::FRAME_DATA);
        EXPECT_LE(nData, nFrames + link.m_nLost + link.m_nDoubled);
        EXPECT_GT(link.m_nLost, 0u);
        EXPECT_EQ(0u, link.Window(0).GetDropCount());
        EXPECT_EQ(0u, link.Window(1).GetDropCount());
        // Nothing more arrives: the message came once.
        for (int i = 0; i < 400; ++i) {
            link.Step();
            clock.Advance(kStep);
        }
        EXPECT_TRUE(NwFetchAll(link.Window(1)).empty());
        EXPECT_EQ(0u, link.Window(0).GetNumberBuffered());
        EXPECT_EQ(0u, link.Window(0).GetQueueCount());
    }
}
