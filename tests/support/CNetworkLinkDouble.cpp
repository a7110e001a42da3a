/*
 * Joins two window owners in memory and builds raw bytes to feed them. A frame sent by a window
 * goes to its endpoint's WindowSendFrame, which logs it and passes it to Transmit; there the
 * faults are applied and the frame is queued by receiving side. Step later takes due frames out of
 * that queue and gives them to the receiving window through Inject. Due times are read from
 * GetTickCount, which CNetworkTestClock freezes and shifts, so a delay passes when the test
 * advances the clock.
 */
#include "CNetworkLinkDouble.h"

#include <cstring>

#include <utility>
#include <zlib.h>

#include "win32/Time.h"

namespace NetBytes {

// Sequence and acknowledgement go high byte first: sequence 0x0102 fills bytes 1 and 2 with 01 02.
// The CRC is stamped last because it needs the buffer with its body already in place.
std::vector<BYTE> Frame(BYTE nKind, WORD nSequence, WORD nAck, BYTE nFlags, const std::vector<BYTE>& aFrom10)
{
    std::vector<BYTE> a(10, 0);
    a[0] = nKind;
    a[1] = static_cast<BYTE>(nSequence >> 8);
    a[2] = static_cast<BYTE>(nSequence);
    a[3] = static_cast<BYTE>(nAck >> 8);
    a[4] = static_cast<BYTE>(nAck);
    a[5] = nFlags;
    a.insert(a.end(), aFrom10.begin(), aFrom10.end());
    CNetworkWindow::StampCRC(a.data(), static_cast<DWORD>(a.size()));
    return a;
}

std::vector<BYTE> FirstEnvelope(WORD nCount, const std::vector<BYTE>& aPayload, DWORD nLength)
{
    // The field keeps only 16 bits, so a length of 0x10005 is written as 00 05. An explicit
    // nLength makes an envelope whose stated length disagrees with its payload.
    const DWORD n = nLength != 0xFFFFFFFFu ? nLength : static_cast<DWORD>(aPayload.size());
    std::vector<BYTE> a = { 'J', 'M', static_cast<BYTE>(nCount >> 8), static_cast<BYTE>(nCount),
        static_cast<BYTE>(n >> 8), static_cast<BYTE>(n) };
    a.insert(a.end(), aPayload.begin(), aPayload.end());
    return a;
}

std::vector<BYTE> ShortEnvelope(const char* szMarker, const std::vector<BYTE>& aPayload)
{
    std::vector<BYTE> a = { static_cast<BYTE>(szMarker[0]), static_cast<BYTE>(szMarker[1]) };
    a.insert(a.end(), aPayload.begin(), aPayload.end());
    return a;
}

std::vector<BYTE> PackEntry(const std::vector<BYTE>& aPayload)
{
    std::vector<BYTE> a(10, 0);
    const std::vector<BYTE> e = FirstEnvelope(1, aPayload);
    a.insert(a.end(), e.begin(), e.end());
    return a;
}

std::vector<BYTE> CompressedFrame(
    WORD nSequence, WORD nAck, const std::vector<BYTE>& aFrom10, DWORD nDeclared)
{
    uLongf nOut = compressBound(static_cast<uLong>(aFrom10.size()));
    std::vector<BYTE> z(nOut);
    // compress2 reads nOut as the room available and replaces it with the size written, hence the
    // trim after it.
    compress2(z.data(), &nOut, aFrom10.data(), static_cast<uLong>(aFrom10.size()), 7);
    z.resize(nOut);
    // The default also counts the ten header bytes: 300 bytes are declared as 310, written low
    // byte first as 36 01 00 00. Zero selects this default, so zero itself cannot be declared.
    const DWORD n = nDeclared != 0 ? nDeclared : static_cast<DWORD>(aFrom10.size()) + 10;
    std::vector<BYTE> body = { static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), static_cast<BYTE>(n >> 16),
        static_cast<BYTE>(n >> 24) };
    body.insert(body.end(), z.begin(), z.end());
    return Frame(CNetworkWindow::FRAME_DATA, nSequence, nAck, CNetworkWindow::FLAG_FRAME_COMPRESSED, body);
}

std::vector<BYTE> GameMessage(BYTE nType, BYTE nSubtype, DWORD nBody, DWORD nSeed, bool bCompressible)
{
    std::vector<BYTE> a = { 0xFF, nType, nSubtype };
    DWORD x = nSeed * 2654435761u + 1;
    static const char s_szWords[] = "the quick brown fox jumps over a lazy dog ";
    for (DWORD i = 0; i < nBody; ++i) {
        x = x * 1103515245u + 12345u;
        // The index is at most 6 + 35 = 41, the last character of the 42-character text, so the
        // terminator is never picked.
        a.push_back(bCompressible ? static_cast<BYTE>(s_szWords[(x >> 16) % 7 + (i % 36)])
                                  : static_cast<BYTE>(x >> 16));
    }
    return a;
}

} // namespace NetBytes

CNetworkTestClock::CNetworkTestClock(DWORD dwNow)
    : m_dwBase(0)
    , m_dwNow(dwNow)
{
    // The offset is cleared before the base is read; one left over would be counted into m_dwBase
    // and shift every later SetNow.
    PlSetTickCountOffset(0);
    PlFreezeTickCount(TRUE);
    m_dwBase = GetTickCount();
    SetNow(dwNow);
}

CNetworkTestClock::~CNetworkTestClock()
{
    // This returns to a zero offset and a running clock, not to the state found at construction,
    // so only one clock should live at a time.
    PlSetTickCountOffset(0);
    PlFreezeTickCount(FALSE);
}

void CNetworkTestClock::SetNow(DWORD dwNow)
{
    m_dwNow = dwNow;
    // Unsigned wrap lets the clock be set below its base: with base 5000 and dwNow 1000 the offset
    // is 2^32 - 4000, and adding it to 5000 gives 1000.
    PlSetTickCountOffset(dwNow - m_dwBase);
}

void CNetworkTestClock::Advance(DWORD dwMilliseconds)
{
    SetNow(m_dwNow + dwMilliseconds);
}

CNetworkLinkEndpoint::CNetworkLinkEndpoint()
    : m_idLocal(0)
    , m_aSlotIds {}
    , m_nHostSlot(-1)
    , m_nSentElsewhere(0)
    , m_pLink(nullptr)
    , m_nSide(0)
{
    for (CNetworkWindow& w : m_aWindows) {
        w.SetOwner(this);
    }
}

void CNetworkLinkEndpoint::WindowSendFrame(DWORD idFrom, DWORD idTo, const BYTE* pFrame, DWORD nSize)
{
    (void)idFrom;
    // Logged before the address check and the faults, so m_aSent also holds frames that go
    // elsewhere or get lost.
    m_aSent.emplace_back(pFrame, pFrame + nSize);
    CNetworkLinkEndpoint& other = m_pLink->Endpoint(1 - m_nSide);
    if (idTo != other.m_idLocal) {
        ++m_nSentElsewhere;
        return;
    }
    m_pLink->Transmit(m_nSide, pFrame, nSize);
}

BOOL CNetworkLinkEndpoint::WindowFilterRedirected(const BYTE* pMessage, DWORD nSize)
{
    return m_filter ? m_filter(pMessage, nSize) : TRUE;
}

CNetworkLinkDouble::CNetworkLinkDouble(DWORD idA, DWORD idB)
    : m_nDatagrams(0)
    , m_anSideDatagrams {}
    , m_nLost(0)
    , m_nDoubled(0)
    , m_nSwapped(0)
{
    const DWORD aIds[2] = { idA, idB };
    for (int s = 0; s < 2; ++s) {
        CNetworkLinkEndpoint& e = m_aEnd[s];
        // An endpoint cannot send until m_pLink is set, so its link, side and ids are filled in
        // before its window is initialised.
        e.m_pLink = this;
        e.m_nSide = s;
        e.m_idLocal = aIds[s];
        e.m_aSlotIds[0] = aIds[s];
        e.m_aSlotIds[CNetworkLinkEndpoint::PEER_SLOT] = aIds[1 - s];
        e.Window().Init(CNetworkLinkEndpoint::PEER_SLOT);
    }
}

bool CNetworkLinkDouble::Strikes(DWORD nEvery, DWORD n)
{
    if (nEvery == 0) {
        return false;
    }
    if (m_faults.nSeed == 0) {
        return n % nEvery == 0;
    }
    // Only a fault that is switched on draws a number, so enabling another fault changes where the
    // first one strikes for the same seed.
    m_nRandom = m_nRandom * 1103515245u + 12345u;
    return (m_nRandom >> 16) % nEvery == 0;
}

void CNetworkLinkDouble::Transmit(int nFromSide, const BYTE* pFrame, DWORD nSize)
{
    ++m_nDatagrams;
    const DWORD nOwn = ++m_anSideDatagrams[nFromSide];
    const DWORD n = m_faults.bEachSide ? nOwn : m_nDatagrams;
    // A lost datagram is still counted in both totals, which keeps the numbering steady for the
    // periodic faults: a period of 3 drops datagrams 3, 6 and 9.
    if (Strikes(m_faults.nDropEvery, n)) {
        ++m_nLost;
        return;
    }
    std::deque<InFlight>& q = m_aInFlight[1 - nFromSide];
    InFlight f { GetTickCount() + m_faults.nDelay, std::vector<BYTE>(pFrame, pFrame + nSize) };
    q.push_back(f);
    if (Strikes(m_faults.nDuplicateEvery, n)) {
        q.push_back(f);
        ++m_nDoubled;
    }
    // Overtaking needs an earlier datagram still queued for the same side; otherwise nothing is
    // swapped or counted.
    if (Strikes(m_faults.nReorderEvery, n) && q.size() >= 2) {
        // The new datagram overtakes the one sent before it (which keeps its own due time).
        InFlight last = std::move(q.back());
        q.pop_back();
        InFlight before = std::move(q.back());
        q.pop_back();
        q.push_back(std::move(last));
        q.push_back(std::move(before));
        ++m_nSwapped;
    }
}

void CNetworkLinkDouble::Inject(int nSide, const BYTE* pFrame, DWORD nSize)
{
    // The window gets its own heap copy, which is not freed here. An empty datagram still gets one
    // byte of storage, and the copy is skipped because pFrame may then be null.
    BYTE* p = new BYTE[nSize == 0 ? 1 : nSize];
    if (nSize != 0) {
        std::memcpy(p, pFrame, nSize);
    }
    Window(nSide).ReceiveFrame(p, nSize);
}

void CNetworkLinkDouble::Step()
{
    for (int s = 0; s < 2; ++s) {
        Window(s).SendCall();
    }
    const DWORD dwNow = GetTickCount();
    for (int s = 0; s < 2; ++s) {
        // What arrives during this delivery (NAKs, resends) waits for the next step.
        std::deque<InFlight> due;
        std::deque<InFlight>& q = m_aInFlight[s];
        // The whole queue is scanned, since a swap can put a later due time in front of an earlier
        // one.
        for (auto it = q.begin(); it != q.end();) {
            // The signed difference survives the tick counter's wrap: at 0xFFFFFFFB a datagram due
            // at 5 gives -10 and waits, where a plain comparison would deliver it early.
            if (static_cast<LONG>(dwNow - it->dwDue) >= 0) {
                due.push_back(std::move(*it));
                it = q.erase(it);
            } else {
                ++it;
            }
        }
        for (InFlight& f : due) {
            Inject(s, f.aBytes.data(), static_cast<DWORD>(f.aBytes.size()));
        }
    }
    // Timers run last, so they see what this step has just delivered.
    for (int s = 0; s < 2; ++s) {
        Window(s).CheckTimers();
    }
}
