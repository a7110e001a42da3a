/*
 * Carries messages to and from one peer over an unreliable datagram transport, with at most one
 * data frame unacknowledged at a time. An outgoing message is wrapped in one or more envelopes and
 * queued; SendCall packs queued envelopes into a frame, and FrameSend stamps and sends it, keeping
 * it for resending until the peer acknowledges it. An incoming frame passes ReceiveFrame's checks,
 * is split into envelopes by DecodeFrame and appended to the receive list, from which the fetch
 * methods reassemble whole messages. CheckTimers drives resends, delayed acknowledgements and
 * keep-alives. The public paths take the lock supplied by the owner; Init has to run before the
 * window carries traffic.
 */
#include "CNetworkWindow.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "TsLog.h"
#include "TsUtil.h"
#include "afx/CCriticalSection.h"
#include "stream/ByteOrder.h"
#include "stream/CReadStream.h"
#include "win32/Time.h"

namespace {

WORD ReadU16BE(const BYTE* p)
{
    return static_cast<WORD>((p[0] << 8) | p[1]);
}

DWORD ReadU32BE(const BYTE* p)
{
    // Each byte is widened to DWORD before the shift: a BYTE would be promoted to a signed int,
    // and a first byte of 0x80 or more shifted by 24 does not fit there.
    return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16)
        | (static_cast<DWORD>(p[2]) << 8) | static_cast<DWORD>(p[3]);
}

void WriteU16BE(BYTE* p, WORD v)
{
    p[0] = static_cast<BYTE>(v >> 8);
    p[1] = static_cast<BYTE>(v);
}

void WriteU32BE(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v >> 24);
    p[1] = static_cast<BYTE>(v >> 16);
    p[2] = static_cast<BYTE>(v >> 8);
    p[3] = static_cast<BYTE>(v);
}

// The size test comes first, so bytes 10 and 11 are read only when the buffer is known to reach
// them. A buffer too short for an envelope simply matches no marker.
BOOL HasMarker(const BYTE* pEnvelope, DWORD nSize, const char* szMarker)
{
    return nSize >= CNetworkWindow::SHORT_ENVELOPE_HEADER && pEnvelope[10] == static_cast<BYTE>(szMarker[0])
        && pEnvelope[11] == static_cast<BYTE>(szMarker[1]);
}

// The lock of the owner's windows, held for a scope.
class CWindowLockHold {
public:
    // The lock pointer is fetched once and kept, so the destructor releases the lock that was
    // taken even if the window's owner pointer changes meanwhile. With no owner nothing is locked.
    // Holds nest, as when SendCall holds one while FrameSend takes another, so the lock must let
    // the same thread enter again.
    explicit CWindowLockHold(CNetworkWindowOwner* pOwner)
        : m_pLock(pOwner != nullptr ? &pOwner->WindowLock() : nullptr)
    {
        if (m_pLock != nullptr) {
            m_pLock->Lock();
        }
    }
    ~CWindowLockHold()
    {
        if (m_pLock != nullptr) {
            m_pLock->Unlock();
        }
    }
    CWindowLockHold(const CWindowLockHold&) = delete;
    CWindowLockHold& operator=(const CWindowLockHold&) = delete;

private:
    CCriticalSection* m_pLock;
};

// Continues a CRC over more bytes. The polynomial is zlib's, whose crc32 inverts the value on
// the way in and out; undoing both gives the plain register update (initial value as given, no
// final inversion), at zlib's speed.
DWORD CrcUpdate(DWORD crc, const BYTE* p, DWORD n)
{
    // For an initial value of 0 zlib is handed 0xFFFFFFFF, which it inverts back to 0 before the
    // first byte. Since both inversions cancel, several calls over consecutive pieces give the
    // same value as one call over the whole. The pointer must not be null: zlib then returns its
    // own start value instead of continuing.
    const uLong nIn = static_cast<uLong>(~crc & 0xFFFFFFFFu);
    return static_cast<DWORD>(crc32(nIn, p, static_cast<uInt>(n))) ^ 0xFFFFFFFFu;
}

// zlib's compress2 at level 7 into dest, with a deflate state kept per thread: the state is
// allocated once instead of at every call (hundreds of kilobytes, made and unmade for every
// estimate of a pack). The bytes are those compress2 writes.
class CThreadDeflate {
public:
    CThreadDeflate()
        : m_bReady(false)
    {
        std::memset(&m_stream, 0, sizeof(m_stream));
        // A failed initialisation is remembered rather than reported; Compress then takes the
        // one-shot route and the destructor has nothing to end.
        m_bReady = deflateInit(&m_stream, 7) == Z_OK;
    }
    ~CThreadDeflate()
    {
        if (m_bReady) {
            deflateEnd(&m_stream);
        }
    }
    // A deflate state belongs to a single z_stream, so a copy would end the same state twice.
    CThreadDeflate(const CThreadDeflate&) = delete;
    CThreadDeflate& operator=(const CThreadDeflate&) = delete;

    // On entry *pnDestLen is the room in pDest, on success the bytes written. On failure of the
    // kept stream it is left as it was, so callers must look at the return code before using it.
    int Compress(BYTE* pDest, ULONG* pnDestLen, const BYTE* pSource, ULONG nSourceLen)
    {
        if (!m_bReady) {
            return LockedCompress(pDest, pnDestLen, pSource, nSourceLen, 7);
        }
        // The reset drops whatever the previous call left behind, including a run that stopped
        // halfway for want of room, so each result depends on its own input alone.
        if (deflateReset(&m_stream) != Z_OK) {
            return Z_STREAM_ERROR;
        }
        m_stream.next_in = const_cast<Bytef*>(pSource);
        m_stream.avail_in = nSourceLen;
        m_stream.next_out = pDest;
        m_stream.avail_out = *pnDestLen;
        const int err = deflate(&m_stream, Z_FINISH);
        if (err != Z_STREAM_END) {
            // With Z_FINISH, Z_OK means that the output ran out before the stream was complete.
            // Passing it on would make a truncated stream look like a success.
            return err == Z_OK ? Z_BUF_ERROR : err;
        }
        *pnDestLen = static_cast<ULONG>(m_stream.total_out);
        return Z_OK;
    }

private:
    z_stream m_stream;
    bool m_bReady;
};

int Deflate7(BYTE* pDest, ULONG* pnDestLen, const BYTE* pSource, ULONG nSourceLen)
{
    // Each thread has its own state, so concurrent callers need no lock around the compression.
    thread_local CThreadDeflate s_deflate;
    return s_deflate.Compress(pDest, pnDestLen, pSource, nSourceLen);
}

void LogLine(const char* szText)
{
    LogLineWhenOn(&g_errFile, szText);
}

} // namespace

CNetworkWindow::CNetworkWindow()
    : m_pOwner(nullptr)
    , m_bInitialised(0)
    , m_nSlot(0)
    , m_nAckExpected(0)
    , m_nNextFrameToSend(0)
    , m_nFrameExpected(0)
    , m_nTooFar(1)
    , m_bTimerRunning(0)
    , m_dwTimerDeadline(0)
    , m_bArrived(0)
    , m_nBuffered(0)
    , m_bNoNak(1)
    , m_dwTimeout(TIMEOUT)
    , m_dwAckDeadline(0)
    , m_bAckTimerRunning(0)
    , m_bActivity(0)
    , m_dwNextWakeUp(0xFFFFFFFF)
    , m_dwInactivityDeadline(0)
    , m_dwKeepAliveDeadline(0)
    , m_dwKeepAliveStart(0)
    , m_dwInactivityStart(0)
    , m_nPendingFragments(0)
    , m_nPendingHave(0)
    , m_nDropped(0)
{
}

CNetworkWindow::~CNetworkWindow()
{
    // The owner is going too: free without its lock.
    m_pOwner = nullptr;
    Clear();
}

// The record is reset after its buffer is freed, so freeing it again is harmless: delete[] on null
// does nothing.
void CNetworkWindow::FreeRecord(Record& r)
{
    delete[] r.pData;
    r = Record {};
}

// Puts both directions back to sequence number 0, so it must go with a peer that starts afresh
// too. Buffers of an earlier use are released first through Clear, which does not touch the
// sequence numbers or the timers itself.
void CNetworkWindow::Init(int nSlot)
{
    CWindowLockHold hold(m_pOwner);
    if (m_bInitialised) {
        Clear();
    }
    m_nSlot = static_cast<BYTE>(nSlot);
    m_nAckExpected = 0;
    m_nNextFrameToSend = 0;
    m_nFrameExpected = 0;
    m_nBuffered = 0;
    // The receive window is one frame wide: m_nTooFar is kept one above m_nFrameExpected, so
    // ReceiveFrame accepts exactly the expected number.
    m_nTooFar = 1;
    m_bNoNak = 1;
    m_dwTimeout = TIMEOUT;
    m_bAckTimerRunning = 0;
    RestartInactivityTimer();
    RestartKeepAliveTimer();
    m_bTimerRunning = 0;
    m_dwTimerDeadline = 0;
    m_bArrived = 0;
    m_nPendingFragments = 0;
    m_nPendingHave = 0;
    m_bInitialised = 1;
}

// Releases each buffer the window owns: the frame in flight, the received envelopes and the send
// queue. The pending counters must go to zero with the receive list, because they describe the
// envelopes at its end. The window stays unusable until Init.
void CNetworkWindow::Clear()
{
    CWindowLockHold hold(m_pOwner);
    FreeRecord(m_outgoing);
    FreeRecord(m_incoming);
    for (Record& r : m_lReceive) {
        FreeRecord(r);
    }
    m_lReceive.clear();
    for (Record& r : m_lQueue) {
        FreeRecord(r);
    }
    m_lQueue.clear();
    m_nPendingFragments = 0;
    m_nPendingHave = 0;
    m_bInitialised = 0;
}

BOOL CNetworkWindow::IsInitialised()
{
    CWindowLockHold hold(m_pOwner);
    return m_bInitialised;
}

DWORD CNetworkWindow::GetNextWakeUp()
{
    CWindowLockHold hold(m_pOwner);
    return m_dwNextWakeUp;
}

// Counts envelopes, not messages: a message of three fragments counts as three.
size_t CNetworkWindow::GetReceiveCount()
{
    CWindowLockHold hold(m_pOwner);
    return m_lReceive.size();
}

size_t CNetworkWindow::GetQueueCount()
{
    CWindowLockHold hold(m_pOwner);
    return m_lQueue.size();
}

// Returns a copy, since the queue may free or send the envelope as soon as the lock is released.
// An index past the end or an empty record gives an empty vector.
std::vector<BYTE> CNetworkWindow::GetQueuedEnvelope(size_t i)
{
    CWindowLockHold hold(m_pOwner);
    if (i >= m_lQueue.size() || m_lQueue[i].pData == nullptr) {
        return {};
    }
    return std::vector<BYTE>(m_lQueue[i].pData, m_lQueue[i].pData + m_lQueue[i].nSize);
}

// Takes no lock itself; SendCall, FrameSend, ReceiveFrame and CheckTimers call it while holding
// one. The result is 0 when there is no owner or the window is that of the system slot.
DWORD CNetworkWindow::PeerID()
{
    if (m_pOwner == nullptr || m_nSlot == SYSTEM_SLOT) {
        return 0;
    }
    return m_pOwner->WindowPeerID(m_nSlot);
}

void CNetworkWindow::LogDrop(const char* szReason)
{
    // The drop is counted even when logging is off.
    ++m_nDropped;
    if (g_bLoggingOn) {
        g_logLine.Format("Network: dropped from player slot %d: %s\n", static_cast<int>(m_nSlot), szReason);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// ---- Time ----

DWORD CNetworkWindow::ShortDeadline(DWORD dwNow, DWORD dwDelay)
{
    const DWORD d = dwNow + dwDelay;
    // A deadline that would lie past the wrap (or too close to it) is due at once.
    if (d < dwNow || d > 0xFFFFFBFFu) {
        return 0;
    }
    return d;
}

// For the keep-alive and inactivity periods, where firing at once would be wrong. A sum past the
// wrap is held at 0xFFFFFFFF, and the expiry tests use the stored start time to recognise that
// case.
DWORD CNetworkWindow::LongDeadline(DWORD dwNow, DWORD dwDelay)
{
    const DWORD d = dwNow + dwDelay;
    return d < dwNow ? 0xFFFFFFFFu : d;
}

void CNetworkWindow::RestartKeepAliveTimer()
{
    m_dwKeepAliveStart = GetTickCount();
    m_dwKeepAliveDeadline = LongDeadline(m_dwKeepAliveStart, KEEP_ALIVE);
}

BOOL CNetworkWindow::KeepAliveTimerExpired() const
{
    const DWORD dwNow = GetTickCount();
    if (dwNow > m_dwKeepAliveDeadline) {
        return TRUE;
    }
    // A deadline clamped at the wrap is never passed by the clock; once the clock has wrapped,
    // the time since the restart decides.
    return m_dwKeepAliveDeadline == 0xFFFFFFFFu
        && dwNow<m_dwKeepAliveStart&& static_cast<DWORD>(dwNow - m_dwKeepAliveStart)> KEEP_ALIVE;
}

void CNetworkWindow::RestartInactivityTimer()
{
    m_dwInactivityStart = GetTickCount();
    m_dwInactivityDeadline = LongDeadline(m_dwInactivityStart, INACTIVITY);
}

BOOL CNetworkWindow::InactivityTimerExpired()
{
    CWindowLockHold hold(m_pOwner);
    const DWORD dwNow = GetTickCount();
    if (dwNow > m_dwInactivityDeadline) {
        return TRUE;
    }
    return m_dwInactivityDeadline == 0xFFFFFFFFu
        && dwNow<m_dwInactivityStart&& static_cast<DWORD>(dwNow - m_dwInactivityStart)> INACTIVITY;
}

// Whether b lies in the circular range from a up to but not including c. The second and third
// terms cover a range that crosses the wrap: a = 65535 and c = 0 contain just b = 65535. When a
// equals c the range is empty, which is how nothing in flight is expressed.
BOOL CNetworkWindow::Between(WORD a, WORD b, WORD c)
{
    return (a <= b && b < c) || (c < a && a <= b) || (b < c && c < a);
}

// ---- CRC ----

DWORD CNetworkWindow::ComputeCRC(const BYTE* pData, DWORD nSize)
{
    // The null test is needed because zlib treats a null buffer as a request for its initial
    // value, which would come out of CrcUpdate as 0xFFFFFFFF.
    return pData != nullptr ? CrcUpdate(0, pData, nSize) : 0;
}

namespace {

// The CRC of a frame (at least 10 bytes) with its bytes 6..9 taken as zero.
DWORD FrameCRC(const BYTE* pFrame, DWORD nSize)
{
    static const BYTE s_zero[4] = { 0, 0, 0, 0 };
    // Leaving the CRC field out of its own sum lets sender and receiver compute the same value
    // whatever the field holds. A resent frame can therefore be stamped again without clearing its
    // old CRC. A bare 10-byte header ends with a step over zero bytes, which leaves the value
    // unchanged.
    DWORD crc = CrcUpdate(0, pFrame, 6);
    crc = CrcUpdate(crc, s_zero, 4);
    return CrcUpdate(crc, pFrame + 10, nSize - 10);
}

} // namespace

BOOL CNetworkWindow::StampCRC(BYTE* pFrame, DWORD nSize)
{
    if (pFrame == nullptr || nSize < FRAME_HEADER_SIZE) {
        LogLine("A message that is too small has been handed to the network layer.\n");
        return FALSE;
    }
    WriteU32BE(pFrame + 6, FrameCRC(pFrame, nSize));
    return TRUE;
}

// Refuses a short or null frame without logging; ReceiveFrame reports the reason itself.
BOOL CNetworkWindow::CheckCRC(const BYTE* pFrame, DWORD nSize)
{
    if (pFrame == nullptr || nSize < FRAME_HEADER_SIZE) {
        return FALSE;
    }
    return FrameCRC(pFrame, nSize) == ReadU32BE(pFrame + 6);
}

// ---- Envelopes and message compression ----

DWORD CNetworkWindow::CountFragments(DWORD nSize)
{
    // The sum is made in 64 bits so that a size near the top of a DWORD cannot wrap and pass for a
    // small message.
    if (static_cast<ULONGLONG>(nSize) + FIRST_ENVELOPE_HEADER < MAXIMAL_PACKET_SIZE) {
        return 1;
    }
    // Starts with full packets plus the remainder, then folds a remainder below
    // MINIMAL_LAST_FRAGMENT into the packet before it. With P for MAXIMAL_PACKET_SIZE, 2P + r
    // bytes start as three fragments; if r is too small the count becomes two and the last one
    // carries P + r bytes. An exact multiple has remainder 0 and is folded the same way.
    DWORD k = nSize / MAXIMAL_PACKET_SIZE + 1;
    while (k >= 2 && nSize - (k - 1) * MAXIMAL_PACKET_SIZE < MINIMAL_LAST_FRAGMENT) {
        --k;
    }
    return k;
}

// Builds one envelope in a new array that the caller owns. Bytes 0 to 9 are the room for the frame
// header, of which FrameSend later fills all but the flags in byte 5, and bytes 10 and 11 hold the
// marker. "JM" opens a message and carries the fragment count and its own payload length, "JB"
// continues one, and "MG" is a message outside the sequence. Null is returned for a bad argument
// or when memory runs out.
BYTE* CNetworkWindow::CreateCopyMessage(
    const BYTE* pData, DWORD nSize, BYTE bCompressed, BOOL bWindowed, int nPackets, DWORD* pnEnvelopeSize)
{
    // The payload length of a first envelope is stored in 16 bits, so larger payloads cannot be
    // described.
    if (nSize > 0xFFFF || (nSize != 0 && pData == nullptr)) {
        return nullptr;
    }
    const BOOL bFirst = bWindowed && nPackets > 0;
    const DWORD nHeader = bFirst ? FIRST_ENVELOPE_HEADER : SHORT_ENVELOPE_HEADER;
    BYTE* p = new (std::nothrow) BYTE[nHeader + nSize];
    if (p == nullptr) {
        return nullptr;
    }
    std::memset(p, 0, nHeader);
    p[5] = bCompressed ? FLAG_MESSAGE_COMPRESSED : 0;
    if (!bWindowed) {
        p[0] = p[1] = p[2] = FRAME_UNSEQUENCED;
        p[10] = 'M';
        p[11] = 'G';
    } else if (bFirst) {
        p[10] = 'J';
        p[11] = 'M';
        WriteU16BE(p + 12, static_cast<WORD>(nPackets));
        WriteU16BE(p + 14, static_cast<WORD>(nSize));
    } else {
        p[10] = 'J';
        p[11] = 'B';
    }
    if (nSize != 0) {
        std::memcpy(p + nHeader, pData, nSize);
    }
    if (pnEnvelopeSize != nullptr) {
        *pnEnvelopeSize = nHeader + nSize;
    }
    return p;
}

// Splits a message into envelopes that are the payload of later frames. Three fragments become one
// "JM" with count 3 followed by two "JB". An empty message still yields one envelope, since the
// count is at least 1.
BOOL CNetworkWindow::QueueFragments(
    DWORD idFrom, DWORD idTo, const BYTE* pData, DWORD nSize, BYTE bCompressed)
{
    if (nSize > MAXIMAL_MESSAGE_SIZE || (nSize != 0 && pData == nullptr)) {
        LogLine("Network: a message above 16 MiB is not sent.\n");
        return FALSE;
    }
    const DWORD k = CountFragments(nSize);
    std::vector<Record> aEnvelopes;
    aEnvelopes.reserve(k);
    DWORD nOffset = 0;
    for (DWORD j = 0; j < k; ++j) {
        // Each fragment but the last is a full packet; the last takes the rest, which may be
        // longer than a packet after CountFragments has folded a short remainder into it.
        const DWORD nPart = j + 1 < k ? MAXIMAL_PACKET_SIZE : nSize - nOffset;
        Record r;
        r.idFrom = idFrom;
        r.idTo = idTo;
        r.pData = CreateCopyMessage(
            pData + nOffset, nPart, bCompressed, TRUE, j == 0 ? static_cast<int>(k) : 0, &r.nSize);
        if (r.pData == nullptr) {
            // Nothing has reached the queue yet, so a failed allocation only has to free the
            // envelopes built so far.
            for (Record& q : aEnvelopes) {
                FreeRecord(q);
            }
            return FALSE;
        }
        aEnvelopes.push_back(r);
        nOffset += nPart;
    }
    // One message is queued whole or not at all.
    CWindowLockHold hold(m_pOwner);
    for (Record& r : aEnvelopes) {
        m_lQueue.push_back(r);
    }
    return TRUE;
}

// The result is the untouched 3-byte prefix if framed, then the uncompressed body length in
// big-endian order, then the zlib stream. A framed message of 103 bytes keeps 3, records 100 and
// compresses 100. The prefix stays readable so that a received message can be found by type
// without inflating it. The caller owns the array; *pnCompressedSize is set only on success.
BYTE* CNetworkWindow::CompressMessage(const BYTE* pData, DWORD nSize, BOOL bFramed, DWORD* pnCompressedSize)
{
    const DWORD nPrefix = bFramed ? 3 : 0;
    if (pData == nullptr || nSize < nPrefix) {
        return nullptr;
    }
    const DWORD nBody = nSize - nPrefix;
    // compressBound is the largest output for this input, so incompressible data still fits.
    const ULONG nRoom = static_cast<ULONG>(compressBound(nBody));
    BYTE* p = new (std::nothrow) BYTE[nPrefix + 4 + nRoom];
    if (p == nullptr) {
        return nullptr;
    }
    std::memcpy(p, pData, nPrefix);
    WriteU32BE(p + nPrefix, nBody);
    ULONG nOut = nRoom;
    if (Deflate7(p + nPrefix + 4, &nOut, pData + nPrefix, nBody) != Z_OK) {
        delete[] p;
        return nullptr;
    }
    *pnCompressedSize = nPrefix + 4 + nOut;
    return p;
}

// Puts 0xFF, type and subtype before the body and compresses the result once it reaches
// COMPRESS_THRESHOLD. *pbCompressed must travel with the message into its envelope, since the
// receiver learns from that flag whether to inflate. The caller owns the returned array.
BYTE* CNetworkWindow::FrameGameMessage(BYTE nType, BYTE nSubtype, const BYTE* pBody, DWORD nBody,
    BOOL bAlreadyCompressed, DWORD* pnSize, BYTE* pbCompressed)
{
    if ((nBody != 0 && pBody == nullptr) || nBody > MAXIMAL_MESSAGE_SIZE) {
        return nullptr;
    }
    BYTE* pFramed = new (std::nothrow) BYTE[nBody + 3];
    if (pFramed == nullptr) {
        return nullptr;
    }
    pFramed[0] = 0xFF;
    pFramed[1] = nType;
    pFramed[2] = nSubtype;
    if (nBody != 0) {
        std::memcpy(pFramed + 3, pBody, nBody);
    }
    // A body that is already compressed is passed through but still reported as compressed. It
    // must then already begin with the length field that UncompressMessage reads after the prefix.
    if (bAlreadyCompressed || nBody + 3 < COMPRESS_THRESHOLD) {
        *pnSize = nBody + 3;
        *pbCompressed = bAlreadyCompressed ? 1 : 0;
        return pFramed;
    }
    DWORD nCompressed = 0;
    BYTE* pCompressed = CompressMessage(pFramed, nBody + 3, TRUE, &nCompressed);
    delete[] pFramed;
    // A failed compression fails the whole call; the uncompressed form has been freed and is not
    // sent instead.
    if (pCompressed == nullptr) {
        return nullptr;
    }
    *pnSize = nCompressed;
    *pbCompressed = 1;
    return pCompressed;
}

// Reverses CompressMessage into a new array that the caller owns. *pnSize is the input size on
// entry and the full output size, prefix included, on success; on failure it is unchanged and null
// is returned. The slot is used only for the log line.
BYTE* CNetworkWindow::UncompressMessage(const BYTE* pData, DWORD* pnSize, int nSlot)
{
    const char* szReason = nullptr;
    BYTE* pOut = nullptr;
    DWORD nOutSize = 0;
    CReadStream in(pData, pData != nullptr ? *pnSize : 0);
    // The first byte tells the two forms apart: an unframed message begins with its big-endian
    // length, whose top byte is at most 1 for sizes up to 16 MiB and so cannot be 0xFF.
    const BOOL bFramed = in.Size() != 0 && pData[0] == 0xFF;
    const DWORD nPrefix = bFramed ? 3 : 0;
    BYTE header[3] = { 0, 0, 0 };
    BYTE length[4] = { 0, 0, 0, 0 };
    in.ReadBytes(header, nPrefix);
    in.ReadBytes(length, 4);
    // One test covers both reads, because a short read leaves the stream in a failed state.
    if (!in.Good()) {
        szReason = "compressed message too short";
    } else {
        const DWORD nDeclared = ReadU32BE(length);
        if (nDeclared > MAXIMAL_MESSAGE_SIZE) {
            szReason = "compressed message declares more than 16 MiB";
        } else {
            // The declared size is bounded before it is used for the allocation, so a false length
            // cannot ask for more than the cap. At least one byte is allocated, which keeps an
            // empty message distinct from a failure.
            pOut = new (std::nothrow) BYTE[std::max<DWORD>(nPrefix + nDeclared, 1)];
            if (pOut == nullptr) {
                szReason = "no memory for a compressed message";
            } else {
                std::memcpy(pOut, header, nPrefix);
                ULONG nOut = nDeclared;
                const int err
                    = LockedUncompress(pOut + nPrefix, &nOut, in.Data() + in.Tell(), in.Remaining());
                // A stream that ends early is refused as well: otherwise the tail of the buffer
                // would be passed on uninitialised.
                if (err != Z_OK || nOut != nDeclared) {
                    szReason = "compressed message does not inflate to its declared size";
                    delete[] pOut;
                    pOut = nullptr;
                } else {
                    nOutSize = nPrefix + nDeclared;
                }
            }
        }
    }
    if (pOut == nullptr) {
        if (g_bLoggingOn) {
            g_logLine.Format("Network: dropped from player slot %d: %s\n", nSlot, szReason);
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return nullptr;
    }
    *pnSize = nOutSize;
    return pOut;
}

// ---- Sending ----

void CNetworkWindow::QueueMessage(DWORD idFrom, DWORD idTo, BYTE* pEnvelope, DWORD nSize, BOOL bLock)
{
    Record r;
    r.idFrom = idFrom;
    r.idTo = idTo;
    r.pData = pEnvelope;
    r.nSize = nSize;
    if (bLock) {
        CWindowLockHold hold(m_pOwner);
        m_lQueue.push_back(r);
    } else {
        m_lQueue.push_back(r);
    }
}

// Reads bytes 14 and 15 without a check, so the caller must know that the buffer holds a full
// first header.
DWORD CNetworkWindow::FirstEnvelopeSize(const BYTE* pEnvelope)
{
    return FIRST_ENVELOPE_HEADER + ReadU16BE(pEnvelope + 14);
}

// Admits only an uncompressed message that is whole in one envelope. The receiver cuts a pack
// apart by the length fields, so an envelope whose stated length differs from its real size would
// shift each one after it.
BOOL CNetworkWindow::CanPack(const Record& r)
{
    return r.pData != nullptr && r.nSize > FIRST_ENVELOPE_HEADER && HasMarker(r.pData, r.nSize, "JM")
        && ReadU16BE(r.pData + 12) == 1 && r.pData[5] != FLAG_MESSAGE_COMPRESSED
        && FirstEnvelopeSize(r.pData) == r.nSize;
}

BOOL CNetworkWindow::CanCoalesceHead(DWORD nRoom) const
{
    return !m_lQueue.empty() && CanPack(m_lQueue.front()) && m_lQueue.front().nSize < nRoom;
}

DWORD CNetworkWindow::EstimateCompressedSize(const BYTE* pFrame, DWORD nSize)
{
    const DWORD nBody = nSize - FRAME_HEADER_SIZE;
    ULONG nOut = static_cast<ULONG>(compressBound(nBody));
    std::vector<BYTE> aScratch(nOut);
    if (Deflate7(aScratch.data(), &nOut, pFrame + FRAME_HEADER_SIZE, nBody) != Z_OK) {
        // A failed trial reports the largest DWORD, which is above any limit, so SendCall leaves
        // compressed packing alone.
        return 0xFFFFFFFFu;
    }
    // The header and length field counted twice: the margin that keeps a pack grown after the
    // estimate within a frame.
    return nOut + 2 * COMPRESSED_FRAME_HEADER;
}

// Sends the next frame if none is in flight and does nothing otherwise, so it has to be called
// again after an acknowledgement arrives. Messages to the local player are delivered in the loop
// and do not end it; the first one for a remote peer sets m_nBuffered and does.
void CNetworkWindow::SendCall()
{
    if (m_pOwner == nullptr) {
        return;
    }
    CWindowLockHold hold(m_pOwner);
    m_bActivity = 0;
    while (!m_lQueue.empty() && m_nBuffered == 0) {
        Record r = m_lQueue.front();
        m_lQueue.pop_front();
        if (r.pData == nullptr) {
            continue;
        }
        const DWORD idPeer = PeerID();
        if (idPeer == m_pOwner->WindowLocalPlayerID()) {
            // A window to this machine's own player delivers without a frame.
            AddReceivedMessage(r.idFrom, r.idTo, r.pData, r.nSize);
            continue;
        }
        // Holds back further sends until ReceiveFrame sees the acknowledgement and lowers the
        // count again.
        m_nBuffered = 1;
        m_bActivity = 1;
        DWORD nRoom = r.nSize < MAXIMAL_PACKET_SIZE ? MAXIMAL_PACKET_SIZE - r.nSize : 0;
        if (nRoom != 0 && CanPack(r)) {
            // Raw packing up to one frame.
            std::vector<BYTE> aWork(r.pData, r.pData + r.nSize);
            // The bytes now live in aWork; r.pData dangles until it gets a new array after the
            // packing.
            delete[] r.pData;
            while (nRoom != 0 && CanCoalesceHead(nRoom)) {
                Record h = m_lQueue.front();
                m_lQueue.pop_front();
                aWork.insert(aWork.end(), h.pData, h.pData + h.nSize);
                delete[] h.pData;
                nRoom = aWork.size() < MAXIMAL_PACKET_SIZE
                    ? MAXIMAL_PACKET_SIZE - static_cast<DWORD>(aWork.size())
                    : 0;
            }
            // Remembers where the raw pack ends, so that the compressed attempt can be undone.
            const size_t nRawSize = aWork.size();
            // Then compressed packs, while the estimate keeps the frame within 1024 bytes.
            DWORD nEstimate = EstimateCompressedSize(aWork.data(), static_cast<DWORD>(aWork.size()));
            std::vector<Record> aTaken;
            if (nEstimate <= MAXIMAL_COMPRESSED_ESTIMATE) {
                // Room left for more envelopes. An added envelope is counted at its full
                // uncompressed size against the estimate, as if it would not compress at all, and
                // the uncompressed pack is held to MAXIMAL_PACK_SIZE, the most InflateFrame
                // accepts.
                auto roomFor = [&](DWORD nEst) {
                    const DWORD nByEstimate = nEst < MAXIMAL_PACKET_SIZE ? MAXIMAL_PACKET_SIZE - nEst : 0;
                    const DWORD nByWork = aWork.size() < MAXIMAL_PACK_SIZE
                        ? MAXIMAL_PACK_SIZE - static_cast<DWORD>(aWork.size())
                        : 0;
                    return std::min(nByEstimate, nByWork);
                };
                nRoom = roomFor(nEstimate);
                // The inner loop fills the room without compressing again; the outer one then
                // measures the larger pack, and whatever the compression has saved becomes new
                // room. It ends when the estimate passes the limit, no room is left or the head of
                // the queue does not qualify.
                while (nEstimate <= MAXIMAL_COMPRESSED_ESTIMATE && nRoom != 0 && CanCoalesceHead(nRoom)) {
                    while (nRoom != 0 && CanCoalesceHead(nRoom)) {
                        Record h = m_lQueue.front();
                        m_lQueue.pop_front();
                        aWork.insert(aWork.end(), h.pData, h.pData + h.nSize);
                        nRoom = h.nSize < nRoom ? nRoom - h.nSize : 0;
                        // The taken envelopes keep their buffers, because they may have to return
                        // to the queue if the compressed pack does not fit.
                        aTaken.push_back(h);
                    }
                    nEstimate = EstimateCompressedSize(aWork.data(), static_cast<DWORD>(aWork.size()));
                    nRoom = roomFor(nEstimate);
                }
                const DWORD nWork = static_cast<DWORD>(aWork.size());
                ULONG nOut = static_cast<ULONG>(compressBound(nWork - FRAME_HEADER_SIZE));
                std::vector<BYTE> aCompressed(COMPRESSED_FRAME_HEADER + nOut);
                // The frame header stays uncompressed, since the receiver needs its CRC and flags
                // before it can inflate anything. The length written after it is little-endian,
                // unlike the other fields, and counts the header too.
                std::memcpy(aCompressed.data(), aWork.data(), FRAME_HEADER_SIZE);
                aCompressed[5] |= FLAG_FRAME_COMPRESSED;
                WriteUint32LE(aCompressed.data() + FRAME_HEADER_SIZE, nWork);
                const int err = Deflate7(aCompressed.data() + COMPRESSED_FRAME_HEADER, &nOut,
                    aWork.data() + FRAME_HEADER_SIZE, nWork - FRAME_HEADER_SIZE);
                if (err == Z_OK && COMPRESSED_FRAME_HEADER + nOut <= MAXIMAL_PACKET_SIZE) {
                    for (Record& t : aTaken) {
                        FreeRecord(t);
                    }
                    aCompressed.resize(COMPRESSED_FRAME_HEADER + nOut);
                    aWork.swap(aCompressed);
                } else {
                    // Keep the raw pack; the envelopes taken for compression go back to the queue.
                    for (auto it = aTaken.rbegin(); it != aTaken.rend(); ++it) {
                        m_lQueue.push_front(*it);
                    }
                    aWork.resize(nRawSize);
                }
            }
            r.nSize = static_cast<DWORD>(aWork.size());
            r.pData = new BYTE[r.nSize];
            std::memcpy(r.pData, aWork.data(), r.nSize);
        }
        // The window keeps the frame for resending until it is acknowledged. Nothing is
        // overwritten here, because m_nBuffered was 0, so the previous frame has been freed.
        m_outgoing = r;
        FrameSend(FRAME_DATA, m_nNextFrameToSend);
        // Raised after the send, so the range from m_nAckExpected to here now holds exactly the
        // frame in flight.
        ++m_nNextFrameToSend;
    }
}

// Stamps the header and hands the frame to the owner. For a data frame it writes into m_outgoing
// itself, so the same call serves the first send and each resend; the other kinds are a bare
// header on the stack, and their sequence number carries no meaning.
void CNetworkWindow::FrameSend(BYTE nKind, WORD nSequence)
{
    if (m_pOwner == nullptr) {
        return;
    }
    CWindowLockHold hold(m_pOwner);
    BYTE ack[FRAME_HEADER_SIZE];
    BYTE* pFrame = nullptr;
    DWORD nSize = 0;
    if (nKind == FRAME_DATA) {
        pFrame = m_outgoing.pData;
        nSize = m_outgoing.nSize;
        if (pFrame == nullptr || nSize < FRAME_HEADER_SIZE) {
            LogLine("FrameSend:: Null Message!\n");
            return;
        }
    } else {
        std::memset(ack, 0, sizeof(ack));
        pFrame = ack;
        nSize = FRAME_HEADER_SIZE;
    }
    pFrame[0] = nKind;
    WriteU16BE(pFrame + 1, nSequence);
    // Each frame names the last data frame received in order. A window expecting 5 sends 4; a
    // fresh one expecting 0 sends 0xFFFF, which Between rejects at a peer whose numbers also start
    // at 0.
    WriteU16BE(pFrame + 3, static_cast<WORD>(m_nFrameExpected - 1));
    // The CRC covers the kind, numbers and flags, so it has to be computed after they are set.
    StampCRC(pFrame, nSize);
    if (nKind == FRAME_NAK) {
        // No further NAK goes out until an in-order frame arrives, so a burst of misplaced frames
        // is answered once.
        m_bNoNak = 0;
    }
    m_pOwner->WindowSendFrame(m_pOwner->WindowLocalPlayerID(), PeerID(), pFrame, nSize);
    if (nKind == FRAME_DATA) {
        m_bTimerRunning = 1;
        m_dwTimerDeadline = ShortDeadline(GetTickCount(), m_dwTimeout);
    }
    // The frame just sent carried the acknowledgement, so a separate one is no longer owed, and it
    // also proved to the peer that this side is alive.
    m_bAckTimerRunning = 0;
    RestartKeepAliveTimer();
}

// ---- Receiving ----

BYTE* CNetworkWindow::InflateFrame(const BYTE* pFrame, DWORD nSize, DWORD* pnOut)
{
    CReadStream in(pFrame, nSize);
    in.Skip(FRAME_HEADER_SIZE);
    const DWORD nDeclared = in.ReadUint32LE();
    // The upper bound limits the allocation; the lower one keeps the subtraction of the header
    // size from wrapping and ensures that the result can hold a marker.
    if (!in.Good() || nDeclared > MAXIMAL_PACK_SIZE || nDeclared < SHORT_ENVELOPE_HEADER) {
        return nullptr;
    }
    BYTE* pOut = new (std::nothrow) BYTE[nDeclared];
    if (pOut == nullptr) {
        return nullptr;
    }
    std::memcpy(pOut, pFrame, FRAME_HEADER_SIZE);
    // The copy is no longer compressed, so the flag must go, or decoding it again would try to
    // inflate plain data.
    pOut[5] = static_cast<BYTE>(pOut[5] & ~FLAG_FRAME_COMPRESSED);
    ULONG nOut = nDeclared - FRAME_HEADER_SIZE;
    const int err = LockedUncompress(pOut + FRAME_HEADER_SIZE, &nOut, in.Data() + in.Tell(), in.Remaining());
    if (err != Z_OK || nOut != nDeclared - FRAME_HEADER_SIZE) {
        delete[] pOut;
        return nullptr;
    }
    *pnOut = nDeclared;
    return pOut;
}

// Takes pFrame in every outcome: it is freed, or becomes the buffer of a record in aOut. On
// failure aOut is untouched and *pszReason says why, so a caller never has to clean up a partly
// decoded frame.
BOOL CNetworkWindow::DecodeFrame(BYTE* pFrame, DWORD nSize, std::vector<Record>& aOut, const char** pszReason)
{
    if (nSize < SHORT_ENVELOPE_HEADER) {
        delete[] pFrame;
        *pszReason = "frame too short for an envelope";
        return FALSE;
    }
    if ((pFrame[5] & FLAG_FRAME_COMPRESSED) != 0) {
        DWORD nInflated = 0;
        BYTE* pInflated = InflateFrame(pFrame, nSize, &nInflated);
        delete[] pFrame;
        if (pInflated == nullptr) {
            *pszReason = "compressed frame does not inflate to its declared length (at most 4096)";
            return FALSE;
        }
        pFrame = pInflated;
        nSize = nInflated;
    }
    if (nSize < SHORT_ENVELOPE_HEADER) {
        delete[] pFrame;
        *pszReason = "frame too short for an envelope";
        return FALSE;
    }
    // These two kinds have no length field and run to the end of the frame, so they always stand
    // alone.
    if (HasMarker(pFrame, nSize, "JB") || HasMarker(pFrame, nSize, "MG")) {
        Record r;
        r.pData = pFrame;
        r.nSize = nSize;
        aOut.push_back(r);
        return TRUE;
    }
    if (!HasMarker(pFrame, nSize, "JM")) {
        delete[] pFrame;
        *pszReason = "unknown envelope marker";
        return FALSE;
    }
    if (nSize < FIRST_ENVELOPE_HEADER) {
        delete[] pFrame;
        *pszReason = "envelope runs past the end of its frame";
        return FALSE;
    }
    const DWORD nCount = ReadU16BE(pFrame + 12);
    if (nCount == 0 || nCount > MAXIMAL_FRAGMENTS) {
        delete[] pFrame;
        *pszReason = "first fragment with a count of 0 or above the cap";
        return FALSE;
    }
    const DWORD nFirst = FirstEnvelopeSize(pFrame);
    if (nFirst > nSize) {
        delete[] pFrame;
        *pszReason = "envelope runs past the end of its frame";
        return FALSE;
    }
    if (nFirst == nSize) {
        Record r;
        r.pData = pFrame;
        r.nSize = nSize;
        aOut.push_back(r);
        return TRUE;
    }
    // A pack: whole single-fragment "JM" envelopes, each checked before any is kept.
    std::vector<std::pair<DWORD, DWORD>> aRanges;
    CReadStream in(pFrame, nSize);
    while (in.Remaining() != 0) {
        const DWORD nAt = in.Tell();
        CReadStream env;
        if (in.Remaining() < FIRST_ENVELOPE_HEADER) {
            *pszReason = "envelope of a pack runs past its end";
            break;
        }
        const BYTE* p = in.Data() + nAt;
        // A first fragment of a longer message is refused here too, even as the opening envelope:
        // inside a pack each envelope must be a message on its own.
        if (!HasMarker(p, FIRST_ENVELOPE_HEADER, "JM") || ReadU16BE(p + 12) != 1) {
            *pszReason = "pack holds something else than a whole message";
            break;
        }
        const DWORD nEnv = FirstEnvelopeSize(p);
        if (!in.ReadSubStream(nEnv, env)) {
            *pszReason = "envelope of a pack runs past its end";
            break;
        }
        aRanges.emplace_back(nAt, nEnv);
    }
    // The loop runs out of bytes only when each envelope was accepted, so bytes left over mean
    // that it broke off with a reason set.
    if (in.Remaining() != 0) {
        delete[] pFrame;
        return FALSE;
    }
    for (const auto& range : aRanges) {
        Record r;
        r.pData = new BYTE[range.second];
        std::memcpy(r.pData, pFrame + range.first, range.second);
        r.nSize = range.second;
        aOut.push_back(r);
    }
    delete[] pFrame;
    return TRUE;
}

// Takes over the record, which ends up in the receive list or freed; the caller holds the lock.
// For a count of 3 the "JM" sets two fragments pending and one held, the first "JB" makes it one
// and two, and the second completes the message. Fragments therefore always lie side by side, and
// an incomplete message can only be the last in the list.
void CNetworkWindow::AppendEnvelope(Record r)
{
    if (m_nPendingFragments != 0) {
        if (HasMarker(r.pData, r.nSize, "JB")) {
            m_lReceive.push_back(r);
            --m_nPendingFragments;
            ++m_nPendingHave;
            if (m_nPendingFragments == 0) {
                m_nPendingHave = 0;
            }
            return;
        }
        // The message still arriving was broken off: drop it, keep the messages before it.
        LogDrop("messages have been misordered: a message's continuation is missing");
        for (size_t i = 0; i < m_nPendingHave && !m_lReceive.empty(); ++i) {
            // m_nPendingHave says how many envelopes at the end belong to the broken message. The
            // envelope that interrupted it is then handled below as a fresh start.
            FreeRecord(m_lReceive.back());
            m_lReceive.pop_back();
        }
        m_nPendingFragments = 0;
        m_nPendingHave = 0;
    }
    if (HasMarker(r.pData, r.nSize, "MG")) {
        m_lReceive.push_back(r);
        return;
    }
    if (HasMarker(r.pData, r.nSize, "JM") && r.nSize >= FIRST_ENVELOPE_HEADER) {
        const DWORD nCount = ReadU16BE(r.pData + 12);
        // Besides the cap, this keeps a count of 0 out of the list, where the searches step
        // forward by the count and would not advance.
        if (nCount == 0 || nCount > MAXIMAL_FRAGMENTS) {
            LogDrop("first fragment with a count of 0 or above the cap");
            FreeRecord(r);
            return;
        }
        m_lReceive.push_back(r);
        if (nCount > 1) {
            m_nPendingFragments = nCount - 1;
            m_nPendingHave = 1;
        }
        return;
    }
    if (HasMarker(r.pData, r.nSize, "JB")) {
        LogDrop("messages have been misordered: a continuation without its first fragment");
    } else {
        LogDrop("unknown envelope marker");
    }
    FreeRecord(r);
}

// Delivery without sequence numbers or a CRC check, used by SendCall for the local player. It
// takes over pFrame, and decodes before taking the lock for its own part.
BOOL CNetworkWindow::AddReceivedMessage(DWORD idFrom, DWORD idTo, BYTE* pFrame, DWORD nSize)
{
    if (pFrame == nullptr) {
        return FALSE;
    }
    std::vector<Record> aEnvelopes;
    const char* szReason = "";
    if (!DecodeFrame(pFrame, nSize, aEnvelopes, &szReason)) {
        CWindowLockHold hold(m_pOwner);
        LogDrop(szReason);
        return FALSE;
    }
    CWindowLockHold hold(m_pOwner);
    for (Record& r : aEnvelopes) {
        r.idFrom = idFrom;
        r.idTo = idTo;
        AppendEnvelope(r);
    }
    return TRUE;
}

// Takes over pFrame. The size and CRC are checked before any header field is believed. The
// acknowledgement is handled after the data, so one frame can deliver a message and release the
// frame in flight.
void CNetworkWindow::ReceiveFrame(BYTE* pFrame, DWORD nSize)
{
    if (pFrame == nullptr) {
        return;
    }
    CWindowLockHold hold(m_pOwner);
    // Every check comes before the window changes: a refused frame leaves no trace.
    const char* szReason = nullptr;
    if (nSize > MAXIMAL_FRAME_SIZE) {
        szReason = "datagram longer than any frame";
    } else if (nSize < FRAME_HEADER_SIZE) {
        szReason = "datagram shorter than a frame header";
    } else if (!CheckCRC(pFrame, nSize)) {
        szReason = "bad CRC";
    } else if (pFrame[0] > FRAME_UNSEQUENCED) {
        szReason = "unknown frame kind";
    } else if ((pFrame[5] & ~(FLAG_MESSAGE_COMPRESSED | FLAG_FRAME_COMPRESSED)) != 0) {
        szReason = "unknown frame flags";
    } else if ((pFrame[0] == FRAME_ACK || pFrame[0] == FRAME_NAK)
        && (nSize != FRAME_HEADER_SIZE || pFrame[5] != 0)) {
        szReason = "acknowledgement with a payload or flags";
    }
    if (szReason != nullptr) {
        LogDrop(szReason);
        delete[] pFrame;
        return;
    }
    // The header fields are copied out now, because decoding or freeing the frame invalidates it.
    const BYTE nKind = pFrame[0];
    const WORD nSequence = ReadU16BE(pFrame + 1);
    const WORD nAck = ReadU16BE(pFrame + 3);
    std::vector<Record> aEnvelopes;
    if (nKind == FRAME_DATA || nKind == FRAME_UNSEQUENCED) {
        // Decoding takes the frame.
        if (!DecodeFrame(pFrame, nSize, aEnvelopes, &szReason)) {
            LogDrop(szReason);
            return;
        }
    } else {
        delete[] pFrame;
    }
    pFrame = nullptr;
    m_bActivity = 1;
    const DWORD idPeer = PeerID();
    const DWORD idLocal = m_pOwner != nullptr ? m_pOwner->WindowLocalPlayerID() : 0;
    auto deliver = [&] {
        for (Record& r : aEnvelopes) {
            r.idFrom = idPeer;
            r.idTo = idLocal;
            AppendEnvelope(r);
        }
        aEnvelopes.clear();
    };
    // An unsequenced frame skips all window handling: its number bytes are filled with the kind
    // and say nothing about acknowledgements.
    if (nKind == FRAME_UNSEQUENCED) {
        deliver();
    } else {
        if (nKind == FRAME_DATA) {
            if (nSequence != m_nFrameExpected && m_bNoNak) {
                // Sent for a repeated frame as well as for a gap. Its acknowledgement number tells
                // the peer which: if frame 4 is in flight there, a NAK carrying 3 asks for it
                // again, while one carrying 4 confirms it.
                FrameSend(FRAME_NAK, 0);
            }
            if (Between(m_nFrameExpected, nSequence, m_nTooFar) && !m_bArrived) {
                // The window holds one frame: it is delivered at once.
                deliver();
                m_bNoNak = 1;
                ++m_nFrameExpected;
                ++m_nTooFar;
                // The acknowledgement waits for the timeout, so that a data frame going the other
                // way can carry it instead.
                m_bAckTimerRunning = 1;
                m_dwAckDeadline = ShortDeadline(GetTickCount(), m_dwTimeout);
            }
        }
        // A NAK names the last good frame, so the one after it is wanted. The range test ignores a
        // request for anything not in flight; the cast keeps 0xFFFF + 1 at 0.
        if (nKind == FRAME_NAK && Between(m_nAckExpected, static_cast<WORD>(nAck + 1), m_nNextFrameToSend)) {
            FrameSend(FRAME_DATA, static_cast<WORD>(nAck + 1));
        }
        // Releases the acknowledged frame and stops its timer, after which SendCall may send the
        // next. An old or repeated acknowledgement lies outside the range and changes nothing.
        while (Between(m_nAckExpected, nAck, m_nNextFrameToSend)) {
            --m_nBuffered;
            m_bTimerRunning = 0;
            FreeRecord(m_outgoing);
            ++m_nAckExpected;
        }
    }
    // Envelopes still here came in a data frame that was out of order or a duplicate; delivered
    // ones have already left the vector.
    for (Record& r : aEnvelopes) {
        FreeRecord(r);
    }
    RestartInactivityTimer();
}

// Has to be called regularly, as nothing else resends a lost frame or sends an acknowledgement
// that no data frame carried.
void CNetworkWindow::CheckTimers()
{
    if (m_pOwner == nullptr) {
        return;
    }
    CWindowLockHold hold(m_pOwner);
    const DWORD dwNow = GetTickCount();
    if (m_bTimerRunning && m_dwTimerDeadline < dwNow && m_outgoing.pData != nullptr) {
        // The sequence number is read back from the stored frame, where FrameSend wrote it, so the
        // resend keeps its number but carries the current acknowledgement.
        FrameSend(FRAME_DATA, ReadU16BE(m_outgoing.pData + 1));
        m_bActivity = 1;
    }
    if (m_bAckTimerRunning && m_dwAckDeadline <= dwNow) {
        FrameSend(FRAME_ACK, 0);
        m_bActivity = 1;
    }
    // Any frame sent restarts this timer, including the ones just above, so it fires only on a
    // quiet connection. A window to the local player has nobody to reassure and just starts a new
    // period.
    if (KeepAliveTimerExpired()) {
        if (PeerID() != m_pOwner->WindowLocalPlayerID()) {
            FrameSend(FRAME_ACK, 0);
            m_bActivity = 1;
        }
        RestartKeepAliveTimer();
    }
    if (m_bActivity) {
        // After activity the caller should come back at once; otherwise the earlier of the two
        // running deadlines counts, and 0xFFFFFFFF means that neither is set.
        m_dwNextWakeUp = dwNow;
    } else {
        DWORD dwNext = 0xFFFFFFFFu;
        if (m_bAckTimerRunning) {
            dwNext = std::min(dwNext, m_dwAckDeadline);
        }
        if (m_bTimerRunning) {
            dwNext = std::min(dwNext, m_dwTimerDeadline);
        }
        m_dwNextWakeUp = dwNext;
    }
}

// ---- Messages of the receive list ----

BOOL CNetworkWindow::HasCompleteMessage()
{
    CWindowLockHold hold(m_pOwner);
    if (m_lReceive.empty()) {
        return FALSE;
    }
    const Record& h = m_lReceive.front();
    if (HasMarker(h.pData, h.nSize, "MG")) {
        return TRUE;
    }
    if (HasMarker(h.pData, h.nSize, "JM")) {
        return m_lReceive.size() >= ReadU16BE(h.pData + 12);
    }
    return FALSE;
}

// Joins the message starting at index i into one new array without envelope headers and removes
// its envelopes from the list. The caller holds the lock and passes a valid index at the start of
// a message. If fragments are still to come it returns null and changes neither the list nor the
// outputs. Payloads of 1000 and 200 bytes give *pnSize = 1200.
BYTE* CNetworkWindow::TakeMessage(size_t i, DWORD* pidFrom, DWORD* pidTo, DWORD* pnSize, BYTE* pbCompressed)
{
    const Record& h = m_lReceive[i];
    size_t k = 1;
    DWORD nTotal = 0;
    if (HasMarker(h.pData, h.nSize, "MG")) {
        nTotal = h.nSize - SHORT_ENVELOPE_HEADER;
    } else if (HasMarker(h.pData, h.nSize, "JM")) {
        k = ReadU16BE(h.pData + 12);
        if (m_lReceive.size() - i < k) {
            return nullptr;
        }
        nTotal = h.nSize - FIRST_ENVELOPE_HEADER;
        for (size_t j = 1; j < k; ++j) {
            nTotal += m_lReceive[i + j].nSize - SHORT_ENVELOPE_HEADER;
        }
    } else {
        return nullptr;
    }
    BYTE* pOut = new BYTE[std::max<DWORD>(nTotal, 1)];
    DWORD nAt = 0;
    for (size_t j = 0; j < k; ++j) {
        const Record& r = m_lReceive[i + j];
        const DWORD nHeader = j == 0 && k >= 1 && HasMarker(r.pData, r.nSize, "JM") ? FIRST_ENVELOPE_HEADER
                                                                                    : SHORT_ENVELOPE_HEADER;
        std::memcpy(pOut + nAt, r.pData + nHeader, r.nSize - nHeader);
        nAt += r.nSize - nHeader;
    }
    if (pidFrom != nullptr) {
        *pidFrom = h.idFrom;
    }
    if (pidTo != nullptr) {
        *pidTo = h.idTo;
    }
    // The flag of the first envelope speaks for the whole message. All outputs read from h must be
    // set before the records are freed below, since h refers to one of them.
    if (pbCompressed != nullptr) {
        *pbCompressed = h.pData[5] & FLAG_MESSAGE_COMPRESSED;
    }
    *pnSize = nTotal;
    for (size_t j = 0; j < k; ++j) {
        FreeRecord(m_lReceive[i + j]);
    }
    m_lReceive.erase(m_lReceive.begin() + static_cast<std::ptrdiff_t>(i),
        m_lReceive.begin() + static_cast<std::ptrdiff_t>(i + k));
    return pOut;
}

// Returns the oldest message, or null when the list is empty or that message is incomplete; a
// later one is not tried. The caller frees the array and inflates it if *pbCompressed is set.
BYTE* CNetworkWindow::FetchMessage(DWORD* pidFrom, DWORD* pidTo, DWORD* pnSize, BYTE* pbCompressed)
{
    CWindowLockHold hold(m_pOwner);
    if (m_lReceive.empty() || pnSize == nullptr) {
        return nullptr;
    }
    return TakeMessage(0, pidFrom, pidTo, pnSize, pbCompressed);
}

namespace {

// Whether the message beginning with the envelope is a game message of that type and subtype.
BOOL MessageMatches(const BYTE* p, DWORD nSize, DWORD nHeader, BYTE nType, BYTE nSubtype)
{
    return nSize >= nHeader + 3 && p[nHeader] == 0xFF && p[nHeader + 1] == nType
        && p[nHeader + 2] == nSubtype;
}

} // namespace

BOOL CNetworkWindow::PeekSpecificMessage(BYTE nType, BYTE nSubtype)
{
    CWindowLockHold hold(m_pOwner);
    size_t i = 0;
    while (i < m_lReceive.size()) {
        const Record& r = m_lReceive[i];
        if (HasMarker(r.pData, r.nSize, "MG")) {
            if (MessageMatches(r.pData, r.nSize, SHORT_ENVELOPE_HEADER, nType, nSubtype)) {
                return TRUE;
            }
            ++i;
        } else if (HasMarker(r.pData, r.nSize, "JM")) {
            const size_t k = ReadU16BE(r.pData + 12);
            if (MessageMatches(r.pData, r.nSize, FIRST_ENVELOPE_HEADER, nType, nSubtype)) {
                // An incomplete message is the last in the list, so when the first match is not
                // complete there is no later one to look for.
                return m_lReceive.size() - i >= k;
            }
            // Steps over the whole message, so a fragment's payload is never taken for the start
            // of one. For an incomplete message this goes past the end and the loop stops.
            i += k;
        } else {
            ++i;
        }
    }
    return FALSE;
}

// Takes the first match from anywhere in the list; the messages before it stay in their order. A
// match that is still incomplete gives null and remains until its fragments arrive.
BYTE* CNetworkWindow::FetchSpecificMessage(
    BYTE nType, BYTE nSubtype, DWORD* pidFrom, DWORD* pidTo, DWORD* pnSize, BYTE* pbCompressed)
{
    CWindowLockHold hold(m_pOwner);
    if (pnSize == nullptr) {
        return nullptr;
    }
    size_t i = 0;
    while (i < m_lReceive.size()) {
        const Record& r = m_lReceive[i];
        if (HasMarker(r.pData, r.nSize, "MG")) {
            if (MessageMatches(r.pData, r.nSize, SHORT_ENVELOPE_HEADER, nType, nSubtype)) {
                return TakeMessage(i, pidFrom, pidTo, pnSize, pbCompressed);
            }
            ++i;
        } else if (HasMarker(r.pData, r.nSize, "JM")) {
            const size_t k = ReadU16BE(r.pData + 12);
            if (MessageMatches(r.pData, r.nSize, FIRST_ENVELOPE_HEADER, nType, nSubtype)) {
                return TakeMessage(i, pidFrom, pidTo, pnSize, pbCompressed);
            }
            i += k;
        } else {
            ++i;
        }
    }
    return nullptr;
}

// ---- A departed peer ----

void CNetworkWindow::RedirectFrame(BYTE* pFrame, DWORD nSize, CNetworkWindow* pHost, DWORD idLocal,
    DWORD idHost, DWORD* pnFollow, BOOL* pbFollow)
{
    // Frames and envelopes here were built by this machine, but they are checked all the same.
    std::vector<Record> aEnvelopes;
    const char* szReason = "";
    if (!DecodeFrame(pFrame, nSize, aEnvelopes, &szReason)) {
        return;
    }
    for (Record& r : aEnvelopes) {
        BOOL bAccepted = FALSE;
        if (HasMarker(r.pData, r.nSize, "JB")) {
            // A continuation follows its first fragment's fate.
            bAccepted = *pnFollow != 0 && *pbFollow;
            if (*pnFollow != 0) {
                --*pnFollow;
            }
        } else {
            const BOOL bFirst = HasMarker(r.pData, r.nSize, "JM");
            const DWORD nHeader = bFirst ? FIRST_ENVELOPE_HEADER : SHORT_ENVELOPE_HEADER;
            // The filter sees the payload without its envelope header, and only for an envelope
            // that begins a message.
            bAccepted = r.nSize >= nHeader
                && m_pOwner->WindowFilterRedirected(r.pData + nHeader, r.nSize - nHeader);
            *pnFollow = bFirst ? ReadU16BE(r.pData + 12) - 1u : 0;
            *pbFollow = bAccepted;
        }
        if (bAccepted && pHost != nullptr) {
            // The lock is already held by RedirectToHost, so the queueing must not take it again.
            pHost->QueueMessage(idLocal, idHost, r.pData, r.nSize, FALSE);
        } else {
            FreeRecord(r);
        }
    }
}

// Empties the sending side into the host's window and then resets this one. Received messages not
// yet fetched are discarded by the reset.
void CNetworkWindow::RedirectToHost()
{
    if (m_pOwner == nullptr) {
        return;
    }
    {
        CWindowLockHold hold(m_pOwner);
        const DWORD idLocal = m_pOwner->WindowLocalPlayerID();
        const DWORD idHost = m_pOwner->WindowHostPlayerID();
        CNetworkWindow* pHost = idLocal != 0 && idHost != 0 ? m_pOwner->WindowHost() : nullptr;
        // If this window is the host's own, its envelopes would be appended to the very queue
        // being drained, and the loop below might never end. With a null host everything is freed
        // instead.
        if (pHost == this) {
            pHost = nullptr;
        }
        // What was in flight, then the queue: a message of several fragments goes whole or not
        // at all; continuations of a message whose first fragment was delivered are dropped.
        DWORD nFollow = 0;
        BOOL bFollow = FALSE;
        while (m_nAckExpected != m_nNextFrameToSend) {
            if (m_outgoing.pData != nullptr) {
                RedirectFrame(m_outgoing.pData, m_outgoing.nSize, pHost, idLocal, idHost, &nFollow, &bFollow);
                // RedirectFrame has taken the buffer, so the record is cleared without freeing it.
                m_outgoing = Record {};
            }
            ++m_nAckExpected;
        }
        m_nBuffered = 0;
        m_bTimerRunning = 0;
        while (!m_lQueue.empty()) {
            Record r = m_lQueue.front();
            m_lQueue.pop_front();
            if (r.pData != nullptr) {
                RedirectFrame(r.pData, r.nSize, pHost, idLocal, idHost, &nFollow, &bFollow);
            }
        }
        // The reset stays under the lock: the network thread reads and re-initialises the
        // window too (a player's departure reaches both threads).
        const int nSlot = m_nSlot;
        Clear();
        Init(nSlot);
    }
}
