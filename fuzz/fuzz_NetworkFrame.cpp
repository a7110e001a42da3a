// Datagrams from a peer into a sliding window, then the fetch loop over what it accepted.
//
// Input: a list of datagrams, each [u16 little-endian length][bytes]; the harness stamps the CRC
// of every datagram of 10 bytes or more (unless the first input byte is odd), so that the frame
// parser is reached, and runs a network step of both windows between datagrams. Then every whole
// message is fetched, in order and by type, and inflated when it carries the compressed mark.
// Promises checked: nothing is read or written outside the bytes (AddressSanitizer), nothing
// aborts, the receive list only yields messages that fit the 16 MiB cap, and the window's
// counters stay within its one-frame window.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the tests'
// own frame builders: a plain frame, a pack, a compressed pack, fragments, acknowledgements.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CNetworkLinkDouble.h"
#include "CNetworkWindow.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"

namespace {

using Bytes = std::vector<BYTE>;

void Append(Bytes& aOut, const Bytes& aDatagram)
{
    aOut.push_back(static_cast<BYTE>(aDatagram.size()));
    aOut.push_back(static_cast<BYTE>(aDatagram.size() >> 8));
    aOut.insert(aOut.end(), aDatagram.begin(), aDatagram.end());
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const Bytes m1 = NetBytes::GameMessage('C', 1, 30, 1, true);
    const Bytes m2 = NetBytes::GameMessage('M', 'S', 3000, 2, false);
    Bytes aPack = NetBytes::FirstEnvelope(1, m1);
    const Bytes aEntry = NetBytes::PackEntry(m1);
    aPack.insert(aPack.end(), aEntry.begin(), aEntry.end());
    aPack.insert(aPack.end(), aEntry.begin(), aEntry.end());

    Bytes a = { 0 };
    Append(a, NetBytes::Frame(0, 0, 0xFFFF, 0, NetBytes::FirstEnvelope(1, m1)));
    WriteFuzzSeed(sCorpus, "frame", a);

    a = { 0 };
    Append(a, NetBytes::Frame(0, 0, 0xFFFF, 0, aPack));
    Append(a, NetBytes::CompressedFrame(1, 0xFFFF, aPack));
    WriteFuzzSeed(sCorpus, "packs", a);

    a = { 0 };
    Append(a,
        NetBytes::Frame(0, 0, 0xFFFF, 0, NetBytes::FirstEnvelope(3, Bytes(m2.begin(), m2.begin() + 1024))));
    Append(a,
        NetBytes::Frame(
            0, 1, 0xFFFF, 0, NetBytes::ShortEnvelope("JB", Bytes(m2.begin() + 1024, m2.begin() + 2048))));
    Append(a,
        NetBytes::Frame(0, 2, 0xFFFF, 0, NetBytes::ShortEnvelope("JB", Bytes(m2.begin() + 2048, m2.end()))));
    Append(a,
        NetBytes::Frame(0, 2, 0xFFFF, 0, NetBytes::ShortEnvelope("JB", Bytes(m2.begin() + 2048, m2.end()))));
    WriteFuzzSeed(sCorpus, "fragments", a);

    a = { 0 };
    Append(a, NetBytes::Frame(1, 0, 0, 0, {}));
    Append(a, NetBytes::Frame(2, 0, 0xFFFF, 0, {}));
    Append(a, NetBytes::Frame(3, 0, 0, 0, NetBytes::ShortEnvelope("MG", m1)));
    WriteFuzzSeed(sCorpus, "control", a);

    DWORD n = 0;
    BYTE bCompressed = 0;
    BYTE* p = CNetworkWindow::FrameGameMessage('R', 'f', m2.data() + 3, 3000, FALSE, &n, &bCompressed);
    Bytes aCompressed(p, p + n);
    delete[] p;
    Bytes aFrame = NetBytes::FirstEnvelope(1, aCompressed);
    a = { 0 };
    Append(a, NetBytes::Frame(0, 0, 0xFFFF, 1, aFrame));
    WriteFuzzSeed(sCorpus, "compressed-message", a);
}

void FetchAll(CNetworkWindow& w, const BYTE* pTypes, size_t nTypes)
{
    for (size_t i = 0; i + 1 < nTypes && i < 8; i += 2) {
        if (w.PeekSpecificMessage(pTypes[i], pTypes[i + 1])) {
            DWORD n = 0;
            BYTE bCompressed = 0;
            BYTE* p = w.FetchSpecificMessage(pTypes[i], pTypes[i + 1], nullptr, nullptr, &n, &bCompressed);
            Check(p != nullptr && n >= 3 && p[0] == 0xFF && p[1] == pTypes[i] && p[2] == pTypes[i + 1]);
            delete[] p;
        }
    }
    for (int nGuard = 0; w.HasCompleteMessage() && nGuard < 100000; ++nGuard) {
        DWORD n = 0;
        BYTE bCompressed = 0;
        BYTE* p = w.FetchMessage(nullptr, nullptr, &n, &bCompressed);
        Check(p != nullptr);
        if (bCompressed) {
            BYTE* q = CNetworkWindow::UncompressMessage(p, &n, 1);
            if (q != nullptr) {
                Check(n <= CNetworkWindow::MAXIMAL_MESSAGE_SIZE + 3);
                delete[] q;
            }
        }
        delete[] p;
    }
    Check(!w.HasCompleteMessage());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0 || nSize > 0x100000) {
        return 0;
    }
    const bool bKeepCrc = (pData[0] & 1) != 0;
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    size_t i = 1;
    int nDatagrams = 0;
    while (i + 2 <= nSize && nDatagrams < 512) {
        const size_t n = pData[i] | (pData[i + 1] << 8);
        i += 2;
        const size_t nTake = n < nSize - i ? n : nSize - i;
        Bytes a(pData + i, pData + i + nTake);
        i += nTake;
        if (!bKeepCrc && a.size() >= CNetworkWindow::FRAME_HEADER_SIZE) {
            CNetworkWindow::StampCRC(a.data(), static_cast<DWORD>(a.size()));
        }
        link.Inject(1, a.data(), static_cast<DWORD>(a.size()));
        ++nDatagrams;
        link.Step();
        clock.Advance(nDatagrams % 7 == 0 ? 3300 : 20);
        Check(link.Window(1).GetNumberBuffered() <= 1);
    }
    FetchAll(link.Window(1), pData, nSize);
    FetchAll(link.Window(0), pData, nSize);
    return 0;
}
