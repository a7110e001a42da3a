// Envelope lists, reassembly and both inflations of the network layer.
//
// Input: byte 0 picks the path. Even: the rest is a list of envelopes [u16 LE length][bytes],
// each handed to a window's receive list as delivered (a pack, a window-compressed frame when
// its byte 5 says so, or one envelope), then every message is fetched in order and by type, and
// inflated when marked. Odd: the rest is one compressed message, inflated as a peer's message
// (framed when it begins with 0xFF, raw otherwise).
// Promises checked: no read or write outside the bytes (AddressSanitizer), no abort, inflated
// messages are exactly their declared size and never above 16 MiB, and the receive list never
// yields a message that is not whole.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the tests'
// own builders: whole, fragmented and packed envelopes, and compressed messages of both forms.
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

Bytes Full(const Bytes& aFrom10, BYTE nFlags = 0)
{
    Bytes a(10, 0);
    a[5] = nFlags;
    a.insert(a.end(), aFrom10.begin(), aFrom10.end());
    return a;
}

void Append(Bytes& aOut, const Bytes& a)
{
    aOut.push_back(static_cast<BYTE>(a.size()));
    aOut.push_back(static_cast<BYTE>(a.size() >> 8));
    aOut.insert(aOut.end(), a.begin(), a.end());
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const Bytes m1 = NetBytes::GameMessage('C', 1, 30, 1, true);
    const Bytes m2 = NetBytes::GameMessage('M', 'S', 2100, 2, false);
    Bytes a = { 0 };
    Append(a, Full(NetBytes::FirstEnvelope(1, m1)));
    Append(a, Full(NetBytes::FirstEnvelope(2, Bytes(m2.begin(), m2.begin() + 1024))));
    Append(a, Full(NetBytes::ShortEnvelope("JB", Bytes(m2.begin() + 1024, m2.end()))));
    Append(a, Full(NetBytes::ShortEnvelope("MG", m1)));
    WriteFuzzSeed(sCorpus, "envelopes", a);

    Bytes aPack = Full(NetBytes::FirstEnvelope(1, m1));
    const Bytes aEntry = NetBytes::PackEntry(m1);
    aPack.insert(aPack.end(), aEntry.begin(), aEntry.end());
    a = { 2 };
    Append(a, aPack);
    const Bytes aZ = NetBytes::CompressedFrame(0, 0, Bytes(aPack.begin() + 10, aPack.end()));
    Append(a, aZ);
    WriteFuzzSeed(sCorpus, "packs", a);

    DWORD n = 0;
    BYTE bCompressed = 0;
    BYTE* p = CNetworkWindow::FrameGameMessage('M', 'S', m2.data() + 3, 2097, FALSE, &n, &bCompressed);
    a = { 1 };
    a.insert(a.end(), p, p + n);
    delete[] p;
    WriteFuzzSeed(sCorpus, "framed", a);
    p = CNetworkWindow::CompressMessage(m2.data(), static_cast<DWORD>(m2.size()), FALSE, &n);
    a = { 3 };
    a.insert(a.end(), p, p + n);
    delete[] p;
    WriteFuzzSeed(sCorpus, "raw", a);
}

void Inflate(const BYTE* p, DWORD n)
{
    const bool bFramed = n != 0 && p[0] == 0xFF;
    DWORD nOut = n;
    BYTE* q = CNetworkWindow::UncompressMessage(p, &nOut, 2);
    if (q != nullptr) {
        const DWORD nPrefix = bFramed ? 3 : 0;
        Check(n >= nPrefix + 4);
        const DWORD nDeclared = (DWORD(p[nPrefix]) << 24) | (DWORD(p[nPrefix + 1]) << 16)
            | (DWORD(p[nPrefix + 2]) << 8) | p[nPrefix + 3];
        Check(nDeclared <= CNetworkWindow::MAXIMAL_MESSAGE_SIZE && nOut == nDeclared + nPrefix);
        Check(!bFramed || std::memcmp(p, q, 3) == 0);
        delete[] q;
    } else {
        Check(nOut == n);
    }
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
    if ((pData[0] & 1) != 0) {
        Inflate(pData + 1, static_cast<DWORD>(nSize - 1));
        return 0;
    }
    CNetworkTestClock clock;
    CNetworkLinkDouble link;
    CNetworkWindow& w = link.Window(1);
    size_t i = 1;
    int nEnvelopes = 0;
    while (i + 2 <= nSize && nEnvelopes < 1024) {
        const size_t n = pData[i] | (pData[i + 1] << 8);
        i += 2;
        const size_t nTake = n < nSize - i ? n : nSize - i;
        BYTE* p = new BYTE[nTake == 0 ? 1 : nTake];
        std::memcpy(p, pData + i, nTake);
        i += nTake;
        w.AddReceivedMessage(22, 11, p, static_cast<DWORD>(nTake));
        ++nEnvelopes;
        if ((pData[0] & 2) != 0 && w.PeekSpecificMessage('M', 'S')) {
            DWORD nOut = 0;
            BYTE* q = w.FetchSpecificMessage('M', 'S', nullptr, nullptr, &nOut, nullptr);
            Check(q != nullptr && nOut >= 3 && q[1] == 'M' && q[2] == 'S');
            delete[] q;
        }
    }
    for (int nGuard = 0; w.HasCompleteMessage() && nGuard < 100000; ++nGuard) {
        DWORD nOut = 0;
        BYTE bCompressed = 0;
        BYTE* q = w.FetchMessage(nullptr, nullptr, &nOut, &bCompressed);
        Check(q != nullptr);
        if (bCompressed) {
            Inflate(q, nOut);
        }
        delete[] q;
    }
    return 0;
}
