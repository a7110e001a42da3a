// CNetworkWindow: the reliable, ordered carrier of game messages to one peer of a session.
//
// The transport's sends are unguaranteed, so every envelope of a game message travels through a
// window of its own: a sliding-window protocol run with a window of one frame (stop and wait),
// with sequence numbers, acknowledgements, negative acknowledgements, retransmission on a timer
// and a CRC-32 per frame. Small envelopes are packed several to a frame and the pack compressed
// while its compressed size stays within a frame; received frames are checked, inflated and
// unpacked into the receive list, from which whole messages are fetched.
//
// Frame on the wire (numbers big-endian unless noted):
//   0   1  kind: 0 data, 1 ACK, 2 NAK, 3 unsequenced message
//   1   2  sequence number (data frames; 0 in ACK and NAK)
//   3   2  acknowledgement: the sender's frame expected minus 1
//   5   1  flags: 0x01 message compressed, 0x02 payload compressed by the window
//   6   4  CRC-32 of the whole frame with these four bytes zero
//   10  n  payload: one envelope from its marker on, or a pack of single-fragment "JM" envelopes
// A window-compressed data frame holds at 10 the inflated frame's length with its 10-byte header
// (u32 little-endian) and from 14 the zlib stream of the inflated frame's bytes from 10 on.
//
// Envelope (one fragment of a message; its first ten bytes are the frame header when it travels
// alone):
//   5   1  1 when the message is compressed at message level
//   10  2  marker: "JM" first fragment, "JB" continuation, "MG" whole unsequenced message
//   12  2  "JM" only: fragment count (big-endian, at least 1)
//   14  2  "JM" only: this fragment's payload length (big-endian)
//   16/12  payload
//
// Everything a peer sends is outside input: a frame that is too long, fails its CRC, has an
// unknown kind or flags, inflates to anything but its declared length, or holds an envelope that
// runs past its end is dropped whole with one log line naming the peer's slot, before it changes
// the window. The receive list only ever holds whole messages and, at its end, the fragments of
// one message still arriving: a continuation without its first fragment, or a first fragment
// followed by something else than its continuations, is dropped on arrival (one log line) and
// the messages around it are kept.
//
// Ownership and threads: the window owns every envelope and frame handed to it. The lists,
// counters and buffers are guarded by the owner's window lock (WindowLock), which every public
// operation takes itself (QueueMessage only when asked to); sending a frame calls the owner's
// WindowSendFrame with the window lock held. The owner is the network object, or a test double.
#pragma once

#include <deque>
#include <vector>

#include "PlTypes.h"

class CCriticalSection;
class CReadStream;
class CNetworkWindow;

// What a window needs of the network object that holds it.
class CNetworkWindowOwner {
public:
    virtual ~CNetworkWindowOwner() = default;
    // The lock that guards every window of this owner (re-entrant).
    virtual CCriticalSection& WindowLock() = 0;
    // This machine's player id (0 before the local player exists).
    virtual DWORD WindowLocalPlayerID() = 0;
    // The id of the player in a slot (0..5), visible or not; 0 for a free slot.
    virtual DWORD WindowPeerID(BYTE nSlot) = 0;
    // The host's player id and its window (NULL when there is none), for RedirectToHost.
    virtual DWORD WindowHostPlayerID() = 0;
    virtual CNetworkWindow* WindowHost() = 0;
    // Hands one frame to the transport, unguaranteed (called with the window lock held; the
    // owner takes its transport lock inside it). The frame stays the caller's.
    virtual void WindowSendFrame(DWORD idFrom, DWORD idTo, const BYTE* pFrame, DWORD nSize) = 0;
    // Whether an undelivered game message of a departed peer goes to the host.
    virtual BOOL WindowFilterRedirected(const BYTE* pMessage, DWORD nSize) = 0;
};

class CNetworkWindow {
public:
    // Frame kinds.
    static constexpr BYTE FRAME_DATA = 0;
    static constexpr BYTE FRAME_ACK = 1;
    static constexpr BYTE FRAME_NAK = 2;
    static constexpr BYTE FRAME_UNSEQUENCED = 3;
    // Frame flags.
    static constexpr BYTE FLAG_MESSAGE_COMPRESSED = 0x01;
    static constexpr BYTE FLAG_FRAME_COMPRESSED = 0x02;
    // Header of a frame, of an "MG" or "JB" envelope, of a "JM" envelope, of a compressed frame.
    static constexpr DWORD FRAME_HEADER_SIZE = 10;
    static constexpr DWORD SHORT_ENVELOPE_HEADER = 12;
    static constexpr DWORD FIRST_ENVELOPE_HEADER = 16;
    static constexpr DWORD COMPRESSED_FRAME_HEADER = 14;
    // Largest fragment payload, and the frame size the packer and compressor keep to.
    static constexpr DWORD MAXIMAL_PACKET_SIZE = 1024;
    // A last fragment shorter than this is merged into the one before it.
    static constexpr DWORD MINIMAL_LAST_FRAGMENT = 128;
    // The largest frame a window sends: a single envelope of 1151 payload bytes.
    static constexpr DWORD MAXIMAL_FRAME_SIZE = 1167;
    // The packer's work buffer: the most a compressed frame may declare.
    static constexpr DWORD MAXIMAL_PACK_SIZE = 4096;
    // Packs are compressed while the estimate stays at or below this.
    static constexpr DWORD MAXIMAL_COMPRESSED_ESTIMATE = MAXIMAL_PACKET_SIZE - 64;
    // Framed messages of this size and more are compressed before fragmenting.
    static constexpr DWORD COMPRESS_THRESHOLD = 960;
    // The largest message a peer may send, and so the most fragments one message may have.
    static constexpr DWORD MAXIMAL_MESSAGE_SIZE = 16 * 1024 * 1024;
    static constexpr DWORD MAXIMAL_FRAGMENTS = MAXIMAL_MESSAGE_SIZE / MAXIMAL_PACKET_SIZE + 1;
    // Timers (milliseconds).
    static constexpr DWORD TIMEOUT = 3200;
    static constexpr DWORD KEEP_ALIVE = 200;
    static constexpr DWORD INACTIVITY = 25000;
    // Slot of the system window.
    static constexpr BYTE SYSTEM_SLOT = 0xFF;
    // The network step takes at most this many datagrams.
    static constexpr DWORD MAXIMAL_DATAGRAMS_PER_STEP = 256;

    // One queued or received envelope.
    struct Record {
        DWORD idFrom = 0;
        DWORD idTo = 0;
        BYTE* pData = nullptr;
        DWORD nSize = 0;
    };

    CNetworkWindow();
    ~CNetworkWindow();
    CNetworkWindow(const CNetworkWindow&) = delete;
    CNetworkWindow& operator=(const CNetworkWindow&) = delete;

    // Binds the window to its network object (once, before Init).
    void SetOwner(CNetworkWindowOwner* pOwner) { m_pOwner = pOwner; }

    // Clears a window that was in use, then resets the counters and timers for the slot and
    // marks it initialised.
    void Init(int nSlot);
    // Frees every frame, record and envelope and marks the window not initialised.
    void Clear();
    // Read under the window lock: any thread.
    BOOL IsInitialised();
    BYTE GetSlot() const { return m_nSlot; }

    // Appends an envelope to the send queue (which owns it from now on), under the window lock
    // when bLock.
    void QueueMessage(DWORD idFrom, DWORD idTo, BYTE* pEnvelope, DWORD nSize, BOOL bLock);
    // Sends the next data frame when none is in flight (packing and compressing small envelopes).
    void SendCall();
    // Handles one frame received from the peer; takes ownership of it. The frame is checked in
    // full first (size, CRC, kind, flags, inflation, envelopes); a bad one is dropped with one
    // log line and changes nothing.
    void ReceiveFrame(BYTE* pFrame, DWORD nSize);
    // Retransmission, acknowledgement and keep-alive timers; computes the next wake-up.
    void CheckTimers();
    // Sends one frame: the data frame in flight, or a new ACK or NAK.
    void FrameSend(BYTE nKind, WORD nSequence);
    // Appends received envelopes (a frame, a pack, or one envelope delivered locally) to the
    // receive list; takes ownership of the frame. FALSE (frame freed, list unchanged) when it
    // does not hold whole, well-formed envelopes.
    BOOL AddReceivedMessage(DWORD idFrom, DWORD idTo, BYTE* pFrame, DWORD nSize);
    // Re-addresses to the host what the window still had to send, then resets the window.
    void RedirectToHost();

    // Messages of the receive list (the framing layer's side).
    BOOL HasCompleteMessage();
    BOOL PeekSpecificMessage(BYTE nType, BYTE nSubtype);
    // The next whole message (a new[] buffer the caller frees with delete[]), its sender,
    // addressee, size and compressed mark; NULL when the head message is not complete.
    BYTE* FetchMessage(DWORD* pidFrom, DWORD* pidTo, DWORD* pnSize, BYTE* pbCompressed);
    // The first whole message of that type and subtype; messages before it stay in place.
    BYTE* FetchSpecificMessage(
        BYTE nType, BYTE nSubtype, DWORD* pidFrom, DWORD* pidTo, DWORD* pnSize, BYTE* pbCompressed);

    // Timers: expired means GetTickCount is past the deadline (32-bit wrapping arithmetic).
    void RestartKeepAliveTimer();
    BOOL KeepAliveTimerExpired() const;
    void RestartInactivityTimer();
    BOOL InactivityTimerExpired();
    DWORD GetNextWakeUp();

    // (a <= b < c) circularly, in 16-bit sequence arithmetic.
    static BOOL Between(WORD a, WORD b, WORD c);

    // CRC-32 (reflected polynomial 0xEDB88320, initial value 0, no final inversion).
    static DWORD ComputeCRC(const BYTE* pData, DWORD nSize);
    // Writes the CRC of the frame (bytes 6..9 taken as zero) big-endian into bytes 6..9; FALSE
    // for a frame under 10 bytes.
    static BOOL StampCRC(BYTE* pFrame, DWORD nSize);
    static BOOL CheckCRC(const BYTE* pFrame, DWORD nSize);

    // Fragments of a message of n bytes: 1 when n + 16 < 1024, else n / 1024 + 1 less one
    // while the last would carry fewer than 128 bytes.
    static DWORD CountFragments(DWORD nSize);
    // A new envelope holding a copy of the data: windowed with nPackets > 0 gives "JM" with that
    // count, windowed with 0 gives "JB", not windowed gives "MG" (unsequenced, kind 3). Reserved
    // bytes are zero. NULL when it cannot be allocated.
    static BYTE* CreateCopyMessage(const BYTE* pData, DWORD nSize, BYTE bCompressed, BOOL bWindowed,
        int nPackets, DWORD* pnEnvelopeSize);
    // Cuts a message into envelopes and queues them in order (under the window lock).
    // bCompressed marks every envelope as compressed at message level.
    BOOL QueueFragments(DWORD idFrom, DWORD idTo, const BYTE* pData, DWORD nSize, BYTE bCompressed);
    // Message-level compression. A framed game message [0xFF][type][subtype][body] becomes
    // [header][u32 BE body length][zlib stream of the body]; any other bytes become
    // [u32 BE length][zlib stream]. A new[] buffer and its size; NULL when zlib fails.
    static BYTE* CompressMessage(const BYTE* pData, DWORD nSize, BOOL bFramed, DWORD* pnCompressedSize);
    // A game message as it goes to the windows: [0xFF][type][subtype][body], its body compressed
    // (*pbCompressed 1) when the framed size is COMPRESS_THRESHOLD or more and bAlreadyCompressed
    // is not given. A new[] buffer; NULL when it cannot be built.
    static BYTE* FrameGameMessage(BYTE nType, BYTE nSubtype, const BYTE* pBody, DWORD nBody,
        BOOL bAlreadyCompressed, DWORD* pnSize, BYTE* pbCompressed);
    // The inverse, for bytes from a peer: NULL (one log line) when the declared size exceeds
    // 16 MiB, the bytes are too short or the stream does not inflate to exactly that size.
    static BYTE* UncompressMessage(const BYTE* pData, DWORD* pnSize, int nSlot);

    // Read-only state for tests and reports.
    WORD GetAckExpected() const { return m_nAckExpected; }
    WORD GetNextFrameToSend() const { return m_nNextFrameToSend; }
    WORD GetFrameExpected() const { return m_nFrameExpected; }
    WORD GetNumberBuffered() const { return m_nBuffered; }
    size_t GetReceiveCount();
    size_t GetQueueCount();
    // A copy of the i-th envelope of the send queue (empty past the end).
    std::vector<BYTE> GetQueuedEnvelope(size_t i);
    BOOL GetAckTimerRunning() const { return m_bAckTimerRunning; }
    DWORD GetAckDeadline() const { return m_dwAckDeadline; }
    BOOL GetTimerRunning() const { return m_bTimerRunning; }
    DWORD GetTimerDeadline() const { return m_dwTimerDeadline; }
    DWORD GetKeepAliveDeadline() const { return m_dwKeepAliveDeadline; }
    DWORD GetInactivityDeadline() const { return m_dwInactivityDeadline; }
    DWORD GetDropCount() const { return m_nDropped; }

    // Deadline helpers with the clamps of the window: a retransmission or acknowledgement
    // deadline above 0xFFFFFBFF becomes 0 (due at once); a keep-alive or inactivity deadline
    // whose sum wraps becomes 0xFFFFFFFF.
    static DWORD ShortDeadline(DWORD dwNow, DWORD dwDelay);
    static DWORD LongDeadline(DWORD dwNow, DWORD dwDelay);

private:
    // The peer's id: the slot's player id, visible or not.
    DWORD PeerID();
    void LogDrop(const char* szReason);
    static void FreeRecord(Record& r);
    // Whether an envelope may share a frame: a "JM" of count 1, not compressed at message level,
    // longer than its header and (for a queued head) shorter than the room left.
    static BOOL CanPack(const Record& r);
    BOOL CanCoalesceHead(DWORD nRoom) const;
    // Compressed size of a pack's bytes from 10 on, plus 28.
    static DWORD EstimateCompressedSize(const BYTE* pFrame, DWORD nSize);
    // Inflates a frame of flag 0x02 and splits it into envelopes, each a record that owns its
    // bytes; takes ownership of the frame. FALSE (everything freed, *pszReason set) when the frame
    // does not inflate to its declared length or an envelope runs past the end or is not what
    // its place allows.
    static BOOL DecodeFrame(BYTE* pFrame, DWORD nSize, std::vector<Record>& aOut, const char** pszReason);
    // Inflates a window-compressed frame into a new[] buffer; NULL when it does not give exactly
    // its declared length or declares more than MAXIMAL_PACK_SIZE.
    static BYTE* InflateFrame(const BYTE* pFrame, DWORD nSize, DWORD* pnOut);
    // Length of the "JM" envelope at pEnvelope (16 + its payload length field).
    static DWORD FirstEnvelopeSize(const BYTE* pEnvelope);
    // Appends one envelope to the receive list, keeping the list made of whole messages.
    void AppendEnvelope(Record r);
    // Removes the k records at index i on and joins their payloads.
    BYTE* TakeMessage(size_t i, DWORD* pidFrom, DWORD* pidTo, DWORD* pnSize, BYTE* pbCompressed);
    // Offers the message of an envelope (or of each envelope of a pack) to the owner's filter
    // and queues the accepted ones on the host's window; frees the frame. *pnFollow and
    // *pbFollow carry the continuations still due of the last first fragment and its fate.
    void RedirectFrame(BYTE* pFrame, DWORD nSize, CNetworkWindow* pHost, DWORD idLocal, DWORD idHost,
        DWORD* pnFollow, BOOL* pbFollow);

    CNetworkWindowOwner* m_pOwner;
    BYTE m_bInitialised;
    BYTE m_nSlot;
    WORD m_nAckExpected; // AE
    WORD m_nNextFrameToSend; // FTS
    WORD m_nFrameExpected; // FE
    WORD m_nTooFar; // TF
    Record m_outgoing;
    Record m_incoming;
    std::deque<Record> m_lReceive;
    std::deque<Record> m_lQueue;
    BYTE m_bTimerRunning;
    DWORD m_dwTimerDeadline;
    BYTE m_bArrived;
    WORD m_nBuffered; // NB
    BYTE m_bNoNak;
    DWORD m_dwTimeout;
    DWORD m_dwAckDeadline;
    BYTE m_bAckTimerRunning;
    BYTE m_bActivity;
    DWORD m_dwNextWakeUp;
    DWORD m_dwInactivityDeadline;
    DWORD m_dwKeepAliveDeadline;
    // Restart times of the keep-alive and inactivity timers (for a deadline clamped at the wrap).
    DWORD m_dwKeepAliveStart;
    DWORD m_dwInactivityStart;
    // Continuations still expected for the last message of the receive list, and the records of
    // that message already at the end of the list.
    DWORD m_nPendingFragments;
    size_t m_nPendingHave;
    // Frames, envelopes and messages refused from the peer.
    DWORD m_nDropped;
};
