// Game message framing: message-level compression from 960 bytes, fragments of 1,024 bytes, the
// envelopes, fetching in order and by type and subtype, notices, and the inflation of messages
// from a peer with its refusals.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "CNetworkLinkDouble.h"
#include "CNetworkWindow.h"

namespace {

using NfBytes = std::vector<BYTE>;

// Runs the static framing calls of CNetworkWindow and the queues of single windows over an
// in-process link. Outgoing bytes pass through FrameGameMessage and QueueFragments and are checked
// in the queue. Incoming ones reach a receive list through SendCall on the player's own window,
// through injected frames or through AddReceivedMessage, and are then peeked and fetched. Framed,
// inflated and fetched buffers are arrays that the tests delete. Header numbers are big-endian, so
// NfU16BE reads 04 00 as 1,024; it checks no bounds, and i + 1 must lie inside the array.
WORD NfU16BE(const NfBytes& a, size_t i)
{
    return static_cast<WORD>((a[i] << 8) | a[i + 1]);
}

NfBytes NfInflate(const NfBytes& aCompressed)
{
    DWORD n = static_cast<DWORD>(aCompressed.size());
    // n goes in as the compressed size and comes back as the inflated one, so it must be read only
    // after the call. A refusal becomes an empty vector, which a caller can't tell from an empty
    // result.
    BYTE* p = CNetworkWindow::UncompressMessage(aCompressed.data(), &n, 0);
    if (p == nullptr) {
        return {};
    }
    NfBytes a(p, p + n);
    delete[] p;
    return a;
}

// A window of this machine's own player: what is queued is delivered into its receive list.
struct NfLocalWindow {
    CNetworkTestClock clock;
    // Members are initialised in the order they are declared, and both w and id are taken from
    // link, so link has to stay above them.
    CNetworkLinkDouble link;
    CNetworkWindow& w;
    DWORD id;
    NfLocalWindow()
        : w(link.Endpoint(0).Window(0))
        , id(link.Endpoint(0).m_idLocal)
    {
        w.Init(0);
    }
    void Queue(const NfBytes& m, BYTE bCompressed = 0)
    {
        // A failed ASSERT returns from Queue only; the calling test carries on. The bytes reach
        // the receive list when the test calls SendCall, not here.
        ASSERT_TRUE(w.QueueFragments(id, id, m.data(), static_cast<DWORD>(m.size()), bCompressed));
    }
};

} // namespace

TEST(CNetworkFraming, FragmentsOfOneKilobyte)
{
    struct Case {
        DWORD nSize;
        std::vector<DWORD> aPayloads;
    };
    // A fragment of 1,024 is cut off while at least 1,152 bytes remain, and the rest goes out
    // whole, so a tail under 128 bytes never travels alone. For 2,175 bytes, one cut leaves 1,151,
    // which is the last fragment; for 1,152, one cut leaves 128.
    const Case aCases[] = {
        { 0, { 0 } },
        { 1007, { 1007 } },
        { 1010, { 1010 } }, // one "JM" of count 1, 1,026 bytes long
        { 1151, { 1151 } },
        { 1152, { 1024, 128 } },
        { 2047, { 1024, 1023 } },
        { 2100, { 1024, 1076 } },
        { 2175, { 1024, 1151 } },
        { 3000, { 1024, 1024, 952 } },
        { 3100, { 1024, 1024, 1052 } },
        { 4096, { 1024, 1024, 1024, 1024 } },
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.aPayloads.size(), CNetworkWindow::CountFragments(c.nSize)) << c.nSize;
        CNetworkTestClock clock;
        CNetworkLinkDouble link;
        CNetworkWindow& w = link.Window(0);
        const NfBytes m = NetBytes::GameMessage('C', 3, c.nSize >= 3 ? c.nSize - 3 : 0, c.nSize, false);
        // GameMessage is asked for at least the three header bytes, so the cut to nSize is what
        // makes the empty message of the first case. That one still queues a single envelope with
        // no payload.
        const NfBytes aMessage(m.begin(), m.begin() + c.nSize);
        ASSERT_TRUE(w.QueueFragments(11, 22, aMessage.data(), c.nSize, 0));
        ASSERT_EQ(c.aPayloads.size(), w.GetQueueCount()) << c.nSize;
        NfBytes aJoined;
        for (size_t j = 0; j < c.aPayloads.size(); ++j) {
            const NfBytes e = w.GetQueuedEnvelope(j);
            // The first envelope has two more 16-bit words than the others: the fragment count at
            // offset 12 and its own payload size at 14. The later ones start their payload at 12.
            const DWORD nHeader = j == 0 ? 16 : 12;
            ASSERT_EQ(c.aPayloads[j] + nHeader, e.size()) << c.nSize << " fragment " << j;
            EXPECT_EQ(j == 0 ? 'M' : 'B', e[11]);
            EXPECT_EQ('J', e[10]);
            EXPECT_EQ(0, e[5]);
            if (j == 0) {
                EXPECT_EQ(c.aPayloads.size(), NfU16BE(e, 12));
                EXPECT_EQ(c.aPayloads[0], NfU16BE(e, 14));
            }
            aJoined.insert(aJoined.end(), e.begin() + nHeader, e.end());
        }
        EXPECT_EQ(aMessage, aJoined);
    }
    // Beyond 16 MiB nothing is queued.
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    NfBytes aHuge(16 * 1024 * 1024 + 1, 0);
    // The limit is checked on the whole message, before any fragment is queued: the count below
    // stays 0 rather than showing a partly queued message.
    EXPECT_FALSE(link.Window(0).QueueFragments(11, 22, aHuge.data(), static_cast<DWORD>(aHuge.size()), 0));
    EXPECT_EQ(0u, link.Window(0).GetQueueCount());
}

TEST(CNetworkFraming, CompressedFromNineHundredSixtyBytes)
{
    struct Case {
        DWORD nBody;
        bool bCompressible;
        BYTE bExpectCompressed;
    };
    // The threshold applies to the framed size, which is the body plus three header bytes: 957 + 3
    // = 960 is compressed, 956 + 3 = 959 is not. Whether the body shrinks plays no part in the
    // choice.
    const Case aCases[] = {
        { 0, true, 0 },
        { 956, true, 0 }, // framed 959
        { 957, true, 1 }, // framed 960
        { 957, false, 1 }, // incompressible bodies fit the worst-case buffer
        { 5000, false, 1 },
        { 100000, true, 1 },
    };
    for (const Case& c : aCases) {
        const NfBytes m = NetBytes::GameMessage('P', 'd', c.nBody, c.nBody, c.bCompressible);
        DWORD nSize = 0;
        // Neither 0 nor 1, so the check fails if the call leaves the mark unwritten.
        BYTE bCompressed = 9;
        BYTE* p
            = CNetworkWindow::FrameGameMessage('P', 'd', m.data() + 3, c.nBody, FALSE, &nSize, &bCompressed);
        ASSERT_NE(nullptr, p) << c.nBody;
        const NfBytes framed(p, p + nSize);
        delete[] p;
        EXPECT_EQ(c.bExpectCompressed, bCompressed) << c.nBody;
        // The three header bytes stay readable either way.
        EXPECT_EQ(0xFF, framed[0]);
        EXPECT_EQ('P', framed[1]);
        EXPECT_EQ('d', framed[2]);
        if (bCompressed) {
            // Bytes 3 to 6 hold the inflated length of the body alone, without the header. A body
            // of 957 gives 00 00 03 BD.
            EXPECT_EQ(c.nBody,
                (DWORD(framed[3]) << 24) | (DWORD(framed[4]) << 16) | (DWORD(framed[5]) << 8) | framed[6]);
            EXPECT_EQ(m, NfInflate(framed)) << c.nBody;
        } else {
            EXPECT_EQ(m, framed);
        }
    }
    // Already compressed data is framed as it is.
    const NfBytes body = { 1, 2, 3 };
    DWORD nSize = 0;
    BYTE bCompressed = 0;
    // With TRUE the size stays 3 + 3 = 6: no length is put in and the small size doesn't matter,
    // yet the mark is set to 1.
    BYTE* p = CNetworkWindow::FrameGameMessage('C', 1, body.data(), 3, TRUE, &nSize, &bCompressed);
    EXPECT_EQ(6u, nSize);
    EXPECT_EQ(1, bCompressed);
    delete[] p;
    // The raw form: [u32 BE length][stream].
    const NfBytes raw = NetBytes::GameMessage('x', 'y', 2000, 5, true);
    DWORD nRaw = 0;
    BYTE* pRaw = CNetworkWindow::CompressMessage(raw.data(), static_cast<DWORD>(raw.size()), FALSE, &nRaw);
    ASSERT_NE(nullptr, pRaw);
    const NfBytes aRaw(pRaw, pRaw + nRaw);
    delete[] pRaw;
    // The length comes first here, and its top byte is 0 for any size below 16 MiB, while the
    // framed form starts with 0xFF. NfInflate is given both forms without being told which.
    EXPECT_EQ(0, aRaw[0]);
    EXPECT_EQ(raw, NfInflate(aRaw));
}

TEST(CNetworkFraming, InflationRefusesWhatDoesNotMatch)
{
    const NfBytes m = NetBytes::GameMessage('C', 7, 3000, 1, true);
    DWORD nSize = 0;
    BYTE bCompressed = 0;
    BYTE* p = CNetworkWindow::FrameGameMessage('C', 7, m.data() + 3, 3000, FALSE, &nSize, &bCompressed);
    const NfBytes good(p, p + nSize);
    delete[] p;
    // Copies the good message and replaces only its length field, leaving the stream intact, so a
    // refusal can only come from the length.
    auto withLength = [&](DWORD n) {
        NfBytes a = good;
        a[3] = static_cast<BYTE>(n >> 24);
        a[4] = static_cast<BYTE>(n >> 16);
        a[5] = static_cast<BYTE>(n >> 8);
        a[6] = static_cast<BYTE>(n);
        return a;
    };
    NfBytes garbage = good;
    // Starts at 7, after the three header bytes and the four of the length, so both stay valid and
    // only the stream is spoilt.
    for (size_t i = 7; i < garbage.size(); ++i) {
        garbage[i] = static_cast<BYTE>(i * 7);
    }
    struct Case {
        const char* szName;
        NfBytes a;
    };
    // The framed form needs 7 bytes before its stream and the raw form 4, so 6 and 3 bytes are
    // each one short. The stream inflates to 3,000 bytes, and a stated length of 3,001 or 2,999 is
    // refused: the two must agree exactly.
    const Case aCases[] = {
        { "empty", {} },
        { "framed, shorter than its length", NfBytes(good.begin(), good.begin() + 6) },
        { "raw, shorter than its length", { 0, 0, 1 } },
        { "above 16 MiB", withLength(16 * 1024 * 1024 + 1) },
        { "one byte more than it inflates to", withLength(3001) },
        { "one byte less than it inflates to", withLength(2999) },
        { "not a stream", garbage },
        { "cut short", NfBytes(good.begin(), good.end() - 5) },
    };
    for (const Case& c : aCases) {
        DWORD n = static_cast<DWORD>(c.a.size());
        EXPECT_EQ(nullptr, CNetworkWindow::UncompressMessage(c.a.data(), &n, 3)) << c.szName;
        // A refusal leaves the size as it was passed in, so callers must go by the NULL and not by
        // the size.
        EXPECT_EQ(c.a.size(), n) << c.szName;
    }
    // The unchanged message still inflates, which shows that the refusals above come from the
    // changes made to it.
    EXPECT_EQ(m, NfInflate(good));
}

TEST(CNetworkFraming, FetchInOrderAndByTypeAndSubtype)
{
    NfLocalWindow lw;
    const NfBytes a = NetBytes::GameMessage('M', 'a', 100, 1, true);
    const NfBytes b = NetBytes::GameMessage('M', 'b', 2500, 2, false);
    const NfBytes c = NetBytes::GameMessage('M', 'c', 10, 3, true);
    lw.Queue(a);
    lw.Queue(b);
    lw.Queue(c);
    lw.w.SendCall();
    EXPECT_TRUE(lw.w.PeekSpecificMessage('M', 'c'));
    EXPECT_FALSE(lw.w.PeekSpecificMessage('M', 'd'));
    DWORD n = 0;
    DWORD idFrom = 0;
    DWORD idTo = 0;
    BYTE bCompressed = 7;
    // By type and subtype: the messages before it stay in place.
    BYTE* p = lw.w.FetchSpecificMessage('M', 'b', &idFrom, &idTo, &n, &bCompressed);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(b, NfBytes(p, p + n));
    EXPECT_EQ(lw.id, idFrom);
    EXPECT_EQ(lw.id, idTo);
    EXPECT_EQ(0, bCompressed);
    delete[] p;
    // The count is of envelopes, not messages. The 2,503 bytes of b took three (1,024, 1,024 and
    // 455), all removed by the fetch, which leaves one each for a and c.
    EXPECT_EQ(2u, lw.w.GetReceiveCount());
    // Takes the oldest complete message, whatever its type; outputs the caller doesn't want may be
    // NULL.
    p = lw.w.FetchMessage(nullptr, nullptr, &n, nullptr);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(a, NfBytes(p, p + n));
    delete[] p;
    EXPECT_FALSE(lw.w.PeekSpecificMessage('M', 'b'));
    EXPECT_EQ(nullptr, lw.w.FetchSpecificMessage('M', 'b', nullptr, nullptr, &n, nullptr));
}

// A message whose fragments are not all there: FALSE and NULL, the messages before it kept.
TEST(CNetworkFraming, IncompleteMessageWaits)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    CNetworkWindow& w = link.Window(1);
    const NfBytes early = NetBytes::GameMessage('M', 'a', 20, 1, true);
    const NfBytes big = NetBytes::GameMessage('M', 'b', 3000, 2, false);
    // The second message is 3,003 bytes, announced as three fragments of 1,024, 1,024 and 955.
    // Only the first two are sent here, and later fragments carry no count of their own.
    const std::vector<NfBytes> aFrom10 = {
        NetBytes::FirstEnvelope(1, early),
        NetBytes::FirstEnvelope(3, NfBytes(big.begin(), big.begin() + 1024)),
        NetBytes::ShortEnvelope("JB", NfBytes(big.begin() + 1024, big.begin() + 2048)),
    };
    WORD nSeq = 0;
    for (const NfBytes& e : aFrom10) {
        const NfBytes f = NetBytes::Frame(0, nSeq++, 0xFFFF, 0, e);
        link.Inject(1, f.data(), static_cast<DWORD>(f.size()));
    }
    DWORD n = 0;
    EXPECT_FALSE(w.PeekSpecificMessage('M', 'b'));
    EXPECT_EQ(nullptr, w.FetchSpecificMessage('M', 'b', nullptr, nullptr, &n, nullptr));
    // The failed peek and fetch took nothing out: the list still holds the early message and both
    // fragments.
    EXPECT_EQ(3u, w.GetReceiveCount());
    EXPECT_TRUE(w.PeekSpecificMessage('M', 'a'));
    BYTE* p = w.FetchMessage(nullptr, nullptr, &n, nullptr);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(early, NfBytes(p, p + n));
    delete[] p;
    EXPECT_FALSE(w.HasCompleteMessage());
    EXPECT_EQ(nullptr, w.FetchMessage(nullptr, nullptr, &n, nullptr));
    // The last fragment completes it.
    const NfBytes f = NetBytes::Frame(
        0, nSeq, 0xFFFF, 0, NetBytes::ShortEnvelope("JB", NfBytes(big.begin() + 2048, big.end())));
    link.Inject(1, f.data(), static_cast<DWORD>(f.size()));
    EXPECT_TRUE(w.PeekSpecificMessage('M', 'b'));
    DWORD idFrom = 0;
    p = w.FetchSpecificMessage('M', 'b', &idFrom, nullptr, &n, nullptr);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(big, NfBytes(p, p + n));
    EXPECT_EQ(link.Endpoint(0).m_idLocal, idFrom);
    delete[] p;
    EXPECT_EQ(0u, w.GetDropCount());
}

// A message compressed at message level keeps its header readable in the envelopes, so a peek
// by type and subtype finds it before inflation; the fetch hands back the compressed mark.
TEST(CNetworkFraming, CompressedMessageFoundByTypeAndInflated)
{
    NfLocalWindow lw;
    const NfBytes m = NetBytes::GameMessage('R', 'f', 60000, 4, true);
    DWORD nSize = 0;
    BYTE bCompressed = 0;
    BYTE* p = CNetworkWindow::FrameGameMessage('R', 'f', m.data() + 3, 60000, FALSE, &nSize, &bCompressed);
    ASSERT_EQ(1, bCompressed);
    lw.Queue(NfBytes(p, p + nSize), 1);
    delete[] p;
    lw.w.SendCall();
    EXPECT_TRUE(lw.w.PeekSpecificMessage('R', 'f'));
    DWORD n = 0;
    BYTE bMark = 0;
    p = lw.w.FetchSpecificMessage('R', 'f', nullptr, nullptr, &n, &bMark);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, bMark);
    // The fetch joins the fragments but doesn't inflate them; the mark tells the caller to do
    // that.
    const NfBytes got = NfInflate(NfBytes(p, p + n));
    delete[] p;
    EXPECT_EQ(m, got);
}

// A notice this machine gives itself: a 3-character name and an 8-character text make 13 bytes,
// carried in an unsequenced "MG" envelope of the system window.
TEST(CNetworkFraming, NoticeOfThirteenBytes)
{
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    CNetworkWindow& sys = link.Endpoint(0).Window(5);
    sys.Init(CNetworkWindow::SYSTEM_SLOT);
    const char szNotice[] = "\x03Ann\x08has left";
    const NfBytes notice(szNotice, szNotice + 13);
    DWORD nEnvelope = 0;
    BYTE* pEnvelope = CNetworkWindow::CreateCopyMessage(notice.data(), 13, 0, FALSE, 0, &nEnvelope);
    ASSERT_NE(nullptr, pEnvelope);
    // 12 bytes of envelope header and 13 of notice. As with the later fragments, there is no count
    // or payload size.
    EXPECT_EQ(25u, nEnvelope);
    EXPECT_EQ(3, pEnvelope[0]);
    EXPECT_EQ(3, pEnvelope[1]);
    EXPECT_EQ(3, pEnvelope[2]);
    EXPECT_EQ('M', pEnvelope[10]);
    EXPECT_EQ('G', pEnvelope[11]);
    // Puts the envelope straight into the receive list, with no frame or sequence number. The
    // sender is given as 0, and the fetch must report that same id.
    EXPECT_TRUE(sys.AddReceivedMessage(0, link.Endpoint(0).m_idLocal, pEnvelope, nEnvelope));
    EXPECT_TRUE(sys.HasCompleteMessage());
    DWORD n = 0;
    // Starts at a value other than the expected 0, so the check below proves that the fetch wrote
    // it.
    DWORD idFrom = 99;
    BYTE* p = sys.FetchMessage(&idFrom, nullptr, &n, nullptr);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(notice, NfBytes(p, p + n));
    EXPECT_EQ(0u, idFrom);
    delete[] p;
}
