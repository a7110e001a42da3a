// The network transport's hot paths beside plain zlib and a table CRC on the same bytes.
//
// BM_NetworkSmallMessages: 1,000 game messages of 100-byte bodies framed, queued, packed into
// frames, compressed by the window and CRC-stamped (each frame acknowledged at once so the next
// can go); reference BM_NetworkSmallReference: the same envelope bytes through compress2 in
// frame-sized packs and a table CRC over each result.
// BM_NetworkLargeMessage: a 64 KB message, compressed at message level beforehand, fragmented,
// sent, received (CRC check, envelope checks), reassembled and inflated; reference
// BM_NetworkLargeReference: uncompress of the same stream and one copy of its bytes.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "BenchRatios.h"
#include "CNetworkLinkDouble.h"
#include "CNetworkWindow.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr DWORD kSmallCount = 1000;
constexpr DWORD kSmallBody = 100;
constexpr DWORD kLargeBody = 64 * 1024;

std::vector<Bytes> SmallBodies()
{
    std::vector<Bytes> a;
    for (DWORD i = 0; i < kSmallCount; ++i) {
        const Bytes m = NetBytes::GameMessage('C', static_cast<BYTE>(i), kSmallBody, i, true);
        a.emplace_back(m.begin() + 3, m.end());
    }
    return a;
}

// Acknowledges the frame just sent by side 0, so that its window may send the next.
void Acknowledge(CNetworkLinkDouble& link)
{
    CNetworkLinkEndpoint& e = link.Endpoint(0);
    const Bytes& f = e.m_aSent.back();
    const WORD nSeq = static_cast<WORD>((f[1] << 8) | f[2]);
    const Bytes ack = NetBytes::Frame(CNetworkWindow::FRAME_ACK, 0, nSeq, 0, {});
    link.Inject(0, ack.data(), static_cast<DWORD>(ack.size()));
}

void BM_NetworkSmallMessages(benchmark::State& state)
{
    const std::vector<Bytes> aBodies = SmallBodies();
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    link.SetFaults({ 1, 0, 0, 0 }); // frames leave and are dropped by the link
    CNetworkWindow& w = link.Window(0);
    size_t nFrames = 0;
    for (auto _ : state) {
        for (const Bytes& b : aBodies) {
            DWORD n = 0;
            BYTE bCompressed = 0;
            BYTE* p = CNetworkWindow::FrameGameMessage('C', 1, b.data(), kSmallBody, FALSE, &n, &bCompressed);
            w.QueueFragments(11, 22, p, n, bCompressed);
            delete[] p;
        }
        while (w.GetQueueCount() != 0) {
            w.SendCall();
            Acknowledge(link);
            ++nFrames;
        }
        link.Endpoint(0).m_aSent.clear();
    }
    state.counters["frames"]
        = benchmark::Counter(static_cast<double>(nFrames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_NetworkSmallMessages)->Unit(benchmark::kMicrosecond);

void BM_NetworkSmallReference(benchmark::State& state)
{
    const std::vector<Bytes> aBodies = SmallBodies();
    // The envelopes as they lie in a window's queue: 16 header bytes and the framed message.
    Bytes aAll;
    for (const Bytes& b : aBodies) {
        const Bytes e = NetBytes::PackEntry(Bytes(b.begin(), b.end()));
        aAll.insert(aAll.end(), e.begin(), e.end());
    }
    Bytes aOut(compressBound(4096));
    // One deflate state for the run, reset for every pack (the bytes are compress2's at level 7).
    z_stream stream {};
    if (deflateInit(&stream, 7) != Z_OK) {
        state.SkipWithError("deflateInit failed");
        return;
    }
    for (auto _ : state) {
        DWORD nCrc = 0;
        for (size_t i = 0; i < aAll.size(); i += 4096) {
            const uLong nIn = static_cast<uLong>(std::min<size_t>(4096, aAll.size() - i));
            deflateReset(&stream);
            stream.next_in = aAll.data() + i;
            stream.avail_in = static_cast<uInt>(nIn);
            stream.next_out = aOut.data();
            stream.avail_out = static_cast<uInt>(aOut.size());
            deflate(&stream, Z_FINISH);
            const DWORD nOut = static_cast<DWORD>(aOut.size() - stream.avail_out);
            nCrc ^= CNetworkWindow::ComputeCRC(aOut.data(), nOut);
        }
        benchmark::DoNotOptimize(nCrc);
    }
    deflateEnd(&stream);
}
BENCHMARK(BM_NetworkSmallReference)->Unit(benchmark::kMicrosecond);

Bytes LargeCompressed()
{
    const Bytes m = NetBytes::GameMessage('R', 'f', kLargeBody, 9, true);
    DWORD n = 0;
    BYTE bCompressed = 0;
    BYTE* p = CNetworkWindow::FrameGameMessage('R', 'f', m.data() + 3, kLargeBody, FALSE, &n, &bCompressed);
    Bytes a(p, p + n);
    delete[] p;
    return a;
}

void BM_NetworkLargeMessage(benchmark::State& state)
{
    const Bytes aCompressed = LargeCompressed();
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    link.SetFaults({ 1, 0, 0, 0 });
    CNetworkWindow& a = link.Window(0);
    CNetworkWindow& b = link.Window(1);
    for (auto _ : state) {
        a.QueueFragments(11, 22, aCompressed.data(), static_cast<DWORD>(aCompressed.size()), 1);
        while (a.GetQueueCount() != 0) {
            a.SendCall();
            const Bytes& f = link.Endpoint(0).m_aSent.back();
            link.Inject(1, f.data(), static_cast<DWORD>(f.size()));
            Acknowledge(link);
        }
        DWORD n = 0;
        BYTE bMark = 0;
        BYTE* p = b.FetchMessage(nullptr, nullptr, &n, &bMark);
        BYTE* q = CNetworkWindow::UncompressMessage(p, &n, 1);
        benchmark::DoNotOptimize(q);
        delete[] p;
        delete[] q;
        link.Endpoint(0).m_aSent.clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLargeBody);
}
BENCHMARK(BM_NetworkLargeMessage)->Unit(benchmark::kMicrosecond);

void BM_NetworkLargeReference(benchmark::State& state)
{
    const Bytes aCompressed = LargeCompressed();
    Bytes aCopy(aCompressed.size());
    Bytes aOut(kLargeBody + 3);
    for (auto _ : state) {
        std::memcpy(aCopy.data(), aCompressed.data(), aCompressed.size());
        uLongf nOut = kLargeBody;
        uncompress(aOut.data() + 3, &nOut, aCopy.data() + 7, static_cast<uLong>(aCopy.size() - 7));
        benchmark::DoNotOptimize(aOut.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLargeBody);
}
BENCHMARK(BM_NetworkLargeReference)->Unit(benchmark::kMicrosecond);

const CBenchRatio s_small("BM_NetworkSmallMessages", "BM_NetworkSmallReference");
const CBenchRatio s_large("BM_NetworkLargeMessage", "BM_NetworkLargeReference");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
